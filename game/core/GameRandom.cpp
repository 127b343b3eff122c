/*
 * Every draw advances the 48-bit state once through nextInt, and each other method builds its
 * value from one or two such draws. The number and order of calls therefore fix the sequence a
 * seed gives.
 */
#include "GameRandom.h"

#include <algorithm>
#include <limits>

namespace morva::game
{

int GameRandom::nextInt() noexcept
{
    state = (std::int64_t) ((((std::uint64_t) state) * 0x5deece66dULL + 11) & 0xffffffffffffULL);
    return (int) (state >> 16);
}

int GameRandom::nextInt (int maxValue) noexcept
{
    if (maxValue < 1)
    {
        nextInt(); // the draw still happens, so the sequence stays in step
        return 0;
    }
    // Multiply and shift maps the unsigned 32-bit draw onto 0..maxValue-1: a draw of 0x80000000
    // with maxValue 6 gives 3.
    return (int) ((((std::uint64_t) (std::uint32_t) nextInt()) * (std::uint64_t) maxValue) >> 32);
}

float GameRandom::nextFloat() noexcept
{
    // Float rounding can turn the largest draws into exactly 1.0, so the result is held just below
    // it.
    const auto result = (float) (std::uint32_t) nextInt() / ((float) std::numeric_limits<std::uint32_t>::max() + 1.0f);
    return std::min (result, 1.0f - std::numeric_limits<float>::epsilon());
}

double GameRandom::nextDouble() noexcept
{
    return (std::uint32_t) nextInt() / (std::numeric_limits<std::uint32_t>::max() + 1.0);
}

double GameRandom::nextUnit() noexcept
{
    return std::min (nextDouble(), 0.9999999);
}

bool GameRandom::nextBool() noexcept
{
    return (nextInt() & 0x40000000) != 0;
}

std::int64_t GameRandom::nextInt64() noexcept
{
    const auto high = (std::uint64_t) (std::uint32_t) nextInt();
    const auto low = (std::uint64_t) (std::uint32_t) nextInt();
    return (std::int64_t) ((high << 32) | low);
}

} // namespace morva::game
