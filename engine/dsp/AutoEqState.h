#pragma once

#include "Biquad.h"

#include <array>

namespace morva::dsp
{

/** The AUTO EQ listener: listens to the mid signal in quarter-second windows and proposes a
    low cut, a Vuvir Ede cut on the most prominent resonance and an air-band move, gliding its
    current proposals towards them so the tone stage can play them while it listens.

    Audio thread only: the processor arms it, feeds it every block while `eq_auto` is on and
    publishes getOutputs() after each call. Nothing here allocates, locks or throws. */
class AutoEqState
{
public:
    static constexpr int numBands = 24;
    static constexpr int maxTilts = 40;

    /** Parameter values that arming starts from: the user's low cut, Vuvir Ede and air band. */
    struct ArmSettings
    {
        double eqFreq = 20.0;
        bool gpOn = false;
        double gpFreq = 1000.0, gpGain = 0.0, gpQ = 2.2;
        bool airOn = false;
        double airFreq = 2000.0, airGain = 0.0, airSlope = 0.0;
    };

    /** Low-cut range that a material class allows, in Hz. */
    struct CutLimits
    {
        double minimum = 0.0;
        double maximum = 320.0;
    };

    /** Air tilt range of a material class (air band energy over presence energy, in dB). */
    struct AirRange
    {
        bool changesAir = false;
        double lower = 0.0, upper = 0.0;
    };

    enum ProgressBits
    {
        lowCutDecidedBit = 1,
        peakDecidedBit = 2,
        doneBit = 4
    };

    /** Everything the processor publishes, named after the values it feeds. */
    struct Outputs
    {
        double lowCut = 20.0;                                   // autoEqFreq
        double peakFreq = 1000.0, peakGain = 0.0, peakQ = 2.2;  // autoEqGpFreq, autoEqGpGain, autoEqGpQ
        int mode = 0;                                           // autoEqGpMode: 0 idle, 1 armed, 2 peak search
        bool targetValid = false;                               // autoEqTargetValid
        double airFreq = 2000.0, airGain = 0.0, airSlope = 0.0; // autoEqAirFreq, autoEqAirGain, autoEqAirSlope
        double airTilt = 0.0;                                   // autoEqAirTilt
        int airClass = -1;                                      // autoEqAirClass
        double airFallbackFreq = 2000.0, airFallbackGain = 0.0; // autoEqAirFallbackFreq, autoEqAirFallbackGain
        int progress = 0;                                       // autoEqProgress (ProgressBits)
    };

    /** Centre of analysis band i: third-octave steps from 30 Hz to 9600 Hz. */
    static double bandCentre (int band) noexcept;

    /** Air tilt range of a class; classes outside 0..13 use the unclassified row. */
    static AirRange airRangeForClass (int materialClass) noexcept;

    /** Designs the filters for fs and restarts the analysis; keeps the current proposals. */
    void prepare (double sampleRate) noexcept;

    /** Starts a new listening pass from the given parameter snapshot (the AUTO EQ lamp).
        Ends with setTarget on the air band, which becomes the reference. */
    void arm (const ArmSettings& settings) noexcept;

    /** Restarts the air analysis from the given air band. Unless keepReference, that band also
        becomes the reference: what the user had, which a weaker proposal never replaces. */
    void setTarget (double frequency, double gainDb, double slope, bool keepReference) noexcept;

    /** Stops proposing an air band (AUTO EQ switched off, or the target withdrawn). */
    void dropTarget() noexcept;

    /** Clears the air chains, energies and tilts; the air targets become the current values. */
    void restartAir() noexcept;

    /** Runs one block. signalActive is the block's signal flag; materialClass is -1..13.
        Returns true on the one block in which the listener completes. */
    bool analyse (const float* left, const float* right, int numSamples, bool signalActive, int materialClass) noexcept;

    /** Low-cut limits of a class; class 3 looks at the current band levels. */
    CutLimits lowCutForClass (int materialClass) const noexcept;

    Outputs getOutputs() const noexcept;

    // Inspection, for the processor's diagnostics and for tests.
    int getPhase() const noexcept { return phase; }
    bool isDone() const noexcept { return done; }
    double getBandLevelDb (int band) const noexcept { return bandLevel[(size_t) band]; }
    int getCurrentPeakBand() const noexcept { return currentPeakBand; }
    double getLowCutTarget() const noexcept { return lowCutTarget; }
    double getPeakGainTarget() const noexcept { return peakGainTarget; }
    double getAirFreqTarget() const noexcept { return airFreqTarget; }
    double getAirGainTarget() const noexcept { return airGainTarget; }
    bool isAirDecided() const noexcept { return airDecided; }
    bool isPeakGainFrozen() const noexcept { return frozen; }
    int getWindowLength() const noexcept { return windowLength; }

private:
    bool closeWindow (bool signalActive, int materialClass) noexcept;
    void decideAir (double airEnergy, double presenceEnergy, int materialClass) noexcept;
    void searchPeak (double top) noexcept;
    bool updateCompletion() noexcept;
    double neighbourMean (int band) const noexcept;
    double peakQForBand (int band) const noexcept;
    void setAirBaseTargets() noexcept;
    /** Clears the band levels, histograms and decisions; the low-cut and peak targets become the
        current values. */
    void forgetDecisions() noexcept;

    // Analysis band-passes, one array per coefficient so the per-sample loop vectorises.
    std::array<double, numBands> bandB0 {}, bandA1 {}, bandA2 {}, bandS1 {}, bandS2 {};
    std::array<double, numBands> bandSum {}, bandLevel {};

    Biquad airHigh1, airHigh2, airLow, presenceHigh1, presenceHigh2, presenceLow1, presenceLow2;
    double airEnergy = 0.0, presenceEnergy = 0.0;

    int windowCount = 0;
    int windowLength = 12000;
    double sampleRate = 48000.0;

    int phase = 0;
    int phaseOneWindows = 0;

    // Low cut
    std::array<int, numBands> lowHistogram {};
    int lowWindows = 0;
    bool lowCutDecided = false;
    int decidedLowBand = -1;
    double lowCut = 20.0, lowCutTarget = 20.0;
    int latchedClass = -2;
    double minimumCut = 0.0, maximumCut = 320.0;

    // Vuvir Ede peak; histogram entry 0 counts windows without a peak
    std::array<int, numBands + 1> peakHistogram {};
    int peakWindows = 0;
    int lastPeakBand = -1, peakRepeats = 0;
    int currentPeakBand = -1;
    bool peakDecided = false;
    double decidedPeakFreq = 1000.0, decidedPeakQ = 2.2;
    double peakFreq = 1000.0, peakGain = 0.0, peakQ = 2.2;
    double peakFreqTarget = 1000.0, peakGainTarget = 0.0, peakQTarget = 2.2;
    int freezeCountdown = -1;
    bool frozen = false;

    // Air band
    bool airTargetActive = false;
    bool airDecided = false;
    std::array<double, maxTilts> tilts {}, sortedTilts {};
    int tiltCount = 0;
    int airClass = -1;
    double medianTilt = 0.0;
    double airFreq = 2000.0, airGain = 0.0, airSlope = 0.0;
    double airFreqTarget = 2000.0, airGainTarget = 0.0, airSlopeTarget = 0.0;
    double referenceFreq = 2000.0, referenceGain = 0.0;
    double fallbackFreq = 2000.0, fallbackGain = 0.0;

    // Completion
    int settledWindows = 0;
    bool done = false;
};

} // namespace morva::dsp
