#pragma once

// The arithmetic the chip's voices share: its clock, pitch quantisation, stepped envelopes,
// the user's level scale and the two tone waveforms.

#include <algorithm>
#include <cmath>

namespace morva::game::chip
{

/** The modelled chip's master clock, Hz. */
inline constexpr double masterClock = 1789773.0;

/** Below this a voice contributes nothing and its oscillator rests. */
inline constexpr float silenceThreshold = 0.0005f;

/** Envelope levels are stepped in sixteenths, as a 4-bit volume register would be. */
inline double steppedLevel (double envelope) noexcept
{
    return std::floor (envelope * 15.0 + 0.5);
}

/** base^x for a fixed base, as exp (x ln base): what the envelopes evaluate every sample. */
inline double powerOf (double lnBase, double x) noexcept
{
    return std::exp (x * lnBase);
}

inline const double lnDecay = std::log (0.012);

/** The decay every unsustained note follows: 0.012 of its level at its end. */
inline double decayEnvelope (double elapsed, double length) noexcept
{
    return powerOf (lnDecay, elapsed / length);
}

/** The frequency the chip really plays for a MIDI note: the nearest 11-bit period of a
    divider by 16 (pulse) or 32 (triangle) of the master clock. */
inline double quantisedPitch (int midiNote, double divider) noexcept
{
    const double wanted = 440.0 * std::pow (2.0, (midiNote - 69) / 12.0);
    const double period = std::clamp (std::round (masterClock / (wanted * divider)) - 1.0, 8.0, 2047.0);
    return masterClock / ((period + 1.0) * divider);
}

/** The user's level 0..15: 10 is unity, each step 2.5 dB, 0 silent. */
inline float userLevelGain (int level) noexcept
{
    if (level <= 0)
        return 0.0f;
    if (level == 10)
        return 1.0f;
    return static_cast<float> (std::pow (10.0, (std::min (level, 15) - 10) * 2.5 / 20.0));
}

inline float pulseWave (double phase, float duty) noexcept
{
    return phase < duty ? 1.0f : -1.0f;
}

/** The 32-step triangle: 0..15 up, 15..0 down, mapped to -1..1. */
inline float triangleWave (double phase) noexcept
{
    const int s = static_cast<int> (phase * 32.0);
    int k = s % 32;
    if ((s & 16) != 0)
        k = 31 - k;
    return static_cast<float> (k / 7.5 - 1.0);
}

} // namespace morva::game::chip
