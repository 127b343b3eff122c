#pragma once

#include <cmath>

namespace morva::game
{

/** A logical-screen coordinate as the whole pixel the hit tests compare: truncated toward
    zero, a value that is not a number counts as 0 and anything beyond a million pixels is
    held there, so no conversion is ever undefined. Every hit test of the screens (scenes, map,
    MEMORIES, share card, endings) takes its pixels from here. */
inline int toScreenPixel (float v) noexcept
{
    if (std::isnan (v))
        return 0;
    constexpr float limit = 1.0e6f;
    return (int) (v < -limit ? -limit : v > limit ? limit : v);
}

} // namespace morva::game
