/*
 * Runs a stereo processing chain over each audio block: trim, tone stage, three-band compressor,
 * stereo stage, an output limiter with a trim safety limiter cross-faded in, then output gain with
 * fade-in, meters and a compare against the delayed dry signal. processBlock sets the order. It
 * cleans the parameters and follows the transport, then resets after gaps and builds a BlockPlan.
 * Next it cleans the input, takes requests from other threads and sets up each unit; runChunks
 * then carries the audio through the units chunk by chunk. Other threads share state through the
 * PublishedValues reference and through atomic request boxes, whose fields are stored relaxed
 * before a release flag that the audio thread takes with an acquire exchange. A non-finite output
 * sample makes recoverFromNonFinite restart every unit from silence.
 */
#include "Rack.h"

#include "DspMath.h"
#include "ScopedFlushDenormals.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <utility>

namespace morva::dsp
{

namespace
{
// The history write index wraps with a mask of length - 1, so this length must stay a power of
// two; it also caps how many past samples can warm the safety limiter.
constexpr int preLimiterHistoryLength = 2048;
// Latency reported by the host is clamped to 0..maxDryDelay before any delayed read from the dry
// history.
constexpr int maxDryDelay = DryHistory::ringLength - 1;

// Switch parameters arrive as floats: 0.49 reads as off and 0.51 as on, so values rounded near 0
// or 1 still switch cleanly.
bool on (float raw) noexcept { return raw > 0.5f; }

// Narrows to float because every published level is a float atomic.
float toDb (double gain) noexcept { return (float) gainToDb (gain); }

/** No sample infinite or not a number: x * 0 is 0 for every finite x and NaN otherwise, and a
    NaN stays in a sum. Four sums without a branch let the loop take four samples at a time. */
template <typename T>
bool allFinite (const T* x, int n) noexcept
{
    T sums[4] = {};
    // An empty range (n of 0) leaves every sum at zero and so counts as finite.
    int i = 0;
    for (; i + 4 <= n; i += 4)
        for (int k = 0; k < 4; ++k)
            sums[k] += x[i + k] * T (0);
    // Leftovers after the last full group of four go into the first sum: n = 6 runs one group,
    // then two single samples.
    for (; i < n; ++i)
        sums[0] += x[i] * T (0);
    return exactlyEqual (sums[0] + sums[1] + sums[2] + sums[3], T (0));
}

// Relaxed order: a published readout orders no other memory, so requests that must carry data with
// them use release and acquire explicitly instead.
template <typename T>
void store (std::atomic<T>& a, T v) noexcept { a.store (v, std::memory_order_relaxed); }

// Reads the auto targets as last stored by publishDuzur, so processBlock runs takeRequests and
// listen, which publish them, before setUpUnits and startAtSetValues read them here.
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

// Like compressorSettings, the auto values come from what publishAutoEq last stored, not from the
// auto EQ state itself.
ToneStageSettings toneStageSettings (const RackParameters& p, const PublishedValues& pub) noexcept
{
    ToneStageSettings t;
    t.on = on (p.eq_on);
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
    // While AUTO EQ runs it supplies the low cut, and its peak and air targets.
    t.autoEq = on (p.eq_auto);
    t.autoEqLowCutHz = pub.autoEqFreq.load (std::memory_order_relaxed);
    // Only a published mode of exactly 2 sets the peak phase flag; every other mode leaves it off.
    t.autoEqPeakPhase = pub.autoEqGpMode.load (std::memory_order_relaxed) == 2;
    t.autoEqPeakHz = pub.autoEqGpFreq.load (std::memory_order_relaxed);
    t.autoEqPeakGainDb = pub.autoEqGpGain.load (std::memory_order_relaxed);
    t.autoEqPeakQ = pub.autoEqGpQ.load (std::memory_order_relaxed);
    // The air target counts only while the auto EQ reports its target as valid.
    t.autoEqAir = pub.autoEqTargetValid.load (std::memory_order_relaxed);
    t.autoEqAirHz = pub.autoEqAirFreq.load (std::memory_order_relaxed);
    t.autoEqAirGainDb = pub.autoEqAirGain.load (std::memory_order_relaxed);
    t.autoEqAirSlope = pub.autoEqAirSlope.load (std::memory_order_relaxed);
    return t;
}
} // namespace

// Returns a copy where each non-finite member is replaced by that member's value in a
// default-built RackParameters: a NaN thresh_l becomes the default thresh_l and the other members
// are kept as given.
RackParameters RackParameters::withFiniteValues() const noexcept
{
    // Every member is a float, so the struct can be walked as an array of them.
    constexpr auto count = sizeof (RackParameters) / sizeof (float);
    // bit_cast needs equal sizes, so this fails to build if a member of another type or padding is
    // added.
    static_assert (sizeof (RackParameters) == count * sizeof (float));
    using Values = std::array<float, count>;

    auto values = std::bit_cast<Values> (*this);
    const auto defaults = std::bit_cast<Values> (RackParameters {});
    for (std::size_t i = 0; i < count; ++i)
        if (! std::isfinite (values[i]))
            values[i] = defaults[i];
    return std::bit_cast<RackParameters> (values);
}

// Keeps only a reference: the published values must outlive the Rack.
Rack::Rack (PublishedValues& pub) : published (pub) {}

//==============================================================================
void Rack::prepare (double sampleRate, const RackParameters& p)
{
    // The sample rate is set first because every unit prepared below reads it.
    fs = sampleRate;

    fadeIn.prepare (fs);

    autoTrim.prepare (fs);
    analyser.prepare (fs);
    autoEq.prepare (fs);
    bandListen.reset();
    stereoStage.prepare (fs);
    stereoField.prepare (fs);
    tone.prepare (fs);
    // The compressor starts from the settings in force now, including whatever auto targets are
    // published at this moment.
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

    // Mode defaults are applied after prepare, which would otherwise leave them as prepare sets
    // them.
    outputLimiter.applyModeDefaults();
    safetyLimiter.prepare (fs);
    safetyLimiter.resetForMeasurement();
    // A run position of -1 marks the safety limiter as stopped; safetyFirstBlock lets the first
    // block with trim active start it warm and fully mixed in, with no fade.
    safetyRunPosition = -1;
    safetyMix = safetyMixTarget = 0.0;
    safetyFirstBlock = true;
    // The rings are rebuilt at the fixed length, so the mask in stereoChunk stays in range
    // whatever the sample rate.
    for (auto& ring : preLimiterHistory)
        ring.assign (preLimiterHistoryLength, 0.0);
    preLimiterWrite = 0;

    meterCountdown = 0;
    blockTiming.reset();
    bypassedSinceLastBlock = false;
    // Makes the first processBlock call startAtSetValues, so audio starts at the levels set rather
    // than gliding from old smoother values.
    freshStart = true;

    // Until an editor shows them, the displays' values read as at rest.
    scopeShown = levelsShown = false;
    publishStereoAtRest();
}

// Clears the units before the limiter and puts every published peak back to rest; the limiters,
// the histories and the learned auto values are kept, and recoverFromNonFinite clears those on
// top.
void Rack::resetDsp (int reportedLatency) noexcept
{
    fadeIn.start (std::clamp (reportedLatency, 0, maxDryDelay));
    freshStart = true;
    // Without this the auto gain's next block would still see the peak from before the reset.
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

    // The compare restarts with comparison off, and its match gain read as 0 dB.
    compare.resetAfterPause();
    store (published.compareOn, false);
    store (published.compareMatchGainDb, 0.0f);
    dryMeter.reset();
    wetMeter.reset();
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
    // A full prepare rather than resetAfterPause, so nothing of the compare's old state survives.
    compare.prepare (fs);
    autoGain = AutoGain {};
    autoTrim.clearOffset();
    stereoField.clearStereoField();
    bandListen.clearState();
    midPow = sidePow = sideExcessState = sumMid = sumSide = 0.0;
    bandMovement = {};
    // Unity gain per band, so the first movement measured after recovery starts from no reduction.
    previousBandGain = { 1.0, 1.0, 1.0 };
    lastPreLimiterPeakDb = -60.0;

    // The learned auto values are only rebuilt when one of them is itself non-finite; finite
    // learned values survive the recovery.
    const auto v = duzur.getValues();
    if (! (std::isfinite (v.depth) && std::isfinite (v.gainL) && std::isfinite (v.gainM) && std::isfinite (v.gainH)
           && std::isfinite (v.xoverLo) && std::isfinite (v.xoverHi) && std::isfinite (duzur.getHeldActivity())))
    {
        duzur = AutoDuzurState {};
        // Re-armed from the current parameters, then published at once, so compressorSettings
        // reads finite targets from the next block on.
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

    // Fills channels from first onward with channel 0, for hosts with more channels than the chain
    // writes.
    auto copyFirstChannelFrom = [&] (int first)
    {
        for (int ch = first; ch < numChannels; ++ch)
            std::copy (channels[0], channels[0] + n, channels[ch]);
    };

    // Before prepare there is no history to delay through: channel 0 is copied into the channels
    // past the inputs. With one input and two channels, channel 1 gets channel 0.
    if (! dryHistory.isPrepared())
    {
        copyFirstChannelFrom (std::max (numInputs, 1));
        return;
    }

    const ScopedFlushDenormals noDenormals;

    const bool stereo = numChannels >= 2;
    const bool stereoIn = numInputs >= 2 && stereo;
    // Only the first two channels feed the history and the limiter, so only they are cleaned.
    for (int ch = 0; ch < std::min (numChannels, 2); ++ch)
        for (int i = 0; i < n; ++i)
            if (! std::isfinite (channels[ch][i]))
                channels[ch][i] = 0.0f;

    const int delay = std::clamp (reportedLatency, 0, maxDryDelay);
    float* const left = channels[0];
    float* const right = stereo ? channels[1] : nullptr;

    // Runs in chunks because the limiter's scratch buffers hold one chunk.
    for (int start = 0; start < n; start += chunkLength)
    {
        const int m = std::min (chunkLength, n - start);
        for (int i = start; i < start + m; ++i)
        {
            const float x0 = left[i];
            // A mono input feeds the same sample to both sides.
            const float x1 = stereoIn ? right[i] : x0;
            safeL[(std::size_t) (i - start)] = x0;
            safeR[(std::size_t) (i - start)] = x1;

            const int w = dryHistory.getWriteIndex();
            // With a mono output, the right slot is written back with what it already holds, so
            // the right history is left as it was.
            dryHistory.put (x0, stereo ? x1 : dryHistory.rightAt (w));

            // The delayed dry signal keeps bypassed output in time with the latency the host
            // compensates for; with no delay, the left channel stays as it came and a mono input
            // is copied into the right.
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
            // Advanced after the delayed read, so the read index is relative to the slot just
            // written.
            dryHistory.advance();
        }
        // Only its look-ahead and detectors matter here; what it gives back is not heard.
        outputLimiter.processBlock (safeL.data(), safeR.data(), m, limiterCeiling, limiterApplied);
    }

    copyFirstChannelFrom (2);
    // The next processBlock then calls resumeAfterBypass, unless it resets everything anyway.
    bypassedSinceLastBlock = true;
    // Noting the timing keeps the next processed block from reading the bypass as a pause.
    blockTiming.note (nowMs, n, fs);
    published.bypassBlockCounter.fetch_add (1, std::memory_order_relaxed);
}

//==============================================================================
void Rack::requestAutoEqArm (const AutoEqState::ArmSettings& s) noexcept
{
    // Called off the audio thread. The fields are narrowed to float and stored before the release
    // store of pending, so the acquire exchange in takeRequests sees them all.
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
    // Same handshake as requestAutoEqArm: fields first, then pending with release.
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

// Each flag is exchanged back to false, so each request is handled once, even if raised more than
// once before a block runs.
void Rack::takeRequests (const RackParameters&) noexcept
{
    if (trimClearRequest.exchange (false, std::memory_order_acquire))
        autoTrim.clearOffset();

    if (analyserResetRequest.exchange (false, std::memory_order_acquire))
    {
        // Until the analyser settles again, the material class reads -1.
        analyser.reset();
        store (published.autoMaterialClass, -1);
    }

    if (duzurArm.pending.exchange (false, std::memory_order_acquire))
    {
        // Arming the auto values also restarts the material analysis and publishes the class as
        // unknown, so the glide does not start from a class measured before the arm.
        analyser.reset();
        store (published.autoMaterialClass, -1);
        duzur.arm (duzurArm.depth.load (std::memory_order_relaxed), duzurArm.gainL.load (std::memory_order_relaxed),
                   duzurArm.gainM.load (std::memory_order_relaxed), duzurArm.gainH.load (std::memory_order_relaxed),
                   duzurArm.xoverLo.load (std::memory_order_relaxed), duzurArm.xoverHi.load (std::memory_order_relaxed));
        // Published at once so this block's compressor settings see the armed values.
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

// Copies every auto EQ output into the published values; toneStageSettings and the editor both
// read them from there.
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

// The published targets are also what compressorSettings hands to the compressor, so a change to
// the auto values reaches the audio only through here.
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
    // The warm-up is the limiter's latency plus 64 samples, the length of the fade-in applied to
    // the history in the pre-run below.
    const int warmUp = safetyLimiter.getLatencySamples() + 64;

    // On the first block after prepare, trim already active starts the safety limiter as warm and
    // fully mixed; with an empty history there is nothing to warm from.
    if (safetyFirstBlock)
    {
        safetyFirstBlock = false;
        if (trimActive)
        {
            safetyRunPosition = warmUp;
            safetyMix = 1.0;
        }
    }

    // With trim inactive the mix heads to 0, and the limiter is only marked stopped once the mix
    // has reached 0, so it never drops out mid-fade.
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
        // Pre-runs the limiter over the newest count samples of pre-limiter history. With a
        // latency of 128, warmUp is 192, which fits inside the 2048-sample history.
        const int count = std::min (warmUp, preLimiterHistoryLength);
        for (int k = 0; k < count; ++k)
        {
            // Adding the history length keeps the operand of % non-negative, since count never
            // exceeds it.
            const int index = (preLimiterWrite - count + k + preLimiterHistoryLength) % preLimiterHistoryLength;
            // A raised-cosine fade over the first 64 samples (0 at k = 0, 0.5 at k = 32) keeps the
            // limiter from starting on a step.
            const double w = k < 64 ? 0.5 - 0.5 * std::cos (pi * k / 64.0) : 1.0;
            double l = preLimiterHistory[0][(std::size_t) index] * w;
            double r = preLimiterHistory[1][(std::size_t) index] * w;
            safetyLimiter.process (l, r, 1.0, true);
        }
        // Marked warm, so limitChunk moves the mix from the first sample.
        safetyRunPosition = warmUp;
    }

    // The safety output only mixes in when both limiters have the same latency; otherwise the two
    // signals would be out of step, and the target stays 0.
    safetyMixTarget = safetyLimiter.getLatencySamples() == outputLimiter.getLatencySamples() ? 1.0 : 0.0;
}

//==============================================================================
bool Rack::processBlock (float* const* channels, int numChannels, int numInputs, int numOutputs, int n,
                         const RackParameters& given, const TransportState& transport, std::uint32_t nowMs,
                         int reportedLatency) noexcept
{
    // Works on a cleaned copy; the caller's parameters are left untouched.
    const RackParameters p = given.withFiniteValues();

    // Checked before followTransport, so an offline block never runs with comparison on.
    if (! transport.realtime)
        stopCompareForOfflineRender();
    followTransport (transport, channels, numChannels, n);

    const ScopedFlushDenormals noDenormals;
    // An empty block returns after the transport is followed, so nothing below divides by a block
    // length of 0.
    if (numChannels == 0 || n == 0)
        return false;

    // The returned true means a result is waiting for the message thread: from listening, from the
    // auto gain, or from the trim.
    restartAfterGap (nowMs, n, transport.realtime, reportedLatency);
    BlockPlan plan = planBlock (p, channels, numChannels, numInputs, numOutputs, n, transport.realtime);
    cleanInput (plan, channels, numChannels);
    followDisplays (plan);
    // Requests are taken after the displays are followed and before listen, so armed auto values
    // are published before this block's settings read them.
    takeRequests (p);

    const auto listening = listen (p, plan);
    setUpTrim (p);
    // The auto gain works from the pre-limiter peak left by the previous block's publishLevels.
    const bool autoGainResult = driveLimiter (p, plan, listening.materialClass);
    setUpUnits (p, plan);
    clearBlockMeters();
    takeTrimResult (p);
    // The safety limiter runs only while trim is on and its auto mode is not off.
    setUpSafetyLimiter (plan.trimOn && autoTrim.getMode() != AutoTrim::off);
    compare.beginBlock ({ plan.realtime, published.compareOn.load (std::memory_order_relaxed),
                          published.compareSideA.load (std::memory_order_relaxed), reportedLatency,
                          published.presetChanged.exchange (false) },
                        dryHistory);
    // freshStart is consumed once: set by prepare and resetDsp, and used by the first block after
    // them.
    if (std::exchange (freshStart, false))
        startAtSetValues (p);

    planChain (p, plan);
    const bool nonFinite = runChain (plan);
    // Kept for processBypassed, which feeds the limiter the on state of the last processed block.
    limiterApplied = plan.limOn;
    if (nonFinite)
        recoverFromNonFinite (p, reportedLatency);

    endOfBlock (n, p, plan.realtime, plan.bandListenActive);
    const bool trimResult = postTrimEvent (p);
    return listening.post || autoGainResult || trimResult;
}

// Runs for every non-realtime block, so the compare never turns on during a render.
void Rack::stopCompareForOfflineRender() noexcept
{
    // A bounce carries the processed sound only.
    compare.reset();
    store (published.compareOn, false);
    store (published.compareMatchGainDb, 0.0f);
}

void Rack::followTransport (const TransportState& transport, const float* const* channels, int numChannels, int n) noexcept
{
    // A true result marks a change in the transport that calls for holding off the auto trim and
    // starting the output meter afresh.
    if (transportFollower.update (transport, channels, numChannels, n, fs))
    {
        autoTrim.restartHoldOff();
        outputMeter.reset();
    }
    store (published.signalActive, transportFollower.isSignalActive());
}

void Rack::restartAfterGap (std::uint32_t nowMs, int n, bool realtime, int reportedLatency) noexcept
{
    // A real pause while playing live, or a new start of the transport, leaves stale tails in
    // every unit: start again from silence. A slow block of an offline render is no pause.
    const bool transportStarted = transportFollower.hasJustStarted();
    // The first block after a transport start is not reset; prepare has just started everything.
    if (blockTiming.pausedBefore (nowMs, n, realtime, fs) || (transportStarted && ! blockTiming.isFirstBlock()))
        resetDsp (reportedLatency);
    else if (bypassedSinceLastBlock)
        resumeAfterBypass();
    bypassedSinceLastBlock = false;
    blockTiming.note (nowMs, n, fs);

    published.blockCounter.fetch_add (1, std::memory_order_relaxed);
}

Rack::BlockPlan Rack::planBlock (const RackParameters& p, float* const* channels, int numChannels, int numInputs,
                                 int numOutputs, int n, bool realtime) const noexcept
{
    BlockPlan plan;
    plan.n = n;
    // Outputs are clamped to 1..2: six host outputs give 2, and none gives 1, so channel 0 is
    // always written.
    plan.outputs = std::max (1, std::min (numOutputs, 2));
    plan.inputs = std::min (numInputs, 2);
    plan.realtime = realtime;

    plan.inL = channels[0];
    // With fewer than two inputs or channels, both sides read channel 0.
    plan.inR = (plan.inputs >= 2 && numChannels >= 2) ? channels[1] : channels[0];
    plan.outL = channels[0];
    plan.outR = (plan.outputs == 2 && numChannels >= 2) ? channels[1] : nullptr;

    plan.trimOn = on (p.trim_on);
    // The stereo stage needs two inputs and two outputs; mono in or out skips it.
    plan.stereoActive = on (p.st_on) && plan.outputs == 2 && plan.inputs == plan.outputs;
    plan.limOn = on (p.lim_on);
    plan.limAuto = published.limAutoOn.load (std::memory_order_relaxed);
    // Band-listen is a listening aid of the editor, so an offline render never carries it into
    // a bounce.
    plan.bandListenActive = realtime && published.bandListenOn.load (std::memory_order_relaxed) && on (p.eq_on);

    // Nothing is computed for a display that no editor shows, nor for the displays of a unit
    // that is switched off.
    const auto shown = published.displaysShown.load (std::memory_order_relaxed);
    plan.levelsShown = (shown & PublishedValues::levelDisplays) != 0;
    plan.spectrumShown = (shown & PublishedValues::spectrumDisplay) != 0 && on (p.eq_on);
    plan.scopeShown = (shown & PublishedValues::stereoScope) != 0 && on (p.st_on);

    // The dry history is written chunk by chunk in the chain, each chunk before the compare
    // reads it back: a block longer than the history would otherwise overwrite its own start.
    plan.dryStart = dryHistory.getWriteIndex();
    return plan;
}

void Rack::cleanInput (const BlockPlan& plan, float* const* channels, int numChannels) noexcept
{
    // What comes from outside is cleaned before anything reads it. The screen is a plain
    // reduction over the samples' bits, which runs many samples at a time; the rare block that
    // holds a bad sample is then mended sample by sample.
    for (int ch = 0; ch < std::min (numChannels, plan.outputs); ++ch)
        if (! allFinite (channels[ch], plan.n))
            for (int i = 0; i < plan.n; ++i)
                if (! std::isfinite (channels[ch][i]))
                    channels[ch][i] = 0.0f;
}

void Rack::followDisplays (const BlockPlan& plan) noexcept
{
    // A display shown again starts from what is measured from now on, never from what it held
    // when it was last shown; one that is no longer shown reads as at rest.
    if (plan.scopeShown != scopeShown)
    {
        // Sums from before the scope was hidden are cleared, so the balance restarts from what
        // comes now.
        if (plan.scopeShown)
        {
            stereoField.restart();
            sumMid = sumSide = midPow = sidePow = sideExcessState = 0.0;
        }
        else
        {
            publishStereoAtRest();
        }
        scopeShown = plan.scopeShown;
    }
    // The meter restarts only when levels become shown; while shown it keeps running.
    if (plan.levelsShown && ! levelsShown)
        outputMeter.reset();
    levelsShown = plan.levelsShown;
}

Rack::Listening Rack::listen (const RackParameters& p, const BlockPlan& plan) noexcept
{
    auto& pub = published;
    Listening result;

    // AUTO EQ switched on clears a hold; switched off, it drops its target unless held.
    const bool eqAuto = on (p.eq_auto);
    // Switching AUTO EQ on clears a hold, so a later switch-off drops the target again.
    if (eqAuto)
        store (pub.autoEqHold, false);
    else if (prevEqAuto && ! pub.autoEqHold.load (std::memory_order_relaxed))
    {
        autoEq.dropTarget();
        publishAutoEq();
    }
    prevEqAuto = eqAuto;

    // A retarget asked for by another thread is taken once: with AUTO EQ and air on, the air
    // parameters become the target; otherwise the target is dropped unless held.
    if (pub.autoEqRetarget.exchange (false))
    {
        if (eqAuto && on (p.eq_air_on))
            autoEq.setTarget (p.eq_air_freq, p.eq_air_gain, p.eq_air_slope, true);
        else if (! pub.autoEqHold.load (std::memory_order_relaxed))
            autoEq.dropTarget();
        publishAutoEq();
    }

    const bool ulAuto = on (p.ul_auto);
    const bool signalActive = transportFollower.isSignalActive();
    // The analyser is only fed while some auto feature needs the material class.
    if (ulAuto || eqAuto || (plan.limAuto && plan.limOn))
    {
        // Audio after playback stops is not analysed, so the class holds from playing rather than
        // following what comes after.
        if (! transportFollower.hasStoppedAfterPlaying())
            analyser.processBlock (plan.inL, plan.inR, plan.n);
        store (pub.autoMaterialClass, (std::int32_t) analyser.getStableClass());

        if (ulAuto && signalActive)
        {
            // A finished glide posts one result per arming: duzurArmed is exchanged to false, so
            // later glides post nothing until armed again.
            if (duzur.glide (plan.n, fs, analyser.getStableClass()) && pub.duzurArmed.exchange (false))
            {
                store (pub.duzurResultPending, true);
                result.post = true;
            }
            publishDuzur();
        }
    }

    // Read back from the published value, so after a reset or an arm the auto EQ sees -1 until the
    // analyser settles.
    result.materialClass = pub.autoMaterialClass.load (std::memory_order_relaxed);
    if (eqAuto)
    {
        // As with the glide, one result per request: the request flag is taken by exchange.
        if (autoEq.analyse (plan.inL, plan.inR, plan.n, signalActive, result.materialClass)
            && pub.autoEqResultRequest.exchange (false))
        {
            store (pub.autoEqResultPending, true);
            result.post = true;
        }
        publishAutoEq();
    }
    return result;
}

void Rack::setUpTrim (const RackParameters& p) noexcept
{
    autoTrim.setModeParameter (p.trim_mode);
    autoTrim.beginBlock (p.trim_gain);
}

bool Rack::driveLimiter (const RackParameters& p, const BlockPlan& plan, int materialClass) noexcept
{
    auto& pub = published;
    const bool running = plan.limAuto && plan.limOn;

    AutoGain::Block b;
    // The max with 1 keeps the block length finite before prepare has set a rate.
    b.blockMs = plan.n * 1000.0 / std::max (fs, 1.0);
    b.running = running;
    b.limiterGainParameterDb = p.lim_gain;
    b.preLimiterPeakDb = lastPreLimiterPeakDb;
    b.lowestOverallGain = outputLimiter.getReadouts().lowestGain;
    b.lowestMeterGain = outputLimiter.getReadouts().lowestMeterGain;
    b.signalActive = transportFollower.isSignalActive();
    b.materialClass = materialClass;
    // Outside a run the search restarts from the user's gain and hands that back.
    const double drive = autoGain.processBlock (b);

    bool post = false;
    if (autoGain.resultPostedThisBlock())
    {
        store (pub.limAutoResultDb, (float) autoGain.getResultDb());
        store (pub.limAutoResultReady, true);
        store (pub.limAutoResultPending, true);
        post = true;
    }
    else if (! running)
    {
        // A result is withdrawn once the auto limiter stops running.
        store (pub.limAutoResultReady, false);
    }

    // G dB of gain drive the limiter 1.1275 G dB into its ceiling; the output gain makes the
    // drive up when the limiter is on and puts the ceiling where the user set it.
    store (pub.limAutoGainDb, (float) drive);
    store (pub.limCeilDb, p.lim_ceil);
    // A drive of 6 dB gives 10^(-6.765/20), a ceiling of about 0.459.
    limiterCeiling = std::pow (10.0, -1.1275 * drive / 20.0);
    // A ceiling at or below -59.95 dB silences the output altogether.
    const double ceilingGain = p.lim_ceil <= -59.95f ? 0.0 : dbToGain (p.lim_ceil);
    // With the limiter on, a -1 dB ceiling (0.891) and a 0.459 limiter ceiling give an output gain
    // of about 1.94, so the limited peaks land at the ceiling the user set.
    outputGain = plan.limOn ? ceilingGain / limiterCeiling : ceilingGain;
    return post;
}

void Rack::setUpUnits (const RackParameters& p, const BlockPlan& plan) noexcept
{
    auto& pub = published;
    compressor.updateBlock (compressorSettings (p, pub));
    bandListen.beginBlock (plan.bandListenActive, pub.bandListenFreq.load (std::memory_order_relaxed),
                           pub.bandListenQ.load (std::memory_order_relaxed), fs);
    tone.updateBlock (toneStageSettings (p, pub));

    // A clear request from another thread is taken once.
    if (pub.stereoFieldClear.exchange (false))
        stereoField.clearStereoField();
    stereoField.beginBlock();
    // Width and focus arrive as percentages and go to the stage as fractions; the mode is
    // truncated to int.
    stereoStage.setBlockControls ((int) p.st_mode, p.st_width * 0.01, p.st_focus * 0.01);
}

// Clears only the per-block peaks and sums; band movement is kept, because it sums over each 50 ms
// window.
void Rack::clearBlockMeters() noexcept
{
    bandGainSum = {};
    bandPeak = {};
    inputPeak = preLimiterPeak = outputPeak = 0.0;
    outputLimiter.rearmBlockReadouts();
}

void Rack::takeTrimResult (const RackParameters& p) noexcept
{
    // The message thread moved trim_gain by the trim's answer; the detector lets go of it in the
    // block that first sees the parameter moved, so no block applies it twice.
    auto& pub = published;
    if (! pub.trimResultApplied.load (std::memory_order_acquire))
        return;
    const float from = pub.trimAppliedFromDb.load (std::memory_order_relaxed);
    const float to = pub.trimAppliedToDb.load (std::memory_order_relaxed);
    // The result is let go once trim_gain has left the value it moved from, or at once when from
    // and to are equal, since then no move will ever show. With from -3 and to -1.5, it waits
    // until trim_gain leaves -3.
    const bool parameterMoved = std::abs (p.trim_gain - from) > 1.0e-4f || ! (std::abs (to - from) > 1.0e-4f);
    // The exchange makes sure only one block applies the result.
    if (parameterMoved && pub.trimResultApplied.exchange (false))
    {
        autoTrim.applyResult (pub.trimAppliedDb.load (std::memory_order_relaxed));
        store (pub.trimEventPending, false);
    }
}

void Rack::startAtSetValues (const RackParameters& p) noexcept
{
    // Audio that starts afresh (the first block after a prepare or a reset) starts at the levels
    // set now. Gliding there from wherever the smoothers stood would put the start of every
    // render, and of every start after a pause, at a level nobody set. Once the audio runs, a
    // change glides as before.
    autoTrim.startAtSetGain();
    compressor.startAt (compressorSettings (p, published));
    stereoStage.startAtControls();
}

bool Rack::postTrimEvent (const RackParameters& p) noexcept
{
    // Posts only while trim is on and no earlier event is still pending; the pending flag is
    // cleared by takeTrimResult once the result is applied.
    if (! (autoTrim.wantsResult() && on (p.trim_on) && ! published.trimEventPending.load (std::memory_order_relaxed)))
        return false;
    store (published.trimEventPending, true);
    return true;
}

void Rack::planChain (const RackParameters& p, BlockPlan& plan) const noexcept
{
    // Runs after the tone stage has this block's settings, so the low-cut frequency checked here
    // is the one this block uses.
    plan.lowCutPostActive = on (p.eq_on) && on (p.eq_lc_on) && tone.getLowCutFrequency() > ToneStage::lowCutActiveHz;
    // With the limiter on, outputGain times limiterCeiling is the user's ceiling gain, so the
    // metered output below reads 1.0 at the ceiling.
    plan.ceilingGain = plan.limOn ? outputGain * limiterCeiling : outputGain;
}

// Both definitions forward to the same chunk loop.
BASELINE_VERSION bool Rack::runChain (const BlockPlan& plan) noexcept { return runChunks (plan); }
#if MORVA_HAS_AVX2_VERSION
AVX2_VERSION bool Rack::runChain (const BlockPlan& plan) noexcept { return runChunks (plan); }
#endif

LANES_INLINE bool Rack::runChunks (const BlockPlan& plan) noexcept
{
    // The chain runs unit by unit over short chunks rather than unit by unit per sample: each
    // unit sees the same samples in the same order, but its loop keeps its state in registers
    // and overlaps the work of neighbouring samples instead of waiting on one long chain.
    bool nonFinite = false;
    for (int start = 0; start < plan.n; start += chunkLength)
    {
        const int m = std::min (chunkLength, plan.n - start);
        // The dry history takes the cleaned input chunk before the chain runs, so the compare can
        // read this chunk's dry samples back in outputChunk.
        dryHistory.putBlock (plan.inL + start, plan.inR + start, m);
        trimChunk (plan, start, m);
        toneChunk (plan, m);
        compressChunk (plan, m);
        stereoChunk (plan, m);
        limitChunk (plan, m);
        // The chunk is processed before the OR, so an earlier bad chunk never skips the output of
        // a later one.
        nonFinite = outputChunk (plan, start, m) || nonFinite;
    }
    return nonFinite;
}

LANES_INLINE void Rack::trimChunk (const BlockPlan& plan, int start, int m) noexcept
{
    double* const L = chunkL.data();
    double* const R = chunkR.data();
    double* const gains = trimGains.data();
    const float* const inL = plan.inL + start;
    // A mono input reads the left channel for both sides.
    const float* const inR = plan.inputs >= 2 ? plan.inR + start : inL;
    for (int i = 0; i < m; ++i)
    {
        L[i] = inL[i];
        R[i] = inR[i];
    }

    // The auto trim sees and measures every chunk; its gains are only applied while trim is on.
    autoTrim.processBlock (L, R, gains, m);
    if (plan.trimOn)
        for (int i = 0; i < m; ++i)
        {
            L[i] *= gains[i];
            R[i] *= gains[i];
        }

    // The input peak is measured after trim, and holds the largest across every chunk of the
    // block.
    double peak = inputPeak;
    for (int i = 0; i < m; ++i)
        peak = std::max (peak, std::max (std::abs (L[i]), std::abs (R[i])));
    inputPeak = peak;
    // Mid of the trimmed signal, pushed to its FIFO next to the tone tap so the two spectra stay
    // in step.
    if (plan.spectrumShown)
        for (int i = 0; i < m; ++i)
            trimTap[(std::size_t) i] = (float) ((L[i] + R[i]) * 0.5);
}

void Rack::toneChunk (const BlockPlan& plan, int m) noexcept
{
    double* const L = chunkL.data();
    double* const R = chunkR.data();
    tone.processBlock (L, R, m, plan.outputs);
    // With a mono output the right side mirrors the left, so later stages and meters see two equal
    // channels.
    if (plan.outputs == 1)
        std::copy (L, L + m, R);
    if (plan.spectrumShown)
    {
        for (int i = 0; i < m; ++i)
            toneTap[(std::size_t) i] = (float) (0.5 * (L[i] + R[i]));
        // Both taps go to their FIFOs in the same chunk, so the spectra they feed stay aligned.
        trimFifo.push (trimTap.data(), m);
        toneFifo.push (toneTap.data(), m);
    }
    if (plan.bandListenActive)
    {
        // Band-listen works on the signal just after the tone stage; applyOutputGainWithFade plays
        // it in place of the chain output.
        std::copy (L, L + m, sourceL.data());
        std::copy (R, R + m, sourceR.data());
    }
}

void Rack::compressChunk (const BlockPlan& plan, int m) noexcept
{
    // The band meters follow every sample the compressor processed: it adds them up as it runs.
    CompressorMeterSums meters { bandGainSum, bandMovement, bandPeak, previousBandGain };
    compressor.processBlock (chunkL.data(), chunkR.data(), m, plan.outputs, meters);
    bandGainSum = meters.gainSum;
    bandMovement = meters.movement;
    bandPeak = meters.peak;
    previousBandGain = meters.lastGain;
}

LANES_INLINE void Rack::stereoChunk (const BlockPlan& plan, int m) noexcept
{
    double* const L = chunkL.data();
    double* const R = chunkR.data();

    // The second pass of the low cut, then the stereo stage and the stereo field.
    if (plan.lowCutPostActive)
        tone.processPostLowCutBlock (L, R, m, plan.outputs);
    if (plan.outputs == 1)
        std::copy (L, L + m, R);
    if (plan.stereoActive)
        stereoStage.processBlock (L, R, m);
    if (plan.scopeShown)
    {
        stereoField.processBlock (L, R, m);
        for (int i = 0; i < m; ++i)
        {
            const double l = L[i], r = R[i];
            // Mid is (l+r)/2 and side (l-r)/2, so their powers are a quarter of the squared sum
            // and difference.
            sumMid += 0.25 * (l + r) * (l + r);
            sumSide += 0.25 * (l - r) * (l - r);
        }
    }

    // The peak and the write position in locals: the history's stores could otherwise alias
    // them, and the peak would then make a round trip through memory on every sample.
    double peak = preLimiterPeak;
    int write = preLimiterWrite;
    double* const historyL = preLimiterHistory[0].data();
    double* const historyR = preLimiterHistory[1].data();
    for (int i = 0; i < m; ++i)
    {
        const double l = L[i], r = R[i];
        peak = std::max (peak, std::max (std::abs (l), std::abs (r)));
        historyL[write] = l;
        historyR[write] = r;
        // The mask wraps the write index, so the history always holds the newest 2048 pre-limiter
        // samples for the safety limiter's warm-up.
        write = (write + 1) & (preLimiterHistoryLength - 1);
    }
    preLimiterPeak = peak;
    preLimiterWrite = write;
}

void Rack::limitChunk (const BlockPlan& plan, int m) noexcept
{
    // The output limiter, the trim's safety limiter and their cross-fade.
    double* const L = chunkL.data();
    double* const R = chunkR.data();
    const bool safetyRunning = safetyRunPosition >= 0;
    // The input is kept before the output limiter overwrites L and R in place.
    if (safetyRunning)
    {
        std::copy (L, L + m, safeL.data());
        std::copy (R, R + m, safeR.data());
    }
    outputLimiter.processBlock (L, R, m, limiterCeiling, plan.limOn);
    if (! safetyRunning)
        return;

    safetyLimiter.processBlock (safeL.data(), safeR.data(), m, 1.0, true);
    // The mix moves up by 1 over 2 ms and down by 1 over 10 ms: at 48 kHz a step up is 1/96.
    const double safetyUp = 1.0 / (0.002 * fs), safetyDown = 1.0 / (0.01 * fs);
    const int safetyWarmUp = safetyLimiter.getLatencySamples() + 64;
    for (int i = 0; i < m; ++i)
    {
        // Until warm, the run position counts up sample by sample and the mix stands still.
        if (safetyRunPosition < safetyWarmUp)
            ++safetyRunPosition;
        else if (safetyMix < safetyMixTarget)
            safetyMix = std::min (safetyMixTarget, safetyMix + safetyUp);
        else if (safetyMix > safetyMixTarget)
            safetyMix = std::max (safetyMixTarget, safetyMix - safetyDown);

        // With the output limiter on, the safety output is never heard, but its mix still follows
        // the target.
        if (plan.limOn || safetyMix <= 0.0)
            continue;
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

LANES_INLINE bool Rack::outputChunk (const BlockPlan& plan, int start, int m) noexcept
{
    // Output gain, fade-in, band-listen, meters, compare; true when a sample was not finite.
    const bool stereoOut = plan.outputs == 2;
    // A near-zero ceiling gain would blow up the division in the metered copy below, so the output
    // meter is skipped there.
    const bool outputMetered = plan.levelsShown && plan.ceilingGain > 1.0e-6;
    double* const L = chunkL.data();
    double* const R = chunkR.data();
    if (plan.bandListenActive || ! fadeIn.finished())
        applyOutputGainWithFade (plan, m);
    else
        for (int i = 0; i < m; ++i)
        {
            L[i] *= outputGain;
            R[i] *= outputGain;
        }

    // What the three meters take, fed to them after the chunk.
    double peak = outputPeak;
    for (int i = 0; i < m; ++i)
    {
        const auto j = (std::size_t) i;
        wetL[j] = L[i];
        // A mono output meters silence on the right.
        wetR[j] = stereoOut ? R[i] : 0.0;
        peak = std::max (peak, std::max (std::abs (L[i]), std::abs (R[i])));
    }
    outputPeak = peak;
    if (outputMetered)
        for (int i = 0; i < m; ++i)
        {
            // Scaled by the ceiling gain, so a sample at the user's ceiling reads 1.0 on the
            // meter.
            meteredL[(std::size_t) i] = L[i] / plan.ceilingGain;
            meteredR[(std::size_t) i] = stereoOut ? R[i] / plan.ceilingGain : 0.0;
        }
    // The compare's meters run only while the host plays live.
    const int first = plan.dryStart + start - compare.getDelay();
    if (plan.realtime)
        for (int i = 0; i < m; ++i)
        {
            dryL[(std::size_t) i] = dryHistory.leftAt (first + i);
            dryR[(std::size_t) i] = stereoOut ? dryHistory.rightAt (first + i) : 0.0;
        }

    compare.processBlock (L, R, m, start, plan.dryStart, dryHistory);

    // A pair with a bad sample leaves as silence in both channels.
    const bool nonFinite = ! (allFinite (L, m) && allFinite (R, m));
    if (nonFinite)
        for (int i = 0; i < m; ++i)
            if (! (std::isfinite (L[i]) && std::isfinite (R[i])))
                L[i] = R[i] = 0.0;
    float* const outL = plan.outL + start;
    for (int i = 0; i < m; ++i)
        outL[i] = (float) L[i];
    if (plan.outR != nullptr)
    {
        float* const outR = plan.outR + start;
        for (int i = 0; i < m; ++i)
            outR[i] = (float) R[i];
    }

    // The loudness meters are fed together: wet and dry only in realtime, the output meter only
    // when shown.
    LoudnessMeter::Feed feeds[3];
    int meters = 0;
    if (plan.realtime)
    {
        feeds[meters++] = { &wetMeter, wetL.data(), wetR.data() };
        feeds[meters++] = { &dryMeter, dryL.data(), dryR.data() };
    }
    if (outputMetered)
        feeds[meters++] = { &outputMeter, meteredL.data(), meteredR.data() };
    LoudnessMeter::processBlocks (feeds, meters, m);
    return nonFinite;
}

void Rack::applyOutputGainWithFade (const BlockPlan& plan, int m) noexcept
{
    for (int i = 0; i < m; ++i)
    {
        const auto j = (std::size_t) i;
        const double fade = fadeIn.next();
        double l = chunkL[j] * outputGain * fade;
        double r = chunkR[j] * outputGain * fade;
        // While band-listen plays, the chain output is replaced with the band-listen of the
        // post-tone source, faded but without output gain.
        if (plan.bandListenActive)
        {
            l = bandListen.process (0, sourceL[j]) * fade;
            r = bandListen.process (1, sourceR[j]) * fade;
        }
        chunkL[j] = l;
        chunkR[j] = r;
    }
}

void Rack::endOfBlock (int n, const RackParameters& p, bool realtime, bool bandListenActive) noexcept
{
    compare.endBlock (n, realtime, wetMeter.getMomentary(), dryMeter.getMomentary(), bandListenActive,
                      transportFollower.hasStoppedAfterPlaying());
    store (published.compareMatchGainDb, (float) compare.getMatchGainDb());
    if (compare.isMatchReady())
        store (published.compareMatchReady, true);
    store (published.compareLoudnessDiffDb, (float) compare.getLoudnessDiffDb());

    // The balance is only computed while the scope is shown; otherwise its readouts stay at rest.
    if (scopeShown)
        publishStereoBalance (n);
    publishCompressorMeters (n, p);

    meterCountdown += n;
    // At 48 kHz a window is 2400 samples. The countdown returns to 0 rather than keeping the
    // excess, so a window can run over by up to one block.
    if (meterCountdown >= (int) (0.05 * fs))
    {
        meterCountdown = 0;
        publishWindowReadouts (p);
    }

    publishLevels (p);
}

void Rack::publishStereoBalance (int n) noexcept
{
    // Mid and side power, and how far the side exceeds the mid.
    auto& pub = published;
    // One-pole smoothing with a 200 ms time constant, scaled for the block length: 512 samples at
    // 48 kHz give a of about 0.052.
    const double a = 1.0 - std::exp (-n / (0.2 * fs));
    midPow += a * (sumMid / n - midPow);
    sidePow += a * (sumSide / n - sidePow);
    sumMid = sumSide = 0.0;
    double q = 0.0;
    if (sidePow > 1.0e-8)
    {
        // Side excess is 0 with the side 6 dB above the mid and 1 at 12 dB above; 9 dB above gives
        // 0.5.
        const double w = (10.0 * std::log10 ((sidePow + 1.0e-12) / (1.0e-12 + midPow)) - 6.0) / 6.0;
        q = std::clamp (w, 0.0, 1.0);
    }
    // The excess is smoothed again with a 250 ms time constant before it is published.
    sideExcessState += (1.0 - std::exp (-n / (0.25 * fs))) * (q - sideExcessState);
    store (pub.sideExcess, (float) sideExcessState);
    store (pub.midPowerDb, (float) (10.0 * std::log10 (1.0e-12 + midPow)));

    stereoField.endBlock (n);
    for (int j = 0; j < PublishedValues::numFieldPositions; ++j)
    {
        store (pub.stereoFieldSlowDb[(std::size_t) j], (float) stereoField.getSlowDb (j));
        store (pub.stereoFieldFastDb[(std::size_t) j], (float) stereoField.getFastDb (j));
    }
}

void Rack::publishStereoAtRest() noexcept
{
    // What the field and the balance read with nothing measured.
    auto& pub = published;
    // Silence reads as the floor of the power formula, -120 dB.
    const auto rest = (float) (10.0 * std::log10 (1.0e-12));
    store (pub.sideExcess, 0.0f);
    store (pub.midPowerDb, rest);
    for (int j = 0; j < PublishedValues::numFieldPositions; ++j)
    {
        store (pub.stereoFieldSlowDb[(std::size_t) j], rest);
        store (pub.stereoFieldFastDb[(std::size_t) j], rest);
    }
}

void Rack::publishCompressorMeters (int n, const RackParameters& p) noexcept
{
    const bool compOn = on (p.comp_on);
    const double depth = compressor.getDepth();
    for (std::size_t b = 0; b < 3; ++b)
    {
        // At depth 0 nothing of the gains is heard: +0 dB, whatever they were.
        store (published.compBandGainDb[b], compOn && notExactlyEqual (depth, 0.0) ? (float) (depth * toDb (bandGainSum[b] / n)) : 0.0f);
        store (published.compBandPeakDb[b], compOn ? toDb (bandPeak[b]) : -60.0f);
    }
}

void Rack::publishWindowReadouts (const RackParameters& p) noexcept
{
    // Every 50 ms: the bands' activity, the limiter's strain, and what the listeners make of them.
    auto& pub = published;
    const double depth = compressor.getDepth();
    const float gains[3] = { p.gain_l, p.gain_m, p.gain_h };
    float maxActivity = 0.0f;
    for (std::size_t b = 0; b < 3; ++b)
    {
        // A band gain at or below -14.95 dB counts as muted and adds no activity.
        const double k = gains[b] <= -14.95f ? 0.0 : dbToGain (gains[b]);
        const auto activity = (float) (k * depth * bandMovement[b]);
        store (pub.bandActivity[b], activity);
        maxActivity = std::max (maxActivity, activity);
        // Movement sums over one window and is cleared here, not per block.
        bandMovement[b] = 0.0;
    }

    const auto& r = outputLimiter.getReadouts();
    const double overshoot = r.clipExcess;
    // The deepest reduction in the window, as a positive number of dB.
    const double maxReduction = -gainToDb (r.lowestMeterGainWindow);
    store (pub.limiterOvershoot, (float) overshoot);
    store (pub.limiterMaxReductionDb, (float) maxReduction);
    pub.limiterMeterCounter.fetch_add (1, std::memory_order_relaxed);
    outputLimiter.rearmWindowReadouts();
    // The auto gain and the auto values both learn from each window's readouts.
    autoGain.update50ms (overshoot, maxReduction);

    duzur.update50ms (maxActivity, on (p.ul_auto), on (p.comp_on), transportFollower.isSignalActive());
    store (pub.duzurDepthCap, duzur.getDepthCap());
    store (pub.bandActivityHeld, (float) duzur.getHeldActivity());
}

void Rack::publishLevels (const RackParameters& p) noexcept
{
    auto& pub = published;
    store (pub.trimTotalDb, (float) (p.trim_gain + autoTrim.getOffsetDb()));
    store (pub.autoTrimDb, (float) autoTrim.getOffsetDb());

    // A step sets the flash to 1, after which it fades by 0.85 per block: after three blocks,
    // 0.614.
    trimFlash = autoTrim.steppedThisBlock() ? 1.0 : trimFlash * 0.85;
    store (pub.trimFlash, (float) trimFlash);

    // Kept for the next block's driveLimiter, which reads the pre-limiter peak from here.
    lastPreLimiterPeakDb = toDb (preLimiterPeak);
    store (pub.inputPeakDb, toDb (inputPeak));
    // The output gain readout is always published as 0 dB.
    store (pub.outputGainDb, 0.0f);
    store (pub.preLimiterPeakDb, (float) lastPreLimiterPeakDb);
    store (pub.limiterGainDb, on (p.lim_on) ? toDb (outputLimiter.getReadouts().meterGain) : 0.0f);
    store (pub.outputPeakDb, toDb (outputPeak));
}

} // namespace morva::dsp
