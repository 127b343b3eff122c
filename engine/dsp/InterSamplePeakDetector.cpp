#include "InterSamplePeakDetector.h"

#include "BesselI0.h"
#include "Biquad.h"

#include <cmath>

namespace morva::dsp
{

namespace
{
    // A gentle window: at 32 taps a phase a steeper one would trade accuracy below 0.45 fs for
    // rejection above 0.55 fs that the peak does not need.
    constexpr double kaiserBeta = 5.0;
}

InterSamplePeakDetector::InterSamplePeakDetector() noexcept
{
    constexpr int half = factor * tapsPerPhase / 2;
    const double windowNorm = besselI0 (kaiserBeta);
    for (int j = 1; j < factor; ++j)
    {
        double sum = 0.0;
        std::array<double, tapsPerPhase> window {};
        for (int t = 0; t < tapsPerPhase; ++t)
        {
            // Sample s + k with k = t - (lag - 1) weighs into the point s + j / factor.
            const int m = j - factor * (t - (lag - 1));
            const double x = (double) m / factor;
            const double r = (double) m / half;
            const double w = besselI0 (kaiserBeta * std::sqrt (std::fmax (0.0, 1.0 - r * r))) / windowNorm;
            window[(size_t) t] = std::sin (pi * x) / (pi * x) * w;
            sum += window[(size_t) t];
        }
        // Each phase passes a constant exactly. Stored newest first, as the filters read them.
        std::array<double, tapsPerPhase> phase {};
        for (int t = 0; t < tapsPerPhase; ++t)
            phase[(size_t) (tapsPerPhase - 1 - t)] = window[(size_t) t] / sum;
        taps[(size_t) (j - 1)] = spreadTaps (phase);
    }

    // A parabola's vertex lies at most a quarter above the largest of its three points (the
    // crest condition bounds how far the curve can bend), and no point exceeds the input's peak
    // by more than a phase's sum of magnitudes.
    double largestSum = 1.0;
    for (const auto& phase : taps)
    {
        double sum = 0.0;
        for (const auto& c : phase)
            sum += std::fabs (c[0]);
        largestSum = std::fmax (largestSum, sum);
    }
    bound = 1.25 * largestSum * (1.0 + 1.0e-9);

    reset();
}

void InterSamplePeakDetector::reset() noexcept
{
    history.reset();
    lastPoint = Pair {};
}

void InterSamplePeakDetector::skipBlock (const double* left, const double* right, int n) noexcept
{
    for (int start = 0; start < n; start += stretch)
    {
        const int m = n - start < stretch ? n - start : stretch;
        history.append (left + start, right + start, m);
    }
    if (n > 0)
    {
        // The point the next interval starts from, as a reading of the newest sample leaves it.
        double unusedLeft = 0.0, unusedRight = 0.0;
        read (history.newest(), 1, &unusedLeft, &unusedRight);
    }
}

void InterSamplePeakDetector::processBlock (const double* left, const double* right, int n, double* peakLeft, double* peakRight) noexcept
{
    for (int start = 0; start < n; start += stretch)
    {
        const int m = n - start < stretch ? n - start : stretch;
        const double* first = history.append (left + start, right + start, m);
        read (first, m, peakLeft + start, peakRight + start);
    }
}

template <typename E>
LANES_INLINE void InterSamplePeakDetector::readPeaks (const double* first, int n, double* peakLeft, double* peakRight) noexcept
{
    using Fir = PairFir<E>;
    constexpr int points = factor - 1;
    // Interpolated points of each interval, after the previous interval's last point.
    alignas (32) std::array<std::array<double, 2 * (stretch + 2)>, points> grid;
    grid[points - 1][0] = lastPoint[0];
    grid[points - 1][1] = lastPoint[1];
    Fir::template run<tapsPerPhase> (first, n, taps.data(), { grid[0].data() + 2, grid[1].data() + 2, grid[2].data() + 2 });
    lastPoint = Pair { grid[points - 1][(size_t) (2 * n)], grid[points - 1][(size_t) (2 * n + 1)] };

    for (int i = 0; i < n; i += Fir::samplesPerVector)
    {
        // The grid from the previous interval's last point to the sample after the interval.
        const auto at = [i] (const auto& row) { return Fir::load (row.data() + 2 + 2 * i); };
        const E g[factor + 2] = { Fir::load (grid[points - 1].data() + 2 * i), Fir::load (first + 2 * (i - lag)),
                                  at (grid[0]), at (grid[1]), at (grid[2]), Fir::load (first + 2 * (i - lag + 1)) };
        const E peak = crestOf (g);

        for (int s = 0; s < Fir::samplesPerVector && i + s < n; ++s)
        {
            peakLeft[i + s] = peak[2 * s];
            peakRight[i + s] = peak[2 * s + 1];
        }
    }
}

BASELINE_VERSION void InterSamplePeakDetector::read (const double* first, int n, double* peakLeft, double* peakRight) noexcept
{
    readPeaks<StereoLanes> (first, n, peakLeft, peakRight);
}

#if MORVA_HAS_AVX2_VERSION
AVX2_VERSION void InterSamplePeakDetector::read (const double* first, int n, double* peakLeft, double* peakRight) noexcept
{
    readPeaks<FourLanes> (first, n, peakLeft, peakRight);
}
#endif

} // namespace morva::dsp
