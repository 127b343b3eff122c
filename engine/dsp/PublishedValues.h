#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace morva
{

/** What the audio thread publishes for the editor, and the few controls the editor sets for the
    audio thread. Every value is a single lock-free atomic word or byte: readers may see values of
    different blocks mixed, which a display tolerates, and the audio thread never waits. */
struct PublishedValues
{
    template <typename T>
    using A = std::atomic<T>;

    static constexpr int numFieldPositions = 91;

    // Meters of the rack, written at the end of every block.
    std::array<A<float>, 3> compBandGainDb {};           // low, mid, high
    std::array<A<float>, 3> compBandPeakDb { -60.0f, -60.0f, -60.0f };
    A<float> sideExcess { 0.0f };
    A<float> midPowerDb { -120.0f };
    A<float> trimTotalDb { 0.0f };
    A<float> autoTrimDb { 0.0f };
    A<float> trimFlash { 0.0f };
    A<float> inputPeakDb { -60.0f };
    A<float> outputGainDb { 0.0f };
    A<float> preLimiterPeakDb { -60.0f };
    A<float> limiterGainDb { 0.0f };
    A<float> outputPeakDb { -60.0f };
    A<float> limCeilDb { -0.1f };
    A<float> limAutoGainDb { 0.0f };

    // Refreshed every 50 ms.
    std::array<A<float>, 3> bandActivity {};
    A<float> limiterOvershoot { 0.0f };
    A<float> limiterMaxReductionDb { 0.0f };
    A<std::int32_t> limiterMeterCounter { 0 };

    std::array<A<float>, numFieldPositions> stereoFieldSlowDb {};
    std::array<A<float>, numFieldPositions> stereoFieldFastDb {};

    A<std::int32_t> blockCounter { 0 };
    A<std::int32_t> bypassBlockCounter { 0 };
    A<std::int32_t> stateRestoreCounter { 0 };
    A<bool> signalActive { true };

    // Automatic trim: the detector's wish, and the message thread's answer.
    A<bool> trimEventPending { false };
    A<bool> trimResultApplied { false };
    A<float> trimAppliedDb { 0.0f };
    // trim_gain before and after the answer: the detector lets go of its offset in the block
    // that first sees the parameter moved, so no block applies the trim twice or not at all.
    A<float> trimAppliedFromDb { 0.0f }, trimAppliedToDb { 0.0f };

    // AUTO DUZUR!
    A<float> duzurDepthTarget { 0.3f };
    A<float> duzurGainTargetL { 0.0f }, duzurGainTargetM { 0.0f }, duzurGainTargetH { 0.0f };
    A<float> duzurXoverTargetLo { 88.3f }, duzurXoverTargetHi { 2500.0f };
    A<float> duzurDepthCap { 1.0f };
    A<float> duzurSettleScore { 100.0f };
    A<float> settleSeconds { 0.0f };
    A<bool> duzurSettled { false };
    A<bool> duzurArmed { false };
    A<bool> duzurResultPending { false };
    A<float> bandActivityHeld { 0.0f };
    A<std::int32_t> autoMaterialClass { -1 };

    // AUTO GAIN of the limiter.
    A<bool> limAutoOn { false };
    A<bool> limAutoResultReady { false };
    A<float> limAutoResultDb { 0.0f };
    A<bool> limAutoResultPending { false };

    // A/B compare.
    A<bool> compareOn { false };
    A<bool> compareSideA { false };
    A<float> compareMatchGainDb { 0.0f };
    A<float> compareLoudnessDiffDb { 0.0f };
    A<bool> compareMatchReady { false };

    // AUTO EQ.
    A<float> autoEqFreq { 20.0f };
    A<float> autoEqGpFreq { 1000.0f }, autoEqGpGain { 0.0f }, autoEqGpQ { 2.2f };
    A<std::int32_t> autoEqGpMode { 0 };
    A<bool> autoEqTargetValid { false };
    A<float> autoEqAirFreq { 2000.0f }, autoEqAirGain { 0.0f }, autoEqAirSlope { 0.0f };
    A<float> autoEqAirTilt { 0.0f };
    A<std::int32_t> autoEqAirClass { -1 };
    A<float> autoEqAirFallbackFreq { 2000.0f }, autoEqAirFallbackGain { 0.0f };
    A<std::int32_t> autoEqProgress { 0 };
    A<bool> autoEqResultPending { false };
    A<bool> autoEqResultRequest { false };
    A<bool> autoEqHold { false };
    A<bool> autoEqRetarget { false };

    // Set by the editor, read once per block.
    /** The displays an open editor shows, as Display bits; 0 while no editor is open or its
        window is hidden. The audio thread computes nothing for a display that is not shown. */
    enum Display : std::uint32_t
    {
        levelDisplays = 1u << 0,   // anything at all: the editor is showing
        spectrumDisplay = 1u << 1, // the tone stage's row, whose spectrum reads the sample streams
        stereoScope = 1u << 2,     // the stereo stage's row, whose scope reads the stereo field
    };
    A<std::uint32_t> displaysShown { 0 };
    A<bool> bandListenOn { false };
    A<float> bandListenFreq { 1000.0f };
    A<float> bandListenQ { 2.0f };
    A<bool> stereoFieldClear { false };

    // State and presets.
    A<bool> presetChanged { false };
    A<bool> outAutoOn { false };
    A<std::int32_t> outTargetIndex { 0 };
    A<bool> outAutoRestored { false };
};

static_assert (std::atomic<float>::is_always_lock_free && std::atomic<bool>::is_always_lock_free
               && std::atomic<std::int32_t>::is_always_lock_free && std::atomic<std::uint32_t>::is_always_lock_free);

} // namespace morva
