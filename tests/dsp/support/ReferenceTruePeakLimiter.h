#pragma once

// The true-peak limiter as it stood before its program gain's chain was taken apart: kept as the
// slow reference whose output the limiter must reproduce (equal in float, within the last bits in
// double). Compiled with the library's floating-point settings, so it computes what the library
// computed.

#include "InterSamplePeakDetector.h"
#include "MeterPeakDetector.h"
#include "MovingAverage.h"
#include "OversampledClipper.h"
#include "PairWindowMinimum.h"
#include "SlidingMin.h"
#include "TruePeakDetector.h"
#include "TruePeakReadings.h"
#include "WideLoop.h"

#include <array>
#include <cstdint>
#include <vector>

namespace morva::test
{
using namespace morva::dsp;


/** Stereo look-ahead limiter that keeps the true peak of its output under a ceiling.

    A first stage turns the interpolated true peaks of the input into stereo-linked gains, takes
    their minimum over a look-ahead window and smooths them with moving averages, beside a slower
    program gain with adaptive release; a four-times oversampled soft clipper catches what is
    left, and a second true-peak gain stage with its own short look-ahead and a hard clamp end it.

    The second stage holds the ceiling on the largest of three readings of the clipped signal:
    the peak of its ideal reconstruction, and what the standard's four-times interpolator and the
    common meters' interpolator read (both of which read some material higher than the ideal).

    Every allocation happens in prepare(); reset() and everything else may run on the audio
    thread. Without apply the unit is a pure delay of getLatencySamples() samples. */
class ReferenceTruePeakLimiter
{
public:
    struct Lengths
    {
        int lookA = 0;     // look-ahead of the first stage
        int avgA = 0;      // each of the two moving averages of the look-ahead gain
        int avgB = 0;      // moving average of the final first-stage gains
        int mainDelay = 0; // signal delay against the first stage
        int lookB = 0;     // delay and look-ahead of the final true-peak stage (at least avgC plus the reconstruction's lag)
        int avgC = 0;      // moving average of the final stage
        int block20 = 0;   // unit of the program-gain window (20 ms)
    };

    /** Shaping settings; a value of -1 switches its term off. */
    struct Settings
    {
        double link = 0.75;
        double curveBase = 0.3;
        double crestShare = 0.45;
        double kneeBase = 0.85;
        double kneeAtDepth = 0.4;
        double exponentAtDepth = 0.2;
        double grFadeStart = 10.0;
        double grFadeWidth = 4.0;
        double crestKneeOffset = 0.0;
        double crestKneeScale = 0.5;
        double releaseFactor = 1.0;
        double holdScale = 1.0;
        bool autoRelease = true;
        bool oversampledClipper = true;
        double releaseLimitDbPerMs = 0.1;
    };

    /** What the meters read. The minima and sums run until the caller rearms them. */
    struct Readouts
    {
        double lowestGain = 1.0;            // lowest overall gain, since rearmBlockReadouts
        double lastGain = 1.0;              // overall gain of the latest sample
        double gainMovementDb = 0.0;        // accumulated |gain change| in dB, since rearmGainMovement
        double meterGain = 1.0;             // overall gain with meter ballistics (15 ms down, 120 ms up)
        double lowestMeterGain = 1.0;       // lowest meter gain, since rearmBlockReadouts
        double lowestMeterGainWindow = 1.0; // lowest meter gain, since rearmWindowReadouts
        double clipExcess = 0.0;            // accumulated excess over the clipper's knee, since rearmWindowReadouts
    };

    ReferenceTruePeakLimiter();

    /** Sets every length and coefficient for sampleRate, sizes all rings and queues and clears
        all state (reset()). The only call that allocates. */
    void prepare (double sampleRate);

    /** Clears every state, counter and readout as prepare() does, without allocating: the
        look-ahead starts empty (silent), all gains at 1. Keeps the settings. */
    void reset() noexcept;

    /** The output limiter's settings. Clears the clipper if it was off, recomputes the latency,
        and restarts the release state if auto release changed. */
    void applyModeDefaults() noexcept;

    /** The mode defaults, then the plain settings of the safety limiter: a 0.9999 knee and no
        shaping of the gain curve. */
    void resetForMeasurement() noexcept;

    /** Release scale back to 1 and the auto-release memories restarted at unity gain. */
    void resetGainState() noexcept;

    /** One stereo sample in place. ceiling is linear (> 0). Without apply the pair is only
        delayed, though the detectors keep running so engaging later starts from a warm state. */
    void process (double& left, double& right, double ceiling, bool apply) noexcept;

    /** process() on each stereo sample of a block. */
    void processBlock (double* left, double* right, int n, double ceiling, bool apply) noexcept;

    /** Whether the final stage skips its readings over stretches too quiet for any of them to
        reach the ceiling (on by default). The output is the same either way. */
    void setScreening (bool on) noexcept { screening = on; }

    /** Whether stretches that leave the follower and the final stage exactly at rest only move
        their bookkeeping (on by default). The output is the same either way. */
    void setRestShortcut (bool on) noexcept { restShortcut = on; }

    /** The look-ahead: the delay between input and output, in samples (0 before prepare). */
    int getLatencySamples() const noexcept { return latency; }

    const Lengths& getLengths() const noexcept { return lengths; }
    const Settings& getSettings() const noexcept { return settings; }
    double getSampleRate() const noexcept { return sampleRate; }
    bool isPrepared() const noexcept { return prepared; }
    double getProgramGain() const noexcept { return programGain; }
    /** Whether the first and the final stage are back on their rest paths: every gain exactly 1
        and nothing in their windows that could lower one. */
    bool isResting() const noexcept { return atRest && finalAtRest; }

    const Readouts& getReadouts() const noexcept { return readouts; }

    /** Restarts the per-block minima (lowest overall and lowest meter gain) at 1. */
    void rearmBlockReadouts() noexcept
    {
        readouts.lowestGain = 1.0;
        readouts.lowestMeterGain = 1.0;
    }

    /** Restarts the clip excess at 0 and the windowed lowest meter gain at 1. */
    void rearmWindowReadouts() noexcept
    {
        readouts.clipExcess = 0.0;
        readouts.lowestMeterGainWindow = 1.0;
    }

    void rearmGainMovement() noexcept { readouts.gainMovementDb = 0.0; }

private:
    struct Side
    {
        double lastG = 1.0;
        bool dipOpen = false;
        std::int64_t dipStart = 0;
        double dipStartLevel = 1.0;
        std::int64_t holdUntil = 0;
        double previousH = 1.0;
    };

    void updateDerived() noexcept; // latency and what follows from the settings
    void trackDip (Side& side, double g, std::int64_t n) noexcept;
    // The closeness's step, which the chain and the rest path take alike.
    double nextCloseness (double near, double gain) const noexcept;
    // Whether a limiter that has reduced its gain is back exactly where the rest paths apply.
    bool followerBackAtRest() const noexcept;
    bool finalBackAtRest() const noexcept;

    // The passes of processBlock() over one stretch of at most stageLength samples.
    BASELINE_VERSION void processStretch (double* left, double* right, int n, double ceiling, bool apply) noexcept;
#if MORVA_HAS_AVX2_VERSION
    AVX2_VERSION void processStretch (double* left, double* right, int n, double ceiling, bool apply) noexcept;
#endif
    void runStretch (double* left, double* right, int n, double ceiling, bool apply) noexcept;
    void analyseInput (const double* left, const double* right, int n, double ceiling) noexcept;
    bool inputStaysUnder (int n) const noexcept;
    void passAtRest (int n) noexcept;
    void followProgram (int n) noexcept;
    BASELINE_VERSION void shapeTargets (int n) noexcept;
#if MORVA_HAS_AVX2_VERSION
    AVX2_VERSION void shapeTargets (int n) noexcept;
#endif
    template <typename E>
    void shapeTargetsWith (int n) noexcept;
    void followLookAhead (int n) noexcept;
    void applyGains (int n, double ceiling, bool apply) noexcept;
    void finalStage (double* left, double* right, int n, double ceiling, bool apply) noexcept;
    /** False where the readings were skipped (the stretch too quiet for any to count). */
    bool readFinalPeaks (int n, double ceiling) noexcept;
    bool finalPeaksStayLow (int n, double ceiling) noexcept;
    bool finalPeaksStayUnder (int n, double ceiling) const noexcept;
    void passFinalAtRest (double* left, double* right, int n, double ceiling, bool apply) noexcept;

    // What each sample of the stretch carries from pass to pass.
    static constexpr int stageLength = 64;
    using Stage = std::array<double, stageLength>;
    alignas (16) Stage stageG {}, stageFL {}, stageFR {}, stageM {}, stageQ {}, stageCrest {}; // from the input alone
    alignas (16) Stage stageL {}, stageR {}; // the delayed signal, then the clipper's output
    alignas (16) Stage stageGainL {}, stageGainR {}, stageS {}, stageV {}, stageKnee {}, stageExponent {}, stageProgram {};
    alignas (16) Stage peakLeft {}, peakRight {};
    // Both channels' shaped targets and their look-ahead minima, a pair per sample (and room for
    // the vector that passes the last one).
    alignas (32) std::array<double, 2 * stageLength + 4> stageTargets {}, stagePairExponents {}, stageMinima {};
    alignas (16) Stage finalReadings {}; // the largest reading of the clipped signal, both channels

    Settings settings;
    Lengths lengths;
    double sampleRate = 0.0;
    bool prepared = false;
    int latency = 0;

    // coefficients
    double programAttack = 0.0, releaseFast = 0.0, releaseSlow = 0.0, closenessCoefficient = 0.0;
    double brightnessEnv = 0.0, crestSmooth = 0.0, peakDecay = 0.0, rmsSmooth = 0.0;
    double meterAttack = 0.0, meterRelease = 0.0, releaseScaleSmooth = 0.0;
    double highPassPole = 0.0, highPassGain = 0.0, riseStep = 1.0, inverseGrFadeWidth = 0.25;
    double dipMinimum = 0.0;
    std::int64_t holdLength = 0, releaseWindowD = 0, releaseWindowE = 0;

    // brightness
    std::array<double, 2> highPassIn {}, highPassOut {};
    double bright = 0.0, full = 0.0;

    TruePeakDetector inputDetector; // both channels
    TruePeakReadings outputReadings;
    // The final readings are skipped over stretches too quiet for any of them to reach the
    // ceiling: how quiet, and for how many samples it has been so.
    static constexpr int screenWindow = TruePeakReadings::window;
    bool screening = true;
    double screenScale = 0.0, screenThreshold = -1.0;
    int quietRun = 0;
    PairWindowMinimum lookAheadMinimum;
    SlidingMin queueC, queueD, queueE, queueF;
    StereoMovingAverage averageA1, averageA2, averageB;
    MovingAverage averageC;

    std::array<std::vector<double>, 2> mainDelayRing, finalDelayRing;
    int mainDelayPosition = 0, finalDelayPosition = 0;

    std::array<Side, 2> sides;
    double peakHold = 0.0, meanSquare = 0.0, crest = 0.0;
    double programGain = 1.0, closeness = 0.0, releaseScale = 1.0;
    // Logarithms of values that change far less often than every sample.
    double lastOpen = 1.0, lastOpenDb = 0.0, lastProgramMin = 1.0, lastProgramMinLog = 0.0;
    std::int64_t counter = 0, finalCounter = 0;
    // The follower's gains and memories are exactly at rest (as they are while no true peak has
    // reached the ceiling), and a stretch that keeps them so only moves their bookkeeping. A
    // reduction ends it; it comes back once every gain, window and average holds exactly 1
    // again.
    bool atRest = true;
    // Likewise for the final stage: every final gain exactly 1.
    bool finalAtRest = true;
    bool restTargetIsUnity = true, restShortcut = true;

    OversampledClipper clipper;
    Readouts readouts;
};

} // namespace morva::test
