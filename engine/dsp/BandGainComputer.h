#pragma once

#include "FastLogExp.h"
#include "Lanes.h"

#include <cmath>
#include <cstdint>

namespace morva::dsp
{

/** The gain computer of one compressor band: downward compression above the floor, upward lift
    below the ceiling (faded out by a level gate on very quiet passages), capped at +30.1 dB.
    Levels are powers (squared amplitudes); gains are computed in dB and returned linear.

    V is double for one channel or StereoLanes for two unlinked channels side by side: every
    state is per lane, every constant shared. */
template <typename V>
struct BandGainComputer
{
    double floor = 1.0;           // downward threshold as power
    double ceiling = 1.0;         // upward threshold as power
    double downRatio = 0.0;       // share of the excess over the floor taken off
    double upRatio = 0.0;         // share of the shortfall under the ceiling added
    double attack = 1.0;          // all three detectors, rising power
    double release = 1.0;         // down and up detectors, falling power
    V downDetector = splat<V> (1.0); // never below floor
    V upDetector = splat<V> (1.0);   // never above ceiling
    V gateDetector = splat<V> (1.0);
    double gateThreshold = -58.0; // dB
    V gateFactor = splat<V> (1.0);   // 0..1 weight of the upward gain
    std::int32_t warmupLeft = 0;
    V warmupPeak = splat<V> (1.0);
    double gateRelease = 1.0;     // gate detector, falling power
    double gateSmoothing = 1.0;   // gate factor, falling
    std::int32_t warmupLength = 8;
    double maxGainDb = 30.10299956639812; // 20 log10 (32)
    V gain = splat<V> (1.0);      // last linear gain
    std::int32_t style = 0;       // 0 low, 1 mid, 2 high

    /** Sets floor and ceiling (powers). */
    void setThresholds (double floorPower, double ceilingPower) noexcept
    {
        floor = floorPower;
        ceiling = ceilingPower;
        // Through the same logarithm as the detectors, so a detector resting on a threshold
        // gives exactly 0 dB.
        floorDb = powerDbPerLn * fastLog (floor);
        ceilingDb = powerDbPerLn * fastLog (ceiling);
    }

    /** Sets the gate threshold and the powers derived from it. */
    void setGateThreshold (double thresholdDb) noexcept
    {
        gateThreshold = thresholdDb;
        gateStartPower = std::pow (10.0, thresholdDb / 10.0);
        gateEndPower = std::pow (10.0, (thresholdDb - gateFadeDb) / 10.0);
    }

    /** Detectors to their resting places, warm-up restarted, gain 1. */
    void reset() noexcept
    {
        downDetector = splat<V> (floor);
        upDetector = splat<V> (ceiling);
        warmupPeak = splat<V> (ceiling);
        gateDetector = splat<V> (6.309573444801929e-05); // 10^-4.2
        gain = splat<V> (1.0);
        gateFactor = splat<V> (1.0);
        warmupLeft = warmupLength;
    }

    /** Gain for one band sample (per lane). */
    inline V process (V s) noexcept
    {
        const V floorV = splat<V> (floor);
        const V ceilingV = splat<V> (ceiling);
        const V zero = splat<V> (0.0);
        V p = s * s + powerFloor;
        V g;

        if (warmupLeft > 0)
        {
            // Straight after a reset the detectors jump to the running peak, so a loud start
            // is met with the right gain at once instead of overshooting while they catch up.
            --warmupLeft;
            warmupPeak = laneMax (warmupPeak, p);
            p = warmupPeak;
            gateDetector = p;
            downDetector = laneMax (floorV, p);
            upDetector = laneMin (ceilingV, p);
            g = (ceilingDb - powerDb (upDetector)) * upRatio * gateFactor
              - (powerDb (downDetector) - floorDb) * downRatio;
        }
        else
        {
            // Attack on a rise, release on a fall, without a branch: on real material the
            // direction changes from sample to sample.
            V d = p - gateDetector;
            gateDetector += laneMax (d, zero) * attack + laneMin (d, zero) * gateRelease;
            d = p - downDetector;
            downDetector = laneMax (downDetector + laneMax (d, zero) * attack + laneMin (d, zero) * release, floorV);
            d = p - upDetector;
            upDetector = laneMin (upDetector + laneMax (d, zero) * attack + laneMin (d, zero) * release, ceilingV);

            // Each logarithm is taken only when some lane needs it; on most material that is
            // one of the three.
            const auto isOver = downDetector > floorV;
            V over = zero;
            if (anyLane (isOver))
                over = select (isOver, powerDb (downDetector) - floorDb, zero);

            const V gatePower = gateDetector + powerFloor;
            const auto inFade = gatePower < splat<V> (gateStartPower);
            V v = splat<V> (1.0);
            if (anyLane (inFade))
            {
                // Weight (1 - (threshold - level) / 16)^2 below the threshold, 0 from 16 dB under.
                const auto faded = gatePower <= splat<V> (gateEndPower);
                v = zero;
                if (! allLanes (faded))
                {
                    V w = splat<V> (1.0) - (gateThreshold - powerDb (gatePower)) * (1.0 / gateFadeDb);
                    w = laneMin (laneMax (w, zero), splat<V> (1.0));
                    v = select (faded, zero, w * w);
                }
            }

            // The weight falls smoothly and rises at once.
            v = select (v < gateFactor, gateFactor + (v - gateFactor) * gateSmoothing, v);
            gateFactor = v;

            const auto isUnder = (v > zero) & (upDetector < ceilingV);
            V under = zero;
            if (anyLane (isUnder))
                under = select (isUnder, ceilingDb - powerDb (upDetector), zero);

            g = under * upRatio * v - over * downRatio;
        }

        const auto unity = g == zero;
        gain = splat<V> (1.0);
        if (! allLanes (unity))
            gain = select (unity, gain, fastExp (laneMin (g, splat<V> (maxGainDb)) * nepersPerDb));
        return gain;
    }

    /** Clears a gate factor that has decayed to nothing, so it never turns denormal. */
    void clearTinyStates() noexcept
    {
        gateFactor = select (gateFactor < splat<V> (1.0e-15), splat<V> (0.0), gateFactor);
    }

private:
    static constexpr double powerFloor = 1.0e-30;
    static constexpr double gateFadeDb = 16.0;
    static constexpr double powerDbPerLn = 4.3429448190325175; // 10 / ln 10
    static constexpr double nepersPerDb = 0.11512925464970229; // ln 10 / 20

    static V powerDb (V power) noexcept { return powerDbPerLn * fastLog (power); }

    double floorDb = 0.0, ceilingDb = 0.0;
    // Power bounds of the gate's fade (threshold, and 16 dB below it where the weight is 0).
    double gateStartPower = 1.5848931924611107e-06; // -58 dB
    double gateEndPower = 3.981071705534969e-08;    // -74 dB
};

} // namespace morva::dsp
