/*
 * Computes and moves the coefficients of the state-variable air band. moveTo() records targets.
 * retune() and reset() take the targets at once; otherwise the header's stepControl() calls
 * glideStep() whenever a glide is pending and no ramp runs. Each glide step moves frequency (on a
 * log scale), gain and slope part of the way to their targets, recomputes the target set, and
 * derives per-sample increments. rampStep() then carries current to target over rampLength
 * samples.
 */
#include "SmoothedAirBand.h"

#include "AirBandFilter.h"
#include "Biquad.h"
#include "DenormalGuard.h"
#include "DspMath.h"
#include "ShelfCascade.h"

#include <algorithm>
#include <cmath>

namespace morva::dsp
{

namespace
{
    constexpr double glideSeconds = 0.01;
    constexpr double logFrequencySnap = 0.0001;
    constexpr double gainSnapDb = 0.001;
    constexpr double slopeSnap = 0.0001;

    template <typename Fn>
    void forEachCoefficient (TptCoefficients& a, const TptCoefficients& b, Fn&& fn) noexcept
    {
        fn (a.a1, b.a1);
        fn (a.a2, b.a2);
        fn (a.a3, b.a3);
        fn (a.m0, b.m0);
        fn (a.m1, b.m1);
        fn (a.m2, b.m2);
    }
}

void SmoothedAirBand::setSampleRate (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    // One glide step per ramp of rampLength samples, with a 10 ms time constant: at 48 kHz, 1 -
    // exp(-16 / 480) is about 0.0328, so each step covers about 3.3% of what is left.
    glideCoefficient = 1.0 - std::exp (-(double) rampLength / (glideSeconds * sampleRate));
}

void SmoothedAirBand::moveTo (double newFrequency, double newGainDb, double newSlope) noexcept
{
    targetFrequency = newFrequency;
    targetGainDb = newGainDb;
    targetSlope = clampValue (newSlope, 0.0, 1.0);

    if (firstUse)
    {
        firstUse = false;
        retune();
    }
    else
    {
        // Only flagged: the next stepControl() with no ramp running starts the glide from the
        // present values.
        glidePending = true;
    }
}

void SmoothedAirBand::retune() noexcept
{
    frequency = targetFrequency;
    gainDb = targetGainDb;
    slope = targetSlope;
    computeCoefficients();
    current = target;
    rampLeft = 0;
    glidePending = false;
}

void SmoothedAirBand::reset() noexcept
{
    clearState();
    target = current = increment = CoefficientSet {};
    rampLeft = 0;
    glidePending = false;
    retune();
    // Set after retune(), which leaves it alone, so the next moveTo() again jumps instead of
    // gliding from these defaults.
    firstUse = true;
}

void SmoothedAirBand::clearState() noexcept
{
    for (auto& s : states)
        s.reset();
}

void SmoothedAirBand::clearTinyStates() noexcept
{
    for (auto& s : states)
    {
        clearIfTiny (s.c1);
        clearIfTiny (s.c2);
    }
}

void SmoothedAirBand::computeCoefficients() noexcept
{
    // Shelf: the cookbook high shelf at Q 0.7, in state-variable form.
    const double A = std::pow (10.0, gainDb / 40.0);
    // The frequency is capped at 0.49 fs so tan stays finite; at 12 kHz, 48 kHz and 0 dB, A is 1
    // and g is tan(pi/4) = 1.
    const double g = std::tan (pi * std::min (frequency, 0.49 * sampleRate) / sampleRate) * std::sqrt (A);
    const double k = 1.0 / shelfQ;
    const double h = 1.0 / ((g + k) * g + 1.0);
    auto& s = target.sections[0];
    s.a1 = h;
    s.a2 = h * g;
    s.a3 = h * g * g;
    // At 0 dB A is 1, so m0 = 1, m1 = 1/Q - k = 0 and m2 = 0: only the m0 term is left.
    s.m0 = A * A;
    s.m1 = A / shelfQ - A * A * k;
    s.m2 = 1.0 - A * A;

    // The cascades are always designed for a cut of at least 0.01 dB, also under a boost, so they
    // stay valid. Their corners move down with the cut: at -16 dB by 10^(-0.1), about 0.79, and by
    // 10^(-0.05), about 0.89.
    const double c = std::min (gainDb, -0.01);
    const double e = 3.0 * slope;
    designShelfCascadeTpt (&target.sections[1], 4, frequency * std::pow (10.0, c / 160.0), c, sampleRate);
    designShelfCascadeTpt (&target.sections[3], 8, frequency * std::pow (10.0, c / 320.0), airBandHiCutDepth (c, e), sampleRate);

    target.weights = airBandWeights (e);
    // The cut blend fades in over the first 0.05 dB of cut, so the shape never switches.
    target.cutWeight = clampValue ((-gainDb - 0.001) / 0.049, 0.0, 1.0);
}

void SmoothedAirBand::glideStep() noexcept
{
    const double logF = std::log (frequency);
    const double logTarget = std::log (targetFrequency);
    const double k = glideCoefficient;

    // On a log scale: from 1000 Hz toward 2000 Hz with k at 0.0328, a step lands near 1023 Hz.
    const double newLogF = logF + (logTarget - logF) * k;
    gainDb += (targetGainDb - gainDb) * k;
    slope += (targetSlope - slope) * k;
    frequency = std::exp (newLogF);

    // Once all three are close, the exact targets are taken and the glide ends, so the ramp begun
    // below is the last.
    if (std::abs (logTarget - newLogF) < logFrequencySnap
        && std::abs (targetGainDb - gainDb) < gainSnapDb
        && std::abs (targetSlope - slope) < slopeSnap)
    {
        frequency = targetFrequency;
        gainDb = targetGainDb;
        slope = targetSlope;
        glidePending = false;
    }

    computeCoefficients();

    constexpr double inv = 1.0 / rampLength;
    for (std::size_t i = 0; i < numSections; ++i)
    {
        const auto& t = target.sections[i];
        const auto& c = current.sections[i];
        auto& d = increment.sections[i];
        d.a1 = (t.a1 - c.a1) * inv;
        d.a2 = (t.a2 - c.a2) * inv;
        d.a3 = (t.a3 - c.a3) * inv;
        d.m0 = (t.m0 - c.m0) * inv;
        d.m1 = (t.m1 - c.m1) * inv;
        d.m2 = (t.m2 - c.m2) * inv;
    }
    for (std::size_t i = 0; i < 3; ++i)
        increment.weights[i] = (target.weights[i] - current.weights[i]) * inv;
    increment.cutWeight = (target.cutWeight - current.cutWeight) * inv;

    rampLeft = rampLength;
}

void SmoothedAirBand::rampStep() noexcept
{
    // Decremented first: a ramp of 16 adds its increments on 15 samples and copies the target on
    // the 16th, so rounding in the increments never stays.
    if (--rampLeft == 0)
    {
        current = target;
        return;
    }

    for (std::size_t i = 0; i < numSections; ++i)
        forEachCoefficient (current.sections[i], increment.sections[i], [] (double& v, double d) { v += d; });
    for (std::size_t i = 0; i < 3; ++i)
        current.weights[i] += increment.weights[i];
    current.cutWeight += increment.cutWeight;
}

} // namespace morva::dsp
