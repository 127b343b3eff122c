#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <vector>

namespace morva::test
{

inline double rms (const std::vector<double>& x, size_t from = 0, size_t to = (size_t) -1)
{
    to = std::min (to, x.size());
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += x[i] * x[i];
    return to > from ? std::sqrt (sum / (double) (to - from)) : 0.0;
}

inline double peakMagnitude (const std::vector<double>& x, size_t from = 0, size_t to = (size_t) -1)
{
    to = std::min (to, x.size());
    double peak = 0.0;
    for (size_t i = from; i < to; ++i)
        peak = std::max (peak, std::abs (x[i]));
    return peak;
}

inline double toDb (double amplitude) { return 20.0 * std::log10 (amplitude); }
inline double fromDb (double db) { return std::pow (10.0, db / 20.0); }

/** Magnitude of one frequency in a stretch of signal (Goertzel), scaled so a sine of peak
    amplitude A reads A when the stretch holds whole periods. */
inline double goertzelAmplitude (const std::vector<double>& x, double frequency, double fs, size_t from = 0,
                                 size_t to = (size_t) -1)
{
    to = std::min (to, x.size());
    const double w = 6.283185307179586 * frequency / fs;
    const double coeff = 2.0 * std::cos (w);
    double s1 = 0.0, s2 = 0.0;
    for (size_t i = from; i < to; ++i)
    {
        const double s0 = x[i] + coeff * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double re = s1 - s2 * std::cos (w);
    const double im = s2 * std::sin (w);
    return 2.0 * std::sqrt (re * re + im * im) / (double) (to - from);
}

/** Lag (in samples, 0..maxLag) at which b best matches a delayed copy of a. */
inline int bestLag (const std::vector<double>& a, const std::vector<double>& b, int maxLag, size_t from, size_t to)
{
    int best = 0;
    double bestValue = -1.0e300;
    for (int lag = 0; lag <= maxLag; ++lag)
    {
        double sum = 0.0;
        for (size_t i = from; i < to; ++i)
            sum += b[i] * a[i - (size_t) lag];
        if (std::abs (sum) > bestValue)
        {
            bestValue = std::abs (sum);
            best = lag;
        }
    }
    return best;
}

} // namespace morva::test
