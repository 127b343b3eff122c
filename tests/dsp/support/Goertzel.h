#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

namespace morva::test
{

/** Amplitude of the component at frequency in x[start, start + count), by the Goertzel
    recurrence: exact for a sine that completes a whole number of cycles in the window. */
inline double goertzelAmplitude (const std::vector<double>& x, std::size_t start, std::size_t count,
                                 double frequency, double sampleRate)
{
    const double w = 6.283185307179586476925 * frequency / sampleRate;
    const double coeff = 2.0 * std::cos (w);
    double s1 = 0.0, s2 = 0.0;
    for (std::size_t i = start; i < start + count; ++i)
    {
        const double s0 = x[i] + coeff * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double re = s1 - s2 * std::cos (w);
    const double im = s2 * std::sin (w);
    return 2.0 * std::sqrt (re * re + im * im) / (double) count;
}

} // namespace morva::test
