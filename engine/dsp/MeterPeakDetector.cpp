/*
 * Finds per-channel true peaks, as a loudness meter would read them, by oversampling with a
 * polyphase windowed-sinc filter. prepare() picks the oversampling factor from the sample rate,
 * design() builds the interpolating phases and the reading bound, and reset() clears the shared
 * pair history. Both processBlock() and skipBlock() feed the history in stretches of 64 pairs, but
 * only processBlock() reads peaks. read() dispatches to a baseline or an AVX2 lane width.
 */
#include "MeterPeakDetector.h"

#include "Biquad.h"

#include <cmath>

namespace morva::dsp
{

MeterPeakDetector::MeterPeakDetector() noexcept
{
    design();
    reset();
}

void MeterPeakDetector::prepare (double sampleRate) noexcept
{
    // 44100 Hz gives 4, 96000 Hz gives 2 and 192000 Hz gives 1.
    factor = sampleRate < 96000.0 ? 4 : (sampleRate < 192000.0 ? 2 : 1);
    design();
    reset();
}

void MeterPeakDetector::design() noexcept
{
    phases = {};
    // 49 / 4 = 12 taps per phase at factor 4 and 24 at factor 2; at factor 1 there is no
    // interpolated phase.
    phaseTaps = factor > 1 ? taps / factor : 0;

    // Tap j of the windowed sinc belongs to phase j mod factor, at delay j / factor; the newest
    // sample meets the first tap of each phase. The meters leave the taps as they come (each
    // phase passes a constant within 0.1 %), so the reading does here too.
    for (int j = 0; j < taps; ++j)
    {
        const int phase = j % factor;
        // The centre tap j = 24 has m = 0 and falls in phase 0 at both factors, so the sinc's 0 /
        // 0 is never evaluated.
        if (phase == 0)
            continue;
        const double m = (double) j - (double) (taps - 1) / 2.0;
        const double x = m * pi / (double) factor;
        const double c = std::sin (x) / x * 0.5 * (1.0 - std::cos (2.0 * pi * (double) j / (double) (taps - 1)));
        // The same tap goes in every lane, so one set of taps serves both channels and any vector
        // width.
        phases[(std::size_t) (phase - 1)][(std::size_t) (j / factor)] = { c, c, c, c };
    }

    // Starts at 1 because phase 0 passes the centre sample at unit gain; each other phase can
    // scale a peak by at most its sum of tap magnitudes.
    bound = 1.0;
    for (const auto& phase : phases)
    {
        double sum = 0.0;
        for (const auto& c : phase)
            sum += std::fabs (c[0]);
        bound = std::fmax (bound, sum);
    }
    bound *= 1.0 + 1.0e-9;
}

void MeterPeakDetector::skipBlock (const double* left, const double* right, int n) noexcept
{
    for (int start = 0; start < n; start += stretch)
    {
        // n = 150 runs as stretches of 64, 64 and 22.
        const int m = n - start < stretch ? n - start : stretch;
        history.append (left + start, right + start, m);
    }
}

void MeterPeakDetector::reset() noexcept
{
    history.reset();
}

void MeterPeakDetector::processBlock (const double* left, const double* right, int n, double* peakLeft, double* peakRight) noexcept
{
    for (int start = 0; start < n; start += stretch)
    {
        const int m = n - start < stretch ? n - start : stretch;
        // The reads below index back from the returned pointer to older pairs, up to centre()
        // samples before the stretch.
        const double* first = history.append (left + start, right + start, m);
        read (first, m, peakLeft + start, peakRight + start);
    }
}

template <typename E>
LANES_INLINE void MeterPeakDetector::readPeaks (const double* first, int n, double* peakLeft, double* peakRight) noexcept
{
    using Fir = PairFir<E>;
    alignas (32) std::array<std::array<double, 2 * stretch + 2>, maxFactor - 1> points;
    // At factor 1 no filter runs, and only the centre sample, which is then the newest input, is
    // read.
    if (factor == 4)
        Fir::template run<taps / 4> (first, n, phases.data(), { points[0].data(), points[1].data(), points[2].data() });
    else if (factor == 2)
        Fir::template run<taps / 2> (first, n, phases.data(), { points[0].data() });

    // Phase 0 is the sample half the filter back.
    for (int i = 0; i < n; i += Fir::samplesPerVector)
    {
        // centre() is 6 at factor 4 and 12 at factor 2, which makes the reading lag the input by
        // that many samples.
        E peak = laneAbs (Fir::load (first + 2 * (i - centre())));
        for (int p = 0; p < factor - 1; ++p)
            peak = laneMax (peak, laneAbs (Fir::load (points[(std::size_t) p].data() + 2 * i)));
        // A last vector may reach past n; only its first samples within n are written.
        for (int s = 0; s < Fir::samplesPerVector && i + s < n; ++s)
        {
            peakLeft[i + s] = peak[2 * s];
            peakRight[i + s] = peak[2 * s + 1];
        }
    }
}

BASELINE_VERSION void MeterPeakDetector::read (const double* first, int n, double* peakLeft, double* peakRight) noexcept
{
    readPeaks<StereoLanes> (first, n, peakLeft, peakRight);
}

#if MORVA_HAS_AVX2_VERSION
AVX2_VERSION void MeterPeakDetector::read (const double* first, int n, double* peakLeft, double* peakRight) noexcept
{
    readPeaks<FourLanes> (first, n, peakLeft, peakRight);
}
#endif

} // namespace morva::dsp
