#pragma once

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
        double* const r = ring.data();
        sum += x - r[position];
        r[position] = x;
        if (++position == size)
            position = 0;
        return std::equal_to<double>() (sum, lengthAsDouble) ? 1.0 : sum * inverseLength;
    }

    int length() const noexcept { return size; }

private:
    std::vector<double> ring;
    double sum = 0.0, lengthAsDouble = 1.0, inverseLength = 1.0;
    int position = 0, size = 1;
};

} // namespace morva::dsp
