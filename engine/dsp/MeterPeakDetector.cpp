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
    factor = sampleRate < 96000.0 ? 4 : (sampleRate < 192000.0 ? 2 : 1);
    design();
    reset();
}

void MeterPeakDetector::design() noexcept
{
    phases = {};
    phaseTaps = factor > 1 ? taps / factor : 0;

    // Tap j of the windowed sinc belongs to phase j mod factor, at delay j / factor; the newest
    // sample meets the first tap of each phase. The meters leave the taps as they come (each
    // phase passes a constant within 0.1 %), so the reading does here too.
    for (int j = 0; j < taps; ++j)
    {
        const int phase = j % factor;
        if (phase == 0)
            continue;
        const double m = (double) j - (double) (taps - 1) / 2.0;
        const double x = m * pi / (double) factor;
        const double c = std::sin (x) / x * 0.5 * (1.0 - std::cos (2.0 * pi * (double) j / (double) (taps - 1)));
        phases[(std::size_t) (phase - 1)][(std::size_t) (j / factor)] = Pair { c, c };
    }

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

const MeterPeakDetector::Pair* MeterPeakDetector::store (Pair x) noexcept
{
    if (fill == historyLength)
    {
        for (int j = 0; j < older; ++j)
            history[(std::size_t) j] = history[(std::size_t) (historyLength - older + j)];
        fill = older;
    }
    history[(std::size_t) fill] = x;
    return history.data() + fill++;
}

void MeterPeakDetector::skipBlock (const double* left, const double* right, int n) noexcept
{
    for (int i = 0; i < n; ++i)
        store (Pair { left[i], right[i] });
}

void MeterPeakDetector::reset() noexcept
{
    history = {};
    fill = older;
}

void MeterPeakDetector::processBlock (const double* left, const double* right, int n, double* peakLeft, double* peakRight) noexcept
{
    // Phase 0 is the sample half the filter back.
    const int centre = factor > 1 ? (taps - 1) / 2 / factor : 0;

    for (int i = 0; i < n; ++i)
    {
        const Pair* x = store (Pair { left[i], right[i] }); // x[-k]: the input k samples back

        const auto magnitude = [] (Pair v) { return v < 0.0 ? -v : v; };
        Pair peak = magnitude (x[-centre]);
        for (int p = 0; p < factor - 1; ++p)
        {
            const auto& h = phases[(std::size_t) p];
            Pair a = {}, b = {};
            int k = 0;
            for (; k + 1 < phaseTaps; k += 2)
            {
                a += h[(std::size_t) k] * x[-k];
                b += h[(std::size_t) (k + 1)] * x[-(k + 1)];
            }
            if (k < phaseTaps)
                a += h[(std::size_t) k] * x[-k];
            const Pair m = magnitude (a + b);
            peak = peak > m ? peak : m;
        }

        peakLeft[i] = peak[0];
        peakRight[i] = peak[1];
    }
}

} // namespace morva::dsp
