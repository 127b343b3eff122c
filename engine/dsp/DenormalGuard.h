#pragma once

#include "Biquad.h"

#include <cmath>

namespace morva::dsp
{

/** Filter state this small is far below any audible level, yet left alone it keeps decaying into
    the denormal range, where some processors slow down by orders of magnitude. The units clear
    it once per block, so they stay fast even when the caller has not enabled flush-to-zero. */
inline constexpr double tinyStateLimit = 1.0e-15;

inline void clearIfTiny (double& v) noexcept
{
    if (std::abs (v) < tinyStateLimit)
        v = 0.0;
}

inline void clearTinyState (Biquad& s) noexcept
{
    clearIfTiny (s.x1);
    clearIfTiny (s.x2);
    clearIfTiny (s.y1);
    clearIfTiny (s.y2);
}

} // namespace morva::dsp
