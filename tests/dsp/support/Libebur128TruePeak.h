#pragma once

// Stereo true peak as libebur128 measures it (its own four-times interpolator).

#include <ebur128.h>

#include <algorithm>
#include <vector>

namespace morva::test
{

/** Largest true peak (linear) of the two channels, libebur128's oversampling meter. */
inline double libebur128TruePeak (const std::vector<double>& left, const std::vector<double>& right, double sampleRate)
{
    ebur128_state* state = ebur128_init (2u, (unsigned long) sampleRate, EBUR128_MODE_TRUE_PEAK);
    if (state == nullptr)
        return -1.0;

    const size_t n = std::min (left.size(), right.size());
    std::vector<double> interleaved (2 * n);
    for (size_t i = 0; i < n; ++i)
    {
        interleaved[2 * i] = left[i];
        interleaved[2 * i + 1] = right[i];
    }
    ebur128_add_frames_double (state, interleaved.data(), n);

    double peak = 0.0;
    for (unsigned ch = 0; ch < 2; ++ch)
    {
        double p = 0.0;
        ebur128_true_peak (state, ch, &p);
        peak = std::max (peak, p);
    }
    ebur128_destroy (&state);
    return peak;
}

} // namespace morva::test
