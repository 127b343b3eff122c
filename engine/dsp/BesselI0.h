#pragma once

namespace morva::dsp
{

/** The modified Bessel function of the first kind, order zero, by its power series; summing
    stops once a term falls under 1e-14 of the sum. For window design, not for the audio path. */
inline double besselI0 (double x) noexcept
{
    const double halfSquared = 0.25 * x * x;
    double term = 1.0, sum = 1.0;
    for (int k = 1; k < 1000; ++k)
    {
        term *= halfSquared / ((double) k * (double) k);
        sum += term;
        if (term < 1.0e-14 * sum)
            break;
    }
    return sum;
}

} // namespace morva::dsp
