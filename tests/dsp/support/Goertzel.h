#pragma once

// Amplitude of one frequency in a stretch of samples, by the Goertzel recursion.

#include <cmath>
#include <vector>

namespace morva::test
{

/** Peak amplitude of the component at frequency within x[from, from + count); exact for a sine
    that completes a whole number of cycles in the stretch. */
inline double goertzelAmplitude (const std::vector<double>& x, size_t from, size_t count, double frequency, double sampleRate)
{
    const double w = 6.283185307179586476925 * frequency / sampleRate;
    const double coeff = 2.0 * std::cos (w);
    double s1 = 0.0, s2 = 0.0;
    for (size_t i = from; i < from + count && i < x.size(); ++i)
    {
        const double s0 = x[i] + coeff * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
    return 2.0 * std::sqrt (std::fmax (power, 0.0)) / (double) count;
}

} // namespace morva::test
