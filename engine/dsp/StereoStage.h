#pragma once

#include "Biquad.h"
#include "Lanes.h"
#include "WideLoop.h"

#include <cstdint>
#include <vector>

namespace morva::dsp
{

/** The rack's stereo unit: side width with a transient guard on the lifted side, a centre
    control that either lowers the mid or adds a synthetic side made from a short modulated
    delay of the mid, and a voicing mode that may tilt the left/right balance.

    Call order: prepare() off the audio thread; per block setBlockControls(); per sample
    process() while the unit is active (not calling it freezes every smoother and envelope). */
class StereoStage
{
public:
    StereoStage();

    /** Sizes the delay line (allocates) and sets every coefficient. Not for the audio thread. */
    void prepare (double fs);

    /** Clears the delay line and the five filter states, after a pause in the audio. */
    void reset() noexcept;

    /** Sets the gain targets of a voicing mode; a mode already in use changes nothing. */
    void setVoicing (int mode) noexcept;

    /** Once per block: the voicing mode asked for (st_mode truncated) and width and centre as
        fractions (st_width and st_focus times 0.01). They take effect sample by sample. */
    void setBlockControls (int mode, double width, double centre) noexcept;

    /** Width, centre and the voicing gains on the values of the last setBlockControls() at once,
        with no glide from where they stood: audio that starts afresh starts at the stage set for
        it. The side's transient guard follows the material and keeps its envelopes. */
    void startAtControls() noexcept;

    /** One stereo sample in place. */
    void process (double& left, double& right) noexcept;

    /** process() on each sample frame of a block. */
    void processBlock (double* left, double* right, int n) noexcept;

    int getCurrentMode() const noexcept { return currentMode; }
    double getGainLeft() const noexcept { return gainLeft; }
    double getGainRight() const noexcept { return gainRight; }
    double getSideComp() const noexcept { return sideComp; }

    /** Voicing modes of st_mode that tilt the balance; the others are neutral here. */
    static constexpr int modeLead1 = 2;
    static constexpr int modeLead2 = 3;

private:
    void clearSections() noexcept;

    BASELINE_VERSION void run (double* left, double* right, int n) noexcept;
#if MORVA_HAS_AVX2_VERSION
    AVX2_VERSION void run (double* left, double* right, int n) noexcept;
#endif

    // A block runs in stretches, each in passes: the control paths (which do not follow the
    // audio), the sine of the modulation and the side lift in lanes, the side's envelopes, the
    // side's gain targets in lanes, then the mix, sample by sample.
    static constexpr int stretchLength = 64;
    static constexpr int stretchPadded = stretchLength + 4; // room for the last vector's lanes
    static constexpr int wholeVectors (int n) noexcept { return (n + 3) & ~3; }
    struct Stretch
    {
        alignas (32) double sine[stretchPadded];
        alignas (32) double position[stretchPadded]; // where each sample reads the delay line
        alignas (32) double lift[stretchPadded];
        alignas (32) double target[stretchPadded];
        alignas (32) double exponent[stretchPadded];
        double width[stretchLength];
        bool liftMoves = false, anyPulled = false;
        bool widthSettled = false; // the smoothed width rests on its target: every width[k] the same
    };

    template <typename E>
    LANES_INLINE void runStretches (double* left, double* right, int n) noexcept;
    template <typename E>
    LANES_INLINE void runStretch (double* left, double* right, int n) noexcept;
    template <typename E>
    LANES_INLINE void findReadPositions (Stretch& stretch, int n) const noexcept;
    template <typename E, typename F>
    LANES_INLINE static void applyLanes (double* values, int n, F f) noexcept;
    template <typename E>
    LANES_INLINE static void shapeSideTargets (Stretch& stretch, int n) noexcept;
    LANES_INLINE void followControls (Stretch& stretch, int n) noexcept;
    LANES_INLINE void followSideEnvelopes (Stretch& stretch, const double* left, const double* right, int n) noexcept;
    LANES_INLINE void mixStretch (Stretch& stretch, double* left, double* right, int n) noexcept;
    template <bool settled, bool sideSettled>
    LANES_INLINE void mixSamples (Stretch& stretch, double* left, double* right, int n) noexcept;

    std::vector<double> delayLine;
    int32_t delayLength = 0, delayWrite = 0;
    double sampleRate = 48000.0;

    double gainLeft = 1.0, gainRight = 1.0;
    double gainLeftTarget = 1.0, gainRightTarget = 1.0;
    double voicingSmoothing = 0.0;

    double widthSmoothed = 0.0;
    double midGain = 1.0;
    double controlSmoothing = 0.0;

    double envFast = 0.0, envSlow = 1.0e-8;
    double sideComp = 1.0;
    double envAttack = 0.0, envRelease = 0.0, envSlowCoef = 0.0, sideCompSmoothing = 0.0;

    Biquad sheenA, sheenB, bodyA, bodyB, presence;

    double lfoPhase = 0.0;
    double centreSmoothed = 0.0;
    int32_t currentMode = -1, requestedMode = 0;

    double width = 0.0, centre = 0.0;

    // The side lift depends only on the smoothed width; it is recomputed when that moves.
    double liftWidth = 0.0, liftGain = 1.0;
};

} // namespace morva::dsp
