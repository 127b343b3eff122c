#pragma once

#include "PairFir.h"
#include "WideLoop.h"

#include <array>
#include <cstddef>
#include <cstring>

namespace morva::dsp
{

/** Finds the largest magnitude a stereo signal reaches between its samples, accurately up to
    0.45 fs: each sample interval is interpolated at four points by a 128-tap Kaiser-windowed sinc
    (32 taps a phase, within 0.04 dB of the ideal to 0.45 fs), and a parabola through the largest
    point and its neighbours finds the crest between them, which the grid alone would miss by up
    to 0.55 dB near 0.45 fs. The BS.1770 meter's short filter reads the same signal up to 0.4 dB
    low near the top of the band; a ceiling held on this reading holds for any reconstruction.

    The peak reported for an input sample belongs to the interval that starts lag samples before
    it. The two channels run side by side in vector lanes, and with AVX2 two samples at a time.
    It never allocates. */
class InterSamplePeakDetector
{
public:
    static constexpr int factor = 4;
    static constexpr int tapsPerPhase = 32;
    static constexpr int lag = tapsPerPhase / 2;

    InterSamplePeakDetector() noexcept;

    void reset() noexcept;

    /** For each of the n input pairs, the largest magnitude of each channel over the interval
        from lag samples back to the sample after it (its start included, its end not). */
    void processBlock (const double* left, const double* right, int n, double* peakLeft, double* peakRight) noexcept;

    /** Takes n pairs into the history without reading them, for stretches whose peaks are known
        to stay low (see readingBound). The state afterwards is what processBlock leaves. */
    void skipBlock (const double* left, const double* right, int n) noexcept;

    /** No reading can exceed the largest magnitude of the last tapsPerPhase inputs by more
        than this. */
    double readingBound() const noexcept { return bound; }

    /** Tap k (0 .. tapsPerPhase - 1) of phase j (1 .. factor - 1): the weight of the sample
        k - lag + 1 steps after the interval's start in the point j / factor into it. */
    double coefficient (int phase, int tap) const noexcept { return taps[(std::size_t) (phase - 1)][(std::size_t) (tapsPerPhase - 1 - tap)][0]; }

    /** The weight of the sample t steps before the newest in point j (1 .. factor - 1) of the
        interval that starts lag - 1 steps before the newest: the filters' order. */
    double newestFirst (int phase, int t) const noexcept { return taps[(std::size_t) (phase - 1)][(std::size_t) t][0]; }

    /** The reading of an interval from its grid: the previous interval's last point, the
        interval's start, its interpolated points and the sample after it. */
    template <typename E>
    LANES_INLINE static E crestOf (const E (&g)[factor + 2]) noexcept
    {
        if constexpr (LaneTraits<E>::count == 8)
        {
            // GCC 12 turns eight-lane comparisons into scalar code; two halves of four lanes
            // compare in vectors, and every lane's result is the same.
            FourLanes low[factor + 2], high[factor + 2];
            for (int k = 0; k < factor + 2; ++k)
            {
                std::memcpy (&low[k], &g[k], sizeof (FourLanes));
                std::memcpy (&high[k], reinterpret_cast<const double*> (&g[k]) + 4, sizeof (FourLanes));
            }
            const FourLanes halves[2] = { crestOf (low), crestOf (high) };
            E peak;
            std::memcpy (&peak, halves, sizeof (E));
            return peak;
        }
        const E zero {}, one = splat<E> (1.0), minusOne = splat<E> (-1.0);
        E peak = zero;
        for (int k = 1; k <= factor; ++k)
        {
            // Fold the crest's sign away, then the vertex of the parabola through the point and
            // its neighbours when the point is a crest (its curvature c is then not positive).
            const E sign = select (g[k] < zero, minusOne, one);
            const E a = sign * g[k - 1], m = sign * g[k], b = sign * g[k + 1];
            const E c = a + b - 2.0 * m;
            const auto crest = (m >= a) & (m >= b) & (c < zero);
            const E d = b - a;
            const E safeC = select (crest, c, minusOne);
            const E vertex = select (crest, m - d * d / (8.0 * safeC), m);
            peak = laneMax (peak, vertex);
        }
        return peak;
    }

private:
    using Pair = double __attribute__ ((vector_size (16))); // left, right
    using PhaseTable = std::array<SpreadTaps<tapsPerPhase>, factor - 1>;
    static constexpr int stretch = 64;

    // taps[j - 1][k]: the weight of the sample k steps before the newest in the point j / factor
    // into the interval that starts lag - 1 steps before the newest.
    PhaseTable taps {};
    double bound = 1.0;
    PairHistory<tapsPerPhase - 1> history;
    Pair lastPoint {}; // the last interpolated point of the previous interval

    BASELINE_VERSION void read (const double* first, int n, double* peakLeft, double* peakRight) noexcept;
#if MORVA_HAS_AVX2_VERSION
    AVX2_VERSION void read (const double* first, int n, double* peakLeft, double* peakRight) noexcept;
#endif
    template <typename E>
    void readPeaks (const double* first, int n, double* peakLeft, double* peakRight) noexcept;
};

} // namespace morva::dsp
