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
    ones averages to exactly one, so a unity gain stays bit-transparent. */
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
        int position, size;
        double lengthAsDouble, inverseLength;

        LANES_INLINE V process (V x) noexcept
        {
            sum += x - ring[position];
            ring[position] = x;
            if (++position == size)
                position = 0;
            if constexpr (LaneTraits<V>::count == 1)
                return std::equal_to<double>() (sum, lengthAsDouble) ? 1.0 : sum * inverseLength;
            else
                return select (sum == splat<V> (lengthAsDouble), splat<V> (1.0), sum * inverseLength);
        }
    };

    Cursor cursor() noexcept { return { ring.data(), sum, position, size, lengthAsDouble, inverseLength }; }
    void settle (const Cursor& c) noexcept
    {
        sum = c.sum;
        position = c.position;
    }

    /** process() of count values, each equal to every value the ring holds: the sum and the
        ring stay as they are, only the position moves. */
    void passSteady (int count) noexcept { position = (position + count) % size; }

    int length() const noexcept { return size; }

private:
    std::vector<V> ring;
    V sum {};
    double lengthAsDouble = 1.0, inverseLength = 1.0;
    int position = 0, size = 1;
};

using MovingAverage = LaneMovingAverage<double>;
using StereoMovingAverage = LaneMovingAverage<StereoLanes>;

} // namespace morva::dsp
