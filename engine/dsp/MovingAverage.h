#pragma once

#include "Lanes.h"

#include <functional>

#include <cstddef>
#include <vector>

namespace morva::dsp
{

/** Mean of the last length values, as a running sum with a ring: of one stream (double), or of
    both channels of a stereo stream at once, one in each lane (StereoLanes), where each lane's
    result is, bit for bit, that of the one-stream average fed the same values. A full run of
    ones averages to exactly one, so a unity gain stays bit-transparent: the running sum is
    summed afresh from the ring every sixteenth time the ring comes round, so the rounding of
    what passed through it does not stay in the sum for good. */
template <typename V>
class LaneMovingAverage
{
public:
    /** Sizes the ring. Not for the audio thread. */
    void prepare (int length)
    {
        ring.assign ((size_t) (length > 0 ? length : 1), V {});
        size = (int) ring.size();
        lengthAsDouble = (double) ring.size();
        inverseLength = 1.0 / lengthAsDouble;
        reset (0.0);
    }

    /** Fills the ring with value (in every lane), as if it had been fed for a whole length. */
    void reset (double value) noexcept
    {
        for (auto& v : ring)
            v = splat<V> (value);
        sum = splat<V> (value) * (double) ring.size();
        position = 0;
        rounds = 0;
    }

    V process (V x) noexcept
    {
        Cursor c = cursor();
        const V y = c.process (x);
        settle (c);
        return y;
    }

    /** The running state taken out for a stretch of process() calls, so that it stays in
        registers (stores into the ring could otherwise alias it); settle() puts it back. */
    struct Cursor
    {
        V* ring;
        V sum;
        int position, size, rounds;
        double lengthAsDouble, inverseLength;

        LANES_INLINE V process (V x) noexcept
        {
            sum += x - ring[position];
            ring[position] = x;
            if (++position == size)
            {
                position = 0;
                if (++rounds == roundsPerResum)
                {
                    rounds = 0;
                    sum = total (ring, size);
                }
            }
            if constexpr (LaneTraits<V>::count == 1)
                return std::equal_to<double>() (sum, lengthAsDouble) ? 1.0 : sum * inverseLength;
            else
                return select (sum == splat<V> (lengthAsDouble), splat<V> (1.0), sum * inverseLength);
        }
    };

    Cursor cursor() noexcept { return { ring.data(), sum, position, size, rounds, lengthAsDouble, inverseLength }; }
    void settle (const Cursor& c) noexcept
    {
        sum = c.sum;
        position = c.position;
        rounds = c.rounds;
    }

    /** process() of count values, each equal to every value the ring holds and adding up to
        the sum (see holdsOnlyOnes): the sum and the ring stay as they are, only the position and
        the count of rounds move. */
    void passSteady (int count) noexcept
    {
        const int passed = position + count;
        position = passed % size;
        rounds = (rounds + passed / size) % roundsPerResum;
    }

    /** Whether every value in the ring is 1 and the sum exactly their count: feeding 1 then
        leaves the average at exactly 1 and everything else as it is (passSteady's case). */
    bool holdsOnlyOnes() const noexcept
    {
        const auto one = splat<V> (1.0);
        for (const auto& v : ring)
            if (! allLanesEqual (v, one))
                return false;
        return allLanesEqual (sum, splat<V> (lengthAsDouble));
    }

    int length() const noexcept { return size; }

private:
    static constexpr int roundsPerResum = 16;

    LANES_INLINE static V total (const V* values, int count) noexcept
    {
        V t = values[0];
        for (int i = 1; i < count; ++i)
            t += values[i];
        return t;
    }

    static bool allLanesEqual (V a, V b) noexcept
    {
        for (int i = 0; i < LaneTraits<V>::count; ++i)
            if (! std::equal_to<double>() (lane (a, i), lane (b, i)))
                return false;
        return true;
    }

    std::vector<V> ring;
    V sum {};
    double lengthAsDouble = 1.0, inverseLength = 1.0;
    int position = 0, size = 1, rounds = 0;
};

using MovingAverage = LaneMovingAverage<double>;
using StereoMovingAverage = LaneMovingAverage<StereoLanes>;

} // namespace morva::dsp
