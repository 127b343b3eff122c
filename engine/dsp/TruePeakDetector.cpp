#include "TruePeakDetector.h"

namespace morva::dsp
{

namespace
{
    template <typename E, typename Table>
    LANES_INLINE void readPeaks (const double* first, int n, const Table& w, double* peakLeft, double* peakRight) noexcept
    {
        constexpr int phases = TruePeakDetector::phases;
        alignas (32) std::array<std::array<double, 2 * 64 + 2>, phases> points;
        PairFir<E>::template run<TruePeakDetector::taps> (first, n, w.data(),
                         { points[0].data(), points[1].data(), points[2].data(), points[3].data() });

        for (int i = 0; i < n; i += PairFir<E>::samplesPerVector)
        {
            E peak = laneAbs (PairFir<E>::load (first + 2 * i));
            for (const auto& p : points)
                peak = laneMax (peak, laneAbs (PairFir<E>::load (p.data() + 2 * i)));
            for (int s = 0; s < PairFir<E>::samplesPerVector && i + s < n; ++s)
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
