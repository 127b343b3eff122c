#pragma once

#include "Lanes.h"

#include <functional>

#include <cstddef>
#include <vector>

namespace morva::dsp
{

/** Mean of the last length values, as a running sum with a ring. A full run of ones averages to
    exactly one, so a unity gain stays bit-transparent. */
class MovingAverage
{
public:
    /** Sizes the ring. Not for the audio thread. */
    void prepare (int length)
    {
        ring.assign ((size_t) (length > 0 ? length : 1), 0.0);
        size = (int) ring.size();
        lengthAsDouble = (double) ring.size();
        inverseLength = 1.0 / lengthAsDouble;
        reset (0.0);
    }

    /** Fills the ring with value, as if it had been fed for a whole length. */
    void reset (double value) noexcept
    {
        for (auto& v : ring)
            v = value;
        sum = value * (double) ring.size();
        position = 0;
    }

    double process (double x) noexcept
    {
        Cursor c = cursor();
        const double y = c.process (x);
        settle (c);
        return y;
    }

    /** The running state taken out for a stretch of process() calls, so that it stays in
        registers (stores into the ring could otherwise alias it); settle() puts it back. */
    struct Cursor
    {
        double* ring;
        double sum;
        int position, size;
        double lengthAsDouble, inverseLength;

        double process (double x) noexcept
        {
            sum += x - ring[position];
            ring[position] = x;
            if (++position == size)
                position = 0;
            return std::equal_to<double>() (sum, lengthAsDouble) ? 1.0 : sum * inverseLength;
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
    std::vector<double> ring;
    double sum = 0.0, lengthAsDouble = 1.0, inverseLength = 1.0;
    int position = 0, size = 1;
};

/** MovingAverage on both channels of a stereo stream at once, one in each lane: each lane's
    result is, bit for bit, that of a MovingAverage fed the same values. */
class StereoMovingAverage
{
public:
    /** Sizes the ring. Not for the audio thread. */
    void prepare (int length)
    {
        ring.assign ((size_t) (length > 0 ? length : 1), StereoLanes {});
        size = (int) ring.size();
        lengthAsDouble = (double) ring.size();
        inverseLength = 1.0 / lengthAsDouble;
        reset (0.0);
    }

    /** Fills the ring with value in both channels, as if it had been fed for a whole length. */
    void reset (double value) noexcept
    {
        for (auto& v : ring)
            v = StereoLanes { value, value };
        sum = StereoLanes { value, value } * (double) ring.size();
        position = 0;
    }

    StereoLanes process (StereoLanes x) noexcept
    {
        Cursor c = cursor();
        const StereoLanes y = c.process (x);
        settle (c);
        return y;
    }

    /** The running state taken out for a stretch of process() calls, so that it stays in
        registers (stores into the ring could otherwise alias it); settle() puts it back. */
    struct Cursor
    {
        StereoLanes* ring;
        StereoLanes sum;
        int position, size;
        double lengthAsDouble, inverseLength;

        LANES_INLINE StereoLanes process (StereoLanes x) noexcept
        {
            sum += x - ring[position];
            ring[position] = x;
            if (++position == size)
                position = 0;
            return select (sum == StereoLanes { lengthAsDouble, lengthAsDouble }, StereoLanes { 1.0, 1.0 }, sum * inverseLength);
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
    std::vector<StereoLanes> ring;
    StereoLanes sum {};
    double lengthAsDouble = 1.0, inverseLength = 1.0;
    int position = 0, size = 1;
};

} // namespace morva::dsp
