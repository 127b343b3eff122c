#pragma once

namespace morva::dsp
{

/** AUTO DUZUR: glides the compressor's depth, band gains and split frequencies towards the row
    of the detected material class, holds rises back while the compressor is busy, caps the
    depth on busy material and reports once when everything has settled.

    Audio thread only: the processor arms it from a parameter snapshot, runs glide() per block
    while `ul_auto` is on and there is signal, runs update50ms() with the meters, and publishes
    the values after each call. */
class AutoDuzurState
{
public:
    /** The six values the compressor plays while AUTO DUZUR runs. */
    struct Values
    {
        float depth = 0.3f;       // 0..1
        float gainL = 0.0f, gainM = 0.0f, gainH = 0.0f; // dB
        float xoverLo = 88.3f, xoverHi = 2500.0f;       // Hz
    };

    /** One row of the class table: depth in percent, gains in dB, splits in Hz. */
    struct Row
    {
        float depthPercent, gainL, gainM, gainH, splitLow, splitHigh;
    };

    static constexpr int numClasses = 14;

    /** The row of a material class, or nullptr for -1 (not yet classified) and anything else
        outside 0..13. */
    static const Row* rowForClass (int materialClass) noexcept;

    /** Starts from the user's settings: depth in percent, band gains in dB, splits in Hz.
        Resets the cap, the score and the settle clock. */
    void arm (float depthPercent, float gainL, float gainM, float gainH, float xoverLo, float xoverHi) noexcept;

    /** One block of n samples. Does nothing for an unclassified material. Returns true on the
        one block in which the values have stayed within the settle score for 1.5 s. */
    bool glide (int numSamples, double sampleRate, int materialClass) noexcept;

    /** The 50 ms follow-up: holds the largest band activity and moves the depth cap. */
    void update50ms (float maxActivity, bool ulAutoOn, bool compOn, bool signalActive) noexcept;

    const Values& getValues() const noexcept { return values; }
    float getDepthCap() const noexcept { return depthCap; }
    float getSettleScore() const noexcept { return settleScore; }
    double getSettleSeconds() const noexcept { return settleSeconds; }
    bool isSettled() const noexcept { return settled; }
    double getHeldActivity() const noexcept { return heldActivity; }
    double getActivityHoldMs() const noexcept { return activityHoldMs; }

private:
    Values values;
    float depthCap = 1.0f;
    float settleScore = 100.0f;
    double settleSeconds = 0.0;
    bool settled = false;
    double heldActivity = 0.0;
    double activityHoldMs = 0.0;
};

} // namespace morva::dsp
