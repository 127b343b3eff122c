#pragma once

#include "Lanes.h"

namespace morva::dsp
{

/** Natural logarithm and exponential for the per-sample gain computers, on one lane or two:
    inline and branch-free, accurate to about 1e-11 (a gain error near -200 dB), where the
    library calls would cost more than all the filtering around them. */

/** ln x for positive, finite, normal x. */
template <typename V>
LANES_INLINE V fastLog (V x) noexcept
{
    // x = 2^k m with m in [sqrt(1/2), sqrt(2)). The exponent field of bits - bits (sqrt(1/2))
    // is k in twelve-bit two's complement; it is turned into a double without an integer
    // conversion, which two-lane SSE2 lacks.
    constexpr std::uint64_t sqrtHalfBits = 0x3fe6a09e667f3bcdull;
    constexpr std::uint64_t exponentMask = 0xfff0000000000000ull;
    constexpr std::uint64_t twoTo52Bits = 0x4330000000000000ull;
    constexpr double twoTo52 = 4503599627370496.0;

    const auto bits = toBits (x);
    const auto t = bits - sqrtHalfBits;
    const V biasedK = fromBits ((t >> 52) | twoTo52Bits) - splat<V> (twoTo52);
    const V k = biasedK - select (biasedK >= splat<V> (2048.0), splat<V> (4096.0), splat<V> (0.0));
    const V m = fromBits (bits - (t & exponentMask));

    // ln m = 2 atanh (s), s = (m - 1) / (m + 1), |s| <= 0.1716; series to s^11, Estrin order.
    // (Constants are spread explicitly: mixed vector-scalar arithmetic would re-spread them on
    // every call.)
    const V one = splat<V> (1.0);
    const V s = (m - one) / (m + one);
    const V z = s * s;
    const V z2 = z * z;
    const V z4 = z2 * z2;
    const V series = (one + z * splat<V> (1.0 / 3.0))
                   + z2 * (splat<V> (1.0 / 5.0) + z * splat<V> (1.0 / 7.0))
                   + z4 * (splat<V> (1.0 / 9.0) + z * splat<V> (1.0 / 11.0));
    return k * splat<V> (0.69314718055994530942) + (s + s) * series;
}

/** e^y; y is held within +-700. */
template <typename V>
LANES_INLINE V fastExp (V y) noexcept
{
    y = laneMin (laneMax (y, splat<V> (-700.0)), splat<V> (700.0));

    // y = n ln 2 + r, n the nearest integer, |r| <= ln 2 / 2. Adding 1.5 * 2^52 rounds to
    // nearest (the default rounding mode) and leaves n in the low bits.
    const V shifter = splat<V> (6755399441055744.0);
    const V shifted = y * splat<V> (1.4426950408889634074) + shifter;
    const V n = shifted - shifter;
    const V r = (y - n * splat<V> (6.93147180369123816490e-01)) - n * splat<V> (1.90821492927058770002e-10);

    // Taylor series to r^9 / 9!, Estrin order.
    const auto c = [] (double x) { return splat<V> (x); };
    const V r2 = r * r;
    const V r4 = r2 * r2;
    const V r8 = r4 * r4;
    const V p = ((c (1.0) + r) + r2 * (c (1.0 / 2.0) + r * c (1.0 / 6.0)))
              + r4 * ((c (1.0 / 24.0) + r * c (1.0 / 120.0)) + r2 * (c (1.0 / 720.0) + r * c (1.0 / 5040.0)))
              + r8 * (c (1.0 / 40320.0) + r * c (1.0 / 362880.0));

    const auto ni = toBits (shifted) - toBits (shifter);
    return p * fromBits ((ni + 1023u) << 52);
}

} // namespace morva::dsp
