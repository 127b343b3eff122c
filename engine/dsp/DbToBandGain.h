#pragma once

#include "DspMath.h"

namespace morva::dsp
{

/** Lowest band gain that still counts as a gain; at or below it the band is silent, so the
    bottom of the -15..15 dB range switches the band off instead of leaving it at -15 dB. */
inline constexpr double bandGainSilenceDb = -14.95;

inline double dbToBandGain (double db) noexcept
{
    return db <= bandGainSilenceDb ? 0.0 : dbToGain (db);
}

} // namespace morva::dsp
