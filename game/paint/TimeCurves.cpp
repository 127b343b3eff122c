/*
 * Pure time curves shared by the painters; each result depends only on its arguments.
 */
#include "TimeCurves.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace morva::game
{

float easeValue (int type, float x) noexcept
{
    const float c = std::clamp (x, 0.0f, 1.0f);
    switch (type)
    {
        case 1: return (3.0f - 2.0f * c) * c * c;
        case 2: return 1.0f - (1.0f - c) * (1.0f - c);
        case 3: return c * c;
        default: return c;
    }
}

int idleHopOffset (float t) noexcept
{
    constexpr float pi = std::numbers::pi_v<float>;
    // Shifting by 1.2 s puts the first hop at t = 1.2, not at t = 0; p then repeats every 2.4 s.
    const float p = std::fmod (t + 1.2f, 2.4f);
    float d = 0.0f;
    if (p < 0.22f)
        d = 6.0f * std::sin (p / 0.22f * pi);
    else if (p >= 0.24f && p < 0.38f)
        d = 2.0f * std::sin ((p - 0.24f) / 0.14f * pi);
    else
        return 0;
    // Rounds to the nearest even pixel, so 5.0 becomes 2 * floor (3.0) = 6.
    return 2 * (int) std::floor (d / 2.0f + 0.5f);
}

int kingDemoLetterCount (float t) noexcept
{
    if (! (t >= 10.92f && t < 13.3f))
        return 0;
    // The tiny bias keeps exact steps such as t = 11.08 from falling just short through float
    // error; t = 12.04 gives 1 + 7 = 8 letters.
    return std::min (8, 1 + (int) ((t - 10.92f + 0.0001f) / 0.16f));
}

} // namespace morva::game
