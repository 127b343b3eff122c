#pragma once

#include <array>
#include <cstddef>

namespace morva::dsp
{

/** Stereo soft clipper that works on the four-times oversampled signal: it interpolates each
    input, shapes the interpolated points above the knee towards the ceiling with a tanh curve,
    and adds the band-limited difference back to the input delayed by 32 samples, so inter-sample
    peaks are clipped without the aliasing of a clipper at the base rate. The two channels are
    independent; they are run side by side in vector lanes. It never allocates. */
class OversampledClipper
{
public:
    static constexpr int taps = 129;
    static constexpr int factor = 4;
    static constexpr int delaySamples = 32;

    OversampledClipper() noexcept;

    /** Clears both channels' histories, corrections and delays. */
    void reset() noexcept;

    /** One stereo sample in place. With clipping off the input only goes through the delay,
        apart from corrections still sounding from when it was on. */
    void process (double& left, double& right, double ceiling, double knee, bool clipping) noexcept;

    /** process() on each of n stereo samples in place, knee[i] the knee of sample i. */
    void processBlock (double* left, double* right, int n, double ceiling, const double* knee, bool clipping) noexcept;

    /** Whether the exact screen skips the interpolation wherever it proves that no point can
        reach the knee (on by default; off runs it wherever the plain peak bound allows). The
        output is the same either way. */
    void setScreening (bool on) noexcept { screening = on; }

    /** Tap t of the interpolation and decimation low-pass. */
    double coefficient (int t) const noexcept { return h[(size_t) t]; }

private:
    using Pair = double __attribute__ ((vector_size (16))); // left, right

    static constexpr int centre = (taps - 1) / 2;

    /** False only when no interpolated point around x (x[-k] the input k samples back) can
        exceed limit. */
    bool mayReachKnee (const Pair* x, double limit) const noexcept;
    static constexpr int ringLength = 256;
    static constexpr int phaseTaps = 32; // non-zero taps of phases 1 to 3
    // The newest inputs in a straight run, oldest first, so the taps read consecutive entries;
    // when the run reaches the end, the last olderSamples move back to the start.
    static constexpr int olderSamples = phaseTaps - 1;
    static constexpr int historyLength = 256;

    std::array<double, taps> h {};
    // Phases 1 to 3 of h: polyphase[j - 1][i] = h[j + 4 i]. Every fourth tap of h (phase 0)
    // is zero apart from the centre, so phase 0 is the centre tap alone.
    std::array<std::array<double, phaseTaps>, factor - 1> polyphase {};
    // The same taps spread across both lanes, so the products need no shuffles.
    std::array<std::array<Pair, phaseTaps>, factor - 1> polyphasePairs {};

    // The screen: the middle taps of each phase summed exactly, and the sum of the magnitudes of
    // the others (times the factor), which bounds what the outer samples can add.
    static constexpr int screenFirst = 12, screenLast = 19;
    std::array<Pair, factor - 1> outerWeight {};
    bool screening = true;

    alignas (16) std::array<Pair, historyLength> history {};
    alignas (16) std::array<Pair, 2 * ringLength> corrections {}; // newest first, kept twice over
    alignas (16) std::array<Pair, delaySamples> delay {};
    int historyFill = olderSamples, ringPosition = 0, delayPosition = 0;
    double interpolationBound = 1.0;
    double historyPeak = 0.0;
    int historyPeakAge = 0;
    int runOut = 0;
    int quietRun = ringLength; // four-times samples since the last non-zero correction
};

} // namespace morva::dsp
