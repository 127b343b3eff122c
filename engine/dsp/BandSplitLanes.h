#pragma once

#include "Crossover.h"
#include "LaneBiquad.h"

#include <array>

namespace morva::dsp
{

/** The compressor's three crossovers of both channels, their twelve sections run as four wide
    sections: the first split's low-pass and high-pass side by side (four lanes), then the
    second and third splits, which take the first split's high and low parts, side by side
    (eight lanes). Each lane does the arithmetic of its own section exactly as the section alone
    would; only more of them run in one instruction. E is the machine's vector: the four and
    eight lanes are held as as many E as they need.

    load() takes coefficients and states from the crossovers, store() hands the states back, so
    the crossovers stay the one home of the filter state between blocks. */
template <typename E>
class BandSplitLanes
{
public:
    static constexpr std::size_t width = (std::size_t) LaneTraits<E>::count;

    /** a splits low from the rest, b splits the rest into mid and high, c is b's all-pass for
        the low band. */
    void load (Crossover<StereoLanes>& a, Crossover<StereoLanes>& b, Crossover<StereoLanes>& c) noexcept
    {
        for (int i = 0; i < 2; ++i)
        {
            join (splitA[(std::size_t) i], { &a.lowSection (i), &a.highSection (i) });
            join (splitBC[(std::size_t) i], { &b.lowSection (i), &b.highSection (i), &c.lowSection (i), &c.highSection (i) });
        }
    }

    void store (Crossover<StereoLanes>& a, Crossover<StereoLanes>& b, Crossover<StereoLanes>& c) const noexcept
    {
        for (int i = 0; i < 2; ++i)
        {
            part (splitA[(std::size_t) i], { &a.lowSection (i), &a.highSection (i) });
            part (splitBC[(std::size_t) i], { &b.lowSection (i), &b.highSection (i), &c.lowSection (i), &c.highSection (i) });
        }
    }

    static constexpr int maxLength = 64;

    /** The bands of n (<= maxLength) samples in the gain computers' eight lanes: low, mid, high,
        and the high band again in the spare pair (see BandGainLanes). Each section runs over the
        whole stretch before the next takes it, two cascaded sections to a loop, so their
        coefficients and states stay in registers; every section still sees its samples in
        order, so the result is that of one sample after the other. */
    template <std::size_t Parts>
    LANES_INLINE void processInto (const double* left, const double* right, std::array<E, Parts>* lanes, int n) noexcept
    {
        static_assert (Parts * width == 8);
        for (std::size_t k = 0; k < 4 / width; ++k)
        {
            LaneBiquad<E> first = splitA[0][k], second = splitA[1][k];
#pragma GCC unroll 4
            for (int i = 0; i < n; ++i)
            {
                const StereoLanes x { left[i], right[i] };
                E a;
                if constexpr (width == 2)
                    a = x;
                else
                    a = __builtin_shufflevector (x, x, 0, 1, 0, 1);
                firstSplit[(std::size_t) i][k] = second.process (first.process (a));
            }
            keepState (first, splitA[0][k]);
            keepState (second, splitA[1][k]);
        }

        // The second split takes the first's high part, the third its low part.
        for (std::size_t k = 0; k < 8 / width; ++k)
        {
            LaneBiquad<E> first = splitBC[0][k], second = splitBC[1][k];
#pragma GCC unroll 4
            for (int i = 0; i < n; ++i)
                otherSplits[(std::size_t) i][k] = second.process (first.process (splitInput (firstSplit[(std::size_t) i], k)));
            keepState (first, splitBC[0][k]);
            keepState (second, splitBC[1][k]);
        }

        for (int i = 0; i < n; ++i)
            pack (otherSplits[(std::size_t) i], lanes[i]);
    }

private:
    template <std::size_t N>
    using Sections = std::array<LaneBiquad<E>, N>;

    std::array<Sections<4 / width>, 2> splitA;  // first, then second section of the first split
    std::array<Sections<8 / width>, 2> splitBC; // the same of the second and third splits

    alignas (64) std::array<std::array<E, 4 / width>, maxLength> firstSplit {};
    alignas (64) std::array<std::array<E, 8 / width>, maxLength> otherSplits {};

    static void keepState (const LaneBiquad<E>& from, LaneBiquad<E>& to) noexcept
    {
        to.x1 = from.x1;
        to.x2 = from.x2;
        to.y1 = from.y1;
        to.y2 = from.y2;
    }

    // Input k of the second and third splits: the first split's high part (two lanes of it per
    // channel pair), then its low part.
    LANES_INLINE static E splitInput (const std::array<E, 4 / width>& a, std::size_t k) noexcept
    {
        if constexpr (width == 2)
            return k < 2 ? a[1] : a[0];
        else
            return k == 0 ? __builtin_shufflevector (a[0], a[0], 2, 3, 2, 3) : __builtin_shufflevector (a[0], a[0], 0, 1, 0, 1);
    }

    // The bands from the second and third splits' outputs: mid and high as the second gives
    // them, low the sum of the third's parts (its all-pass). In four-lane vectors the sum is
    // taken in place, each half plus the other, and the high band fills the spare pair.
    template <std::size_t Parts>
    LANES_INLINE static void pack (const std::array<E, 8 / width>& bc, std::array<E, Parts>& lanes) noexcept
    {
        if constexpr (width == 2)
        {
            lanes = { bc[2] + bc[3], bc[0], bc[1], bc[1] };
        }
        else
        {
            const E low = bc[1] + __builtin_shufflevector (bc[1], bc[1], 2, 3, 0, 1);
            lanes[0] = __builtin_shufflevector (low, bc[0], 0, 1, 4, 5);
            lanes[1] = __builtin_shufflevector (bc[0], bc[0], 2, 3, 2, 3);
        }
    }

    // Two-lane section j of a group sits in lanes 2 j and 2 j + 1.
    template <std::size_t N, std::size_t J>
    static void join (Sections<N>& wide, LaneBiquad<StereoLanes>* const (&narrow)[J]) noexcept
    {
        for (std::size_t j = 0; j < J; ++j)
        {
            const LaneBiquad<StereoLanes>& s = *narrow[j];
            auto& w = wide[2 * j / width];
            const int at = (int) (2 * j % width);
            E* const fields[] = { &w.b0, &w.b1, &w.b2, &w.a1, &w.a2, &w.x1, &w.x2, &w.y1, &w.y2 };
            const StereoLanes values[] = { s.b0, s.b1, s.b2, s.a1, s.a2, s.x1, s.x2, s.y1, s.y2 };
            for (int f = 0; f < 9; ++f)
                for (int ch = 0; ch < 2; ++ch)
                    (*fields[f])[at + ch] = values[f][ch];
        }
    }

    template <std::size_t N, std::size_t J>
    static void part (const Sections<N>& wide, LaneBiquad<StereoLanes>* const (&narrow)[J]) noexcept
    {
        for (std::size_t j = 0; j < J; ++j)
        {
            LaneBiquad<StereoLanes>& s = *narrow[j];
            const auto& w = wide[2 * j / width];
            const int at = (int) (2 * j % width);
            s.x1 = StereoLanes { w.x1[at], w.x1[at + 1] };
            s.x2 = StereoLanes { w.x2[at], w.x2[at + 1] };
            s.y1 = StereoLanes { w.y1[at], w.y1[at + 1] };
            s.y2 = StereoLanes { w.y2[at], w.y2[at + 1] };
        }
    }
};

} // namespace morva::dsp
