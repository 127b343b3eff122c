#include "StereoStage.h"

#include "LaneBiquad.h"

#include "DspMath.h"

#include "LaneMath.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace morva::dsp
{

namespace
{
    constexpr double twoPi = 6.283185307;
    constexpr double lfoStep = 10.053096491487338; // 1.6 Hz in radians per second
    constexpr double synthDelaySeconds = 0.0273;
    constexpr double synthDepthSeconds = 0.0015;
    constexpr double synthGain = -0.332749;
    constexpr double bodyMix = 0.141;
    constexpr double monoWidth = -0.68;           // at and below this width the side is gone
    constexpr double sideLiftDb = 6.0;
    constexpr double liftPerWidth = sideLiftDb / 20.0 * 2.302585092994045684; // e^(this * width) = 10^(6 width / 20)
}

StereoStage::StereoStage()
{
    prepare (48000.0);
}

void StereoStage::prepare (double fs)
{
    sampleRate = std::isfinite (fs) && fs > 1.0 ? fs : 1.0;

    delayLength = std::max (64, (int32_t) (0.06 * sampleRate));
    delayLine.assign ((size_t) delayLength, 0.0);
    delayWrite = 0;

    voicingSmoothing = onePoleCoefficient (0.01, sampleRate);
    controlSmoothing = onePoleCoefficient (0.06, sampleRate);
    envAttack = onePoleCoefficient (0.03, sampleRate);
    envRelease = envAttack;
    envSlowCoef = onePoleCoefficient (1.5, sampleRate);
    sideCompSmoothing = onePoleCoefficient (0.005, sampleRate);

    // Keep every corner below Nyquist so low rates still get a stable section.
    const auto cap = [this] (double f) { return std::min (f, 0.45 * sampleRate); };
    designHighPass (sheenA, cap (8000.0), sampleRate, 0.5411961);
    designHighPass (sheenB, cap (8000.0), sampleRate, 1.30656296);
    designHighPass (bodyA, cap (250.0), sampleRate, 0.70710678);
    designLowPass (bodyB, cap (900.0), sampleRate, 0.70710678);
    designPeak (presence, cap (2000.0), sampleRate, 0.7, -20.0);
    clearSections();

    lfoPhase = 0.0;
    centreSmoothed = 0.0;
    widthSmoothed = 0.0;
    midGain = 1.0;
    liftWidth = 0.0;
    liftGain = 1.0;
    // A prepared stage keeps no memory of earlier audio, so two renders of the same material
    // after a prepare come out the same.
    envFast = 0.0;
    envSlow = 1.0e-8;
    sideComp = 1.0;

    // The voicing gains jump to the mode's targets; the smoothed gains keep their value.
    const int32_t previous = currentMode;
    currentMode = -1;
    setVoicing (std::max (0, previous));
}

void StereoStage::clearSections() noexcept
{
    sheenA.reset();
    sheenB.reset();
    bodyA.reset();
    bodyB.reset();
    presence.reset();
}

void StereoStage::reset() noexcept
{
    std::fill (delayLine.begin(), delayLine.end(), 0.0);
    clearSections();
}

void StereoStage::setVoicing (int mode) noexcept
{
    if (mode == currentMode)
        return;

    currentMode = mode;
    const double x = mode == modeLead1 ? -0.8 : (mode == modeLead2 ? 0.8 : 0.0);
    gainLeftTarget = dbToGain (-0.5 * x);
    gainRightTarget = dbToGain (0.5 * x);
}

void StereoStage::setBlockControls (int mode, double newWidth, double newCentre) noexcept
{
    requestedMode = mode;
    width = newWidth;
    centre = newCentre;
}

void StereoStage::startAtControls() noexcept
{
    setVoicing (requestedMode);
    gainLeft = gainLeftTarget;
    gainRight = gainRightTarget;
    widthSmoothed = clampValue (width, -1.0, 1.0);
    centreSmoothed = clampValue (centre, -1.0, 1.0);
    midGain = centreSmoothed < 0.0 ? 1.0 + centreSmoothed : 1.0;
}

void StereoStage::process (double& left, double& right) noexcept
{
    processBlock (&left, &right, 1);
}

void StereoStage::processBlock (double* left, double* right, int n) noexcept
{
    if (n <= 0)
        return;
    run (left, right, n);
}

BASELINE_VERSION void StereoStage::run (double* left, double* right, int n) noexcept { runStretches<StereoLanes> (left, right, n); }
#if MORVA_HAS_AVX2_VERSION
AVX2_VERSION void StereoStage::run (double* left, double* right, int n) noexcept { runStretches<FourLanes> (left, right, n); }
#endif

template <typename E>
LANES_INLINE void StereoStage::runStretches (double* left, double* right, int n) noexcept
{
    if (requestedMode != currentMode)
        setVoicing (requestedMode);

    // A sample or two alone take the same functions one lane at a time, not a whole vector.
    if (n < LaneTraits<E>::count)
    {
        runStretch<double> (left, right, n);
        return;
    }
    for (int done = 0; done < n; done += stretchLength)
    {
        const int m = std::min (stretchLength, n - done);
        if (m < LaneTraits<E>::count)
            runStretch<double> (left + done, right + done, m);
        else
            runStretch<E> (left + done, right + done, m);
    }
}

template <typename E>
LANES_INLINE void StereoStage::runStretch (double* left, double* right, int m) noexcept
{

    Stretch stretch;
    followControls (stretch, m);
    // A lambda's body is a function of its own and carries no target of the version calling it.
    // Unless forced inline, a build that inlines less (-O1) compiles it for the baseline machine
    // and the AVX2 version hands it four lanes in the wrong convention: wrong sines and lifts.
    applyLanes<E> (stretch.sine, m, [] (E x) __attribute__ ((always_inline)) { return LaneMath<E>::sin (x); });
    findReadPositions<E> (stretch, m);
    if (stretch.liftMoves)
        applyLanes<E> (stretch.lift, m, [] (E w) __attribute__ ((always_inline)) { return LaneMath<E>::exp (w * splat<E> (liftPerWidth)); });
    followSideEnvelopes (stretch, left, right, m);
    if (stretch.anyPulled)
        shapeSideTargets<E> (stretch, m);
    mixStretch (stretch, left, right, m);
}

template <typename E>
LANES_INLINE void StereoStage::findReadPositions (Stretch& stretch, int n) const noexcept
{
    // Each sample reads the line 27.3 ms +- 1.5 ms behind the index it has just written (-1
    // where the write index wrapped to 0): at most 28.8 ms back in a line of 60 ms (and at
    // least 64 samples), so a position wraps once at most, as does an index within a stretch.
    constexpr int count = LaneTraits<E>::count;
    const double length = (double) delayLength;
    E lanes {};
    if constexpr (count > 1)
        for (int j = 0; j < count; ++j)
            lanes[j] = (double) j;
    for (int k = 0; k < n; k += count)
    {
        E sine;
        std::memcpy (&sine, stretch.sine + k, sizeof (E));
        E next = splat<E> ((double) (delayWrite + k + 1)) + lanes;
        next = select (next >= splat<E> (length), next - length, next);
        const E written = next - 1.0;
        E p = written - (synthDelaySeconds + synthDepthSeconds * sine) * sampleRate;
        p = select (p < splat<E> (0.0), p + length, p);
        std::memcpy (stretch.position + k, &p, sizeof (E));
    }
}

template <typename E, typename F>
LANES_INLINE void StereoStage::applyLanes (double* values, int n, F f) noexcept
{
    constexpr int width = LaneTraits<E>::count;
    for (int k = 0; k < n; k += width)
    {
        E v;
        std::memcpy (&v, values + k, sizeof (E));
        v = f (v);
        std::memcpy (values + k, &v, sizeof (E));
    }
}

template <typename E>
LANES_INLINE void StereoStage::shapeSideTargets (Stretch& stretch, int n) noexcept
{
    // A side transient well above the side's long average is pulled back, by 6 dB at most:
    // ratio^exponent where the ratio exceeds 1. At zero width the curve is flat.
    constexpr int width = LaneTraits<E>::count;
    for (int k = 0; k < n; k += width)
    {
        E ratio, exponent;
        std::memcpy (&ratio, stretch.target + k, sizeof (E));
        std::memcpy (&exponent, stretch.exponent + k, sizeof (E));
        const auto pulled = (ratio > splat<E> (1.0)) & notExactlyEqual (exponent, splat<E> (0.0));
        const E safe = select (pulled, ratio, splat<E> (1.0));
        const E curve = laneMax (splat<E> (0.5), LaneMath<E>::exp (exponent * LaneMath<E>::log (safe)));
        const E target = select (pulled, curve, splat<E> (1.0));
        std::memcpy (stretch.target + k, &target, sizeof (E));
    }
}

LANES_INLINE void StereoStage::followControls (Stretch& stretch, int n) noexcept
{
    double phase = lfoPhase, ws = widthSmoothed;
    const double phaseStep = lfoStep / sampleRate;
    const double widthTarget = clampValue (width, -1.0, 1.0);
    const auto stepPhase = [&] (int k) __attribute__ ((always_inline))
    {
        phase += phaseStep;
        if (phase > twoPi)
            phase -= twoPi;
        stretch.sine[k] = phase;
    };
    bool moves = false;
    // A smoothed width on its target stays there exactly.
    stretch.widthSettled = exactlyEqual (ws, widthTarget);
    if (stretch.widthSettled)
    {
        for (int k = 0; k < n; ++k)
            stepPhase (k);
        std::fill (stretch.width, stretch.width + n, ws);
        std::fill (stretch.lift, stretch.lift + n, ws);
        moves = ws >= 0.0 && notExactlyEqual (ws, liftWidth);
    }
    else
    {
        for (int k = 0; k < n; ++k)
        {
            stepPhase (k);
            ws += (widthTarget - ws) * controlSmoothing;
            stretch.width[k] = ws;
            stretch.lift[k] = ws;
            moves = moves || (ws >= 0.0 && notExactlyEqual (ws, liftWidth));
        }
    }
    // The vector passes run over whole vectors: the lanes past the stretch get harmless values.
    for (int k = n; k < wholeVectors (n); ++k)
        stretch.sine[k] = stretch.lift[k] = 0.0;

    stretch.liftMoves = moves;
    lfoPhase = phase;
}

LANES_INLINE void StereoStage::followSideEnvelopes (Stretch& stretch, const double* left, const double* right, int n) noexcept
{
    // The lift of the side depends only on the smoothed width: while that rests, the last one holds.
    if (! stretch.liftMoves)
        std::fill (stretch.lift, stretch.lift + n, liftGain);

    double fast = envFast, slow = envSlow;
    double lw = liftWidth, lg = liftGain;
    bool pulled = false;
    const auto follow = [&] (int k) __attribute__ ((always_inline))
    {
        const double S = 0.5 * (left[k] - right[k]);
        const double s = S * lg;
        const double p2 = s * s;
        fast += (p2 - fast) * (p2 > fast ? envAttack : envRelease);
        slow += (p2 - slow) * envSlowCoef;
        if (slow < 1.0e-10)
            slow = 1.0e-10;
    };

    if (stretch.widthSettled && exactlyEqual (stretch.width[0], 0.0))
    {
        // At a resting zero width the exponent is zero and no sample is pulled back: only the
        // envelopes move.
        lw = stretch.width[0];
        for (int k = 0; k < n; ++k)
        {
            lg = stretch.lift[k];
            follow (k);
        }
    }
    else
    {
        for (int k = 0; k < n; ++k)
        {
            const double ws = stretch.width[k];
            if (ws < 0.0)
            {
                stretch.target[k] = stretch.exponent[k] = 0.0;
                continue;
            }
            lw = ws;
            lg = stretch.lift[k];
            follow (k);

            // Rides in the target's place until the next pass turns it into the target.
            const double ratio = fast / (2.0 * slow);
            const double exponent = -0.25 * ws;
            stretch.target[k] = ratio;
            stretch.exponent[k] = exponent;
            pulled = pulled || (ratio > 1.0 && notExactlyEqual (exponent, 0.0));
        }
    }
    // Where no sample is pulled back every target is exactly 1.
    if (! pulled)
        std::fill (stretch.target, stretch.target + n, 1.0);
    stretch.anyPulled = pulled;
    for (int k = n; k < wholeVectors (n); ++k)
        stretch.target[k] = stretch.exponent[k] = 0.0;

    envFast = fast;
    envSlow = slow;
    liftWidth = lw;
    liftGain = lg;
}

LANES_INLINE void StereoStage::mixStretch (Stretch& stretch, double* left, double* right, int n) noexcept
{
    // Smoothers on their targets stay there exactly, and at a resting centre at or below zero
    // the synthetic side is a signed zero: then the loop carries neither.
    const bool settled = exactlyEqual (gainLeft, gainLeftTarget) && exactlyEqual (gainRight, gainRightTarget)
                         && exactlyEqual (centreSmoothed, clampValue (centre, -1.0, 1.0)) && ! (centreSmoothed > 0.0);
    // The side's gain rests at 1 when every target of the stretch is 1 and it is there already.
    const bool sideSettled = stretch.widthSettled && stretch.width[0] >= 0.0 && ! stretch.anyPulled && exactlyEqual (sideComp, 1.0);
    if (settled && sideSettled)
        mixSamples<true, true> (stretch, left, right, n);
    else if (settled)
        mixSamples<true, false> (stretch, left, right, n);
    else
        mixSamples<false, false> (stretch, left, right, n);
}

template <bool settled, bool sideSettled>
LANES_INLINE void StereoStage::mixSamples (Stretch& stretch, double* left, double* right, int n) noexcept
{
    // The state lives in locals for the stretch: stores into the delay line could otherwise be
    // taken to change any member, and every member would be reloaded on every sample.
    double* const line = delayLine.data();
    int32_t write = delayWrite;
    const int32_t length = delayLength;
    double gl = gainLeft, gr = gainRight;
    const double glTarget = gainLeftTarget, grTarget = gainRightTarget;
    double cs = centreSmoothed, mg = settled ? (cs < 0.0 ? 1.0 + cs : 1.0) : midGain;
    const double centreTarget = clampValue (centre, -1.0, 1.0);
    double comp = sideComp;
    // The body and sheen paths both start from the delayed mid: their sections run side by side
    // (body in lane 0, sheen in lane 1), each as it would alone.
    LaneBiquad<StereoLanes> first = joinSections (bodyA, sheenA), second = joinSections (bodyB, sheenB);
    Biquad pr = presence;

    for (int k = 0; k < n; ++k)
    {
        const double M = 0.5 * (left[k] + right[k]);
        const double S = 0.5 * (left[k] - right[k]);

        line[write] = M;
        write = write + 1 == length ? 0 : write + 1;

        if constexpr (! settled)
        {
            gl += (glTarget - gl) * voicingSmoothing;
            gr += (grTarget - gr) * voicingSmoothing;

            cs += (centreTarget - cs) * controlSmoothing;
            mg = cs < 0.0 ? 1.0 + cs : 1.0;
        }

        // Synthetic side: a band of the mid, read 27.3 ms +- 1.5 ms back.
        double pseudo = 0.0;
        {
            const double p = stretch.position[k];
            int32_t i = (int32_t) p;
            if (i >= length)
                i = length - 1;
            const double f = p - (double) i;
            const int32_t next = i + 1 == length ? 0 : i + 1;
            const double d = f * line[next] + (1.0 - f) * line[i];

            const StereoLanes bh = second.process (first.process (StereoLanes { d, d }));
            double e = pr.process (bh[1] + bodyMix * bh[0]);

            if (! std::isfinite (e))
            {
                e = 0.0;
                first.reset();
                second.reset();
                pr.reset();
            }

            // Settled, the scale is a zero, and the product's sign is that of e, clamped or not.
            if constexpr (settled)
                pseudo = std::max (0.0, cs) * synthGain * e;
            else
                pseudo = std::max (0.0, cs) * synthGain * clampValue (e, -4.0, 4.0);
        }

        const double ws = stretch.width[k];
        double sideOut;
        if constexpr (sideSettled)
        {
            sideOut = S * stretch.lift[k]; // times a gain of exactly 1
        }
        else if (ws >= 0.0)
        {
            comp += (stretch.target[k] - comp) * sideCompSmoothing;
            sideOut = S * stretch.lift[k] * comp;
        }
        else
        {
            sideOut = S * std::max (0.0, (ws - monoWidth) / -monoWidth);
        }

        const double midOut = M * mg;

        left[k] = pseudo + (midOut + sideOut) * gl;
        right[k] = (midOut - sideOut) * gr - pseudo;
    }

    delayWrite = write;
    gainLeft = gl;
    gainRight = gr;
    widthSmoothed = n > 0 ? stretch.width[n - 1] : widthSmoothed;
    centreSmoothed = cs;
    midGain = mg;
    sideComp = comp;
    splitSections (first, bodyA, sheenA);
    splitSections (second, bodyB, sheenB);
    presence = pr;
}

} // namespace morva::dsp
