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
        std::array<double, tapsPerPhase> taps {};
        for (int t = 0; t < tapsPerPhase; ++t)
        {
            // Sample s + k with k = t - (lag - 1) weighs into the point s + j / factor.
            const int m = j - factor * (t - (lag - 1));
            const double x = (double) m / factor;
            const double r = (double) m / half;
            const double w = besselI0 (kaiserBeta * std::sqrt (std::fmax (0.0, 1.0 - r * r))) / windowNorm;
            taps[(size_t) t] = std::sin (pi * x) / (pi * x) * w;
            sum += taps[(size_t) t];
        }
        // Each phase passes a constant exactly.
        for (int t = 0; t < tapsPerPhase; ++t)
        {
            const double c = taps[(size_t) t] / sum;
            phases[(size_t) (j - 1)][(size_t) t] = Pair { c, c };
        }
    }

    // A parabola's vertex lies at most a quarter above the largest of its three points (the
    // crest condition bounds how far the curve can bend), and no point exceeds the input's peak
    // by more than a phase's sum of magnitudes.
    double largestSum = 1.0;
    for (const auto& phase : phases)
    {
        double sum = 0.0;
        for (const auto& c : phase)
            sum += std::fabs (c[0]);
        largestSum = std::fmax (largestSum, sum);
    }
    bound = 1.25 * largestSum * (1.0 + 1.0e-9);

    reset();
}

const InterSamplePeakDetector::Pair* InterSamplePeakDetector::store (Pair x) noexcept
{
    if (fill == historyLength)
    {
        for (int j = 0; j < older; ++j)
            history[(size_t) j] = history[(size_t) (historyLength - older + j)];
        fill = older;
    }
    history[(size_t) fill] = x;
    // x[t] is tap t's sample: the interval starts at x[lag - 1], the next sample is x[lag].
    return history.data() + fill++ - older;
}

InterSamplePeakDetector::Pair InterSamplePeakDetector::interpolate (const Pair* x, int phase) const noexcept
{
    const auto& p = phases[(size_t) (phase - 1)];
    Pair a = {}, b = {};
    constexpr int halfTaps = tapsPerPhase / 2;
    for (int t = 0; t < halfTaps; ++t)
    {
        a += p[(size_t) t] * x[t];
        b += p[(size_t) (t + halfTaps)] * x[t + halfTaps];
    }
    return a + b;
}

void InterSamplePeakDetector::skipBlock (const double* left, const double* right, int n) noexcept
{
    const Pair* x = nullptr;
    for (int i = 0; i < n; ++i)
        x = store (Pair { left[i], right[i] });
    if (x != nullptr)
        lastPoint = interpolate (x, factor - 1);
}

void InterSamplePeakDetector::reset() noexcept
{
    history = {};
    fill = older;
    lastPoint = Pair {};
}

void InterSamplePeakDetector::processBlock (const double* left, const double* right, int n, double* peakLeft, double* peakRight) noexcept
{
    const auto& p1 = phases[0];
    const auto& p2 = phases[1];
    const auto& p3 = phases[2];

    for (int i = 0; i < n; ++i)
    {
        const Pair* x = store (Pair { left[i], right[i] });

        Pair a1 = {}, b1 = {}, a2 = {}, b2 = {}, a3 = {}, b3 = {};
        constexpr int halfTaps = tapsPerPhase / 2;
        for (int t = 0; t < halfTaps; ++t)
        {
            a1 += p1[(size_t) t] * x[t];
            b1 += p1[(size_t) (t + halfTaps)] * x[t + halfTaps];
            a2 += p2[(size_t) t] * x[t];
            b2 += p2[(size_t) (t + halfTaps)] * x[t + halfTaps];
            a3 += p3[(size_t) t] * x[t];
            b3 += p3[(size_t) (t + halfTaps)] * x[t + halfTaps];
        }

        // The grid from the previous interval's last point to the next sample.
        const Pair g[factor + 2] = { lastPoint, x[lag - 1], a1 + b1, a2 + b2, a3 + b3, x[lag] };
        lastPoint = g[factor];

        Pair peak = {};
        for (int k = 1; k <= factor; ++k)
        {
            // Fold the crest's sign away, then the vertex of the parabola through the point and
            // its neighbours when the point is a crest (its curvature c is then not positive).
            const Pair sign = g[k] < 0.0 ? Pair { -1.0, -1.0 } : Pair { 1.0, 1.0 };
            const Pair a = sign * g[k - 1], m = sign * g[k], b = sign * g[k + 1];
            const Pair c = a + b - 2.0 * m;
            const auto crest = (m >= a) & (m >= b) & (c < 0.0);
            const Pair d = b - a;
            const Pair safeC = crest ? c : Pair { -1.0, -1.0 };
            const Pair vertex = crest ? m - d * d / (8.0 * safeC) : m;
            peak = peak > vertex ? peak : vertex;
        }

        peakLeft[i] = peak[0];
        peakRight[i] = peak[1];
    }
}

} // namespace morva::dsp
