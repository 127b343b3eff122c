/*
 * Reads inter-sample peaks block by block. processBlock cuts the input into stretches of at most
 * 64 pairs, appends each stretch to the pair history and reads that stretch's peaks from the
 * pointer the history returns. skipBlock only appends, so later reads still see a continuous past.
 * read is compiled per machine and runs readPeaks over the phase table.
 */
#include "TruePeakDetector.h"

namespace morva::dsp
{

namespace
{
    template <typename E, typename Table>
    LANES_INLINE void readPeaks (const double* first, int n, const Table& w, double* peakLeft, double* peakRight) noexcept
    {
        // The four phases of a vector of samples in registers, each tap read by its multiply-add;
        // each phase adds its products newest sample first.
        using Fir = PairFir<E>;
        for (int i = 0; i < n; i += Fir::samplesPerVector)
        {
            // The history is interleaved left/right, so pair i sits at 2*i and each earlier tap
            // lies two doubles further back.
            const double* const newest = first + 2 * i;
            std::array<E, TruePeakDetector::phases> points {};
#pragma GCC unroll 12
            for (int t = 0; t < TruePeakDetector::taps; ++t)
            {
                const E h = Fir::load (newest - 2 * t);
                for (std::size_t k = 0; k < points.size(); ++k)
                    points[k] += Fir::load (w[k][(std::size_t) t].data()) * h;
            }

            // The sample itself is a candidate, so a reported peak never falls below its own
            // magnitude.
            E peak = laneAbs (Fir::load (newest));
            for (const E& p : points)
                peak = laneMax (peak, laneAbs (p));
            // The last vector may reach past n; only real pairs are written.
            for (int s = 0; s < Fir::samplesPerVector && i + s < n; ++s)
            {
                peakLeft[i + s] = peak[2 * s];
                peakRight[i + s] = peak[2 * s + 1];
            }
        }
    }
}

void TruePeakDetector::processBlock (const double* left, const double* right, int n, double* peakLeft, double* peakRight) noexcept
{
    for (int start = 0; start < n; start += stretch)
    {
        // For example, n = 150 runs as stretches of 64, 64 and 22.
        const int m = n - start < stretch ? n - start : stretch;
        const double* first = history.append (left + start, right + start, m);
        read (first, m, peakLeft + start, peakRight + start);
    }
}

void TruePeakDetector::skipBlock (const double* left, const double* right, int n) noexcept
{
    for (int start = 0; start < n; start += stretch)
    {
        const int m = n - start < stretch ? n - start : stretch;
        history.append (left + start, right + start, m);
    }
}

BASELINE_VERSION void TruePeakDetector::read (const double* first, int n, double* peakLeft, double* peakRight) noexcept
{
    readPeaks<StereoLanes> (first, n, byPhase, peakLeft, peakRight);
}

#if MORVA_HAS_AVX2_VERSION
AVX2_VERSION void TruePeakDetector::read (const double* first, int n, double* peakLeft, double* peakRight) noexcept
{
    readPeaks<FourLanes> (first, n, byPhase, peakLeft, peakRight);
}
#endif

} // namespace morva::dsp
