#pragma once

#include "Lanes.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

namespace morva::dsp
{

/** Polyphase filters over a stereo history, many samples at a time. The history holds one pair
    (left, right) per sample, oldest first; E, the machine's vector, holds one pair (StereoLanes)
    or two neighbouring pairs (FourLanes), so neighbouring samples are filtered side by side and
    every tap is one multiply-add for all of them. A lane's result is the same whichever
    neighbour shares its vector: the output does not depend on how samples are grouped. */
/** A filter's taps spread over four lanes each, so that a vector loop multiplies by a tap as
    it stands in memory (a loop with two lanes reads the first two). */
template <std::size_t Taps>
using SpreadTaps = std::array<std::array<double, 4>, Taps>;

template <std::size_t Taps>
constexpr SpreadTaps<Taps> spreadTaps (const std::array<double, Taps>& taps) noexcept
{
    SpreadTaps<Taps> s {};
    for (std::size_t t = 0; t < Taps; ++t)
        s[t] = { taps[t], taps[t], taps[t], taps[t] };
    return s;
}

template <typename E>
struct PairFir
{
    static constexpr int samplesPerVector = LaneTraits<E>::count / 2;

    LANES_INLINE static E load (const double* p) noexcept
    {
        E v;
        std::memcpy (&v, p, sizeof (E));
        return v;
    }

    LANES_INLINE static void store (double* p, E v) noexcept { std::memcpy (p, &v, sizeof (E)); }

    /** A spread tap as the vector multiplies by it: every lane holds it. */
    template <std::size_t Lanes>
    LANES_INLINE static E tap (const std::array<double, Lanes>& spread) noexcept
    {
        if constexpr (LaneTraits<E>::count <= (int) Lanes)
            return load (spread.data());
        else
            return splat<E> (spread[0]);
    }

    /** For the samples 0 .. count - 1 whose pairs start at x, and each of the P phases (rows of w):
        out[k][2 n + ch] = sum over t < Taps of w[k][t] * x[2 (n - t) + ch], in the order of t.
        Several vectors of samples run together, so each tap is read once for all of them and
        their chains overlap; a lane's sum is the same in a group and in the tail. Reads one
        sample past count and writes one past it when the vector holds two, three when it holds
        four (the caller leaves room for them). */
    template <int Taps, std::size_t P, std::size_t MaxTaps>
    LANES_INLINE static void run (const double* x, int count, const SpreadTaps<MaxTaps>* w, double* const (&out)[P]) noexcept
    {
        static_assert (Taps <= (int) MaxTaps);
        // Vectors at once, as registers allow; four phases fill them with one vector, each tap
        // then read from memory by its multiply-add.
        constexpr int group = P == 1 ? 8 : (P <= 3 ? 4 : 1);
        int n = 0;
        for (; n + group * samplesPerVector <= count; n += group * samplesPerVector)
            runGroup<Taps, P, group> (x, n, w, out);
        for (; n < count; n += samplesPerVector)
            runGroup<Taps, P, 1> (x, n, w, out);
    }

private:
    template <int Taps, std::size_t P, int Group, std::size_t MaxTaps>
    LANES_INLINE static void runGroup (const double* x, int n, const SpreadTaps<MaxTaps>* w, double* const (&out)[P]) noexcept
    {
        const double* newest = x + 2 * n;
        std::array<std::array<E, (std::size_t) Group>, P> sum {};
#pragma GCC unroll 32
        for (int t = 0; t < Taps; ++t)
        {
            std::array<E, P> tap;
            for (std::size_t k = 0; k < P; ++k)
                tap[k] = PairFir::tap (w[k][(std::size_t) t]);
            for (int g = 0; g < Group; ++g)
            {
                const E h = load (newest + 2 * (g * samplesPerVector - t));
                for (std::size_t k = 0; k < P; ++k)
                    sum[k][(std::size_t) g] += tap[k] * h;
            }
        }
        for (std::size_t k = 0; k < P; ++k)
            for (int g = 0; g < Group; ++g)
                store (out[k] + 2 * (n + g * samplesPerVector), sum[k][(std::size_t) g]);
    }
};

/** A history of stereo pairs, oldest first, in a straight run so that filters read consecutive
    entries; when a stretch would run past the end, the newest `older` samples move back to the
    start. Room for three pairs beyond the newest, which vector loops may read. */
template <int Older, int Length = 256>
class PairHistory
{
public:
    static constexpr int older = Older;
    static constexpr int maxStretch = Length - Older - 1;

    void reset() noexcept
    {
        pairs = {};
        fill = older;
    }

    /** Appends n (<= maxStretch) samples and returns where the first of them sits. */
    double* append (const double* left, const double* right, int n) noexcept
    {
        makeRoom (n);
        double* first = pairs.data() + 2 * fill;
        for (int i = 0; i < n; ++i)
        {
            first[2 * i] = left[i];
            first[2 * i + 1] = right[i];
        }
        fill += n;
        return first;
    }

    /** Appends n (<= maxStretch) samples given as pairs. */
    void appendPairs (const double* interleaved, int n) noexcept
    {
        makeRoom (n);
        std::memcpy (pairs.data() + 2 * fill, interleaved, sizeof (double) * 2 * (std::size_t) n);
        fill += n;
    }

    /** Appends n (<= maxStretch) samples of silence. */
    void appendSilence (int n) noexcept
    {
        makeRoom (n);
        std::fill_n (pairs.data() + 2 * fill, 2 * n, 0.0);
        fill += n;
    }

    /** The newest sample's pair (k = 0) and those before it (k > 0). */
    const double* newest (int k = 0) const noexcept { return pairs.data() + 2 * (fill - 1 - k); }

private:
    void makeRoom (int n) noexcept
    {
        if (fill + n <= Length - 1)
            return;
        std::memmove (pairs.data(), pairs.data() + 2 * (fill - older), sizeof (double) * 2 * (std::size_t) older);
        fill = older;
    }

    // Three pairs beyond the last one a stretch may fill: a vector of four samples that starts at
    // the newest reads them.
    alignas (64) std::array<double, 2 * ((std::size_t) Length + 3)> pairs {};
    int fill = Older;
};

} // namespace morva::dsp
