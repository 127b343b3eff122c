/*
 * Root mean square and peak magnitude over a stretch of samples, given by its start and count.
 */
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

namespace morva::test
{

inline double rms (const std::vector<double>& x, std::size_t start, std::size_t count)
{
    double sum = 0.0;
    // The stretch is not clamped, so start + count must not exceed x.size().
    for (std::size_t i = start; i < start + count; ++i)
        sum += x[i] * x[i];
    // A count of zero returns 0 instead of dividing by zero.
    return count > 0 ? std::sqrt (sum / (double) count) : 0.0;
}

inline double rms (const std::vector<double>& x) { return rms (x, 0, x.size()); }

inline double peakMagnitude (const std::vector<double>& x, std::size_t start, std::size_t count)
{
    double peak = 0.0;
    for (std::size_t i = start; i < start + count; ++i)
        peak = std::fmax (peak, std::abs (x[i]));
    return peak;
}

} // namespace morva::test
