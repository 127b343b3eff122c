#include "Rack.h"

#include "DspMath.h"
#include "ScopedFlushDenormals.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

namespace morva::dsp
{

namespace
{
constexpr int preLimiterHistoryLength = 2048;
constexpr int maxDryDelay = DryHistory::ringLength - 1;

bool on (float raw) noexcept { return raw > 0.5f; }

float toDb (double gain) noexcept { return (float) gainToDb (gain); }

template <typename T>
void store (std::atomic<T>& a, T v) noexcept { a.store (v, std::memory_order_relaxed); }

CompressorSettings compressorSettings (const RackParameters& p, const PublishedValues& pub) noexcept
{
    CompressorSettings s;
    s.on = on (p.comp_on);
    s.depthPercent = p.depth;
    s.thresholdDb = { p.thresh_l, p.thresh_m, p.thresh_h };
    s.gainDb = { p.gain_l, p.gain_m, p.gain_h };
    s.mute = { on (p.mute_l), on (p.mute_m), on (p.mute_h) };
    s.splitLowHz = p.xover_lo;
    s.splitHighHz = p.xover_hi;
    s.autoDuzur = on (p.ul_auto);
    s.duzurDepth = pub.duzurDepthTarget.load (std::memory_order_relaxed);
    s.duzurGainDb = { pub.duzurGainTargetL.load (std::memory_order_relaxed), pub.duzurGainTargetM.load (std::memory_order_relaxed),
                      pub.duzurGainTargetH.load (std::memory_order_relaxed) };
    s.duzurSplitLowHz = pub.duzurXoverTargetLo.load (std::memory_order_relaxed);
    s.duzurSplitHighHz = pub.duzurXoverTargetHi.load (std::memory_order_relaxed);
    return s;
}
} // namespace

RackParameters RackParameters::withFiniteValues() const noexcept
{
    // Every member is a float, so the struct can be walked as an array of them.
    constexpr auto count = sizeof (RackParameters) / sizeof (float);
    static_assert (sizeof (RackParameters) == count * sizeof (float));
    using Values = std::array<float, count>;

    auto values = std::bit_cast<Values> (*this);
    const auto defaults = std::bit_cast<Values> (RackParameters {});
    for (std::size_t i = 0; i < count; ++i)
        if (! std::isfinite (values[i]))
            values[i] = defaults[i];
    return std::bit_cast<RackParameters> (values);
}

Rack::Rack (PublishedValues& pub) : published (pub) {}

//==============================================================================
void Rack::prepare (double sampleRate, const RackParameters& p)
{
    fs = sampleRate;

    fadeInPosition = 0;
    fadeInLength = std::max (64, (int) (0.01 * fs));

    autoTrim.prepare (fs);
    analyser.prepare (fs);
    autoEq.prepare (fs);
    bandListenState = {};
    bandListenWasActive = false;
    stereoStage.prepare (fs);
    stereoField.prepare (fs);
    tone.prepare (fs);
    compressor.prepare (fs, compressorSettings (p, published));

    outputLimiter.prepare (fs);
    outputMeter.prepare (fs);

    compare.prepare (fs);
    store (published.compareOn, false);
    store (published.compareMatchReady, false);
    store (published.compareLoudnessDiffDb, 0.0f);
    store (published.compareMatchGainDb, 0.0f);
    dryMeter.prepare (fs);
    wetMeter.prepare (fs);

    dryHistory.prepare();

    outputLimiter.applyModeDefaults();
    safetyLimiter.prepare (fs);
    safetyLimiter.resetForMeasurement();
    safetyRunPosition = -1;
    safetyMix = safetyMixTarget = 0.0;
    safetyFirstBlock = true;
    for (auto& ring : preLimiterHistory)
        ring.assign (preLimiterHistoryLength, 0.0);
    preLimiterWrite = 0;

    meterCountdown = 0;
    lastBlockTimeMs = 0;
    lastBlockMs = 0.0;
    bypassedSinceLastBlock = false;
}

void Rack::resetDsp (int reportedLatency) noexcept
{
    fadeInPosition = -std::clamp (reportedLatency, 0, maxDryDelay);
    lastPreLimiterPeakDb = -60.0;
    stereoStage.reset();
    compressor.reset();
    tone.reset();
    autoTrim.restartHoldOff();

    store (published.preLimiterPeakDb, -60.0f);
    store (published.limiterGainDb, 0.0f);
    store (published.outputPeakDb, -60.0f);
    store (published.inputPeakDb, -60.0f);
    for (auto& a : published.bandActivity)
        store (a, 0.0f);
    store (published.limiterOvershoot, 0.0f);
    store (published.limiterMaxReductionDb, 0.0f);
    for (auto& f : published.stereoFieldFastDb)
        store (f, -120.0f);

    compare.resetAfterPause();
    store (published.compareOn, false);
    store (published.compareMatchGainDb, 0.0f);
    dryMeter.reset();
    wetMeter.reset();
}

bool Rack::pausedSinceLastBlock (std::uint32_t nowMs, int n, bool realtime) const noexcept
{
    if (! realtime || lastBlockTimeMs == 0)
        return false;

    // Live, the next block comes about one block's playing time after the last: only the time
    // beyond that is a gap. A host that plays blocks of a second must not reset on each one.
    const double blockMs = n * 1000.0 / std::max (fs, 1.0);
    const auto sinceLastMs = (double) (std::uint32_t) (nowMs - lastBlockTimeMs);
    return sinceLastMs - std::max (blockMs, lastBlockMs) > pauseResetMs;
}

void Rack::noteBlockTime (std::uint32_t nowMs, int n) noexcept
{
    lastBlockTimeMs = nowMs == 0 ? 1u : nowMs;
    lastBlockMs = n * 1000.0 / std::max (fs, 1.0);
}

void Rack::resumeAfterBypass() noexcept
{
    // The units before the limiter still hold audio from before the bypass; the limiter's
    // look-ahead was fed meanwhile and plays on from where the bypass was.
    stereoStage.reset();
    compressor.reset();
    tone.reset();
}

void Rack::recoverFromNonFinite (const RackParameters& p, int reportedLatency) noexcept
{
    // Some state went non-finite (a value from outside that nothing else caught): it would stay
    // so for good. Start every filter, envelope, history and meter again from silence.
    resetDsp (reportedLatency);
    outputLimiter.reset();
    safetyLimiter.reset();
    safetyLimiter.resetForMeasurement();
    safetyRunPosition = -1;
    safetyMix = safetyMixTarget = 0.0;
    for (auto& ring : preLimiterHistory)
        std::fill (ring.begin(), ring.end(), 0.0);
    outputMeter.reset();
    compare.prepare (fs);
    autoGain = AutoGain {};
    autoTrim.clearOffset();
    stereoField.clearStereoField();
    bandListenState = {};
    midPow = sidePow = sideExcessState = sumMid = sumSide = 0.0;
    bandMovement = {};
    previousBandGain = { 1.0, 1.0, 1.0 };
    lastPreLimiterPeakDb = -60.0;

    const auto v = duzur.getValues();
    if (! (std::isfinite (v.depth) && std::isfinite (v.gainL) && std::isfinite (v.gainM) && std::isfinite (v.gainH)
           && std::isfinite (v.xoverLo) && std::isfinite (v.xoverHi) && std::isfinite (duzur.getHeldActivity())))
    {
        duzur = AutoDuzurState {};
        duzur.arm (p.depth, p.gain_l, p.gain_m, p.gain_h, p.xover_lo, p.xover_hi);
        publishDuzur();
    }
}

//==============================================================================
void Rack::processBypassed (float* const* channels, int numChannels, int numInputs, int n, int reportedLatency,
                            std::uint32_t nowMs) noexcept
{
    if (numChannels == 0)
        return;

    auto copyFirstChannelFrom = [&] (int first)
    {
        for (int ch = first; ch < numChannels; ++ch)
            std::copy (channels[0], channels[0] + n, channels[ch]);
    };

    if (! dryHistory.isPrepared())
    {
        copyFirstChannelFrom (std::max (numInputs, 1));
        return;
    }

    const ScopedFlushDenormals noDenormals;

    const bool stereo = numChannels >= 2;
    const bool stereoIn = numInputs >= 2 && stereo;
    for (int ch = 0; ch < std::min (numChannels, 2); ++ch)
        for (int i = 0; i < n; ++i)
            if (! std::isfinite (channels[ch][i]))
                channels[ch][i] = 0.0f;

    const int delay = std::clamp (reportedLatency, 0, maxDryDelay);
    float* const left = channels[0];
    float* const right = stereo ? channels[1] : nullptr;

    for (int start = 0; start < n; start += chunkLength)
    {
        const int m = std::min (chunkLength, n - start);
        for (int i = start; i < start + m; ++i)
        {
            const float x0 = left[i];
            const float x1 = stereoIn ? right[i] : x0;
            safeL[(std::size_t) (i - start)] = x0;
            safeR[(std::size_t) (i - start)] = x1;

            const int w = dryHistory.getWriteIndex();
            dryHistory.put (x0, stereo ? x1 : dryHistory.rightAt (w));

            if (delay >= 1)
            {
                left[i] = dryHistory.leftAt (w - delay);
                if (stereo)
                    right[i] = dryHistory.rightAt (w - delay);
            }
            else if (stereo)
            {
                right[i] = x1;
            }
            dryHistory.advance();
        }
        // Only its look-ahead and detectors matter here; what it gives back is not heard.
        outputLimiter.processBlock (safeL.data(), safeR.data(), m, limiterCeiling, limiterApplied);
    }

    copyFirstChannelFrom (2);
    bypassedSinceLastBlock = true;
    noteBlockTime (nowMs, n);
    published.bypassBlockCounter.fetch_add (1, std::memory_order_relaxed);
}

//==============================================================================
void Rack::requestAutoEqArm (const AutoEqState::ArmSettings& s) noexcept
{
    auto& box = autoEqArm;
    box.eqFreq.store ((float) s.eqFreq, std::memory_order_relaxed);
    box.gpOn.store (s.gpOn, std::memory_order_relaxed);
    box.gpFreq.store ((float) s.gpFreq, std::memory_order_relaxed);
    box.gpGain.store ((float) s.gpGain, std::memory_order_relaxed);
    box.gpQ.store ((float) s.gpQ, std::memory_order_relaxed);
    box.airOn.store (s.airOn, std::memory_order_relaxed);
    box.airFreq.store ((float) s.airFreq, std::memory_order_relaxed);
    box.airGain.store ((float) s.airGain, std::memory_order_relaxed);
    box.airSlope.store ((float) s.airSlope, std::memory_order_relaxed);
    box.pending.store (true, std::memory_order_release);
}

void Rack::requestDuzurArm (float depthPercent, float gainL, float gainM, float gainH, float xoverLo, float xoverHi) noexcept
{
    auto& box = duzurArm;
    box.depth.store (depthPercent, std::memory_order_relaxed);
    box.gainL.store (gainL, std::memory_order_relaxed);
    box.gainM.store (gainM, std::memory_order_relaxed);
    box.gainH.store (gainH, std::memory_order_relaxed);
    box.xoverLo.store (xoverLo, std::memory_order_relaxed);
    box.xoverHi.store (xoverHi, std::memory_order_relaxed);
    box.pending.store (true, std::memory_order_release);
}

void Rack::requestAnalyserReset() noexcept { analyserResetRequest.store (true, std::memory_order_release); }
void Rack::requestTrimClear() noexcept { trimClearRequest.store (true, std::memory_order_release); }

void Rack::takeRequests (const RackParameters&) noexcept
{
    if (trimClearRequest.exchange (false, std::memory_order_acquire))
        autoTrim.clearOffset();

    if (analyserResetRequest.exchange (false, std::memory_order_acquire))
    {
        analyser.reset();
        store (published.autoMaterialClass, -1);
    }

    if (duzurArm.pending.exchange (false, std::memory_order_acquire))
    {
        analyser.reset();
        store (published.autoMaterialClass, -1);
        duzur.arm (duzurArm.depth.load (std::memory_order_relaxed), duzurArm.gainL.load (std::memory_order_relaxed),
                   duzurArm.gainM.load (std::memory_order_relaxed), duzurArm.gainH.load (std::memory_order_relaxed),
                   duzurArm.xoverLo.load (std::memory_order_relaxed), duzurArm.xoverHi.load (std::memory_order_relaxed));
        publishDuzur();
    }

    if (autoEqArm.pending.exchange (false, std::memory_order_acquire))
    {
        AutoEqState::ArmSettings s;
        s.eqFreq = autoEqArm.eqFreq.load (std::memory_order_relaxed);
        s.gpOn = autoEqArm.gpOn.load (std::memory_order_relaxed);
        s.gpFreq = autoEqArm.gpFreq.load (std::memory_order_relaxed);
        s.gpGain = autoEqArm.gpGain.load (std::memory_order_relaxed);
        s.gpQ = autoEqArm.gpQ.load (std::memory_order_relaxed);
        s.airOn = autoEqArm.airOn.load (std::memory_order_relaxed);
        s.airFreq = autoEqArm.airFreq.load (std::memory_order_relaxed);
        s.airGain = autoEqArm.airGain.load (std::memory_order_relaxed);
        s.airSlope = autoEqArm.airSlope.load (std::memory_order_relaxed);
        autoEq.arm (s);
        publishAutoEq();
    }
}

void Rack::publishAutoEq() noexcept
{
    const auto o = autoEq.getOutputs();
    auto& p = published;
    store (p.autoEqFreq, (float) o.lowCut);
    store (p.autoEqGpFreq, (float) o.peakFreq);
    store (p.autoEqGpGain, (float) o.peakGain);
    store (p.autoEqGpQ, (float) o.peakQ);
    store (p.autoEqGpMode, (std::int32_t) o.mode);
    store (p.autoEqTargetValid, o.targetValid);
    store (p.autoEqAirFreq, (float) o.airFreq);
    store (p.autoEqAirGain, (float) o.airGain);
    store (p.autoEqAirSlope, (float) o.airSlope);
    store (p.autoEqAirTilt, (float) o.airTilt);
    store (p.autoEqAirClass, (std::int32_t) o.airClass);
    store (p.autoEqAirFallbackFreq, (float) o.airFallbackFreq);
    store (p.autoEqAirFallbackGain, (float) o.airFallbackGain);
    store (p.autoEqProgress, (std::int32_t) o.progress);
}

void Rack::publishDuzur() noexcept
{
    const auto v = duzur.getValues();
    auto& p = published;
    store (p.duzurDepthTarget, v.depth);
    store (p.duzurGainTargetL, v.gainL);
    store (p.duzurGainTargetM, v.gainM);
    store (p.duzurGainTargetH, v.gainH);
    store (p.duzurXoverTargetLo, v.xoverLo);
    store (p.duzurXoverTargetHi, v.xoverHi);
    store (p.duzurDepthCap, duzur.getDepthCap());
    store (p.duzurSettleScore, duzur.getSettleScore());
    store (p.settleSeconds, (float) duzur.getSettleSeconds());
    store (p.duzurSettled, duzur.isSettled());
    store (p.bandActivityHeld, (float) duzur.getHeldActivity());
}

//==============================================================================
void Rack::setUpSafetyLimiter (bool trimActive) noexcept
{
    const int warmUp = safetyLimiter.getLatencySamples() + 64;

    if (safetyFirstBlock)
    {
        safetyFirstBlock = false;
        if (trimActive)
        {
            safetyRunPosition = warmUp;
            safetyMix = 1.0;
        }
    }

    if (! trimActive)
    {
        if (safetyMix <= 0.0)
            safetyRunPosition = -1;
        safetyMixTarget = 0.0;
        return;
    }

    if (safetyRunPosition < 0)
    {
        // Start from the recent input so the limiter is warm when it takes over.
        safetyLimiter.reset();
        safetyLimiter.resetForMeasurement();
        const int count = std::min (warmUp, preLimiterHistoryLength);
        for (int k = 0; k < count; ++k)
        {
            const int index = (preLimiterWrite - count + k + preLimiterHistoryLength) % preLimiterHistoryLength;
            const double w = k < 64 ? 0.5 - 0.5 * std::cos (pi * k / 64.0) : 1.0;
            double l = preLimiterHistory[0][(std::size_t) index] * w;
            double r = preLimiterHistory[1][(std::size_t) index] * w;
            safetyLimiter.process (l, r, 1.0, true);
        }
        safetyRunPosition = warmUp;
    }

    safetyMixTarget = safetyLimiter.getLatencySamples() == outputLimiter.getLatencySamples() ? 1.0 : 0.0;
}

//==============================================================================
bool Rack::processBlock (float* const* channels, int numChannels, int numInputs, int numOutputs, int n,
                         const RackParameters& given, const TransportState& transport, std::uint32_t nowMs,
                         int reportedLatency) noexcept
{
    const RackParameters p = given.withFiniteValues();
    bool post = false;
    auto& pub = published;
    const bool realtime = transport.realtime;

    if (! realtime)
    {
        compare.reset();
        store (pub.compareOn, false);
        store (pub.compareMatchGainDb, 0.0f);
    }

    // Play head.
    previousHostPlaying = hostPlaying;
    if (transport.hasPosition)
    {
        hostPlaying = transport.playing;
        if (transport.hasTime)
        {
            hostMoved = lastTimePresent && transport.timeInSamples != lastTimeInSamples;
            lastTimeInSamples = transport.timeInSamples;
            lastTimePresent = true;
        }
        else
        {
            hostMoved = false;
            lastTimePresent = false;
        }
    }

    const bool transportStarted = hostPlaying && ! previousHostPlaying;
    if (transportStarted)
    {
        autoTrim.restartHoldOff();
        outputMeter.reset();
    }

    const int C = std::max (1, std::min (numOutputs, 2));
    const int I = std::min (numInputs, 2);

    {
        double peak = 0.0;
        for (int ch = 0; ch < std::min (numChannels, 2); ++ch)
            for (int i = 0; i < n; ++i)
                peak = std::max (peak, (double) std::abs (channels[ch][i]));
        const double blockMs = n * 1000.0 / std::max (fs, 1.0);
        silenceMs = peak < 0.001 ? std::min (silenceMs + blockMs, 10000.0) : 0.0;
        signalRecent = silenceMs < 200.0;
    }

    if (transport.hasPosition && (transport.playing || hostMoved))
    {
        wasPlaying = true;
        stoppedAfterPlaying = false;
        signalActive = signalRecent;
    }
    else if (transport.hasPosition && wasPlaying && realtime)
    {
        stoppedAfterPlaying = true;
        signalActive = false;
    }
    else
    {
        stoppedAfterPlaying = false;
        signalActive = signalRecent;
    }
    store (pub.signalActive, signalActive);

    const ScopedFlushDenormals noDenormals;

    if (numChannels == 0 || n == 0)
        return false;

    // A real pause while playing live, or a new start of the transport, leaves stale tails in
    // every unit: start again from silence. A slow block of an offline render is no pause.
    if (pausedSinceLastBlock (nowMs, n, realtime) || (transportStarted && lastBlockTimeMs != 0))
        resetDsp (reportedLatency);
    else if (bypassedSinceLastBlock)
        resumeAfterBypass();
    bypassedSinceLastBlock = false;
    noteBlockTime (nowMs, n);

    pub.blockCounter.fetch_add (1, std::memory_order_relaxed);

    for (int ch = 0; ch < std::min (numChannels, C); ++ch)
        for (int i = 0; i < n; ++i)
            if (! std::isfinite (channels[ch][i]))
                channels[ch][i] = 0.0f;

    float* const inL = channels[0];
    float* const inR = (I >= 2 && numChannels >= 2) ? channels[1] : channels[0];

    takeRequests (p);

    // AUTO EQ switching.
    const bool eqAuto = on (p.eq_auto);
    if (eqAuto)
        store (pub.autoEqHold, false);
    else if (prevEqAuto && ! pub.autoEqHold.load (std::memory_order_relaxed))
    {
        autoEq.dropTarget();
        publishAutoEq();
    }
    prevEqAuto = eqAuto;

    if (pub.autoEqRetarget.exchange (false))
    {
        if (eqAuto && on (p.eq_air_on))
            autoEq.setTarget (p.eq_air_freq, p.eq_air_gain, p.eq_air_slope, true);
        else if (! pub.autoEqHold.load (std::memory_order_relaxed))
            autoEq.dropTarget();
        publishAutoEq();
    }

    // Listening.
    const bool ulAuto = on (p.ul_auto);
    const bool limOn = on (p.lim_on);
    const bool limAuto = pub.limAutoOn.load (std::memory_order_relaxed);
    if (ulAuto || eqAuto || (limAuto && limOn))
    {
        if (! stoppedAfterPlaying)
            analyser.processBlock (inL, inR, n);
        store (pub.autoMaterialClass, (std::int32_t) analyser.getStableClass());

        if (ulAuto && signalActive)
        {
            if (duzur.glide (n, fs, analyser.getStableClass()) && pub.duzurArmed.exchange (false))
            {
                store (pub.duzurResultPending, true);
                post = true;
            }
            publishDuzur();
        }
    }
    const int materialClass = pub.autoMaterialClass.load (std::memory_order_relaxed);

    if (eqAuto)
    {
        if (autoEq.analyse (inL, inR, n, signalActive, materialClass) && pub.autoEqResultRequest.exchange (false))
        {
            store (pub.autoEqResultPending, true);
            post = true;
        }
        publishAutoEq();
    }

    // The dry history is written chunk by chunk in the loop below, each chunk before anything
    // touches it and before the compare reads it back: a block longer than the history would
    // otherwise overwrite its own start.
    const int dryStart = dryHistory.getWriteIndex();

    const bool trimOn = on (p.trim_on);
    const bool eqOn = on (p.eq_on);
    const bool stereoActive = on (p.st_on) && C == 2 && I == C;

    autoTrim.setModeParameter (p.trim_mode);
    autoTrim.beginBlock (p.trim_gain);

    // Limiter drive and AUTO GAIN.
    {
        AutoGain::Block b;
        b.blockMs = n * 1000.0 / std::max (fs, 1.0);
        b.running = limAuto && limOn;
        b.limiterGainParameterDb = p.lim_gain;
        b.preLimiterPeakDb = lastPreLimiterPeakDb;
        b.lowestOverallGain = outputLimiter.getReadouts().lowestGain;
        b.lowestMeterGain = outputLimiter.getReadouts().lowestMeterGain;
        b.signalActive = signalActive;
        b.materialClass = materialClass;
        // Outside a run the search restarts from the user's gain and hands that back.
        const double drive = autoGain.processBlock (b);

        if (autoGain.resultPostedThisBlock())
        {
            store (pub.limAutoResultDb, (float) autoGain.getResultDb());
            store (pub.limAutoResultReady, true);
            store (pub.limAutoResultPending, true);
            post = true;
        }
        else if (! b.running)
        {
            store (pub.limAutoResultReady, false);
        }

        store (pub.limAutoGainDb, (float) drive);
        store (pub.limCeilDb, p.lim_ceil);
        limiterCeiling = std::pow (10.0, -1.1275 * drive / 20.0);
        const double ceilingGain = p.lim_ceil <= -59.95f ? 0.0 : dbToGain (p.lim_ceil);
        outputGain = limOn ? ceilingGain / limiterCeiling : ceilingGain;
    }

    compressor.updateBlock (compressorSettings (p, pub));

    // Band-listen: a 0 dB band-pass of the tone stage's output, the same for both channels. It is
    // a listening aid of the editor, so an offline render never carries it into a bounce.
    const bool bandListenActive = realtime && pub.bandListenOn.load (std::memory_order_relaxed) && eqOn;
    if (bandListenActive)
    {
        const double wantFreq = pub.bandListenFreq.load (std::memory_order_relaxed);
        const double wantQ = pub.bandListenQ.load (std::memory_order_relaxed);
        if (! bandListenWasActive)
        {
            bandListenState = {};
            bandListenFreq = wantFreq;
            bandListenQ = wantQ;
        }
        bandListenFreq += (wantFreq - bandListenFreq) * 0.25;
        bandListenQ += (wantQ - bandListenQ) * 0.25;

        const double f = std::clamp (bandListenFreq, 20.0, 0.45 * fs);
        const double q = std::max (bandListenQ, 0.3);
        const double w = 2.0 * pi * f / fs;
        const double alpha = std::sin (w) / (2.0 * q);
        const double a0 = 1.0 + alpha;
        bandListenB0 = alpha / a0;
        bandListenB2 = -alpha / a0;
        bandListenA1 = -2.0 * std::cos (w) / a0;
        bandListenA2 = (1.0 - alpha) / a0;
    }
    bandListenWasActive = bandListenActive;

    {
        ToneStageSettings t;
        t.on = eqOn;
        t.lowCutOn = on (p.eq_lc_on);
        t.lowCutHz = p.eq_freq;
        t.lowCutSlope = p.eq_q;
        t.airOn = on (p.eq_air_on);
        t.airHz = p.eq_air_freq;
        t.airGainDb = p.eq_air_gain;
        t.airSlope = p.eq_air_slope;
        t.peakOn = on (p.gp_on);
        t.peakMute = on (p.gp_mute);
        t.peakHz = p.gp_freq;
        t.peakGainDb = p.gp_gain;
        t.peakQ = p.gp_q;
        t.autoEq = eqAuto;
        t.autoEqLowCutHz = pub.autoEqFreq.load (std::memory_order_relaxed);
        t.autoEqPeakPhase = pub.autoEqGpMode.load (std::memory_order_relaxed) == 2;
        t.autoEqPeakHz = pub.autoEqGpFreq.load (std::memory_order_relaxed);
        t.autoEqPeakGainDb = pub.autoEqGpGain.load (std::memory_order_relaxed);
        t.autoEqPeakQ = pub.autoEqGpQ.load (std::memory_order_relaxed);
        t.autoEqAir = pub.autoEqTargetValid.load (std::memory_order_relaxed);
        t.autoEqAirHz = pub.autoEqAirFreq.load (std::memory_order_relaxed);
        t.autoEqAirGainDb = pub.autoEqAirGain.load (std::memory_order_relaxed);
        t.autoEqAirSlope = pub.autoEqAirSlope.load (std::memory_order_relaxed);
        tone.updateBlock (t);
    }

    bandGainSum = {};
    bandPeak = {};
    inputPeak = preLimiterPeak = outputPeak = 0.0;
    outputLimiter.rearmBlockReadouts();

    if (pub.stereoFieldClear.exchange (false))
        stereoField.clearStereoField();
    stereoField.beginBlock();
    stereoStage.setBlockControls ((int) p.st_mode, p.st_width * 0.01, p.st_focus * 0.01);

    if (pub.trimResultApplied.load (std::memory_order_acquire))
    {
        const float from = pub.trimAppliedFromDb.load (std::memory_order_relaxed);
        const float to = pub.trimAppliedToDb.load (std::memory_order_relaxed);
        const bool parameterMoved = std::abs (p.trim_gain - from) > 1.0e-4f || ! (std::abs (to - from) > 1.0e-4f);
        if (parameterMoved && pub.trimResultApplied.exchange (false))
        {
            autoTrim.applyResult (pub.trimAppliedDb.load (std::memory_order_relaxed));
            store (pub.trimEventPending, false);
        }
    }

    const bool trimActive = trimOn && autoTrim.getMode() != AutoTrim::off;
    setUpSafetyLimiter (trimActive);

    compare.beginBlock ({ realtime, pub.compareOn.load (std::memory_order_relaxed), pub.compareSideA.load (std::memory_order_relaxed),
                          reportedLatency, pub.presetChanged.exchange (false) },
                        dryHistory);

    const double ceilingGain = limOn ? outputGain * limiterCeiling : outputGain;
    const double safetyUp = 1.0 / (0.002 * fs), safetyDown = 1.0 / (0.01 * fs);
    const int safetyWarmUp = safetyLimiter.getLatencySamples() + 64;
    const bool lowCutPostActive = eqOn && on (p.eq_lc_on) && tone.getLowCutFrequency() > ToneStage::lowCutActiveHz;
    float* const outL = channels[0];
    float* const outR = (C == 2 && numChannels >= 2) ? channels[1] : nullptr;
    bool nonFinite = false;

    // The chain runs unit by unit over short chunks rather than unit by unit per sample: each
    // unit sees the same samples in the same order, but its loop keeps its state in registers
    // and overlaps the work of neighbouring samples instead of waiting on one long chain.
    for (int start = 0; start < n; start += chunkLength)
    {
        const int m = std::min (chunkLength, n - start);
        double* const L = chunkL.data();
        double* const R = chunkR.data();
        dryHistory.putBlock (inL + start, inR + start, m);

        // Trim.
        for (int i = 0; i < m; ++i)
        {
            double l = inL[start + i];
            double r = I >= 2 ? (double) inR[start + i] : l;

            const double trimGain = autoTrim.process (l, r);
            if (trimOn)
            {
                l *= trimGain;
                r *= trimGain;
            }
            inputPeak = std::max (inputPeak, std::max (std::abs (l), std::abs (r)));
            trimTap[(std::size_t) i] = (float) ((l + r) * 0.5);
            L[i] = l;
            R[i] = r;
        }

        // Tone stage.
        tone.processBlock (L, R, m, C);
        if (C == 1)
            std::copy (L, L + m, R);
        for (int i = 0; i < m; ++i)
            toneTap[(std::size_t) i] = (float) (0.5 * (L[i] + R[i]));
        trimFifo.push (trimTap.data(), m);
        toneFifo.push (toneTap.data(), m);
        if (bandListenActive)
        {
            std::copy (L, L + m, sourceL.data());
            std::copy (R, R + m, sourceR.data());
        }

        // Compressor, with its band meters after every sample it processed.
        compressor.processBlock (L, R, m, C, [this, C] (const CompressorStage::Readouts& c) noexcept
        {
            for (int b = 0; b < 3; ++b)
            {
                double g = c.getBandGain (0, b);
                if (C == 2)
                    g = 0.5 * (g + c.getBandGain (1, b));
                bandGainSum[(std::size_t) b] += g;
                bandPeak[(std::size_t) b] = std::max (bandPeak[(std::size_t) b], c.getBandMagnitude (0, b));
                auto& previous = previousBandGain[(std::size_t) b];
                bandMovement[(std::size_t) b] += std::abs (g - previous) * 8.6859 / std::max (previous, 1.0e-6);
                previous = g;
            }
        });

        // Second low cut.
        if (lowCutPostActive)
            tone.processPostLowCutBlock (L, R, m, C);
        if (C == 1)
            std::copy (L, L + m, R);

        // Stereo stage and stereo field.
        if (stereoActive)
            stereoStage.processBlock (L, R, m);

        stereoField.processBlock (L, R, m);
        for (int i = 0; i < m; ++i)
        {
            const double l = L[i], r = R[i];
            sumMid += 0.25 * (l + r) * (l + r);
            sumSide += 0.25 * (l - r) * (l - r);

            preLimiterPeak = std::max (preLimiterPeak, std::max (std::abs (l), std::abs (r)));
            preLimiterHistory[0][(std::size_t) preLimiterWrite] = l;
            preLimiterHistory[1][(std::size_t) preLimiterWrite] = r;
            preLimiterWrite = (preLimiterWrite + 1) & (preLimiterHistoryLength - 1);
        }

        // Limiter stage: the output limiter, the trim's safety limiter and their cross-fade.
        const bool safetyRunning = safetyRunPosition >= 0;
        if (safetyRunning)
        {
            std::copy (L, L + m, safeL.data());
            std::copy (R, R + m, safeR.data());
        }
        outputLimiter.processBlock (L, R, m, limiterCeiling, limOn);
        if (safetyRunning)
        {
            safetyLimiter.processBlock (safeL.data(), safeR.data(), m, 1.0, true);
            for (int i = 0; i < m; ++i)
            {
                if (safetyRunPosition < safetyWarmUp)
                    ++safetyRunPosition;
                else if (safetyMix < safetyMixTarget)
                    safetyMix = std::min (safetyMixTarget, safetyMix + safetyUp);
                else if (safetyMix > safetyMixTarget)
                    safetyMix = std::max (safetyMixTarget, safetyMix - safetyDown);

                if (! limOn && safetyMix > 0.0)
                {
                    if (safetyMix >= 1.0)
                    {
                        L[i] = safeL[(std::size_t) i];
                        R[i] = safeR[(std::size_t) i];
                    }
                    else
                    {
                        L[i] += (safeL[(std::size_t) i] - L[i]) * safetyMix;
                        R[i] += (safeR[(std::size_t) i] - R[i]) * safetyMix;
                    }
                }
            }
        }

        // Output gain, fade-in, band-listen, meters, compare.
        for (int i = 0; i < m; ++i)
        {
            double l = L[i] * outputGain;
            double r = R[i] * outputGain;

            double fade = 1.0;
            if (fadeInPosition < 0)
            {
                fade = 0.0;
                ++fadeInPosition;
            }
            else if (fadeInPosition < fadeInLength)
            {
                fade = 0.5 - 0.5 * std::cos (pi * fadeInPosition / fadeInLength);
                ++fadeInPosition;
            }
            l *= fade;
            r *= fade;

            if (bandListenActive)
            {
                auto bandPass = [this] (BandPass& s, double x)
                {
                    const double y = bandListenB0 * x + s.s1;
                    s.s1 = -bandListenA1 * y + s.s2;
                    s.s2 = bandListenB2 * x - bandListenA2 * y;
                    return y;
                };
                l = bandPass (bandListenState[0], sourceL[(std::size_t) i]) * fade;
                r = bandPass (bandListenState[1], sourceR[(std::size_t) i]) * fade;
            }

            if (realtime)
            {
                wetMeter.process (l, C == 2 ? r : 0.0);
                const int index = dryStart + start + i - compare.getDelay();
                dryMeter.process (dryHistory.leftAt (index), C == 2 ? dryHistory.rightAt (index) : 0.0);
            }
            if (ceilingGain > 1.0e-6)
                outputMeter.process (l / ceilingGain, C == 2 ? r / ceilingGain : 0.0);

            outputPeak = std::max (outputPeak, std::max (std::abs (l), std::abs (r)));

            compare.process (l, r, start + i, dryStart, dryHistory);

            if (! (std::isfinite (l) && std::isfinite (r)))
            {
                l = r = 0.0;
                nonFinite = true;
            }

            outL[start + i] = (float) l;
            if (outR != nullptr)
                outR[start + i] = (float) r;
        }
    }

    limiterApplied = limOn;
    if (nonFinite)
        recoverFromNonFinite (p, reportedLatency);

    endOfBlock (n, p, realtime, bandListenActive);

    const bool trimWants = autoTrim.wantsResult() && trimOn && ! pub.trimEventPending.load (std::memory_order_relaxed);
    if (trimWants)
    {
        store (pub.trimEventPending, true);
        post = true;
    }

    return post;
}

void Rack::endOfBlock (int n, const RackParameters& p, bool realtime, bool bandListenActive) noexcept
{
    auto& pub = published;

    compare.endBlock (n, realtime, wetMeter.getMomentary(), dryMeter.getMomentary(), bandListenActive, stoppedAfterPlaying);
    store (pub.compareMatchGainDb, (float) compare.getMatchGainDb());
    if (compare.isMatchReady())
        store (pub.compareMatchReady, true);
    store (pub.compareLoudnessDiffDb, (float) compare.getLoudnessDiffDb());

    // Mid and side power, and how far the side exceeds the mid.
    {
        const double a = 1.0 - std::exp (-n / (0.2 * fs));
        midPow += a * (sumMid / n - midPow);
        sidePow += a * (sumSide / n - sidePow);
        sumMid = sumSide = 0.0;
        double q = 0.0;
        if (sidePow > 1.0e-8)
        {
            const double w = (10.0 * std::log10 ((sidePow + 1.0e-12) / (1.0e-12 + midPow)) - 6.0) / 6.0;
            q = std::clamp (w, 0.0, 1.0);
        }
        sideExcessState += (1.0 - std::exp (-n / (0.25 * fs))) * (q - sideExcessState);
        store (pub.sideExcess, (float) sideExcessState);
        store (pub.midPowerDb, (float) (10.0 * std::log10 (1.0e-12 + midPow)));
    }

    stereoField.endBlock (n);
    for (int j = 0; j < PublishedValues::numFieldPositions; ++j)
    {
        store (pub.stereoFieldSlowDb[(std::size_t) j], (float) stereoField.getSlowDb (j));
        store (pub.stereoFieldFastDb[(std::size_t) j], (float) stereoField.getFastDb (j));
    }

    const bool compOn = on (p.comp_on);
    const double depth = compressor.getDepth();
    for (std::size_t b = 0; b < 3; ++b)
    {
        store (pub.compBandGainDb[b], compOn ? (float) (depth * toDb (bandGainSum[b] / n)) : 0.0f);
        store (pub.compBandPeakDb[b], compOn ? toDb (bandPeak[b]) : -60.0f);
    }

    meterCountdown += n;
    if (meterCountdown >= (int) (0.05 * fs))
    {
        meterCountdown = 0;
        const float gains[3] = { p.gain_l, p.gain_m, p.gain_h };
        float maxActivity = 0.0f;
        for (std::size_t b = 0; b < 3; ++b)
        {
            const double k = gains[b] <= -14.95f ? 0.0 : dbToGain (gains[b]);
            const auto activity = (float) (k * depth * bandMovement[b]);
            store (pub.bandActivity[b], activity);
            maxActivity = std::max (maxActivity, activity);
            bandMovement[b] = 0.0;
        }

        const auto& r = outputLimiter.getReadouts();
        const double overshoot = r.clipExcess;
        const double maxReduction = -gainToDb (r.lowestMeterGainWindow);
        store (pub.limiterOvershoot, (float) overshoot);
        store (pub.limiterMaxReductionDb, (float) maxReduction);
        pub.limiterMeterCounter.fetch_add (1, std::memory_order_relaxed);
        outputLimiter.rearmWindowReadouts();
        autoGain.update50ms (overshoot, maxReduction);

        duzur.update50ms (maxActivity, on (p.ul_auto), compOn, signalActive);
        store (pub.duzurDepthCap, duzur.getDepthCap());
        store (pub.bandActivityHeld, (float) duzur.getHeldActivity());
    }

    store (pub.trimTotalDb, (float) (p.trim_gain + autoTrim.getOffsetDb()));
    store (pub.autoTrimDb, (float) autoTrim.getOffsetDb());

    trimFlash = autoTrim.steppedThisBlock() ? 1.0 : trimFlash * 0.85;
    store (pub.trimFlash, (float) trimFlash);

    lastPreLimiterPeakDb = toDb (preLimiterPeak);
    store (pub.inputPeakDb, toDb (inputPeak));
    store (pub.outputGainDb, 0.0f);
    store (pub.preLimiterPeakDb, (float) lastPreLimiterPeakDb);
    store (pub.limiterGainDb, on (p.lim_on) ? toDb (outputLimiter.getReadouts().meterGain) : 0.0f);
    store (pub.outputPeakDb, toDb (outputPeak));
}

} // namespace morva::dsp
