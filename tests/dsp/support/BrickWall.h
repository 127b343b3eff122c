/*
 * Builds a Kaiser-windowed sinc FIR and convolves it with the input, returning output of the same
 * length with no delay.
 */
#pragma once

// A steep linear-phase low-pass (511-tap Kaiser-windowed sinc, 90 dB down from 0.44 fs), to make
// test material that holds nothing above 0.44 fs, as a band-limited master does.

#include <algorithm>
#include <cmath>
#include <vector>

namespace morva::test
{

inline std::vector<double> brickWallLowPass (const std::vector<double>& x, double cutoffFraction = 0.43)
{
    // An odd length gives a centre tap, so the symmetric filter's delay is exactly centre samples,
    // which the indexing below removes.
    constexpr int length = 511, centre = length / 2;
    constexpr double beta = 9.0, pi = 3.14159265358979323846;
    // Computes the zeroth-order modified Bessel function from its power series.
    const auto i0 = [] (double v)
    {
        double sum = 1.0, term = 1.0;
        for (int k = 1; k < 500 && term > 1.0e-17 * sum; ++k)
        {
            term *= (v / (2.0 * k)) * (v / (2.0 * k));
            sum += term;
        }
        return sum;
    };

    std::vector<double> h ((size_t) length);
    double sum = 0.0;
    for (int n = 0; n < length; ++n)
    {
        const int m = n - centre;
        // At m = 0 the sinc takes its limit, 2·cutoffFraction.
        const double sinc = m == 0 ? 2.0 * cutoffFraction : std::sin (2.0 * pi * cutoffFraction * m) / (pi * m);
        const double r = (double) m / centre;
        h[(size_t) n] = sinc * i0 (beta * std::sqrt (1.0 - r * r)) / i0 (beta);
        sum += h[(size_t) n];
    }
    // Normalising the taps to sum to one gives unity gain at DC.
    for (auto& c : h)
        c /= sum;

    const long n = (long) x.size();
    std::vector<double> y (x.size(), 0.0);
    for (long i = 0; i < n; ++i)
    {
        double acc = 0.0;
        // Samples outside the input count as zeros; for i = 0, only x[0..255] is used, with taps
        // 255 down to 0.
        const long from = std::max (0L, i + centre - (length - 1)), to = std::min (n - 1, i + centre);
        for (long j = from; j <= to; ++j)
            acc += h[(size_t) (i + centre - j)] * x[(size_t) j];
        y[(size_t) i] = acc;
    }
    return y;
}

} // namespace morva::test
