#include "OversampledClipper.h"

#include "BesselI0.h"
#include "Biquad.h"

#include <cmath>

namespace morva::dsp
{

OversampledClipper::OversampledClipper() noexcept
{
    // Kaiser-windowed sinc with its cut-off at the base rate's Nyquist frequency.
    constexpr double beta = 8.0;
    const double windowNorm = besselI0 (beta);
    double sum = 0.0;
    for (int n = 0; n < taps; ++n)
    {
        const int m = n - centre;
        // Every fourth tap falls on a zero of the sinc; keep those exactly zero.
        const double sinc = m == 0 ? 0.25 : (m % factor == 0 ? 0.0 : std::sin (pi * m / 4.0) / (pi * m));
        const double r = (double) m / (double) centre;
        const double w = besselI0 (beta * std::sqrt (1.0 - r * r)) / windowNorm;
        h[(size_t) n] = sinc * w;
        sum += h[(size_t) n];
    }
    for (auto& v : h)
        v /= sum;

    for (int j = 1; j < factor; ++j)
        for (int i = 0; i < phaseTaps; ++i)
        {
            const double c = h[(size_t) (j + factor * i)];
            polyphase[(size_t) (j - 1)][(size_t) i] = c;
            polyphasePairs[(size_t) (j - 1)][(size_t) i] = Pair { c, c };
        }

    for (int j = 0; j < factor - 1; ++j)
    {
        double outer = 0.0;
        for (int i = 0; i < phaseTaps; ++i)
            if (i < screenFirst || i > screenLast)
                outer += std::fabs (polyphase[(size_t) j][(size_t) i]);
        const double w = (double) factor * outer * (1.0 + 1.0e-9); // rounded up, to stay a bound
        outerWeight[(size_t) j] = Pair { w, w };
    }

    // No interpolated point can exceed the history's peak by more than the largest phase's
    // sum of magnitudes.
    interpolationBound = (double) factor * h[centre];
    for (const auto& phase : polyphase)
    {
        double magnitudes = 0.0;
        for (double c : phase)
            magnitudes += std::fabs (c);
        interpolationBound = std::fmax (interpolationBound, (double) factor * magnitudes);
    }

    reset();
}

void OversampledClipper::reset() noexcept
{
    history = {};
    historyFill = olderSamples;
    corrections = {};
    delay = {};
    ringPosition = delayPosition = 0;
    historyPeak = 0.0;
    historyPeakAge = 0;
    runOut = 0;
    quietRun = ringLength;
}

void OversampledClipper::process (double& left, double& right, double ceiling, double knee, bool clipping) noexcept
{
    processBlock (&left, &right, 1, ceiling, &knee, clipping);
}

void OversampledClipper::processBlock (double* left, double* right, int n, double ceiling, const double* knee, bool clipping) noexcept
{
    const double inverseCeiling = 1.0 / ceiling;

    for (int i = 0; i < n; ++i)
    {
        const Pair s = { left[i], right[i] };
        if (historyFill == historyLength)
        {
            for (int j = 0; j < olderSamples; ++j)
                history[(size_t) j] = history[(size_t) (historyLength - olderSamples + j)];
            historyFill = olderSamples;
        }
        history[(size_t) historyFill] = s;
        const Pair* x = history.data() + historyFill++; // x[-k]: the input k samples back

        // A conservative peak of the samples the interpolation reads: the largest seen,
        // rescanned once it has aged out.
        const double magnitude = std::fmax (std::fabs (s[0]), std::fabs (s[1]));
        if (magnitude >= historyPeak)
        {
            historyPeak = magnitude;
            historyPeakAge = 0;
        }
        else if (++historyPeakAge >= phaseTaps)
        {
            Pair largest = {};
            for (int k = 0; k < phaseTaps; ++k)
            {
                const Pair v = x[-k] < 0.0 ? -x[-k] : x[-k];
                largest = largest > v ? largest : v;
            }
            historyPeak = std::fmax (largest[0], largest[1]);
            historyPeakAge = 0;
        }

        const Pair delayed = delay[(size_t) delayPosition];
        delay[(size_t) delayPosition] = s;
        delayPosition = (delayPosition + 1) & (delaySamples - 1);

        Pair correction[factor] = {};
        bool anyCorrection = false;
        if (clipping)
            runOut = taps;

        // Below the knee the interpolated points cannot be, so then there is nothing to correct.
        const double k = knee[i];
        if (clipping && historyPeak * interpolationBound > k * ceiling && mayReachKnee (x, k * ceiling))
        {
            // Four-times interpolation: phase j of the newest input stands for the point j / 4
            // of a sample after the input 16 samples back. Two partial sums per phase keep the
            // chains short.
            const auto& p1 = polyphasePairs[0];
            const auto& p2 = polyphasePairs[1];
            const auto& p3 = polyphasePairs[2];
            Pair a1 = {}, b1 = {}, a2 = {}, b2 = {}, a3 = {}, b3 = {};
            constexpr int half = phaseTaps / 2;
            for (int t = 0; t < half; ++t)
            {
                a1 += p1[(size_t) t] * x[-t];
                b1 += p1[(size_t) (t + half)] * x[-(t + half)];
                a2 += p2[(size_t) t] * x[-t];
                b2 += p2[(size_t) (t + half)] * x[-(t + half)];
                a3 += p3[(size_t) t] * x[-t];
                b3 += p3[(size_t) (t + half)] * x[-(t + half)];
            }
            const Pair u[factor] = { (double) factor * h[centre] * x[-(centre / factor)],
                                     (double) factor * (a1 + b1),
                                     (double) factor * (a2 + b2),
                                     (double) factor * (a3 + b3) };

            const double softWidth = 1.0 - k;
            for (int j = 0; j < factor; ++j)
                for (int ch = 0; ch < 2; ++ch)
                {
                    const double y = u[j][ch] * inverseCeiling;
                    const double a = std::fabs (y);
                    if (a > k)
                    {
                        const double shaped = k + softWidth * std::tanh ((a - k) / softWidth);
                        correction[j][ch] = std::copysign (shaped, y) * ceiling - u[j][ch];
                        anyCorrection = true;
                    }
                }
        }
        else if (! clipping && runOut > 0)
        {
            --runOut;
        }

        for (int j = 0; j < factor; ++j)
        {
            ringPosition = (ringPosition == 0 ? ringLength : ringPosition) - 1;
            corrections[(size_t) ringPosition] = correction[j];
            corrections[(size_t) (ringPosition + ringLength)] = correction[j];
        }
        if (anyCorrection)
        {
            for (int j = factor - 1; j >= 0; --j)
                if (correction[j][0] != 0.0 || correction[j][1] != 0.0)
                {
                    quietRun = factor - 1 - j;
                    break;
                }
        }
        else
        {
            quietRun = quietRun < ringLength ? quietRun + factor : ringLength;
        }

        // The decimating filter is centred on phase 0 of the input 16 samples back, the point
        // that lines up with the delayed input, so the sum starts at the newest phase 0, three
        // entries behind the newest correction. It only matters while a non-zero correction
        // is within reach of its taps.
        constexpr int newestPhase0 = factor - 1;
        Pair sum = {};
        if ((clipping || runOut > 0) && quietRun < taps + newestPhase0)
        {
            const Pair* r = corrections.data() + ringPosition + newestPhase0;
            const auto& p1 = polyphasePairs[0];
            const auto& p2 = polyphasePairs[1];
            const auto& p3 = polyphasePairs[2];
            Pair a1 = {}, b1 = {}, a2 = {}, b2 = {}, a3 = {}, b3 = {};
            constexpr int half = phaseTaps / 2;
            for (int t = 0; t < half; ++t)
            {
                const int q = factor * t, l = factor * (t + half);
                a1 += p1[(size_t) t] * r[q + 1];
                b1 += p1[(size_t) (t + half)] * r[l + 1];
                a2 += p2[(size_t) t] * r[q + 2];
                b2 += p2[(size_t) (t + half)] * r[l + 2];
                a3 += p3[(size_t) t] * r[q + 3];
                b3 += p3[(size_t) (t + half)] * r[l + 3];
            }
            sum = h[centre] * r[centre] + ((a1 + b1) + (a2 + b2) + (a3 + b3));
        }

        const Pair out = delayed + sum;
        left[i] = out[0];
        right[i] = out[1];
    }
}

bool OversampledClipper::mayReachKnee (const Pair* x, double limit) const noexcept
{
    if (! screening)
        return true;

    // Each phase's interpolated point is its middle taps' exact sum plus what the outer taps
    // add, which is at most their weight times the history's peak. The middle sums are rounded
    // like the interpolation itself; the margin covers both.
    const auto& p1 = polyphasePairs[0];
    const auto& p2 = polyphasePairs[1];
    const auto& p3 = polyphasePairs[2];
    Pair s1 = {}, s2 = {}, s3 = {};
    for (int t = screenFirst; t <= screenLast; ++t)
    {
        s1 += p1[(size_t) t] * x[-t];
        s2 += p2[(size_t) t] * x[-t];
        s3 += p3[(size_t) t] * x[-t];
    }
    const auto magnitude = [] (Pair v) { return v < 0.0 ? -v : v; };
    const Pair peak = { historyPeak, historyPeak };
    const Pair f = { (double) factor, (double) factor };
    const Pair b1 = f * magnitude (s1) + outerWeight[0] * peak;
    const Pair b2 = f * magnitude (s2) + outerWeight[1] * peak;
    const Pair b3 = f * magnitude (s3) + outerWeight[2] * peak;
    const Pair b0 = (double) factor * h[centre] * magnitude (x[-(centre / factor)]);
    Pair largest = b1 > b2 ? b1 : b2;
    largest = largest > b3 ? largest : b3;
    largest = largest > b0 ? largest : b0;
    const double bound = std::fmax (largest[0], largest[1]) * (1.0 + 1.0e-9);
    return bound > limit;
}

} // namespace morva::dsp
