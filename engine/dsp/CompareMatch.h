#pragma once

#include "DryHistory.h"

namespace morva::dsp
{

/** A/B compare: cross-fades the processed output with the latency-aligned unprocessed input and
    matches their loudness by turning the louder side down to the quieter one. The measurement
    takes the momentary loudness of both sides from two meters that the owner feeds. */
class CompareMatch
{
public:
    /** Clears everything, the measurement included. */
    void prepare (double sampleRate);

    /** Compare off and the mix and match gain at rest; the measurement is kept. */
    void reset() noexcept;

    /** After a pause in the audio: reset() and a half-second pause of the measurement. */
    void resetAfterPause() noexcept;

    struct Block
    {
        bool realtime = true;
        bool compareOn = false;
        bool sideA = false;        // listening to the unprocessed input
        int reportedLatency = 0;
        bool presetChanged = false;
    };

    void beginBlock (const Block& block, const DryHistory& history) noexcept;

    /** Mixes in the unprocessed input for sample i of the block (s = the history's write index at
        the block start) and applies the match gain. */
    void process (double& left, double& right, int i, int s, const DryHistory& history) noexcept;

    /** process() on n samples in place, the first being sample i of the block. */
    void processBlock (double* left, double* right, int n, int i, int s, const DryHistory& history) noexcept;

    /** The measurement, after the block. Momentary loudness in LUFS of both sides. */
    void endBlock (int n, bool realtime, double wetLufs, double dryLufs, bool bandListen, bool stoppedAfterPlaying) noexcept;

    int getDelay() const noexcept { return delay; }
    double getMatchGainDb() const noexcept { return matchGainDb; }
    double getMix() const noexcept { return mix; }
    bool isMatchReady() const noexcept { return matchReady; }
    double getLoudnessDiffDb() const noexcept { return loudnessDiffDb; }

private:
    double fs = 48000.0;
    double mix = 0.0;
    int delay = 0, previousDelay = 0;
    double delayFade = 1.0;
    double matchGainDb = 0.0;
    // The linear form of matchGainDb, worked out again only when the ramp moves it.
    double matchGain = 1.0, matchGainOfDb = 0.0;
    int fastLeft = 0;
    int measureHoldOff = 0;
    double dryPower = 0.0, wetPower = 0.0;
    double measuredSamples = 0.0, validSamples = 0.0;
    bool frozen = false;
    int frozenSamples = 0;
    bool frozenValid = false;
    double frozenDiffDb = 0.0;
    bool wasEngaged = false, wasSideA = false, wasValid = false, wasBandListen = false;
    bool matchReady = false;
    double loudnessDiffDb = 0.0;

    // Per block
    double mixTarget = 0.0, mixStep = 0.0;
    double matchTargetDb = 0.0, matchStepDb = 0.0;
};

} // namespace morva::dsp
