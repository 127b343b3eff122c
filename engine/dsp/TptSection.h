#pragma once

namespace morva::dsp
{

/** Coefficients of one trapezoidal (state-variable) second-order section. The output mixes the
    input, the band-pass and the low-pass parts: m0 x + m1 band + m2 low. Unlike a direct form,
    the section tolerates its coefficients being moved sample by sample. */
struct TptCoefficients
{
    double a1 = 1.0, a2 = 0.0, a3 = 0.0;
    double m0 = 1.0, m1 = 0.0, m2 = 0.0;
};

/** The two integrator states of one section. */
struct TptState
{
    double c1 = 0.0, c2 = 0.0;

    inline double process (const TptCoefficients& k, double x) noexcept
    {
        const double v3 = x - c2;
        const double band = k.a1 * c1 + k.a2 * v3;
        const double low = c2 + k.a2 * c1 + k.a3 * v3;
        c1 = 2.0 * band - c1;
        c2 = 2.0 * low - c2;
        return k.m0 * x + k.m1 * band + k.m2 * low;
    }

    void reset() noexcept { c1 = c2 = 0.0; }
};

} // namespace morva::dsp
