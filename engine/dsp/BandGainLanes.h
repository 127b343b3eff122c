#pragma once

#include "BandGainComputer.h"

#include <array>
#include <cstddef>
#include <limits>

namespace morva::dsp
{

/** The compressor's three gain computers of both channels side by side in eight lanes (low,
    mid and high, left and right, and a spare pair that shadows the high band), run over a
    stretch of band samples in four passes: the detectors, which recur from sample to sample but
    cost little; the logarithms, which depend on the detectors alone; the gate weight's
    smoothing, which recurs again (skipped where no weight fades); and the gains with their
    exponentials. Each lane computes what
    BandGainComputer::process computes, in the same order; the passes only keep the expensive
    parts off the chains that recur. E is the machine's vector: the eight lanes are held as as
    many E as they need.

    For computers past their warm-up. load() takes constants and states, store() hands the
    states back. */
template <typename E>
class BandGainLanes
{
public:
    static constexpr int lanes = 8;
    static constexpr int parts = lanes / LaneTraits<E>::count;
    static constexpr int maxLength = 64;
    using Computer = BandGainComputer<StereoLanes>;

    /** Eight lanes of one sample. */
    using Sample = std::array<E, (std::size_t) parts>;

    void load (const std::array<Computer, 3>& computers) noexcept;
    void store (std::array<Computer, 3>& computers) const noexcept;

    /** The gains of n (<= maxLength) samples of the three bands (lanes as above). */
    LANES_INLINE void process (const Sample* band, Sample* gain, int n) noexcept
    {
        detect (band, n);
        readLevels<true> (n);
        const bool fading = anyFade();
        if (fading)
            smoothGate (n);
        else
            gateFactor.fill (splat<E> (1.0)); // every weight 1: the factor, never above 1, rises to it at once
        computeGains (gain, n);
    }

    /** process() for n (>= 1) samples whose gains nobody uses but the last: the states end as
        process() leaves them. The detectors and the gate run on (the gate's logarithms only
        where it fades); the levels and gains, which no later sample depends on, are computed
        for the last sample alone. */
    LANES_INLINE void follow (const Sample* band, int n) noexcept
    {
        detect (band, n);
        const bool fading = anyFade();
        if (fading)
        {
            readLevels<false> (n);
            smoothGate (n);
        }
        else
        {
            gateFactor.fill (splat<E> (1.0));
        }
        lastGain = gainAt (n - 1, fading);
    }

    /** The gains of the last sample process() or follow() took. */
    LANES_INLINE const Sample& getLastGain() const noexcept { return lastGain; }

private:
    using Constants = BandGainComputer<E>::Spread;
    std::array<Constants, (std::size_t) parts> k {};
    Sample downDetector {}, upDetector {}, gateDetector {}, gateFactor {}, lastGain {};

    alignas (64) std::array<Sample, maxLength> down {}, up {}, gate {}, over {}, under {}, weight {};
    // The last part's levels in dB as its passes take them, two samples a vector (see pair()).
    alignas (64) std::array<E, maxLength / 2> overPairs {}, underPairs {};

    struct Needs
    {
        bool over, under, fade;
    };
    std::array<Needs, (std::size_t) parts> needs {};

    // 1. The three detectors: attack on a rise, release on a fall. The parts' chains run
    // interleaved, so each waits less on its own. On the way, which of the logarithms some lane
    // of each part needs somewhere in the stretch.
    LANES_INLINE void detect (const Sample* band, int n) noexcept
    {
        const E zero {};
        Sample g = gateDetector, d = downDetector, u = upDetector;
        // Each need is a threshold crossed by some sample, so the extreme of the stretch tells.
        // The gate detector turns NaN after an infinite input: the minimum skips such a sample,
        // as the comparison would.
        Sample highest, lowest, quietest;
        for (std::size_t q = 0; q < parts; ++q)
        {
            highest[q] = k[q].floor;
            lowest[q] = k[q].ceiling;
            quietest[q] = splat<E> (std::numeric_limits<double>::infinity());
        }
        if constexpr (pairedPart >= 0)
            d[last] = __builtin_shufflevector (d[last], u[last], 0, 1, 4, 5);
        for (int i = 0; i < n; ++i)
            for (std::size_t q = 0; q < (std::size_t) livingParts; ++q)
            {
                const auto& c = k[q];
                const E s = band[i][q];
                const E p = s * s + splat<E> (Computer::powerFloor);
                E e = p - g[q];
                g[q] += laneMax (e, zero) * c.attack + laneMin (e, zero) * c.gateRelease;
                if constexpr (pairedPart >= 0)
                {
                    if (q == last)
                    {
                        // The last part holds the high band twice: its down and up detectors share
                        // one vector there (down in the first half, up in the second), with the
                        // same arithmetic; each half takes its own bound.
                        e = p - d[q];
                        const E t = d[q] + laneMax (e, zero) * c.attack + laneMin (e, zero) * c.release;
                        d[q] = __builtin_shufflevector (laneMax (t, c.floor), laneMin (t, c.ceiling), 0, 1, 6, 7);
                        gate[(std::size_t) i][q] = g[q];
                        down[(std::size_t) i][q] = d[q];
                        highest[q] = laneMax (d[q], highest[q]);
                        lowest[q] = laneMin (d[q], lowest[q]);
                        quietest[q] = laneMin (g[q], quietest[q]);
                        continue;
                    }
                }
                e = p - d[q];
                d[q] = laneMax (d[q] + laneMax (e, zero) * c.attack + laneMin (e, zero) * c.release, c.floor);
                e = p - u[q];
                u[q] = laneMin (u[q] + laneMax (e, zero) * c.attack + laneMin (e, zero) * c.release, c.ceiling);
                gate[(std::size_t) i][q] = g[q];
                down[(std::size_t) i][q] = d[q];
                up[(std::size_t) i][q] = u[q];
                highest[q] = laneMax (d[q], highest[q]);
                lowest[q] = laneMin (u[q], lowest[q]);
                quietest[q] = laneMin (g[q], quietest[q]);
            }
        if constexpr (pairedPart >= 0)
        {
            u[last] = __builtin_shufflevector (d[last], d[last], 2, 3, 2, 3);
            d[last] = __builtin_shufflevector (d[last], d[last], 0, 1, 0, 1);
            highest[last] = __builtin_shufflevector (highest[last], highest[last], 0, 1, 0, 1);
            lowest[last] = __builtin_shufflevector (lowest[last], lowest[last], 2, 3, 2, 3);
        }
        for (std::size_t q = 0; q < parts; ++q)
            needs[q] = { anyLane (highest[q] > k[q].floor), anyLane (lowest[q] < k[q].ceiling),
                         anyLane (quietest[q] + splat<E> (Computer::powerFloor) < k[q].gateStartPower) };
        gateDetector = g;
        downDetector = d;
        upDetector = u;
    }

    LANES_INLINE bool anyFade() const noexcept
    {
        bool fading = false;
        for (int q = 0; q < livingParts; ++q)
            fading = fading || needs[(std::size_t) q].fade;
        return fading;
    }

    // 2. What the detectors read in dB, and the gate's weight before smoothing (the weight alone
    // without withLevels). A channel's gate takes the weight of the fade whenever either channel
    // of its band is in the fade, as the two-lane computer does. A logarithm that no sample of
    // the stretch uses is not taken: a lane's value does not depend on whether its neighbours
    // needed theirs.
    template <bool withLevels>
    LANES_INLINE void readLevels (int n) noexcept
    {
        for (int q = 0; q < livingParts; ++q)
        {
            const auto& c = k[(std::size_t) q];
            const Needs& stretchNeeds = needs[(std::size_t) q];
            const Needs partNeeds { withLevels && stretchNeeds.over, withLevels && stretchNeeds.under, stretchNeeds.fade };
            if (q == pairedPart)
            {
                for (int i = 0; i < n; i += 2)
                {
                    const auto j = (std::size_t) i, j1 = (std::size_t) (i + 1 < n ? i + 1 : i);
                    const Levels l = levelsOf (pair (down[j][last], down[j1][last]), pairUp (down[j][last], down[j1][last]),
                                               pair (gate[j][last], gate[j1][last]), partNeeds, c);
                    if constexpr (withLevels)
                    {
                        overPairs[j / 2] = l.over;
                        underPairs[j / 2] = l.under;
                    }
                    unpair (l.weight, weight[j][last], weight[j1][last]);
                }
                continue;
            }
            for (int i = 0; i < n; ++i)
            {
                const auto j = (std::size_t) i;
                const Levels l = levelsOf (down[j][(std::size_t) q], up[j][(std::size_t) q], gate[j][(std::size_t) q], partNeeds, c);
                if constexpr (withLevels)
                {
                    over[j][(std::size_t) q] = l.over;
                    under[j][(std::size_t) q] = l.under;
                }
                weight[j][(std::size_t) q] = l.weight;
            }
        }
    }

    struct Levels
    {
        E over, under, weight;
    };

    // Where no lane is under, under is never read (computeGains lifts only lanes under the
    // ceiling), so it may hold anything finite.
    LANES_INLINE static Levels levelsOf (E downLevel, E upLevel, E gateLevel, const Needs& needs, const Constants& c) noexcept
    {
        const E zero {};
        return { needs.over ? select (downLevel > c.floor, Computer::powerDb (downLevel) - c.floorDb, zero) : zero,
                 needs.under ? c.ceilingDb - Computer::powerDb (upLevel) : zero,
                 needs.fade ? fadeWeight (gateLevel, c) : splat<E> (1.0) };
    }

    LANES_INLINE static E fadeWeight (E gateLevel, const Constants& c) noexcept
    {
        const E zero {}, one = splat<E> (1.0);
        const E gatePower = gateLevel + splat<E> (Computer::powerFloor);
        const auto inFade = gatePower < c.gateStartPower;
        auto bandInFade = inFade;
        if constexpr (LaneTraits<E>::count == 2)
            bandInFade = inFade | __builtin_shufflevector (inFade, inFade, 1, 0);
        else
            bandInFade = inFade | __builtin_shufflevector (inFade, inFade, 1, 0, 3, 2);
        E w = one - (c.gateThreshold - Computer::powerDb (gatePower)) * splat<E> (1.0 / Computer::gateFadeDb);
        w = laneMin (laneMax (w, zero), one);
        return select (bandInFade, select (gatePower <= c.gateEndPower, zero, w * w), one);
    }

    // 3. The weight falls smoothly and rises at once.
    LANES_INLINE void smoothGate (int n) noexcept
    {
        Sample f = gateFactor;
        for (int i = 0; i < n; ++i)
            for (std::size_t q = 0; q < (std::size_t) livingParts; ++q)
            {
                E& v = weight[(std::size_t) i][q];
                f[q] = select (v < f[q], f[q] + (v - f[q]) * k[q].gateSmoothing, v);
                v = f[q];
            }
        gateFactor = f;
    }

    // 4. Upward lift while the gate lets it, less the downward reduction, as a linear gain.
    LANES_INLINE void computeGains (Sample* gain, int n) noexcept
    {
        for (int q = 0; q < livingParts; ++q)
        {
            const auto& c = k[(std::size_t) q];
            if (q == pairedPart)
            {
                for (int i = 0; i < n; i += 2)
                {
                    const auto j = (std::size_t) i, j1 = (std::size_t) (i + 1 < n ? i + 1 : i);
                    const E g = gainOf (pair (weight[j][last], weight[j1][last]), pairUp (down[j][last], down[j1][last]),
                                        underPairs[j / 2], overPairs[j / 2], c);
                    unpair (g, gain[j][last], gain[j1][last]);
                }
                continue;
            }
            for (int i = 0; i < n; ++i)
            {
                const auto j = (std::size_t) i;
                gain[j][(std::size_t) q] = gainOf (weight[j][(std::size_t) q], up[j][(std::size_t) q], under[j][(std::size_t) q],
                                                   over[j][(std::size_t) q], c);
            }
        }
        if (n > 0)
            lastGain = gain[n - 1];
    }

    // computeGains() for sample i alone, after the gate's pass when fading (its weights are
    // 1 otherwise). Each lane takes the same operations; the paired part takes the sample in
    // both halves.
    LANES_INLINE Sample gainAt (int i, bool fading) const noexcept
    {
        const auto j = (std::size_t) i;
        const E one = splat<E> (1.0);
        Sample g = lastGain; // the unused spare part of two-lane vectors keeps what it held
        for (int q = 0; q < livingParts; ++q)
        {
            const auto p = (std::size_t) q;
            const auto& c = k[p];
            const Needs levelNeeds { needs[p].over, needs[p].under, false };
            if (q == pairedPart)
            {
                const E upLevel = pairUp (down[j][last], down[j][last]);
                const Levels l = levelsOf (pair (down[j][last], down[j][last]), upLevel, E {}, levelNeeds, c);
                const E v = fading ? pair (weight[j][last], weight[j][last]) : one;
                E unused;
                unpair (gainOf (v, upLevel, l.under, l.over, c), g[last], unused);
                continue;
            }
            const Levels l = levelsOf (down[j][p], up[j][p], E {}, levelNeeds, c);
            g[p] = gainOf (fading ? weight[j][p] : one, up[j][p], l.under, l.over, c);
        }
        return g;
    }

    LANES_INLINE static E gainOf (E v, E upLevel, E underDb, E overDb, const Constants& c) noexcept
    {
        const E zero {};
        const E lift = select ((v > zero) & (upLevel < c.ceiling), underDb, zero);
        const E g = lift * c.upRatio * v - overDb * c.downRatio;
        return select (g == zero, splat<E> (1.0), fastExp (laneMin (g, c.maxGainDb) * splat<E> (Computer::nepersPerDb)));
    }

    // The last part of four-lane vectors holds the high band twice (the spare pair shadows it),
    // so the passes without a chain from sample to sample take the high band of two samples in
    // one vector there, and hand each sample its pair in both halves, as if computed in place.
    // In two-lane vectors the spare pair is a part of its own, which nothing reads: it is
    // skipped.
    static constexpr int pairedPart = LaneTraits<E>::count == 4 ? parts - 1 : -1;
    static constexpr std::size_t last = parts - 1;
    static constexpr int livingParts = LaneTraits<E>::count == 2 ? parts - 1 : parts;

    LANES_INLINE static E pair (E first, E second) noexcept
    {
        if constexpr (LaneTraits<E>::count == 4)
            return __builtin_shufflevector (first, second, 0, 1, 4, 5);
        else
            return first;
    }

    // The up detectors of two samples from the last part, which holds them in its second half.
    LANES_INLINE static E pairUp (E first, E second) noexcept
    {
        if constexpr (LaneTraits<E>::count == 4)
            return __builtin_shufflevector (first, second, 2, 3, 6, 7);
        else
            return first;
    }

    LANES_INLINE static void unpair (E v, E& first, E& second) noexcept
    {
        if constexpr (LaneTraits<E>::count == 4)
        {
            second = __builtin_shufflevector (v, v, 2, 3, 2, 3);
            first = __builtin_shufflevector (v, v, 0, 1, 0, 1);
        }
        else
        {
            first = second = v;
        }
    }
};

} // namespace morva::dsp
