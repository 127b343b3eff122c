#pragma once

#include <cstdint>

namespace morva::dsp
{

/** The input trim with its automatic detection. The detector watches the raw input with the
    trim applied; when two overs fall within 5 ms it lowers its own offset so that the deeper over
    would land at -1 dBFS. It only ever lowers the level: the offset returns towards 0 only when
    the message thread moves it into the trim parameter (applyResult). */
class AutoTrim
{
public:
    enum Mode : int { smart = 0, off = 2 };

    void prepare (double sampleRate);

    /** After silence, a transport start or a pause reset: the next sound waits 0.5 s before
        detection starts, and any open pairing window closes. */
    void restartHoldOff() noexcept;

    /** Takes the trim mode parameter; every value but OFF counts as SMART. Switching to OFF
        clears the offset at once. */
    void setModeParameter (float trimMode) noexcept;
    int getMode() const noexcept { return mode; }

    /** Program 0: no offset, no detection in progress. */
    void clearOffset() noexcept;

    /** Call at the start of each block with the trim parameter in dB. */
    void beginBlock (double trimGainDb) noexcept;

    /** The smoothed gain on the gain now set, with no glide from where it stood: audio that
        starts afresh starts at its set level. Call after beginBlock(). */
    void startAtSetGain() noexcept { smoothedGain = targetGain; }

    /** Runs the detection on one raw input pair and returns the smoothed linear trim gain to
        apply (the caller applies it only while the trim is switched on). */
    double process (double left, double right) noexcept;

    /** process() on each pair of a block; gains[i] is the trim gain of pair i. */
    void processBlock (const double* left, const double* right, double* gains, int n) noexcept;

    /** The message thread moved appliedDb (negative) of the offset into the trim parameter. Only
        what really went into the parameter leaves the detector, so that the total trim never rises
        when the parameter sits at the bottom of its range. */
    void applyResult (double appliedDb) noexcept;

    /** True when the offset has moved far enough since the last result to ask for another. */
    bool wantsResult() const noexcept { return offsetDb < parkedDb - 0.1; }

    double getOffsetDb() const noexcept { return offsetDb; }
    bool steppedThisBlock() const noexcept { return stepped; }

    static constexpr double threshold = 0.999;
    static constexpr double target = 0.8912509381337456; // -1 dBFS
    static constexpr double lowestOffsetDb = -40.0;

private:
    double step (double left, double right) noexcept;
    void countSilence (double x, std::int64_t& quiet, std::int64_t& hold) const noexcept;
    /** step() over a block that opens no window and leaves the gain as it is. */
    void passWithoutOvers (const double* left, const double* right, int n) noexcept;
    bool staysUnderThreshold (const double* left, const double* right, int n) const noexcept;
    void closeWindow() noexcept;
    void updateTargetGain() noexcept;

    double offsetDb = 0.0;
    double parkedDb = 0.0;
    bool stepped = false;
    double smoothedGain = 1.0;
    double smoothing = 1.0;
    double trimGainDb = 0.0;
    double targetGain = 1.0;

    std::int64_t holdOff = 0, holdOffLength = 0;
    std::int64_t silence = 0, silenceLength = 0;
    std::int64_t window = 0, windowLength = 0;
    int windowOvers = 0;
    double windowDeepestDb = 0.0;
    int mode = off;
};

} // namespace morva::dsp
