#pragma once

#include <cmath>
#include <functional>

namespace morva::dsp
{

inline double dbToGain (double db) noexcept { return std::pow (10.0, db / 20.0); }
inline double dbToPower (double db) noexcept { return std::pow (10.0, db / 10.0); }

/** Level of a gain in dB, with gains below floorGain read as floorGain (so silence stays finite). */
inline double gainToDb (double gain, double floorGain = 1.0e-12) noexcept
{
    return 20.0 * std::log10 (gain > floorGain ? gain : floorGain);
}

/** Coefficient of a one-pole smoother with time constant seconds at sample rate fs:
    each step moves the value by (target - value) times it. */
inline double onePoleCoefficient (double seconds, double fs) noexcept
{
    return 1.0 - std::exp (-1.0 / (seconds * fs));
}

/** a == b exactly, for the comparisons that mean it (a smoother that has arrived, a gain of
    exactly 1, a setting that did not change), written so that -Wfloat-equal, which flags every
    other floating-point ==, lets them be. Vectors compare lane by lane, as with ==. */
template <typename A, typename B>
constexpr auto exactlyEqual (A a, B b) noexcept
{
    return std::equal_to<> {} (a, b);
}

template <typename A, typename B>
constexpr auto notExactlyEqual (A a, B b) noexcept
{
    return std::not_equal_to<> {} (a, b);
}

template <typename T>
constexpr T clampValue (T v, T lo, T hi) noexcept
{
    return v < lo ? lo : (v > hi ? hi : v);
}

} // namespace morva::dsp
