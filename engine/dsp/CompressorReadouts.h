#pragma once

#include "Lanes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <functional>

namespace morva::dsp
{

/** What the band meters take from the samples the compressor processed, summed as it runs, per
    band (low, mid, high): the sum of the channels' mean gain; the sum of that gain's movement in
    dB from sample to sample, 8.6859 |g - p| / p with p the previous mean gain (at least 1e-6);
    the peak of the left channel's band magnitude; and the last mean gain, where the next
    movement starts. With one channel the right lane shadows the left, so the mean is the left
    channel's gain.

    A sample mixed at depth 0 is heard uncompressed: it counts as a gain of 1 (0 dB) and adds no
    movement, since a change nobody hears is no activity. Its gain is still where the next
    movement starts. */
struct CompressorMeterSums
{
    std::array<double, 3> gainSum {}, movement {}, peak {}, lastGain { 1.0, 1.0, 1.0 };

    static constexpr double dbPerNeper = 8.6859;
    static constexpr double smallestGain = 1.0e-6;

    /** One sample: per band the gain computer's gain and the band sample, per lane, and the
        depth it was mixed at. */
    template <typename V>
    void add (const std::array<V, 3>& gain, const std::array<V, 3>& band, double depth) noexcept
    {
        for (std::size_t b = 0; b < 3; ++b)
        {
            const double g = meanOf (gain[b]);
            const double previous = lastGain[b];
            if (std::equal_to<double>() (depth, 0.0))
            {
                gainSum[b] += 1.0;
            }
            else
            {
                gainSum[b] += g;
                movement[b] += std::abs (g - previous) * dbPerNeper / std::max (previous, smallestGain);
            }
            peak[b] = std::max (peak[b], std::abs (lane (band[b], 0)));
            lastGain[b] = g;
        }
    }

private:
    static double meanOf (double g) noexcept { return g; }
    static double meanOf (StereoLanes g) noexcept { return 0.5 * (g[0] + g[1]); }
};

/** The compressor's output for one sample: dry + depth (wet - dry), dry the band sum under the
    band gains and wet the compressed, made-up band sum under the same gains. */
template <typename V>
LANES_INLINE V mixBands (const std::array<V, 3>& band, const std::array<V, 3>& gain, double depth, double gainLow,
                         double gainMid, double gainHigh, const std::array<double, 3>& makeUp) noexcept
{
    const V l = band[0] * gainLow;
    const V m = band[1] * gainMid;
    const V h = band[2] * gainHigh;
    const V dry = l + m + h;
    const V wet = gain[0] * l * makeUp[0] + gain[1] * m * makeUp[1] + gain[2] * h * makeUp[2];
    return dry + depth * (wet - dry);
}

} // namespace morva::dsp
