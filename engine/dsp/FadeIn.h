#pragma once

#include "Biquad.h"

#include <algorithm>
#include <cmath>

namespace morva::dsp
{

/** The output's start after a reset: silent while the look-ahead fills with fresh audio, then a
    raised-cosine rise over 10 ms. */
class FadeIn
{
public:
    void prepare (double sampleRate) noexcept
    {
        position = 0;
        length = std::max (64, (int) (0.01 * sampleRate));
    }

    /** Silence for silentSamples, then the rise. */
    void start (int silentSamples) noexcept { position = -silentSamples; }

    /** The gain of the next sample. */
    double next() noexcept
    {
        if (position < 0)
        {
            ++position;
            return 0.0;
        }
        if (position < length)
        {
            const double gain = 0.5 - 0.5 * std::cos (pi * position / length);
            ++position;
            return gain;
        }
        return 1.0;
    }

    /** True once the rise is over: every next() is 1 from here on. */
    bool finished() const noexcept { return position >= length; }

private:
    int position = 0, length = 64;
};

} // namespace morva::dsp
