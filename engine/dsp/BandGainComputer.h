#pragma once

#include <cstdint>

namespace morva::dsp
{

/** The gain computer of one compressor band: downward compression above the floor, upward lift
    below the ceiling (faded out by a level gate on very quiet passages), capped at +30.1 dB.
    Levels are powers (squared amplitudes); gains are computed in dB and returned linear. */
struct BandGainComputer
{
    double floor = 1.0;           // downward threshold as power
    double ceiling = 1.0;         // upward threshold as power
    double downRatio = 0.0;       // share of the excess over the floor taken off
    double upRatio = 0.0;         // share of the shortfall under the ceiling added
    double attack = 1.0;          // all three detectors, rising power
    double release = 1.0;         // down and up detectors, falling power
    double downDetector = 1.0;    // never below floor
    double upDetector = 1.0;      // never above ceiling
    double gateDetector = 1.0;
    double gateThreshold = -58.0; // dB
    double gateFactor = 1.0;      // 0..1 weight of the upward gain
    std::int32_t warmupLeft = 0;
    double warmupPeak = 1.0;
    double gateRelease = 1.0;     // gate detector, falling power
    double gateSmoothing = 1.0;   // gate factor, falling
    std::int32_t warmupLength = 8;
    double maxGainDb = 30.10299956639812; // 20 log10 (32)
    double gain = 1.0;            // last linear gain
    std::int32_t style = 0;       // 0 low, 1 mid, 2 high

    /** Sets the gate threshold and the powers derived from it. */
    void setGateThreshold (double thresholdDb) noexcept;

    /** Detectors to their resting places, warm-up restarted, gain 1. */
    void reset() noexcept;

    /** Gain for one band sample. */
    double process (double s) noexcept;

    /** Clears a gate factor that has decayed to nothing, so it never turns denormal. */
    void clearTinyStates() noexcept;

private:
    // Power bounds of the gate's fade (threshold, and 16 dB below it where the weight is 0),
    // so that the logarithm is only taken inside the fade.
    double gateStartPower = 1.5848931924611107e-06; // -58 dB
    double gateEndPower = 3.981071705534969e-08;    // -74 dB
};

} // namespace morva::dsp
