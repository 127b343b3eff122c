#pragma once

#include "Lanes.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>
#include <vector>

namespace morva::dsp
{

/** Minimum of each channel over a sliding window of the last `window` samples of a stereo
    stream, a stretch at a time. Samples are pairs (left, right). Each output is the minimum of
    its own sample and the window - 1 before it; before the stream has filled a window, of
    those there are. The same minima as a monotonic queue, without its branches on the data: the
    stretch and the history before it are reduced by minima of neighbours 1, 2, 4, ... apart,
    and each window is then the minimum of two overlapping power-of-two spans. Every step is a
    whole-vector minimum, so the cost does not depend on the material. */
class PairWindowMinimum
{
public:
    /** Sizes the history for window samples (at least 1) and stretches of at most maxStretch
        samples. Not for the audio thread. */
    void prepare (int window, int maxStretch)
    {
        length = std::max (1, window);
        span = 1;
        while (span * 2 <= length)
            span *= 2;
        stretchLimit = std::max (1, maxStretch);
        // Room for one vector past the last pair that a level reads.
        const auto size = (std::size_t) (2 * (length - 1 + stretchLimit) + 8);
        values.assign (size, 0.0);
        levels.assign (size, 0.0);
        reset();
    }

    /** Forgets the history: a window reaching before it sees nothing there. */
    void reset() noexcept { std::fill (values.begin(), values.end(), std::numeric_limits<double>::infinity()); }

    /** Takes n (<= maxStretch) pairs of value into the history as run() would, for a stretch
        whose minima the caller knows without them. */
    void append (double value, int n) noexcept
    {
        const int history = length - 1;
        double* const x = values.data();
        std::fill (x + 2 * history, x + 2 * (history + n), value);
        std::memmove (x, x + 2 * n, sizeof (double) * (std::size_t) (2 * history));
    }

    /** Whether every value a window can still reach back to is at least value. */
    bool historyAtLeast (double value) const noexcept
    {
        const auto history = (std::ptrdiff_t) (2 * (length - 1));
        return std::all_of (values.begin(), values.begin() + history, [value] (double x) { return x >= value; });
    }

    /** For each of the n (<= maxStretch) pairs at in: out[2 i + ch] = the minimum of channel ch
        over the window ending at pair i. */
    template <typename E>
    LANES_INLINE void run (const double* in, int n, double* out) noexcept
    {
        constexpr int width = LaneTraits<E>::count;
        const int history = length - 1;
        double* const x = values.data();
        double* const t = levels.data();
        std::memcpy (x + 2 * history, in, sizeof (double) * (std::size_t) (2 * n));
        const int pairs = history + n;
        std::memcpy (t, x, sizeof (double) * (std::size_t) (2 * pairs));

        // Level s: t[i] = minimum of the pairs i .. i + s - 1 (in place, rising: each vector
        // reads pairs not yet rewritten).
        for (int s = 1; s < span; s *= 2)
        {
            const int valid = 2 * (pairs - 2 * s + 1);
            for (int i = 0; i < valid; i += width)
                store (t + i, laneMin (load<E> (t + i), load<E> (t + i + 2 * s)));
        }

        const int offset = 2 * (length - span);
        for (int i = 0; i < 2 * n; i += width)
            store (out + i, laneMin (load<E> (t + i), load<E> (t + i + offset)));

        std::memmove (x, x + 2 * n, sizeof (double) * (std::size_t) (2 * history));
    }

private:
    template <typename E>
    LANES_INLINE static E load (const double* p) noexcept
    {
        E v;
        std::memcpy (&v, p, sizeof (E));
        return v;
    }

    template <typename E>
    LANES_INLINE static void store (double* p, E v) noexcept
    {
        std::memcpy (p, &v, sizeof (E));
    }

    std::vector<double> values, levels;
    int length = 1, span = 1, stretchLimit = 1;
};

} // namespace morva::dsp
