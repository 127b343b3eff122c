/*
 * Computes the band-listen band-pass coefficients once per block, which process() then runs in
 * transposed direct form II without a b1 term; the glided frequency and Q carry from block to
 * block.
 */
#include "BandListenFilter.h"

#include "Biquad.h"

#include <algorithm>
#include <cmath>

namespace morva::dsp
{

void BandListenFilter::beginBlock (bool active, double frequency, double q, double sampleRate) noexcept
{
    if (active)
    {
        if (! wasActive)
        {
            // On the first active block the memory starts silent and the glide starts at the
            // target.
            state = {};
            smoothedFrequency = frequency;
            smoothedQ = q;
        }
        smoothedFrequency += (frequency - smoothedFrequency) * 0.25;
        smoothedQ += (q - smoothedQ) * 0.25;

        // 0.45 fs keeps w at or below 0.9 pi.
        const double f = std::clamp (smoothedFrequency, 20.0, 0.45 * sampleRate);
        const double w = 2.0 * pi * f / sampleRate;
        const double alpha = std::sin (w) / (2.0 * std::max (smoothedQ, 0.3));
        const double a0 = 1.0 + alpha;
        b0 = alpha / a0;
        b2 = -alpha / a0;
        a1 = -2.0 * std::cos (w) / a0;
        a2 = (1.0 - alpha) / a0;
    }
    wasActive = active;
}

} // namespace morva::dsp
