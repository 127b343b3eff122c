/*
 * Turns CompressorSettings into the stage's control state. targetsFor picks the manual or AUTO
 * DUZUR values. prepare and startAt snap the ramps, splits and blend onto them, and updateBlock
 * moves them toward new targets once per block. reset touches only the compressor's own state.
 */
#include "CompressorStage.h"

#include "DbToBandGain.h"
#include "DspMath.h"

#include <cmath>

namespace morva::dsp
{

namespace
{
    constexpr double lowSplitSnapHz = 0.05;
    constexpr double highSplitSnapHz = 0.5;
    constexpr double splitGlide = 0.25;

    // Once the blend is this close to its target it is put there, so a faded-out unit never
    // carries a blend that decays into the denormal range.
    constexpr double blendSnap = 1.0e-12;

    // Moves a quarter of the remaining distance per call, then lands on the target once within
    // snap: from 100 toward 200 Hz gives 125, then 143.75, and so on.
    double glideSplit (double value, double target, double snap) noexcept
    {
        value += (target - value) * splitGlide;
        return std::abs (target - value) < snap ? target : value;
    }
}

CompressorStage::Targets CompressorStage::targetsFor (const CompressorSettings& s) noexcept
{
    Targets t {};
    // Percent becomes 0..1 (50 gives 0.5), while duzurDepth is already 0..1; after the curve, 0.5
    // becomes about 0.067.
    const double depth = s.autoDuzur ? s.duzurDepth : s.depthPercent * 0.01;
    t.depth = (float) std::pow (clampValue (depth, 0.0, 1.0), depthCurve);

    for (std::size_t b = 0; b < 3; ++b)
    {
        const double db = s.autoDuzur ? s.duzurGainDb[b] : s.gainDb[b];
        // Mute forces silence at any dB; dbToBandGain also gives 0 at or below -14.95 dB.
        t.gain[b] = s.mute[b] ? 0.0f : (float) dbToBandGain (db);
    }

    t.splitLow = s.autoDuzur ? s.duzurSplitLowHz : s.splitLowHz;
    t.splitHigh = s.autoDuzur ? s.duzurSplitHighHz : s.splitHighHz;
    return t;
}

void CompressorStage::prepare (double newSampleRate, const CompressorSettings& settings) noexcept
{
    sampleRate = newSampleRate;
    blendCoefficient = onePoleCoefficient (blendSeconds, sampleRate);

    compressor.prepare (sampleRate);

    depthSmoother.reset (sampleRate, rampSeconds);
    for (auto& smoother : gainSmoothers)
        smoother.reset (sampleRate, rampSeconds);
    // Comes after the ramps get their rate, so it snaps them onto the settings.
    startAt (settings);

    compressor.setThresholds (settings.thresholdDb[0], settings.thresholdDb[1], settings.thresholdDb[2]);
}

void CompressorStage::startAt (const CompressorSettings& settings) noexcept
{
    // Current and target agree, so the stage starts with no fade.
    blend = blendTarget = settings.on ? 1.0 : 0.0;

    const auto t = targetsFor (settings);
    depthSmoother.setCurrentAndTarget (t.depth);
    for (std::size_t b = 0; b < gainSmoothers.size(); ++b)
        gainSmoothers[b].setCurrentAndTarget (t.gain[b]);

    smoothedLowSplit = t.splitLow;
    smoothedHighSplit = t.splitHigh;
    applySplits();
}

void CompressorStage::reset() noexcept
{
    compressor.reset();
}

void CompressorStage::updateBlock (const CompressorSettings& settings) noexcept
{
    compressor.setThresholds (settings.thresholdDb[0], settings.thresholdDb[1], settings.thresholdDb[2]);
    compressor.clearTinyStates();

    const auto t = targetsFor (settings);
    depthSmoother.setTarget (t.depth);

    // One glide step per block rather than per sample, so the glide's speed follows the block
    // size.
    smoothedLowSplit = glideSplit (smoothedLowSplit, t.splitLow, lowSplitSnapHz);
    smoothedHighSplit = glideSplit (smoothedHighSplit, t.splitHigh, highSplitSnapHz);
    applySplits();

    for (std::size_t b = 0; b < gainSmoothers.size(); ++b)
        gainSmoothers[b].setTarget (t.gain[b]);

    blendTarget = settings.on ? 1.0 : 0.0;
    // process() advances the blend; here it only lands exactly once it is this close.
    if (std::abs (blendTarget - blend) < blendSnap)
        blend = blendTarget;
}

void CompressorStage::applySplits() noexcept
{
    compressor.setSplitFrequencies (smoothedLowSplit, smoothedHighSplit);
}

} // namespace morva::dsp
