#pragma once

#include "Lanes.h"

#include <array>
#include <cstddef>

namespace morva::dsp
{

/** What one sample of the compressor leaves for the meters: per band (low, mid, high), the gain
    computer's linear gain and the band sample's magnitude, per lane. */
template <typename V>
struct CompressorReadouts
{
    std::array<V, 3> gain, magnitude;

    double getBandGain (int channel, int band) const noexcept { return lane (gain[(std::size_t) band], channel); }
    double getBandMagnitude (int channel, int band) const noexcept { return lane (magnitude[(std::size_t) band], channel); }
};

/** The compressor's output for one sample: dry + depth (wet - dry), dry the band sum under the
    band gains and wet the compressed, made-up band sum under the same gains; with its readouts. */
template <typename V>
LANES_INLINE V mixBands (const std::array<V, 3>& band, const std::array<V, 3>& gain, double depth, double gainLow,
                   double gainMid, double gainHigh, const std::array<double, 3>& makeUp,
                   CompressorReadouts<V>& r) noexcept
{
    r.magnitude = { laneAbs (band[0]), laneAbs (band[1]), laneAbs (band[2]) };
    r.gain = gain;

    const V l = band[0] * gainLow;
    const V m = band[1] * gainMid;
    const V h = band[2] * gainHigh;
    const V dry = l + m + h;
    const V wet = gain[0] * l * makeUp[0] + gain[1] * m * makeUp[1] + gain[2] * h * makeUp[2];
    return dry + depth * (wet - dry);
}

} // namespace morva::dsp
