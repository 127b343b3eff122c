#pragma once

#include "FastLogExp.h"
#include "DspMath.h"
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
        spreadConstants();
    }

    /** Sets the gate threshold and the powers derived from it. */
    void setGateThreshold (double thresholdDb) noexcept
    {
        gateThreshold = thresholdDb;
        spreadConstants();
    }

    /** Detectors to their resting places, warm-up restarted, gain 1. Also takes up any
        constants assigned directly since the last call. */
    void reset() noexcept
    {
        spreadConstants();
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
        const V zero = splat<V> (0.0);
        const V& floorV = lanes.floor;
        const V& ceilingV = lanes.ceiling;
        V p = s * s + splat<V> (powerFloor);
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
            g = (lanes.ceilingDb - powerDb (upDetector)) * lanes.upRatio * gateFactor
              - (powerDb (downDetector) - lanes.floorDb) * lanes.downRatio;
        }
        else
        {
            // Attack on a rise, release on a fall, without a branch: on real material the
            // direction changes from sample to sample.
            V d = p - gateDetector;
            gateDetector += laneMax (d, zero) * lanes.attack + laneMin (d, zero) * lanes.gateRelease;
            d = p - downDetector;
            downDetector = laneMax (downDetector + laneMax (d, zero) * lanes.attack + laneMin (d, zero) * lanes.release, floorV);
            d = p - upDetector;
            upDetector = laneMin (upDetector + laneMax (d, zero) * lanes.attack + laneMin (d, zero) * lanes.release, ceilingV);

            // Each logarithm is taken only when some lane needs it; on most material that is
            // one of the three.
            const auto isOver = downDetector > floorV;
            V over = zero;
            if (anyLane (isOver))
                over = select (isOver, powerDb (downDetector) - lanes.floorDb, zero);

            const V gatePower = gateDetector + splat<V> (powerFloor);
            const auto inFade = gatePower < lanes.gateStartPower;
            V v = splat<V> (1.0);
            if (anyLane (inFade))
            {
                // Weight (1 - (threshold - level) / 16)^2 below the threshold, 0 from 16 dB under.
                const auto faded = gatePower <= lanes.gateEndPower;
                v = zero;
                if (! allLanes (faded))
                {
                    V w = splat<V> (1.0) - (lanes.gateThreshold - powerDb (gatePower)) * splat<V> (1.0 / gateFadeDb);
                    w = laneMin (laneMax (w, zero), splat<V> (1.0));
                    v = select (faded, zero, w * w);
                }
            }

            // The weight falls smoothly and rises at once.
            v = select (v < gateFactor, gateFactor + (v - gateFactor) * lanes.gateSmoothing, v);
            gateFactor = v;

            const auto isUnder = (v > zero) & (upDetector < ceilingV);
            V under = zero;
            if (anyLane (isUnder))
                under = select (isUnder, lanes.ceilingDb - powerDb (upDetector), zero);

            g = under * lanes.upRatio * v - over * lanes.downRatio;
        }

        const auto unity = exactlyEqual (g, zero);
        gain = splat<V> (1.0);
        if (! allLanes (unity))
            gain = select (unity, gain, fastExp (laneMin (g, lanes.maxGainDb) * splat<V> (nepersPerDb)));
        return gain;
    }

    // The constants spread across the lanes, with the thresholds in dB (taken through the
    // same logarithm as the detectors, so a detector resting on a threshold gives exactly 0 dB)
    // and the power bounds of the gate's fade (its threshold, and 16 dB under it where the
    // weight reaches 0).
    struct Spread
    {
        V floor, ceiling, floorDb, ceilingDb, downRatio, upRatio, attack, release;
        V gateThreshold, gateRelease, gateSmoothing, maxGainDb, gateStartPower, gateEndPower;
    };

    const Spread& spread() const noexcept { return lanes; }

    static constexpr double powerFloor = 1.0e-30;
    static constexpr double gateFadeDb = 16.0;
    static constexpr double nepersPerDb = 0.11512925464970229; // ln 10 / 20

    /** Level in dB of a power, per lane, as the detectors read it. */
    template <typename W>
    LANES_INLINE static W powerDb (W power) noexcept { return splat<W> (powerDbPerLn) * fastLog (power); }

    /** Clears a gate factor that has decayed to nothing, so it never turns denormal. */
    void clearTinyStates() noexcept
    {
        gateFactor = select (gateFactor < splat<V> (1.0e-15), splat<V> (0.0), gateFactor);
    }

private:
    static constexpr double powerDbPerLn = 4.3429448190325175; // 10 / ln 10

    Spread lanes {};

    void spreadConstants() noexcept
    {
        lanes.floor = splat<V> (floor);
        lanes.ceiling = splat<V> (ceiling);
        lanes.floorDb = powerDb (lanes.floor);
        lanes.ceilingDb = powerDb (lanes.ceiling);
        lanes.downRatio = splat<V> (downRatio);
        lanes.upRatio = splat<V> (upRatio);
        lanes.attack = splat<V> (attack);
        lanes.release = splat<V> (release);
        lanes.gateThreshold = splat<V> (gateThreshold);
        lanes.gateRelease = splat<V> (gateRelease);
        lanes.gateSmoothing = splat<V> (gateSmoothing);
        lanes.maxGainDb = splat<V> (maxGainDb);
        lanes.gateStartPower = splat<V> (dbToPower (gateThreshold));
        lanes.gateEndPower = splat<V> (dbToPower (gateThreshold - gateFadeDb));
    }
};

} // namespace morva::dsp
