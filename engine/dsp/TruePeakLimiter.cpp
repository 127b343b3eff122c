#include "TruePeakLimiter.h"

#include "Biquad.h"
#include "DspMath.h"
#include "LaneMath.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace morva::dsp
{

namespace
{
    constexpr double truePeakMargin = 1.01158; // 0.1 dB, for what the interpolator under-reads
    constexpr double movementScale = 8.6859;   // 20 / ln 10: relative change to dB
    constexpr double dbPerNeper = 8.685889638065037; // 20 / ln 10, exactly enough for the gains

    int nearest (double x) noexcept { return (int) std::lround (x); }

    // Envelopes decaying through silence would otherwise come to rest in the slow denormal
    // range when the caller has not switched flush-to-zero on.
    double flushTiny (double v) noexcept { return std::fabs (v) < 1.0e-30 ? 0.0 : v; }

    bool isOn (double setting) noexcept { return setting >= 0.0; }

    // One step of a smoother from value towards target. Within a few units in the last place of
    // its target the step no longer moves the value, which would then stall short of it for
    // good: it arrives instead (so gains come back to exactly 1, where the rest paths apply).
    LANES_INLINE double stepTowards (double value, double target, double coefficient) noexcept
    {
        const double next = value + (target - value) * coefficient;
        return exactlyEqual (next, value) && std::fabs (target - value) < 1.0e-9 ? target : next;
    }

    // Natural logarithm of a gain with a floor; exactly 0 for unity without calling log.
    double gainLog (double gain, double floor) noexcept
    {
        return gain >= 1.0 ? 0.0 : std::log (std::max (gain, floor));
    }
}

TruePeakLimiter::TruePeakLimiter() = default;

void TruePeakLimiter::prepare (double newSampleRate)
{
    const double fs = (std::isfinite (newSampleRate) && newSampleRate > 0.0) ? newSampleRate : 44100.0;
    sampleRate = fs;

    lengths.lookA = std::max (14, nearest (0.0003 * fs));
    lengths.avgA = std::max (7, lengths.lookA / 2);
    lengths.avgB = std::max (7, nearest (0.00015 * fs));
    lengths.mainDelay = lengths.avgB + lengths.lookA;
    lengths.lookB = std::max (8, nearest (0.0007 * fs));
    lengths.avgC = std::max (4, lengths.lookB / 2);
    // The reconstruction reports a crest lag samples after its interval begins: every gain the
    // final average takes in must have seen it. Only low rates need the longer look-ahead.
    lengths.lookB = std::max (lengths.lookB, lengths.avgC + InterSamplePeakDetector::lag - 1);
    lengths.block20 = std::max (64, nearest (0.02 * fs));

    programAttack = onePoleCoefficient (0.16, fs);
    releaseFast = onePoleCoefficient (0.25, fs);
    releaseSlow = onePoleCoefficient (0.7, fs);
    closenessCoefficient = onePoleCoefficient (0.25, fs);
    brightnessEnv = onePoleCoefficient (0.2, fs);
    crestSmooth = onePoleCoefficient (0.3, fs);
    peakDecay = onePoleCoefficient (0.03, fs);
    rmsSmooth = onePoleCoefficient (0.03, fs);
    meterAttack = onePoleCoefficient (0.015, fs);
    meterRelease = onePoleCoefficient (0.12, fs);
    releaseScaleSmooth = onePoleCoefficient (0.12, fs);
    highPassPole = std::exp (-2.0 * pi * 6000.0 / fs);
    highPassGain = (1.0 + highPassPole) * 0.5;
    dipMinimum = 0.0015 * fs;
    holdLength = (std::int64_t) (0.03 * fs);
    releaseWindowD = (std::int64_t) (0.9 * fs);
    releaseWindowE = (std::int64_t) (0.6 * fs);

    const int programWindow = (int) (std::max (10.0, settings.holdScale) * lengths.block20);
    lookAheadMinimum.prepare (lengths.mainDelay + 2, stageLength);
    queueC.prepare (programWindow + 2);
    queueD.prepare ((int) releaseWindowD + 2);
    queueE.prepare ((int) releaseWindowE + 2);
    finalMinimum.prepare (lengths.lookB + 2, stageLength);

    for (int ch = 0; ch < 2; ++ch)
    {
        mainDelayRing[(size_t) ch].assign ((size_t) lengths.mainDelay, 0.0);
        finalDelayRing[(size_t) ch].assign ((size_t) lengths.lookB, 0.0);
    }
    averageA1.prepare (lengths.avgA);
    averageA2.prepare (lengths.avgA);
    averageB.prepare (lengths.avgB);
    averageC.prepare (lengths.avgC);
    outputReadings.prepare (fs);

    prepared = true;
    updateDerived();
    reset();
}

void TruePeakLimiter::reset() noexcept
{
    highPassIn = {};
    highPassOut = {};
    bright = full = 0.0;

    inputDetector.reset();
    outputReadings.reset();
    screenThreshold = -1.0;
    quietRun = 0;

    lookAheadMinimum.reset();
    queueC.reset();
    queueD.reset();
    queueE.reset();
    finalMinimum.reset();

    for (int ch = 0; ch < 2; ++ch)
    {
        std::fill (mainDelayRing[(size_t) ch].begin(), mainDelayRing[(size_t) ch].end(), 0.0);
        std::fill (finalDelayRing[(size_t) ch].begin(), finalDelayRing[(size_t) ch].end(), 0.0);
        sides[(size_t) ch] = Side {};
    }
    averageA1.reset (1.0);
    averageA2.reset (1.0);
    averageB.reset (1.0);
    averageC.reset (1.0);
    mainDelayPosition = finalDelayPosition = 0;

    peakHold = meanSquare = crest = 0.0;
    programGain = 1.0;
    closeness = 0.0;
    lastOpen = 1.0;
    lastOpenDb = 0.0;
    lastProgramMin = 1.0;
    lastProgramMinLog = 0.0;
    counter = 0;
    atRest = finalAtRest = true;

    clipper.reset();
    readouts = Readouts {};

    resetGainState();
}

void TruePeakLimiter::applyModeDefaults() noexcept
{
    const bool clipperWasOn = settings.oversampledClipper;
    const bool autoReleaseWas = settings.autoRelease;

    settings = Settings {};

    if (! clipperWasOn)
        clipper.reset();

    updateDerived();

    if (autoReleaseWas != settings.autoRelease)
        resetGainState();
}

void TruePeakLimiter::resetForMeasurement() noexcept
{
    applyModeDefaults();

    settings.curveBase = 0.0;
    settings.crestShare = 0.0;
    settings.kneeBase = 0.9999;
    settings.kneeAtDepth = -1.0;
    settings.exponentAtDepth = -1.0;
    settings.grFadeStart = -1.0;
    settings.crestKneeOffset = 0.0;
    settings.crestKneeScale = 0.0;
}

void TruePeakLimiter::resetGainState() noexcept
{
    releaseScale = 1.0;
    queueD.reset();
    queueE.reset();
    queueD.push (counter, -1.0, counter);
    queueE.push (counter, -1.0, counter);
}

void TruePeakLimiter::updateDerived() noexcept
{
    latency = prepared ? (settings.oversampledClipper ? OversampledClipper::delaySamples : 0)
                             + lengths.lookB + lengths.mainDelay
                       : 0;
    // The largest rise per sample while a release is held, as a factor (> 1).
    riseStep = sampleRate > 0.0 ? std::pow (10.0, settings.releaseLimitDbPerMs / 20.0 / (0.001 * sampleRate)) : 1.0;
    inverseGrFadeWidth = 1.0 / settings.grFadeWidth;
    const double unity = 1.0;
    restTargetIsUnity = exactlyEqual (unity * (1.0 - settings.link) + unity * settings.link, 1.0);
    screenScale = 1.0 / (truePeakMargin * outputReadings.readingBound());
}

LANES_INLINE double TruePeakLimiter::nextCloseness (double near, double gain) const noexcept
{
    return flushTiny (near + (std::min (1.0, (1.0 - gain) * 4.0) - near) * closenessCoefficient);
}

LANES_INLINE void TruePeakLimiter::trackDip (Side& side, double g, std::int64_t n) noexcept
{
    if (g < side.lastG * 0.9999 && ! side.dipOpen)
    {
        side.dipOpen = true;
        side.dipStart = n;
        side.dipStartLevel = side.lastG;
    }
    else if (side.dipOpen && g > side.lastG * 1.0001)
    {
        // A deep reduction that lasted: hold back the release that follows it.
        if ((double) (n - side.dipStart) >= dipMinimum && side.lastG < side.dipStartLevel * 0.708)
            side.holdUntil = n + holdLength;
        side.dipOpen = false;
    }
    side.lastG = g;
}

void TruePeakLimiter::process (double& left, double& right, double ceiling, bool apply) noexcept
{
    processBlock (&left, &right, 1, ceiling, apply);
}

void TruePeakLimiter::processBlock (double* left, double* right, int n, double ceiling, bool apply) noexcept
{
    if (! prepared)
        return;

    const double c = ceiling > 1.0e-12 ? ceiling : 1.0e-12;

    // Each sample goes through the same steps in the same order as ever; the steps are only
    // grouped into passes over a short stretch, since most of them depend on the input alone,
    // and the few that recur from sample to sample then run without the rest in their way: the
    // program gain's chain first, then the look-ahead, which only reads what the chain left.
    for (int start = 0; start < n; start += stageLength)
        processStretch (left + start, right + start, std::min (stageLength, n - start), c, apply);
}

LANES_INLINE void TruePeakLimiter::runStretch (double* left, double* right, int m, double c, bool apply) noexcept
{
    analyseInput (left, right, m, c);
    if (! atRest && restShortcut && followerBackAtRest())
        atRest = true;
    if (atRest && restShortcut && inputStaysUnder (m))
    {
        passAtRest (m);
    }
    else
    {
        atRest = false;
        followProgram (m);
        shapeTargets (m);
        followLookAhead (m);
    }
    counter += m;
    applyGains (m, c, apply);
    finalStage (left, right, m, c, apply);
}

LANES_INLINE void TruePeakLimiter::analyseInput (const double* left, const double* right, int n, double c) noexcept
{
    inputDetector.processBlock (left, right, n, peakLeft.data(), peakRight.data());

    double inL1 = highPassIn[0], inR1 = highPassIn[1], outL1 = highPassOut[0], outR1 = highPassOut[1];

    for (int i = 0; i < n; ++i)
    {
        const double inL = left[i], inR = right[i];
        const auto j = (size_t) i;

        // 1. Brightness: share of the level above 6 kHz.
        const double hpL = highPassGain * (inL - inL1) + highPassPole * outL1;
        const double hpR = highPassGain * (inR - inR1) + highPassPole * outR1;
        inL1 = inL;
        inR1 = inR;
        outL1 = hpL;
        outR1 = hpR;
        bright = flushTiny (bright + (std::max (std::fabs (hpL), std::fabs (hpR)) - bright) * brightnessEnv);
        full = flushTiny (full + (std::max (std::fabs (inL), std::fabs (inR)) - full) * brightnessEnv);
        stageG[j] = clampValue ((bright / (full + 1.0e-12) - 0.1189) * (1.0 / 0.049), 0.0, 1.0);

        // 2. True peaks and the gains they ask for.
        const double tL = peakLeft[(size_t) i] * truePeakMargin;
        const double tR = peakRight[(size_t) i] * truePeakMargin;
        // c / max (t, c) is exactly 1 up to the ceiling; c is above 1e-12, so is any t beyond it.
        stageFL[j] = c / std::max (tL, c);
        stageFR[j] = c / std::max (tR, c);
        stageM[j] = std::min (stageFL[j], stageFR[j]);

        // 9. Crest of the true-peak envelope (the shaping reads the value before this sample).
        const double peakNow = std::max (tL, tR);
        peakHold = peakNow > peakHold ? peakNow : flushTiny (peakHold + (peakNow - peakHold) * peakDecay);
        meanSquare = flushTiny (meanSquare + (peakNow * peakNow - meanSquare) * rmsSmooth);
        const double q = clampValue ((peakHold / std::sqrt (meanSquare + 1.0e-18) - 1.45) * 4.0, 0.0, 1.0);
        stageQ[j] = q;
        stageCrest[j] = crest;
        crest = flushTiny (crest + (q - crest) * crestSmooth);

        // 14. The signal, delayed to meet its gains.
        stageL[j] = mainDelayRing[0][(size_t) mainDelayPosition];
        stageR[j] = mainDelayRing[1][(size_t) mainDelayPosition];
        mainDelayRing[0][(size_t) mainDelayPosition] = inL;
        mainDelayRing[1][(size_t) mainDelayPosition] = inR;
        if (++mainDelayPosition == lengths.mainDelay)
            mainDelayPosition = 0;
    }

    highPassIn = { inL1, inR1 };
    highPassOut = { outL1, outR1 };
}

LANES_INLINE void TruePeakLimiter::followProgram (int count) noexcept
{
    // The chain's state in locals: the queues' stores could otherwise alias the members, which
    // would then go through memory on every sample.
    double gain = programGain, near = closeness, scale = releaseScale;
    double programMinSeen = lastProgramMin, programMinLog = lastProgramMinLog, openSeen = lastOpen, openSeenDb = lastOpenDb;
    for (int i = 0; i < count; ++i)
    {
        const auto j = (size_t) i;
        const double g = stageG[j], m = stageM[j], q = stageQ[j], crestBefore = stageCrest[j];
        const std::int64_t n = counter + i;

        // 3. Depth of the reduction. The program reduction in dB serves here (floor 1e-6 on the
        // gain) and in the auto release (floor 1e-9); the target's only when it is the deeper one.
        const double programReductionDb = -dbPerNeper * gainLog (gain, 1.0e-9);
        const double cur = std::min (programReductionDb, 120.0);
        double v = cur;
        if (m < gain)
            v = std::max (cur, -dbPerNeper * gainLog (m, 1.0e-6));
        const double d = clampValue ((v - 3.0) * (1.0 / 2.5), 0.0, 1.0);

        // 4. Softness and knee.
        double a = std::min (1.0, crestBefore * settings.crestKneeScale + settings.crestKneeOffset);
        if (isOn (settings.grFadeStart))
            a *= 1.0 - clampValue ((cur - settings.grFadeStart) * inverseGrFadeWidth, 0.0, 1.0);
        const double s = (1.0 - (1.0 - a) * d) * g;
        double kneeBase = settings.kneeBase;
        if (isOn (settings.kneeAtDepth))
            kneeBase = settings.kneeBase + (settings.kneeAtDepth - settings.kneeBase) * d * crestBefore;
        const double knee = std::min (1.0 - (1.0 - kneeBase) * s, 0.9999);

        // 5. Exponent of the gain curve (the look-ahead's pass shapes the gains with it).
        const double e = isOn (settings.exponentAtDepth)
                             ? settings.curveBase + (settings.exponentAtDepth - settings.curveBase) * d
                             : settings.curveBase;
        stageExponent[j] = 1.0 - e * s;

        // 10. Program target: the lowest gain of a window that is longer for dark material.
        const double holdScale = settings.holdScale;
        const double window = std::max (holdScale, (1.0 - g) * 10.0 + g * holdScale) * (double) lengths.block20;
        const double programMin = queueC.push (n, m, n - (std::int64_t) window - 1);
        if (notExactlyEqual (programMin, programMinSeen))
        {
            programMinSeen = programMin;
            programMinLog = gainLog (programMin, 1.0e-300);
        }
        const double programExponent = 1.0 - std::min (q * settings.crestShare * s, 1.0);
        const double openLog = programExponent * programMinLog;
        const double open = (programMin >= 1.0 || exactlyEqual (programExponent, 1.0)) ? programMin : std::exp (openLog);

        // 11. Auto release: faster when the program gain sits well below what the material needs.
        if (settings.autoRelease)
        {
            const double openClamped = std::max (open, 1.0e-9);
            const double r = std::min (-dbPerNeper * openLog, 180.0); // floor of 1e-9 on the gain
            const double p = programReductionDb;
            const double y0 = -queueD.push (n, -openClamped, n - releaseWindowD - 1);
            if (notExactlyEqual (y0, openSeen))
            {
                openSeen = y0;
                openSeenDb = gainToDb (y0, 1.0e-9);
            }
            const double y = -queueE.push (n, openSeenDb, n - releaseWindowE - 1);
            // Selected rather than branched on, as the coefficient below: the chain would wait
            // out every mispredicted branch.
            const double share = clampValue ((std::min (y, p) - r - 1.05) / (p - r), 0.0, 1.0);
            const double b = p - r > 1.0e-6 ? share : 0.0;
            scale = stepTowards (scale, 47.0 * b * g + 1.0, releaseScaleSmooth);
        }

        // 12. Program gain.
        const double delta = open - gain;
        double release = (0.55 * (1.0 - g) + g) * settings.releaseFactor * (releaseFast + (releaseSlow - releaseFast) * near);
        release *= delta > 0.06 ? 1.0 + 6.0 * std::min (1.0, (delta - 0.06) * 5.0) : 1.0;
        if (settings.autoRelease)
            release *= scale;
        const double coefficient = open < gain ? programAttack : release;
        gain = stepTowards (gain, open, coefficient);
        near = nextCloseness (near, gain);

        stageProgram[j] = gain;
        stageS[j] = s;
        stageV[j] = v;
        stageKnee[j] = knee;
    }
    programGain = gain;
    closeness = near;
    releaseScale = scale;
    lastProgramMin = programMinSeen;
    lastProgramMinLog = programMinLog;
    lastOpen = openSeen;
    lastOpenDb = openSeenDb;
}

bool TruePeakLimiter::followerBackAtRest() const noexcept
{
    // Every piece of the follower that the rest path leaves alone must hold exactly what it
    // holds when nothing ever reached the ceiling; the closeness, which takes seconds longer to
    // settle, the rest path moves itself.
    const auto sideAtRest = [] (const Side& side) { return exactlyEqual (side.lastG, 1.0) && exactlyEqual (side.previousH, 1.0); };
    return exactlyEqual (programGain, 1.0) && exactlyEqual (lastProgramMin, 1.0) && exactlyEqual (lastOpen, 1.0)
           && (exactlyEqual (releaseScale, 1.0) || ! settings.autoRelease)
           && exactlyEqual (queueC.minimum(), 1.0) && sideAtRest (sides[0]) && sideAtRest (sides[1])
           && lookAheadMinimum.historyAtLeast (1.0)
           && averageA1.holdsOnlyOnes() && averageA2.holdsOnlyOnes() && averageB.holdsOnlyOnes();
}

bool TruePeakLimiter::finalBackAtRest() const noexcept
{
    return exactlyEqual (readouts.lastGain, 1.0) && exactlyEqual (readouts.meterGain, 1.0) && finalMinimum.historyAtLeast (1.0)
           && averageC.holdsOnlyOnes();
}

LANES_INLINE bool TruePeakLimiter::inputStaysUnder (int count) const noexcept
{
    double lowest = 1.0;
    for (int i = 0; i < count; ++i)
        lowest = std::min (lowest, stageM[(size_t) i]);
    return exactlyEqual (lowest, 1.0) && restTargetIsUnity;
}

LANES_INLINE void TruePeakLimiter::passAtRest (int count) noexcept
{
    // What the follower's passes compute from the rest state when every target is 1: no
    // depth, so the softness is the brightness alone and the knee its base; every gain 1.
    const double restDepthDb = std::min (-dbPerNeper * 0.0, 120.0);
    for (int i = 0; i < count; ++i)
    {
        const auto j = (size_t) i;
        const double s = stageG[j];
        stageS[j] = s;
        stageV[j] = restDepthDb;
        stageKnee[j] = std::min (1.0 - (1.0 - settings.kneeBase) * s, 0.9999);
        stageGainL[j] = stageGainR[j] = 1.0;
    }

    // The closeness still settles for seconds after a reduction: it moves as the chain would
    // move it at unity gain.
    if (notExactlyEqual (closeness, 0.0))
    {
        double near = closeness;
        for (int i = 0; i < count; ++i)
            near = nextCloseness (near, 1.0);
        closeness = near;
    }

    // The states they would leave. A run of one value pushed into a window minimum leaves what
    // its last push alone leaves; the program target's queue then holds that entry only, so its
    // window does not matter. The averages hold 1 throughout and keep their sums.
    const std::int64_t last = counter + count - 1;
    queueC.push (last, 1.0, last);
    if (settings.autoRelease)
    {
        queueD.push (last, -1.0, last - releaseWindowD - 1);
        queueE.push (last, lastOpenDb, last - releaseWindowE - 1);
    }
    lookAheadMinimum.append (1.0, count);
    averageA1.passSteady (count);
    averageA2.passSteady (count);
    averageB.passSteady (count);
}

template <typename E>
LANES_INLINE void TruePeakLimiter::shapeTargetsWith (int count) noexcept
{
    // 6. Linked targets, minimum over the look-ahead.
    double lowest = 1.0;
    for (int i = 0; i < count; ++i)
    {
        const auto j = (size_t) i;
        const double m = stageM[j];
        stageTargets[2 * j] = stageFL[j] * (1.0 - settings.link) + m * settings.link;
        stageTargets[2 * j + 1] = stageFR[j] * (1.0 - settings.link) + m * settings.link;
        stagePairExponents[2 * j] = stagePairExponents[2 * j + 1] = stageExponent[j];
        lowest = std::min (lowest, m);
    }

    // base^exponent, in lanes; exactly the base where that is exact, as every base is while
    // no true peak of the stretch reaches the ceiling.
    constexpr int width = LaneTraits<E>::count;
    if (lowest < 1.0)
        for (int i = 0; i < 2 * count; i += width)
        {
            E base, exponent;
            std::memcpy (&base, stageTargets.data() + i, sizeof (E));
            std::memcpy (&exponent, stagePairExponents.data() + i, sizeof (E));
            const E shaped = LaneMath<E>::exp (exponent * LaneMath<E>::log (base));
            const E gain = select ((base >= splat<E> (1.0)) | (exponent == splat<E> (1.0)), base, shaped);
            std::memcpy (stageTargets.data() + i, &gain, sizeof (E));
        }

    lookAheadMinimum.run<E> (stageTargets.data(), count, stageMinima.data());
}

BASELINE_VERSION void TruePeakLimiter::shapeTargets (int count) noexcept { shapeTargetsWith<StereoLanes> (count); }
#if MORVA_HAS_AVX2_VERSION
AVX2_VERSION void TruePeakLimiter::shapeTargets (int count) noexcept { shapeTargetsWith<FourLanes> (count); }
#endif

LANES_INLINE void TruePeakLimiter::followLookAhead (int count) noexcept
{
    auto a1 = averageA1.cursor(), a2 = averageA2.cursor(), b = averageB.cursor();
    for (int i = 0; i < count; ++i)
    {
        const auto j = (size_t) i;
        const std::int64_t n = counter + i;
        const double minL = stageMinima[2 * j], minR = stageMinima[2 * j + 1];

        // 7. Dips and release holds.
        trackDip (sides[0], minL, n);
        trackDip (sides[1], minR, n);

        // 8. Double moving average, its rise limited during a hold.
        const StereoLanes averaged = a2.process (a1.process (StereoLanes { minL, minR }));
        double lookGain[2];
        for (int ch = 0; ch < 2; ++ch)
        {
            Side& side = sides[(size_t) ch];
            double h = averaged[ch];
            if (h > side.previousH && n < side.holdUntil)
                h = std::min (h, side.previousH * riseStep);
            side.previousH = h;
            lookGain[ch] = h;
        }

        // 13. Gains of the first stage.
        const StereoLanes gains = b.process (laneMin (StereoLanes { stageProgram[j], stageProgram[j] }, StereoLanes { lookGain[0], lookGain[1] }));
        stageGainL[j] = gains[0];
        stageGainR[j] = gains[1];
    }
    averageA1.settle (a1);
    averageA2.settle (a2);
    averageB.settle (b);
}

LANES_INLINE void TruePeakLimiter::applyGains (int count, double c, bool apply) noexcept
{
    // 15. Gain and soft clipper.
    if (apply)
    {
        for (int i = 0; i < count; ++i)
        {
            const auto j = (size_t) i;
            const double t = 1.0 - (1.0 - stageS[j]) * 0.0005 * std::min (1.0, 2.0 * stageV[j]);
            const double vL = stageGainL[j] * stageL[j] * t;
            const double vR = stageGainR[j] * stageR[j] * t;
            const double excess = std::max (std::fabs (vL), std::fabs (vR)) * (1.0 / c) - stageKnee[j];
            if (excess > 0.0)
                readouts.clipExcess += excess;
            stageL[j] = vL;
            stageR[j] = vR;
        }
    }

    if (settings.oversampledClipper)
        clipper.processBlock (stageL.data(), stageR.data(), count, c, stageKnee.data(), apply);
}

bool TruePeakLimiter::finalPeaksStayLow (int count, double c) noexcept
{
    const double threshold = c * screenScale;
    if (notExactlyEqual (threshold, screenThreshold))
    {
        screenThreshold = threshold;
        quietRun = 0;
    }

    // Branch-free, and without a chain from sample to sample: on real material loud and quiet
    // samples alternate unpredictably. The run of quiet samples ends with the stretch: it starts
    // after the last loud one, or continues the run before.
    int lastLoud = -1;
    for (int i = 0; i < count; ++i)
    {
        const auto j = (size_t) i;
        const bool loud = std::max (std::fabs (stageL[j]), std::fabs (stageR[j])) > threshold;
        lastLoud = loud ? i : lastLoud;
    }
    const bool low = quietRun >= screenWindow - 1 && lastLoud < 0;
    quietRun = std::min (lastLoud < 0 ? quietRun + count : count - 1 - lastLoud, screenWindow);
    return low;
}

bool TruePeakLimiter::readFinalPeaks (int count, double c) noexcept
{
    // Three readings of the clipped signal: its ideal reconstruction, the standard's
    // interpolator and the meters' one; each reads some material higher than the others.
    if (finalPeaksStayLow (count, c) && screening)
    {
        outputReadings.skipBlock (stageL.data(), stageR.data(), count);
        return false;
    }

    outputReadings.processBlock (stageL.data(), stageR.data(), count, finalReadings.data());
    return true;
}

LANES_INLINE bool TruePeakLimiter::finalPeaksStayUnder (int count, double c) const noexcept
{
    double largest = 0.0;
    for (int i = 0; i < count; ++i)
    {
        const auto j = (size_t) i;
        largest = std::max (largest, finalReadings[j]);
    }
    return largest * truePeakMargin <= c;
}

LANES_INLINE void TruePeakLimiter::passFinalAtRest (double* left, double* right, int count, double c, bool apply) noexcept
{
    // Every gain of the stretch is exactly 1: the output is the delayed signal, clamped, and
    // every readout stays where the rest left it.
    for (int i = 0; i < count; ++i)
    {
        const double xL = finalDelayRing[0][(size_t) finalDelayPosition];
        const double xR = finalDelayRing[1][(size_t) finalDelayPosition];
        finalDelayRing[0][(size_t) finalDelayPosition] = stageL[(size_t) i];
        finalDelayRing[1][(size_t) finalDelayPosition] = stageR[(size_t) i];
        if (++finalDelayPosition == lengths.lookB)
            finalDelayPosition = 0;
        left[i] = apply ? clampValue (xL, -c, c) : xL;
        right[i] = apply ? clampValue (xR, -c, c) : xR;
    }

    // What the per-sample steps would leave: the window of gains and the average's ring hold 1
    // throughout.
    finalMinimum.append (1.0, count);
    averageC.passSteady (count);
}

LANES_INLINE void TruePeakLimiter::finalStage (double* left, double* right, int count, double c, bool apply) noexcept
{
    const bool read = readFinalPeaks (count, c);

    if (atRest && ! finalAtRest && restShortcut && finalBackAtRest())
        finalAtRest = true;
    // A skipped reading is no reading at all: nothing to hold down.
    if (atRest && finalAtRest && (! read || finalPeaksStayUnder (count, c)))
    {
        passFinalAtRest (left, right, count, c, apply);
        return;
    }
    finalAtRest = false;
    if (! read)
        std::fill (finalReadings.begin(), finalReadings.begin() + count, 0.0);

    // 16. Final true-peak stage on the clipped signal: the gain each reading asks for, and the
    // lowest of the look-ahead window, for the whole stretch at once.
    for (int i = 0; i < count; ++i)
    {
        const auto j = (size_t) i;
        const double u = finalReadings[j] * truePeakMargin;
        const double z = c / std::max (u, c);
        finalTargets[2 * j] = finalTargets[2 * j + 1] = z;
    }
    minimiseFinalTargets (count);

    // The readouts in a local: the output's stores could otherwise alias them.
    Readouts r = readouts;
    double* const delayL = finalDelayRing[0].data();
    double* const delayR = finalDelayRing[1].data();
    int delayAt = finalDelayPosition;
    auto average = averageC.cursor();
    for (int i = 0; i < count; ++i)
    {
        const auto j = (size_t) i;

        const double w = average.process (finalMinima[2 * j]);
        const double xL = delayL[delayAt];
        const double xR = delayR[delayAt];
        delayL[delayAt] = stageL[j];
        delayR[delayAt] = stageR[j];
        if (++delayAt == lengths.lookB)
            delayAt = 0;

        // 17. Output and readouts.
        if (apply)
        {
            left[i] = clampValue (xL * w, -c, c);
            right[i] = clampValue (xR * w, -c, c);
        }
        else
        {
            left[i] = xL;
            right[i] = xR;
        }

        const double overall = std::min (stageGainL[j], stageGainR[j]) * w;
        r.gainMovementDb += std::fabs (overall - r.lastGain) * movementScale / std::max (r.lastGain, 1.0e-6);
        r.lastGain = overall;
        r.lowestGain = std::min (r.lowestGain, overall);
        r.meterGain = stepTowards (r.meterGain, overall, overall < r.meterGain ? meterAttack : meterRelease);
        r.lowestMeterGain = std::min (r.lowestMeterGain, r.meterGain);
        r.lowestMeterGainWindow = std::min (r.lowestMeterGainWindow, r.meterGain);
    }
    readouts = r;
    finalDelayPosition = delayAt;
    averageC.settle (average);
}

BASELINE_VERSION void TruePeakLimiter::minimiseFinalTargets (int count) noexcept
{
    finalMinimum.run<StereoLanes> (finalTargets.data(), count, finalMinima.data());
}
#if MORVA_HAS_AVX2_VERSION
AVX2_VERSION void TruePeakLimiter::minimiseFinalTargets (int count) noexcept
{
    finalMinimum.run<FourLanes> (finalTargets.data(), count, finalMinima.data());
}
#endif

// The passes of a stretch, compiled for each machine (the recurring chains gain most from
// fused multiply-adds).
BASELINE_VERSION void TruePeakLimiter::processStretch (double* left, double* right, int n, double c, bool apply) noexcept
{
    runStretch (left, right, n, c, apply);
}
#if MORVA_HAS_AVX2_VERSION
AVX2_VERSION void TruePeakLimiter::processStretch (double* left, double* right, int n, double c, bool apply) noexcept
{
    runStretch (left, right, n, c, apply);
}
#endif

} // namespace morva::dsp
