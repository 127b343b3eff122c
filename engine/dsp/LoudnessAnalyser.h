#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

namespace morva::dsp
{

/** Looks at the incoming material in 250 ms blocks: band balances, stereo width, crest, level
    flux and voice pitch, and sorts it into one of fourteen material classes (0 to 13) that the
    automatic listeners use to choose their targets. A class becomes stable only after seven
    equal block results in a row; silence neither changes nor clears it.

    Audio thread: prepare() (off the audio thread, allocates), then processBlock() or process()
    per input sample. Other threads: requestReset() and getStableClass() only. */
class LoudnessAnalyser
{
public:
    /** What the last classified block left behind; the shares are of the smoothed band powers. */
    struct Features
    {
        double lowShare = 0.0, midShare = 0.0, highShare = 0.0;
        double subShare = 0.0, airShare = 0.0, presShare = 0.0;
        double width = 0.0, highWidth = 0.0, bassWidth = 0.0;
        double crest = 3.0, flux = 0.0;
        double voiced = 0.0, highVoice = 0.5;
        int32_t pitchCount = 0;
        double lastPitch = 0.0;
    };

    LoudnessAnalyser();

    /** Coefficients, block length and pitch history for fs, then reset(). Allocates. */
    void prepare (double fs);

    /** Back to the start values: sums, filters and features cleared, classes -1, pitch history
        zeroed. Audio thread (or while no block runs). */
    void reset() noexcept;

    /** Any thread: the next processBlock() starts with reset(), so an arming on the message thread
        never races the audio thread's analysis. */
    void requestReset() noexcept { resetPending.store (true, std::memory_order_release); }

    /** Feeds a block of the raw input (pass the left channel twice for mono), taking a pending
        reset first. */
    void processBlock (const float* left, const float* right, int numSamples) noexcept;

    /** Feeds one input pair; classifies when a 250 ms block is complete. */
    void process (double left, double right) noexcept;

    /** Closes the block: features, pitch, rules, hysteresis. Returns the block's result (the
        stable class when there was no decision or the block was silent). */
    int classifyBlock() noexcept;

    /** Pitch of the recent mid signal in Hz, 0 when there is no clear period. */
    double estimatePeriod() noexcept;

    /** The class to publish (-1 = none yet, or a reset is pending). Safe from any thread. */
    int getStableClass() const noexcept
    {
        return resetPending.load (std::memory_order_acquire) ? -1 : stableClass.load (std::memory_order_relaxed);
    }
    int getRawClass() const noexcept { return rawClass; }
    const Features& getFeatures() const noexcept { return features; }
    int32_t getBlockLength() const noexcept { return blockLength; }
    double getHistoryRate() const noexcept { return historyRate; }

private:
    struct OnePole
    {
        double c = 0.0, y = 0.0;
        double process (double x) noexcept { return y += c * (x - y); }
    };

    int applyRules() const noexcept;
    double correlationAt (int lag) const noexcept;

    double sampleRate = 48000.0;
    int32_t blockLength = 12000, blockFill = 0;

    // Low-passes of the mid, of the mid's upper part and of the side.
    OnePole mid180, mid2200, mid60, mid700, mid6000, upper6000, mid120a, mid120b, mid1000;
    OnePole side180, side120a, side120b;

    double lowE = 0.0, midE = 0.0, highE = 0.0, sideE = 0.0, monoE = 0.0, peak = 0.0;
    double subE = 0.0, presE = 0.0, airE = 0.0, sideHighE = 0.0, midHighE = 0.0;
    double bassMidE = 0.0, bassSideE = 0.0;

    double lowS = 0.0, midS = 0.0, highS = 0.0, sideS = 0.0, monoS = 0.0, subS = 0.0;
    double presS = 0.0, airS = 0.0, sideHighS = 0.0, midHighS = 0.0, bassMidS = 0.0, bassSideS = 0.0;

    Features features;
    double previousRms = 0.0;
    int32_t rawClass = -1, candidateClass = -1, candidateCount = 0;
    std::atomic<int32_t> stableClass { -1 };
    std::atomic<bool> resetPending { false };

    // Pitch history: the 1 kHz low-pass of the mid, decimated to about 8 kHz.
    std::vector<float> pitchRing;
    int32_t pitchWrite = 0, decimation = 1, decimationCount = 0;
    double historyRate = 8000.0;
    int32_t window = 320, minLag = 20, maxLag = 134;
    std::vector<double> scratch, correlation;
    double windowEnergy = 0.0;
};

} // namespace morva::dsp
