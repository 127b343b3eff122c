/*
 * Runs the A/B compare as three calls per block. beginBlock() sets the mix and match-gain targets
 * and the dry delay. process() or processBlock() ramps each sample toward those targets.
 * endBlock() feeds a smoothed power measurement of both meters, which the next beginBlock() turns
 * into a dB difference. A preset change freezes the last difference until 0.3 s of fresh
 * measurement has built up. The match gain is clamped to -30..0 dB, so it only ever turns a side
 * down.
 */
#include "CompareMatch.h"
#include "DspMath.h"

#include <algorithm>
#include <cmath>

namespace morva::dsp
{

void CompareMatch::prepare (double sampleRate)
{
    fs = sampleRate;
    reset();
    measureHoldOff = 0;
    dryPower = wetPower = 0.0;
    measuredSamples = validSamples = 0.0;
    frozen = frozenValid = false;
    frozenSamples = 0;
    frozenDiffDb = 0.0;
    wasValid = wasBandListen = false;
    matchReady = false;
    loudnessDiffDb = 0.0;
}

void CompareMatch::reset() noexcept
{
    matchGainDb = 0.0;
    mix = 0.0;
    delayFade = 1.0;
    fastLeft = 0;
    wasEngaged = wasSideA = false;
}

void CompareMatch::resetAfterPause() noexcept
{
    reset();
    // At 48 kHz this is 24000 samples before endBlock() measures again.
    measureHoldOff = (int) (0.5 * std::max (fs, 1.0));
}

void CompareMatch::beginBlock (const Block& b, const DryHistory& history) noexcept
{
    const double F = std::max (fs, 1.0);
    const int N = history.length();

    const bool engaged = b.realtime && b.compareOn;
    const bool sideA = engaged && b.sideA;
    mixTarget = sideA ? 1.0 : 0.0;

    // The reported latency is clamped into the history; an empty history gives a delay of 0.
    const int D = N > 0 ? std::clamp (b.reportedLatency, 0, N - 1) : 0;

    // A difference counts only after 1.5 s of measured audio with both powers positive.
    bool valid = validSamples >= 1.5 * F && dryPower > 0.0 && wetPower > 0.0;
    double d = valid ? 10.0 * std::log10 (wetPower / dryPower) : 0.0;

    if (b.presetChanged)
    {
        // Keep the last difference while the new setting is measured afresh.
        if (! frozen)
        {
            // Only the first of several quick changes saves the difference, so a change during a
            // freeze keeps the older, fully measured value.
            frozenValid = valid;
            frozenDiffDb = d;
        }
        frozen = true;
        frozenSamples = 0;
        dryPower = wetPower = measuredSamples = 0.0;
        measureHoldOff = std::max (measureHoldOff, (int) (0.5 * F));
    }

    if (frozen)
    {
        valid = frozenValid;
        d = frozenDiffDb;
    }

    if (engaged)
    {
        // fastLeft counts the samples in which the gain ramps at 600 dB/s. It is set to a second
        // on engaging or when a difference first becomes valid, and to 0.3 s on switching sides.
        if (! wasEngaged)
            fastLeft = std::max (fastLeft, (int) F);
        else if (sideA != wasSideA)
            fastLeft = std::max (fastLeft, (int) (0.3 * F));
        if (valid && ! wasValid)
            fastLeft = std::max (fastLeft, (int) F);
    }
    wasEngaged = engaged;
    wasSideA = sideA;
    wasValid = valid;

    matchTargetDb = 0.0;
    if (engaged && valid)
    {
        // d is wet over dry in dB. With d = +3 on side B, u = -3 and the wet is turned down 3 dB.
        // With d = +3 on side A, u = 0 and the dry is left alone. With d = -4 on side A, the dry
        // is turned down 4 dB.
        const double u = sideA ? std::min (d, 0.0) : -std::max (d, 0.0);
        matchTargetDb = std::clamp (u, -30.0, 0.0);
    }
    // After the fast window the gain creeps at 3 dB/s; otherwise it moves at 600 dB/s, which is
    // 0.0125 dB per sample at 48 kHz. When compare is off, the fast rate brings the gain back to 0
    // quickly.
    const double rate = (engaged && fastLeft < 1) ? 3.0 : 600.0;
    matchStepDb = rate / F;

    // A full cross-fade takes 20 ms, and the delay fade uses the same step.
    mixStep = 1.0 / (0.02 * F);

    // With no dry in the mix the delay can jump at once. While mixing, a change starts a fade from
    // the old delay, and later changes wait until that fade is done.
    if (mix <= 0.0)
    {
        delay = D;
        delayFade = 1.0;
    }
    else if (D != delay && delayFade >= 1.0)
    {
        previousDelay = delay;
        delay = D;
        delayFade = 0.0;
    }
}

void CompareMatch::processBlock (double* left, double* right, int n, int i, int s, const DryHistory& history) noexcept
{
    // At rest (no compare, no match gain) nothing changes a sample; that is most of the time.
    if (mixTarget <= 0.0 && mix <= 0.0 && exactlyEqual (matchGainDb, matchTargetDb) && exactlyEqual (matchGainDb, 0.0))
        return;
    for (int k = 0; k < n; ++k)
        process (left[k], right[k], i + k, s, history);
}

void CompareMatch::process (double& left, double& right, int i, int s, const DryHistory& history) noexcept
{
    if (mixTarget > 0.0 || mix > 0.0)
    {
        mix = mix < mixTarget ? std::min (mixTarget, mix + mixStep) : std::max (mixTarget, mix - mixStep);

        if (history.length() >= 1)
        {
            // s is the history's write index at the block start, so i + s - delay reads the dry
            // sample that lines up with the processed one.
            double dryL = history.leftAt (i + s - delay);
            double dryR = history.rightAt (i + s - delay);
            if (delayFade < 1.0)
            {
                const double prevL = history.leftAt (i + s - previousDelay);
                const double prevR = history.rightAt (i + s - previousDelay);
                dryL = prevL + (dryL - prevL) * delayFade;
                dryR = prevR + (dryR - prevR) * delayFade;
                delayFade = std::min (1.0, delayFade + mixStep);
            }
            left = left * (1.0 - mix) + dryL * mix;
            right = right * (1.0 - mix) + dryR * mix;
        }
    }

    // This part runs while the gain is away from 0 or still moving, and dbToGain is recomputed
    // only when the ramped value has changed.
    if (notExactlyEqual (matchGainDb, matchTargetDb) || notExactlyEqual (matchGainDb, 0.0))
    {
        matchGainDb += std::clamp (matchTargetDb - matchGainDb, -matchStepDb, matchStepDb);
        if (notExactlyEqual (matchGainDb, matchGainOfDb))
        {
            matchGain = dbToGain (matchGainDb);
            matchGainOfDb = matchGainDb;
        }
        left *= matchGain;
        right *= matchGain;
    }
}

void CompareMatch::endBlock (int n, bool realtime, double wetLufs, double dryLufs, bool bandListen, bool stoppedAfterPlaying) noexcept
{
    const double F = std::max (fs, 1.0);

    if (realtime)
    {
        if (bandListen != wasBandListen)
        {
            wasBandListen = bandListen;
            measureHoldOff = std::max (measureHoldOff, (int) (0.5 * F));
        }

        // Silence, band-listen, a hold-off or a just-stopped transport add nothing to the powers.
        if (measureHoldOff < 1 && dryLufs > -60.0 && wetLufs > -60.0 && ! bandListen && ! stoppedAfterPlaying)
        {
            measuredSamples = std::min (1.0e12, measuredSamples + n);
            // The averaging time grows with the measured time, from 0.05 s up to 4 s; after 2 s of
            // audio, tau is 1 s.
            const double tau = std::clamp (0.5 * measuredSamples / F, 0.05, 4.0);
            // This is the one-pole coefficient for n samples at once. With n = 480, tau = 1 s and
            // F = 48000, a = 1 - e^-0.01, about 0.00995.
            const double a = 1.0 - std::exp (-n / (tau * F));
            dryPower += a * (dbToPower (dryLufs) - dryPower);
            wetPower += a * (dbToPower (wetLufs) - wetPower);
            validSamples = std::min (1.0e12, validSamples + n);

            if (frozen)
            {
                frozenSamples += n;
                // The freeze lifts after 0.3 s of new measurement, and the fast window reopens so
                // the gain moves quickly to the new difference.
                if (frozenSamples >= (int) (0.3 * F))
                {
                    frozen = false;
                    fastLeft = std::max (fastLeft, (int) F);
                }
            }
        }

        measureHoldOff = std::max (0, measureHoldOff - n);

        if (validSamples >= 1.5 * F)
            matchReady = true;

        if (frozen && frozenValid)
            loudnessDiffDb = frozenDiffDb;
        else if (wetPower > 0.0 && dryPower > 0.0)
            loudnessDiffDb = 10.0 * std::log10 (wetPower / dryPower);
    }

    // fastLeft counts down on every block, realtime or not.
    fastLeft = std::max (0, fastLeft - n);
}

} // namespace morva::dsp
