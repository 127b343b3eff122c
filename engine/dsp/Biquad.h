#pragma once

#include <cmath>

namespace morva::dsp
{

/** One second-order section in direct form I, double precision throughout. */
struct Biquad
{
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;

    inline double process (double x) noexcept
    {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

    void reset() noexcept { x1 = x2 = y1 = y2 = 0.0; }

    /** Sets the coefficients from an unnormalised set (a0 is divided out). */
    void setCoefficients (double nb0, double nb1, double nb2, double na0, double na1, double na2) noexcept
    {
        const double inv = 1.0 / na0;
        b0 = nb0 * inv;
        b1 = nb1 * inv;
        b2 = nb2 * inv;
        a1 = na1 * inv;
        a2 = na2 * inv;
    }

    /** Makes the section pass its input unchanged. */
    void setIdentity() noexcept { setCoefficients (1.0, 0.0, 0.0, 1.0, 0.0, 0.0); }
};

inline constexpr double pi = 3.14159265358979323846;
inline constexpr double butterworthQ = 0.7071067811865476;

/** Audio EQ cookbook low-pass. */
inline void designLowPass (Biquad& s, double f, double fs, double q) noexcept
{
    const double w = 2.0 * pi * f / fs;
    const double cw = std::cos (w);
    const double alpha = std::sin (w) / (2.0 * q);
    s.setCoefficients ((1.0 - cw) * 0.5, 1.0 - cw, (1.0 - cw) * 0.5, 1.0 + alpha, -2.0 * cw, 1.0 - alpha);
}

/** Audio EQ cookbook high-pass. */
inline void designHighPass (Biquad& s, double f, double fs, double q) noexcept
{
    const double w = 2.0 * pi * f / fs;
    const double cw = std::cos (w);
    const double alpha = std::sin (w) / (2.0 * q);
    s.setCoefficients ((1.0 + cw) * 0.5, -(1.0 + cw), (1.0 + cw) * 0.5, 1.0 + alpha, -2.0 * cw, 1.0 - alpha);
}

/** Cookbook peaking band; Q below 0.2 is held at 0.2 so the band never gets absurdly wide. */
inline void designPeak (Biquad& s, double f, double fs, double q, double gainDb) noexcept
{
    const double w = 2.0 * pi * f / fs;
    const double cw = std::cos (w);
    const double A = std::pow (10.0, gainDb / 40.0);
    const double alpha = std::sin (w) / (2.0 * std::fmax (q, 0.2));
    s.setCoefficients (1.0 + alpha * A, -2.0 * cw, 1.0 - alpha * A, 1.0 + alpha / A, -2.0 * cw, 1.0 - alpha / A);
}

/** Cookbook high shelf; the corner is kept below 0.49 fs, where the bilinear warp still behaves. */
inline void designHighShelf (Biquad& s, double f, double fs, double q, double gainDb) noexcept
{
    f = std::fmin (f, 0.49 * fs);
    const double w = 2.0 * pi * f / fs;
    const double cw = std::cos (w);
    const double A = std::pow (10.0, gainDb / 40.0);
    const double alpha = std::sin (w) / (2.0 * std::fmax (q, 0.2));
    const double beta = 2.0 * std::sqrt (A) * alpha;
    s.setCoefficients (A * ((A + 1.0) + (A - 1.0) * cw + beta),
                       -2.0 * A * ((A - 1.0) + (A + 1.0) * cw),
                       A * ((A + 1.0) + (A - 1.0) * cw - beta),
                       (A + 1.0) - (A - 1.0) * cw + beta,
                       2.0 * ((A - 1.0) - (A + 1.0) * cw),
                       (A + 1.0) - (A - 1.0) * cw - beta);
}

} // namespace morva::dsp
