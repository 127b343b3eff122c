/*
 * Holds the AUTO DUZUR glide. arm() loads the user's starting values. glide() moves each of the
 * six values, once per block, towards the detected class's table row with a 2.5 s time constant.
 * update50ms() tracks held compressor activity, which slows rises, and lowers a depth cap on busy
 * material. A settle score, the worst normalised distance to the targets, must stay under 1.5 for
 * 1.5 s of audio before glide() reports settling, once per arm().
 */
#include "AutoDuzurState.h"

#include "DspMath.h"

#include <algorithm>
#include <cmath>

namespace morva::dsp
{

namespace
{
    // depth %, gain L, gain M, gain H (dB), split low, split high (Hz)
    constexpr AutoDuzurState::Row classRows[AutoDuzurState::numClasses] = {
        { 22.0f, 0.0f, 0.0f, 0.0f, 88.3f, 2500.0f },
        { 58.0f, -0.5f, 1.5f, 2.0f, 110.0f, 2500.0f },
        { 45.0f, 0.0f, 0.5f, 1.5f, 88.3f, 2500.0f },
        { 22.0f, 0.0f, 0.5f, 0.5f, 88.3f, 2500.0f },
        { 72.0f, 1.0f, 0.0f, 2.0f, 88.3f, 3200.0f },
        { 50.0f, 2.0f, 0.0f, -1.0f, 70.0f, 2500.0f },
        { 48.0f, -0.5f, 1.0f, 1.5f, 100.0f, 2500.0f },
        { 55.0f, 1.5f, 0.0f, -2.0f, 70.0f, 2500.0f },
        { 62.0f, 0.0f, 1.0f, 2.0f, 88.3f, 2500.0f },
        { 45.0f, -2.0f, 0.0f, 1.5f, 88.3f, 3500.0f },
        { 60.0f, 0.5f, 0.5f, 1.0f, 88.3f, 2500.0f },
        { 12.5f, -1.0f, 0.5f, 1.0f, 100.0f, 2500.0f },
        { 58.0f, -1.0f, 1.0f, 2.5f, 130.0f, 2800.0f },
        { 59.0f, -0.5f, 2.2f, 0.0f, 90.9f, 2500.0f },
    };

    constexpr double settleScoreLimit = 1.5;
    constexpr double settleTimeSeconds = 1.5;
} // namespace

const AutoDuzurState::Row* AutoDuzurState::rowForClass (int materialClass) noexcept
{
    if (materialClass < 0 || materialClass >= numClasses)
        return nullptr;

    // Rows are indexed directly by class, so the table order is the class numbering 0..13.
    return &classRows[materialClass];
}

void AutoDuzurState::arm (float depthPercent, float gainL, float gainM, float gainH, float xoverLo, float xoverHi) noexcept
{
    depthCap = 1.0f;
    settleScore = 100.0f;
    settleSeconds = 0.0;
    settled = false;

    values.depth = clampValue (depthPercent * 0.01f, 0.0f, 1.0f);
    values.gainL = gainL;
    values.gainM = gainM;
    values.gainH = gainH;
    values.xoverLo = xoverLo;
    values.xoverHi = xoverHi;
}

bool AutoDuzurState::glide (int numSamples, double sampleRate, int materialClass) noexcept
{
    const Row* row = rowForClass (materialClass);

    if (row == nullptr || numSamples <= 0)
        return false;

    const float depthTarget = std::min (depthCap, row->depthPercent * 0.01f);
    // One-pole step for this block with a 2.5 s time constant: a 480-sample block at 48 kHz moves
    // 1 - e^(-0.004), about 0.4% of the remaining distance.
    const float rise = 1.0f - std::exp (-(float) numSamples / (2.5f * (float) sampleRate));
    // Rises wait while the compressor is busy; falls never do.
    const float weight = clampValue ((0.65f - (float) heldActivity) / 0.15f, 0.0f, 1.0f);
    // A weight below 0.75, i.e. held activity above 0.5375, marks rises as held back for the
    // settle score.
    const bool holdsRises = weight < 0.75f;

    auto move = [&] (float& v, float target)
    {
        const float k = target > v ? rise * weight : rise;
        v += k * (target - v);
    };

    move (values.depth, depthTarget);
    move (values.gainL, row->gainL);
    move (values.gainM, row->gainM);
    move (values.gainH, row->gainH);
    move (values.xoverLo, row->splitLow);
    move (values.xoverHi, row->splitHigh);

    // A rise the activity is holding back does not count against settling.
    auto heldBack = [&] (float v, float target) { return target > v && holdsRises; };

    // Each term reads 1.5 at its own tolerance: 1.5 depth points, 0.5 dB of band gain, or 1.5% of
    // a split frequency.
    const float depthTerm = heldBack (values.depth, depthTarget) ? 0.0f : 100.0f * std::abs (values.depth - depthTarget);

    auto gainTerm = [&] (float v, float target) { return heldBack (v, target) ? 0.0f : std::abs (v - target); };
    const float bandTerm = 3.0f * std::max ({ gainTerm (values.gainL, row->gainL),
                                              gainTerm (values.gainM, row->gainM),
                                              gainTerm (values.gainH, row->gainH) });

    auto splitTerm = [&] (float v, float target) { return heldBack (v, target) ? 0.0f : 100.0f * std::abs (v - target) / target; };

    settleScore = std::max ({ depthTerm, bandTerm,
                              splitTerm (values.xoverLo, row->splitLow),
                              splitTerm (values.xoverHi, row->splitHigh) });

    // Any block over the limit restarts the clock; the sample rate is floored at 1 so a zero rate
    // cannot divide by zero.
    if (settleScore < settleScoreLimit)
        settleSeconds += (double) numSamples / std::max (sampleRate, 1.0);
    else
        settleSeconds = 0.0;

    // settled stays true until the next arm(), so the report comes in one block only.
    if (settleSeconds >= settleTimeSeconds && ! settled)
    {
        settled = true;
        return true;
    }

    return false;
}

void AutoDuzurState::update50ms (float maxActivity, bool ulAutoOn, bool compOn, bool signalActive) noexcept
{
    const double a = (double) maxActivity;

    // Peak hold: a new maximum resets the hold timer; after 1.5 s without one the held value falls
    // 0.015 per 50 ms but never below the current activity, e.g. from 0.8 to 0.5 in one second.
    if (a >= heldActivity)
    {
        heldActivity = a;
        activityHoldMs = 0.0;
    }
    else
    {
        activityHoldMs += 50.0;

        if (activityHoldMs > 1500.0)
            heldActivity = std::max (a, heldActivity - 0.015);
    }

    if (ulAutoOn && compOn && signalActive)
    {
        // Busy material (above 0.7) lowers the cap by 0.006 per tick and to at least 0.02 under
        // the current depth; quiet material (below 0.5) lets it recover 0.0015 per tick, 0.03 per
        // second; the cap stays within 0.05..1.
        if (maxActivity > 0.7f)
            depthCap = std::min (values.depth - 0.02f, depthCap - 0.006f);
        else if (maxActivity < 0.5f)
            depthCap += 0.0015f;

        depthCap = clampValue (depthCap, 0.05f, 1.0f);
    }
}

} // namespace morva::dsp
