/*
 * Pure helpers with no state: each takes plain numbers and returns a count, width, scale or text,
 * so any part of the game or the screens can call them.
 */
#include "GameNumbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace morva::game
{

int getStageGoal (int n, float factor) noexcept
{
    if (n <= 1)
        return 3;
    if (n == 2)
        return 5;
    if (n == 3)
        return 8;

    // Stage 10 with factor 2.5: the linear goal is 22 and the factor's 4*2.5+14 is 24, so 24; from
    // stage 30 the linear part grows by 4 a stage (64 at 30).
    int goal = n <= 29 ? std::min (2 * n + 2, 60) : std::min (4 * n - 56, 900);
    if (n < 7)
        return goal;
    goal = std::max (goal, (int) ((float) (n - 6) * factor) + 14);
    return std::min (goal, 900);
}

std::int64_t addSaturating (std::int64_t a, std::int64_t b) noexcept
{
    std::int64_t sum = 0;
    if (! __builtin_add_overflow (a, b, &sum))
        return sum;
    return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

int getGaugeSegments (std::int64_t value, std::int64_t max) noexcept
{
    if (value <= 0)
        return 0;
    if (max <= 0 || value >= max)
        return 18;
    // The product can pass 64 bits; GCC's 128-bit integer holds it (__extension__: no ISO type does).
    __extension__ using Wide = __int128;
    // Rounded up: a value of 1 of 1000 gives 1 segment; 999 of 1000 gives 18, held to 17 so that
    // only a full gauge shows all 18.
    const auto segments = ((Wide) value * 18 + max - 1) / max;
    return (int) std::clamp<Wide> (segments, 1, 17);
}

int wrapStageNumber (int n) noexcept
{
    return n <= 1 ? 1 : ((n - 1) % 256) + 1;
}

int getStackBoxWidth (int count) noexcept
{
    if (count <= 2)
        return 32;
    if (count <= 4)
        return 48;
    if (count <= 8)
        return 64;
    if (count <= 16)
        return 80;
    return std::min (count + 80, 150);
}

std::int64_t getCountUpScore (std::int64_t hiScore, float countUpTimer) noexcept
{
    if (countUpTimer < 0.0f)
        return hiScore;
    // Ease-out: at 0.7 s t is 0.5 and u cubed is 0.125, so 87.5% of the score shows; a negative
    // timer shows the score whole.
    const double t = std::clamp ((double) countUpTimer / 1.4, 0.0, 1.0);
    const double u = 1.0 - t;
    return (std::int64_t) ((1.0 - u * u * u) * (double) hiScore);
}

float getFriendScale (int friends) noexcept
{
    return std::clamp (8.0f / (float) std::max (friends, 1), 0.1f, 1.0f);
}

std::string formatWithCommas (std::uint64_t value)
{
    const std::string digits = std::to_string (value);
    std::string out;
    out.reserve (digits.size() + digits.size() / 3);
    for (size_t i = 0; i < digits.size(); ++i)
    {
        // A comma goes where the digits still to write are a multiple of three: 1234567 becomes
        // 1,234,567.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

std::string formatWithCommasCapped (std::int64_t value, std::int64_t cap)
{
    return formatWithCommas ((std::uint64_t) std::clamp (value, (std::int64_t) 0, std::max (cap, (std::int64_t) 0)));
}

} // namespace morva::game
