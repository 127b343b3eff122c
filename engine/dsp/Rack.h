#pragma once

#include "AutoDuzurState.h"
#include "AutoEqState.h"
#include "AutoGain.h"
#include "AutoTrim.h"
#include "BandListenFilter.h"
#include "BlockTiming.h"
#include "CompareMatch.h"
#include "CompressorStage.h"
#include "DryHistory.h"
#include "FadeIn.h"
#include "LoudnessAnalyser.h"
#include "LoudnessMeter.h"
#include "PublishedValues.h"
#include "SampleFifo.h"
#include "StereoField.h"
#include "StereoStage.h"
#include "ToneStage.h"
#include "TransportFollower.h"
#include "TruePeakLimiter.h"
#include "WideLoop.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

namespace morva::dsp
{

/** The raw parameter values that processing reads, taken once per block. Switches are on above
    0.5; choices hold their index. */
struct RackParameters
{
    float trim_on = 1.0f, trim_gain = 0.0f, trim_mode = 2.0f;
    float st_on = 1.0f, st_width = 0.0f, st_focus = 0.0f, st_mode = 0.0f;
    float eq_on = 1.0f, eq_freq = 20.0f, eq_q = 1.2f, eq_lc_on = 1.0f;
    float eq_air_on = 1.0f, eq_air_freq = 2000.0f, eq_air_gain = 0.0f, eq_air_slope = 0.0f;
    float eq_auto = 0.0f;
    float comp_on = 1.0f, depth = 0.0f, ul_auto = 0.0f;
    float gp_on = 0.0f, gp_freq = 1000.0f, gp_gain = 0.0f, gp_q = 1.2f, gp_mute = 0.0f;
    float gain_l = 0.0f, gain_m = 0.0f, gain_h = 0.0f;
    float thresh_l = -28.0f, thresh_m = -25.0f, thresh_h = -30.0f;
    float mute_l = 0.0f, mute_m = 0.0f, mute_h = 0.0f;
    float xover_lo = 88.3f, xover_hi = 2500.0f;
    float lim_on = 1.0f, lim_gain = 0.0f, lim_ceil = -0.1f;

    /** A copy in which every value that is not a finite number has its default: a host or a
        damaged state can hand over NaN or infinity, and one such value would poison every
        filter and envelope it reaches. */
    RackParameters withFiniteValues() const noexcept;
};

/** The whole rack of one plug-in instance, in plain C++: trim with its automatic detection, tone
    stage, compressor, second low cut, stereo stage, limiter with its drive, ceiling and safety
    limiter, fade-in and band-listen, the automatic listeners, the A/B compare, and the values it
    publishes. The processor feeds it the block and the parameter values; everything here runs
    on the audio thread except prepare() and the request calls, which any thread may make. */
class Rack
{
public:
    explicit Rack (PublishedValues& published);

    /** Every allocation of the rack. Not while a block runs; blocks of any length are taken in
        chunks, so no block size is needed. */
    void prepare (double sampleRate, const RackParameters& parameters);

    /** The output limiter's look-ahead: the delay the rack adds. */
    int getLatency() const noexcept { return outputLimiter.getLatencySamples(); }

    /** Processes a block in place. channels holds numChannels buffers; numInputs and numOutputs
        are the main buses' channel counts; reportedLatency is what the host was told. Returns
        true when the message thread has results to apply. */
    bool processBlock (float* const* channels, int numChannels, int numInputs, int numOutputs, int n,
                       const RackParameters& parameters, const TransportState& transport,
                       std::uint32_t nowMs, int reportedLatency) noexcept;

    /** The host's bypass: the dry signal delayed by the reported latency, written through the dry
        history so that the A/B compare finds it continuous. Non-finite input samples become
        silence, as on the processing path. The output limiter's look-ahead keeps being fed with
        the input, so the first samples after the bypass are not audio from before it. Before
        prepare() the first channel is copied to the others without delay. */
    void processBypassed (float* const* channels, int numChannels, int numInputs, int n, int reportedLatency,
                          std::uint32_t nowMs) noexcept;

    // Requests from the message thread, taken at the start of the next block, so that the audio
    // thread stays the only writer of its state.
    void requestAutoEqArm (const AutoEqState::ArmSettings& settings) noexcept;
    void requestDuzurArm (float depthPercent, float gainL, float gainM, float gainH, float xoverLo, float xoverHi) noexcept;
    void requestAnalyserReset() noexcept;
    void requestTrimClear() noexcept;

    /** Takes back an arming that no block has taken yet; true when it was still waiting. */
    bool withdrawAutoEqArm() noexcept { return autoEqArm.pending.exchange (false, std::memory_order_acq_rel); }
    bool withdrawDuzurArm() noexcept { return duzurArm.pending.exchange (false, std::memory_order_acq_rel); }

    SampleFifo trimFifo, toneFifo;

    /** Test switch: with it off, the compressor computes its gains at depth 0 too. */
    void setCompressorDepthZeroShortcut (bool on) noexcept { compressor.setDepthZeroShortcut (on); }

private:
    /** What a block does, decided once before its samples run. */
    struct BlockPlan
    {
        int n = 0;
        int inputs = 1, outputs = 1; // the main buses' channels the rack uses (1 or 2)
        bool realtime = true;
        bool trimOn = true, stereoActive = false, limOn = true, limAuto = false, bandListenActive = false;
        // What an open editor shows of the units that work (see PublishedValues::displaysShown).
        bool spectrumShown = false, scopeShown = false, levelsShown = false;
        // Known once the units are set up for the block:
        bool lowCutPostActive = false;
        double ceilingGain = 1.0; // the ceiling's own gain, for the output meter
        int dryStart = 0;         // the dry history's write index when the block began
        const float* inL = nullptr;
        const float* inR = nullptr;
        float* outL = nullptr;
        float* outR = nullptr;
    };

    /** What the listeners found in a block: a result for the message thread, and the material
        class the limiter's AUTO GAIN reads. */
    struct Listening
    {
        bool post = false;
        int materialClass = -1;
    };

    // The block's steps, in their order.
    void stopCompareForOfflineRender() noexcept;
    void followTransport (const TransportState& transport, const float* const* channels, int numChannels, int n) noexcept;
    void restartAfterGap (std::uint32_t nowMs, int n, bool realtime, int reportedLatency) noexcept;
    BlockPlan planBlock (const RackParameters& p, float* const* channels, int numChannels, int numInputs, int numOutputs,
                         int n, bool realtime) const noexcept;
    static void cleanInput (const BlockPlan& plan, float* const* channels, int numChannels) noexcept;
    void followDisplays (const BlockPlan& plan) noexcept;
    Listening listen (const RackParameters& p, const BlockPlan& plan) noexcept;
    void setUpTrim (const RackParameters& p) noexcept;
    bool driveLimiter (const RackParameters& p, const BlockPlan& plan, int materialClass) noexcept;
    void setUpUnits (const RackParameters& p, const BlockPlan& plan) noexcept;
    void clearBlockMeters() noexcept;
    void takeTrimResult (const RackParameters& p) noexcept;
    void startAtSetValues (const RackParameters& p) noexcept;
    void planChain (const RackParameters& p, BlockPlan& plan) const noexcept;
    // The chain's loop, compiled for each machine: the simple per-sample loops of the trim,
    // stereo and output steps inline into it and take the wider vectors where there are some.
    BASELINE_VERSION bool runChain (const BlockPlan& plan) noexcept;
#if MORVA_HAS_AVX2_VERSION
    AVX2_VERSION bool runChain (const BlockPlan& plan) noexcept;
#endif
    LANES_INLINE bool runChunks (const BlockPlan& plan) noexcept;
    bool postTrimEvent (const RackParameters& p) noexcept;

    // The chain's steps over one chunk of m samples starting at start; each works on chunkL and
    // chunkR in place.
    LANES_INLINE void trimChunk (const BlockPlan& plan, int start, int m) noexcept;
    void toneChunk (const BlockPlan& plan, int m) noexcept;
    void compressChunk (const BlockPlan& plan, int m) noexcept;
    LANES_INLINE void stereoChunk (const BlockPlan& plan, int m) noexcept;
    void limitChunk (const BlockPlan& plan, int m) noexcept;
    void applyOutputGainWithFade (const BlockPlan& plan, int m) noexcept;
    LANES_INLINE bool outputChunk (const BlockPlan& plan, int start, int m) noexcept;

    void resetDsp (int reportedLatency) noexcept;
    void resumeAfterBypass() noexcept;
    void recoverFromNonFinite (const RackParameters& p, int reportedLatency) noexcept;
    void takeRequests (const RackParameters& p) noexcept;
    void publishAutoEq() noexcept;
    void publishDuzur() noexcept;
    void setUpSafetyLimiter (bool trimActive) noexcept;
    void endOfBlock (int n, const RackParameters& p, bool realtime, bool bandListenActive) noexcept;
    void publishStereoBalance (int n) noexcept;
    void publishStereoAtRest() noexcept;
    void publishCompressorMeters (int n, const RackParameters& p) noexcept;
    void publishWindowReadouts (const RackParameters& p) noexcept;
    void publishLevels (const RackParameters& p) noexcept;

    PublishedValues& published;

    double fs = 48000.0;

    // Units
    AutoTrim autoTrim;
    ToneStage tone;
    CompressorStage compressor;
    StereoStage stereoStage;
    StereoField stereoField;
    TruePeakLimiter outputLimiter, safetyLimiter;
    LoudnessMeter outputMeter, dryMeter, wetMeter;
    LoudnessAnalyser analyser;
    AutoEqState autoEq;
    AutoDuzurState duzur;
    AutoGain autoGain;
    CompareMatch compare;
    DryHistory dryHistory;

    // Transport, activity and the time between blocks
    TransportFollower transportFollower;
    BlockTiming blockTiming;
    bool prevEqAuto = false;
    bool bypassedSinceLastBlock = false;
    bool limiterApplied = true; // the output limiter's switch in the last processed block

    FadeIn fadeIn;
    BandListenFilter bandListen;
    bool freshStart = true; // the next block is the first after a prepare or a reset

    // Limiter drive and safety limiter
    std::array<std::vector<double>, 2> preLimiterHistory;
    int preLimiterWrite = 0;
    int safetyRunPosition = -1;
    double safetyMix = 0.0, safetyMixTarget = 0.0;
    bool safetyFirstBlock = true;
    double limiterCeiling = 1.0, outputGain = 1.0;

    // Meters
    std::array<double, 3> bandGainSum {}, bandPeak {}, bandMovement {}, previousBandGain { 1.0, 1.0, 1.0 };
    double inputPeak = 0.0, preLimiterPeak = 0.0, outputPeak = 0.0;
    double lastPreLimiterPeakDb = -60.0;
    double sumMid = 0.0, sumSide = 0.0, midPow = 0.0, sidePow = 0.0, sideExcessState = 0.0;
    int meterCountdown = 0;
    double trimFlash = 0.0;
    // Whether the last block computed the scope's stereo field and the level meters.
    bool scopeShown = false, levelsShown = false;

    // The chain's working buffers: one chunk of the block at a time.
    static constexpr int chunkLength = 256;
    using Chunk = std::array<double, chunkLength>;
    std::array<float, chunkLength> trimTap {}, toneTap {}; // the spectrum taps, pushed per chunk
    alignas (16) Chunk chunkL {}, chunkR {};
    alignas (16) Chunk trimGains {};           // the automatic trim's gain of each sample
    alignas (16) Chunk sourceL {}, sourceR {}; // the tone stage's output, for band-listen
    alignas (16) Chunk safeL {}, safeR {};     // the safety limiter's own copy; the bypass's feed
    alignas (16) Chunk wetL {}, wetR {}, dryL {}, dryR {}, meteredL {}, meteredR {}; // the meters' feeds

    // Requests
    struct AutoEqArmBox
    {
        std::atomic<bool> pending { false };
        std::atomic<float> eqFreq { 20.0f }, gpFreq { 1000.0f }, gpGain { 0.0f }, gpQ { 2.2f };
        std::atomic<float> airFreq { 2000.0f }, airGain { 0.0f }, airSlope { 0.0f };
        std::atomic<bool> gpOn { false }, airOn { false };
    } autoEqArm;

    struct DuzurArmBox
    {
        std::atomic<bool> pending { false };
        std::atomic<float> depth { 0.0f }, gainL { 0.0f }, gainM { 0.0f }, gainH { 0.0f };
        std::atomic<float> xoverLo { 88.3f }, xoverHi { 2500.0f };
    } duzurArm;

    std::atomic<bool> analyserResetRequest { false };
    std::atomic<bool> trimClearRequest { false };
};

} // namespace morva::dsp
