#pragma once

#include "Lanes.h"

#include <cstdint>

namespace morva::dsp
{

/** Natural logarithm, exponential and sine of every lane of a vector (StereoLanes or FourLanes),
    without branches, accurate to about one unit in the last place: for loops that need these
    functions on every sample and would otherwise call the scalar library once per lane.
    Each lane's result depends on that lane alone, so it is the same in any vector and at any
    position of a stretch. */
template <int Count>
struct SignedLanes;
template <>
struct SignedLanes<1>
{
    using Type = std::int64_t;
};
template <>
struct SignedLanes<2>
{
    using Type = std::int64_t __attribute__ ((vector_size (16)));
};
template <>
struct SignedLanes<4>
{
    using Type = std::int64_t __attribute__ ((vector_size (32)));
};

template <typename E>
struct LaneMath
{
    using Bits = typename LaneTraits<E>::Bits;
    using Ints = typename SignedLanes<LaneTraits<E>::count>::Type;

    static constexpr double ln2High = 6.93147180369123816490e-01; // 32 significant bits: k * ln2High is exact
    static constexpr double ln2Low = 1.90821492927058770002e-10;  // ln 2 - ln2High
    static constexpr double roundingShift = 0x1.8p52;             // adding it rounds to an integer

    /** ln x for positive, finite x (subnormal included). */
    LANES_INLINE static E log (E x) noexcept
    {
        // Subnormals are scaled into the normal range first.
        const auto tiny = x < splat<E> (0x1p-1022);
        x = select (tiny, x * splat<E> (0x1p54), x);
        const E shift = select (tiny, splat<E> (54.0), splat<E> (0.0));

        // x = 2^k m, m in [sqrt(1/2), sqrt(2)).
        constexpr std::int64_t rootHalf = 0x3fe6a09e667f3bcdll; // sqrt(1/2)
        const Ints offset = (Ints) toBits (x) - rootHalf;
        const Ints exponent = offset >> 52;
        const E m = fromBits ((Bits) ((Ints) toBits (x) - (exponent << 52)));
        const E k = fromBits ((Bits) (exponent + 2048) | 0x4330000000000000ull) - splat<E> (0x1p52 + 2048.0) - shift;

        // ln m = 2 atanh (f / (2 + f)), f = m - 1, as f - (f^2/2 - s (f^2/2 + R)): the leading f is
        // exact and the series R in s^2 only corrects it.
        const E f = m - splat<E> (1.0);
        const E s = f / (splat<E> (2.0) + f);
        const E z = s * s;
        E r = splat<E> (2.0 / 23.0);
        r = r * z + splat<E> (2.0 / 21.0);
        r = r * z + splat<E> (2.0 / 19.0);
        r = r * z + splat<E> (2.0 / 17.0);
        r = r * z + splat<E> (2.0 / 15.0);
        r = r * z + splat<E> (2.0 / 13.0);
        r = r * z + splat<E> (2.0 / 11.0);
        r = r * z + splat<E> (2.0 / 9.0);
        r = r * z + splat<E> (2.0 / 7.0);
        r = r * z + splat<E> (2.0 / 5.0);
        r = r * z + splat<E> (2.0 / 3.0);
        r = r * z;
        const E halfSquare = splat<E> (0.5) * f * f;
        return k * splat<E> (ln2High) - ((halfSquare - (s * (halfSquare + r) + k * splat<E> (ln2Low))) - f);
    }

    /** e^x; 0 below about -745 and +inf above about 709.8, as the scalar function. */
    LANES_INLINE static E exp (E x) noexcept
    {
        x = laneMin (laneMax (x, splat<E> (-746.0)), splat<E> (710.0));

        // x = k ln 2 + r, |r| <= ln 2 / 2.
        const E shifted = x * splat<E> (1.4426950408889634074) + splat<E> (roundingShift);
        const E k = shifted - splat<E> (roundingShift);
        const E r = (x - k * splat<E> (ln2High)) - k * splat<E> (ln2Low);

        // Taylor series to r^13 (the next term is below 5e-18).
        E p = splat<E> (1.0 / 6227020800.0);
        p = p * r + splat<E> (1.0 / 479001600.0);
        p = p * r + splat<E> (1.0 / 39916800.0);
        p = p * r + splat<E> (1.0 / 3628800.0);
        p = p * r + splat<E> (1.0 / 362880.0);
        p = p * r + splat<E> (1.0 / 40320.0);
        p = p * r + splat<E> (1.0 / 5040.0);
        p = p * r + splat<E> (1.0 / 720.0);
        p = p * r + splat<E> (1.0 / 120.0);
        p = p * r + splat<E> (1.0 / 24.0);
        p = p * r + splat<E> (1.0 / 6.0);
        p = p * r + splat<E> (0.5);
        p = splat<E> (1.0) + (r + r * r * p);

        // 2^k in two factors, so that results down to the subnormal range come out right.
        const Ints n = (Ints) (toBits (shifted) - toBits (splat<E> (roundingShift)));
        const Ints half = n >> 1;
        const E first = fromBits ((Bits) ((half + 1023) << 52));
        const E second = fromBits ((Bits) ((n - half + 1023) << 52));
        return p * first * second;
    }

    /** sin x for |x| up to about 100, within one unit in the last place of the scalar function
        (the reduction's error grows with the number of quarter turns it takes off). */
    LANES_INLINE static E sin (E x) noexcept
    {
        // x = k pi/2 + r, |r| <= pi/4. pi/2 in three parts, the first two of 33 bits, so that k
        // times them is exact and near a multiple of pi the tiny r keeps its precision.
        constexpr double halfPiHigh = 1.57079632673412561417e+00;
        constexpr double halfPiMiddle = 6.07710050630396597660e-11;
        constexpr double halfPiLow = 2.02226624879595063154e-21;
        const E shifted = x * splat<E> (0.63661977236758134308) + splat<E> (roundingShift);
        const E k = shifted - splat<E> (roundingShift);
        const E r = ((x - k * splat<E> (halfPiHigh)) - k * splat<E> (halfPiMiddle)) - k * splat<E> (halfPiLow);
        const E z = r * r;

        // Taylor series of both, to r^17 and r^18 (the next terms are below 1e-19 at pi/4).
        E s = splat<E> (1.0 / 355687428096000.0);
        s = s * z - splat<E> (1.0 / 1307674368000.0);
        s = s * z + splat<E> (1.0 / 6227020800.0);
        s = s * z - splat<E> (1.0 / 39916800.0);
        s = s * z + splat<E> (1.0 / 362880.0);
        s = s * z - splat<E> (1.0 / 5040.0);
        s = s * z + splat<E> (1.0 / 120.0);
        s = s * z - splat<E> (1.0 / 6.0);
        const E sine = r + r * z * s;

        E c = splat<E> (1.0 / 6402373705728000.0);
        c = c * z - splat<E> (1.0 / 20922789888000.0);
        c = c * z + splat<E> (1.0 / 87178291200.0);
        c = c * z - splat<E> (1.0 / 479001600.0);
        c = c * z + splat<E> (1.0 / 3628800.0);
        c = c * z - splat<E> (1.0 / 40320.0);
        c = c * z + splat<E> (1.0 / 720.0);
        c = c * z - splat<E> (1.0 / 24.0);
        // 1 - z/2 with the rounding of that difference added back before the small terms.
        const E half = splat<E> (0.5) * z;
        const E w = splat<E> (1.0) - half;
        const E cosine = w + (((splat<E> (1.0) - w) - half) - z * z * c);

        // The quarter turn k (mod 4) sits in the low bits of the shifted sum.
        const Bits quarter = toBits (shifted);
        const E folded = select ((quarter & 1) != 0, cosine, sine);
        return fromBits (toBits (folded) ^ ((quarter & 2) << 62));
    }
};

} // namespace morva::dsp
