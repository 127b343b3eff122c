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
            polyphase[(size_t) (j - 1)][(size_t) i] = h[(size_t) (j + factor * i)];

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
    corrections = {};
    delay = {};
    historyPosition = ringPosition = delayPosition = 0;
    historyPeak = 0.0;
    historyPeakAge = 0;
    runOut = 0;
    quietRun = ringLength;
}

void OversampledClipper::process (double& left, double& right, double ceiling, double knee, bool clipping) noexcept
{
    const Pair s = { left, right };

    historyPosition = (historyPosition == 0 ? historyLength : historyPosition) - 1;
    history[(size_t) historyPosition] = s;
    history[(size_t) (historyPosition + historyLength)] = s;

    // A conservative peak of the samples the interpolation reads: the largest seen, rescanned
    // once it has aged out.
    const double magnitude = std::fmax (std::fabs (left), std::fabs (right));
    if (magnitude >= historyPeak)
    {
        historyPeak = magnitude;
        historyPeakAge = 0;
    }
    else if (++historyPeakAge >= phaseTaps)
    {
        const Pair* x = history.data() + historyPosition;
        Pair largest = {};
        for (int i = 0; i < phaseTaps; ++i)
        {
            const Pair m = x[i] < 0.0 ? -x[i] : x[i];
            largest = largest > m ? largest : m;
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
    if (clipping && historyPeak * interpolationBound > knee * ceiling)
    {
        // Four-times interpolation: phase j of the newest input stands for the point j / 4 of a
        // sample after the input 16 samples back. Two partial sums per phase keep the chains short.
        const Pair* x = history.data() + historyPosition;
        const auto& p1 = polyphase[0];
        const auto& p2 = polyphase[1];
        const auto& p3 = polyphase[2];
        Pair a1 = {}, b1 = {}, a2 = {}, b2 = {}, a3 = {}, b3 = {};
        constexpr int half = phaseTaps / 2;
        for (int i = 0; i < half; ++i)
        {
            a1 += p1[(size_t) i] * x[i];
            b1 += p1[(size_t) (i + half)] * x[i + half];
            a2 += p2[(size_t) i] * x[i];
            b2 += p2[(size_t) (i + half)] * x[i + half];
            a3 += p3[(size_t) i] * x[i];
            b3 += p3[(size_t) (i + half)] * x[i + half];
        }
        const Pair u[factor] = { (double) factor * h[centre] * x[centre / factor],
                                 (double) factor * (a1 + b1),
                                 (double) factor * (a2 + b2),
                                 (double) factor * (a3 + b3) };

        const double inverseCeiling = 1.0 / ceiling;
        const double softWidth = 1.0 - knee;
        for (int j = 0; j < factor; ++j)
            for (int ch = 0; ch < 2; ++ch)
            {
                const double y = u[j][ch] * inverseCeiling;
                const double a = std::fabs (y);
                if (a > knee)
                {
                    const double shaped = knee + softWidth * std::tanh ((a - knee) / softWidth);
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

    // The decimating filter is centred on phase 0 of the input 16 samples back, the point that
    // lines up with the delayed input, so the sum starts at the newest phase 0, three entries
    // behind the newest correction. It only matters while a non-zero correction is within
    // reach of its taps.
    constexpr int newestPhase0 = factor - 1;
    Pair sum = {};
    if ((clipping || runOut > 0) && quietRun < taps + newestPhase0)
    {
        const Pair* r = corrections.data() + ringPosition + newestPhase0;
        const auto& p1 = polyphase[0];
        const auto& p2 = polyphase[1];
        const auto& p3 = polyphase[2];
        Pair a1 = {}, b1 = {}, a2 = {}, b2 = {}, a3 = {}, b3 = {};
        constexpr int half = phaseTaps / 2;
        for (int i = 0; i < half; ++i)
        {
            const int k = factor * i, l = factor * (i + half);
            a1 += p1[(size_t) i] * r[k + 1];
            b1 += p1[(size_t) (i + half)] * r[l + 1];
            a2 += p2[(size_t) i] * r[k + 2];
            b2 += p2[(size_t) (i + half)] * r[l + 2];
            a3 += p3[(size_t) i] * r[k + 3];
            b3 += p3[(size_t) (i + half)] * r[l + 3];
        }
        sum = h[centre] * r[centre] + ((a1 + b1) + (a2 + b2) + (a3 + b3));
    }

    const Pair out = delayed + sum;
    left = out[0];
    right = out[1];
}

} // namespace morva::dsp
