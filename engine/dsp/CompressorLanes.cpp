/*
 * Runs the three-band compressor over a block in vector lanes. runLanes() loads the crossover and
 * gain-computer states into the lane workers. For each stretch it splits the input into bands,
 * computes per-band gains, and mixes the bands back with depth, band gains and make-up. It also
 * adds each sample to the band meters, and it hands the states and meter sums back at the end.
 * run() is the same template built twice, once with two-lane vectors and, when that build is
 * available, once with four-lane vectors. MeterLanes holds the meter sums in lanes for the whole
 * block and converts them only at the block's ends.
 */
#include "CompressorLanes.h"

#include "DspMath.h"

#include <cstring>
#include <type_traits>

namespace morva::dsp
{

namespace
{
    /** The band meters' sums in lanes, each lane summing what CompressorMeterSums::add sums for
        its band, in its order: in two-lane vectors low and mid, then high twice; in four-lane
        vectors low, high, mid, high (where the bands fall without crossing the halves). */
    template <typename E>
    struct MeterLanes
    {
        static constexpr int width = LaneTraits<E>::count;
        // One vector with four lanes, two with two lanes.
        static constexpr std::size_t parts = 4 / width;
        using Bands = std::array<E, parts>;
        using Sample = BandGainLanes<E>::Sample;

        // With two lanes, [0] holds low and mid and [1] holds high twice; with four lanes, one
        // vector holds low, high, mid, high.
        Bands gainSum, movement, peak, lastGain;

        LANES_INLINE explicit MeterLanes (const CompressorMeterSums& m) noexcept
            : gainSum (spread (m.gainSum)), movement (spread (m.movement)), peak (spread (m.peak)), lastGain (spread (m.lastGain))
        {
        }

        /** A sample mixed at depth 0 (see CompressorMeterSums): a gain of 1, no movement. Its
            gain goes in with last(). */
        LANES_INLINE void addUnheard (const Sample& band) noexcept
        {
            const Bands leftBand = leftOf (band);
            for (std::size_t p = 0; p < parts; ++p)
            {
                // A depth-0 sample adds a gain of exactly 1 and leaves movement and lastGain
                // untouched.
                gainSum[p] = gainSum[p] + splat<E> (1.0);
                // The peak follows only the left channel's band sample.
                const E magnitude = laneAbs (leftBand[p]);
                peak[p] = select (peak[p] < magnitude, magnitude, peak[p]);
            }
        }

        /** The gains of the last sample added, where the next movement starts. */
        LANES_INLINE void last (const Sample& gain) noexcept
        {
            const Bands sums = channelSums (gain);
            for (std::size_t p = 0; p < parts; ++p)
                lastGain[p] = splat<E> (0.5) * sums[p];
        }

        LANES_INLINE void store (CompressorMeterSums& m) const noexcept
        {
            gather (gainSum, m.gainSum);
            gather (movement, m.movement);
            gather (peak, m.peak);
            gather (lastGain, m.lastGain);
        }

        /** One sample's gains and band samples in the gain computers' eight lanes. */
        LANES_INLINE void add (const Sample& gain, const Sample& band) noexcept
        {
            const Bands sums = channelSums (gain), leftBand = leftOf (band);
            for (std::size_t p = 0; p < parts; ++p)
            {
                const E g = splat<E> (0.5) * sums[p];
                const E previous = lastGain[p];
                const E smallest = splat<E> (CompressorMeterSums::smallestGain);
                gainSum[p] = gainSum[p] + g;
                // Movement adds the change relative to the previous gain, scaled by dbPerNeper,
                // with the divisor held at smallestGain or above. A step from 0.5 to 0.55 adds 0.1
                // times dbPerNeper.
                movement[p] = movement[p] + laneAbs (g - previous) * splat<E> (CompressorMeterSums::dbPerNeper)
                                            / select (previous < smallest, smallest, previous);
                const E magnitude = laneAbs (leftBand[p]);
                peak[p] = select (peak[p] < magnitude, magnitude, peak[p]);
                lastGain[p] = g;
            }
        }

    private:
        // Left plus right gain of each band (lane 2 b + ch of a sample holds band b, channel ch).
        LANES_INLINE static Bands channelSums (const Sample& s) noexcept
        {
            if constexpr (width == 4)
            {
                // s[0] holds low L, low R, mid L, mid R, and s[1] holds high L, high R twice.
                // Adding each lane's pair neighbour puts L+R in lanes 0 and 2, and the final
                // shuffle orders them low, high, mid, high.
                const E a = s[0] + __builtin_shufflevector (s[0], s[0], 1, 0, 3, 2);
                const E b = s[1] + __builtin_shufflevector (s[1], s[1], 1, 0, 3, 2);
                return { __builtin_shufflevector (a, b, 0, 4, 2, 6) };
            }
            else
            {
                // Shuffling s[0] and s[1] pairs low L with mid L and low R with mid R, so the sum
                // gives low and mid; s[2] gives high twice.
                return { __builtin_shufflevector (s[0], s[1], 0, 2) + __builtin_shufflevector (s[0], s[1], 1, 3),
                         __builtin_shufflevector (s[2], s[2], 0, 0) + __builtin_shufflevector (s[2], s[2], 1, 1) };
            }
        }

        LANES_INLINE static Bands leftOf (const Sample& s) noexcept
        {
            if constexpr (width == 4)
                return { __builtin_shufflevector (s[0], s[1], 0, 4, 2, 6) };
            else
                return { __builtin_shufflevector (s[0], s[1], 0, 2), __builtin_shufflevector (s[2], s[2], 0, 0) };
        }

        LANES_INLINE static Bands spread (const std::array<double, 3>& v) noexcept
        {
            if constexpr (width == 4)
                return { E { v[0], v[2], v[1], v[2] } };
            else
                return { E { v[0], v[1] }, E { v[2], v[2] } };
        }

        // Reads each band once; the duplicate high lane is ignored.
        LANES_INLINE static void gather (const Bands& lanes, std::array<double, 3>& v) noexcept
        {
            if constexpr (width == 4)
                v = { lanes[0][0], lanes[0][2], lanes[0][1] };
            else
                v = { lanes[0][0], lanes[0][1], lanes[1][0] };
        }
    };

    // The count decides between the all-zero shortcut and the mix that tests each sample's depth.
    LANES_INLINE int zerosIn (const double* v, int n) noexcept
    {
        int zeros = 0;
        for (int i = 0; i < n; ++i)
            zeros += exactlyEqual (v[i], 0.0) ? 1 : 0;
        return zeros;
    }

    template <typename E, typename Work>
    LANES_INLINE void runLanes (Work& w, CompressorLanes::Units units, PlanarStereo x, int n, CompressorLanes::Ramps ramps,
                                CompressorMeterSums& meters, bool depthZeroShortcut) noexcept
    {
        // The static_assert keeps a stretch within the splitter's scratch size.
        constexpr int chunk = BandGainLanes<E>::maxLength;
        static_assert (chunk <= BandSplitLanes<E>::maxLength);
        w.split.load (units.a, units.b, units.c);
        w.gains.load (units.computers);
        MeterLanes<E> sums (meters);

        // Copies lanes 2k and 2k+1, which are band k's left and right, out of the sample read as
        // flat doubles, whatever the vector width.
        const auto pair = [] (const auto& sample, int k) __attribute__ ((always_inline))
        {
            StereoLanes v;
            std::memcpy (&v, reinterpret_cast<const double*> (sample.data()) + 2 * k, sizeof (v));
            return v;
        };

        for (int start = 0; start < n; start += chunk)
        {
            // For example, n = 150 and chunk = 64 give stretches of 64, 64 and 22.
            const int m = n - start < chunk ? n - start : chunk;
            w.split.processInto (x.inLeft + start, x.inRight + start, w.bands.data(), m);

            const int zeros = zerosIn (ramps.depth + start, m);
            if (depthZeroShortcut && zeros == m)
            {
                // Depth 0 throughout: the mix is the dry band sum whatever the gains (dry + 0 (wet
                // - dry) with wet finite, signed zeros included, since no gain is negative), so
                // only the gain computers' states move on.
                w.gains.follow (w.bands.data(), m);
                const StereoLanes one { 1.0, 1.0 };
                for (int i = 0; i < m; ++i)
                {
                    const auto& b = w.bands[(std::size_t) i];
                    const int s = start + i;
                    const StereoLanes y = mixBands<StereoLanes> ({ pair (b, 0), pair (b, 1), pair (b, 2) }, { one, one, one },
                                                                 ramps.depth[s], ramps.gainLow[s], ramps.gainMid[s], ramps.gainHigh[s],
                                                                 units.makeUp);
                    x.outLeft[s] = y[0];
                    x.outRight[s] = y[1];
                    sums.addUnheard (b);
                }
                // The gains the computers reached become the start of the next movement, so a
                // later heard sample measures its step from them.
                sums.last (w.gains.getLastGain());
                continue;
            }

            w.gains.process (w.bands.data(), w.gains8.data(), m);

            // The tag builds the loop twice; with std::false_type the depth test drops out for
            // stretches that have no zero depth.
            const auto mix = [&] (auto someUnheard) __attribute__ ((always_inline))
            {
                for (int i = 0; i < m; ++i)
                {
                    const auto& b = w.bands[(std::size_t) i];
                    const auto& g = w.gains8[(std::size_t) i];
                    const int s = start + i;
                    const StereoLanes y = mixBands<StereoLanes> ({ pair (b, 0), pair (b, 1), pair (b, 2) },
                                                                 { pair (g, 0), pair (g, 1), pair (g, 2) }, ramps.depth[s],
                                                                 ramps.gainLow[s], ramps.gainMid[s], ramps.gainHigh[s], units.makeUp);
                    x.outLeft[s] = y[0];
                    x.outRight[s] = y[1];
                    // A depth-0 sample inside a mixed stretch counts as unheard, but its real gain
                    // still becomes lastGain.
                    if (someUnheard && exactlyEqual (ramps.depth[s], 0.0))
                    {
                        sums.addUnheard (b);
                        sums.last (g);
                    }
                    else
                    {
                        sums.add (g, b);
                    }
                }
            };
            // A ramp leaving 0 or reaching it takes the stretch's first or last samples at depth 0.
            if (zeros > 0)
                mix (std::true_type {});
            else
                mix (std::false_type {});
        }

        // The block's last sample sits at (n - 1) % chunk in the scratch; n = 150 with chunk 64
        // gives index 21.
        const auto& b = w.bands[(std::size_t) (n - 1) % chunk];
        units.magnitude = { laneAbs (pair (b, 0)), laneAbs (pair (b, 1)), laneAbs (pair (b, 2)) };
        // The meter sums leave the lanes only here, once per block.
        sums.store (meters);
        w.split.store (units.a, units.b, units.c);
        w.gains.store (units.computers);
    }
}

void CompressorLanes::process (Units units, PlanarStereo x, int n, Ramps ramps, CompressorMeterSums& meters) noexcept
{
    // An empty block loads and stores nothing, so no state moves.
    if (n > 0)
        run (units, x, n, ramps, meters);
}

BASELINE_VERSION void CompressorLanes::run (Units units, PlanarStereo x, int n, Ramps ramps, CompressorMeterSums& meters) noexcept
{
    runLanes<StereoLanes> (narrow, units, x, n, ramps, meters, depthZeroShortcut);
}

#if MORVA_HAS_AVX2_VERSION
// This is built only when MORVA_HAS_AVX2_VERSION is set, and it uses four-lane vectors and the
// wide workspace.
AVX2_VERSION void CompressorLanes::run (Units units, PlanarStereo x, int n, Ramps ramps, CompressorMeterSums& meters) noexcept
{
    runLanes<FourLanes> (wide, units, x, n, ramps, meters, depthZeroShortcut);
}
#endif

} // namespace morva::dsp
