#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include <emmintrin.h>

/** What a vector loop calls must be inlined into it, so that it is compiled for the machine the
    loop's version is for (see WideLoop.h), and so that four-lane vectors never pass between
    functions built for different machines. */
#define LANES_INLINE [[gnu::always_inline]] inline

namespace morva::dsp
{

/** Two doubles processed side by side, one channel in each lane (compiles to SSE2). The
    compressor's two channels share every coefficient and differ only in state, so running them
    in lanes halves the work per stereo sample without linking them. Code written once against
    the helpers below runs on a plain double (one channel) or on StereoLanes. */
using StereoLanes = double __attribute__ ((vector_size (16)));
using StereoMask = decltype (StereoLanes {} < StereoLanes {});
using StereoBits = std::uint64_t __attribute__ ((vector_size (16)));

/** Four doubles side by side: the machine's vector in the AVX2 version of a loop (see
    WideLoop.h), which puts more than the two channels in lanes (the bands of the compressor,
    the sections of a filter, neighbouring samples of an interpolator). Only for that version:
    without AVX2 the compiler breaks its comparisons into single lanes. */
using FourLanes = double __attribute__ ((vector_size (32)));
using FourBits = std::uint64_t __attribute__ ((vector_size (32)));

template <typename V>
struct LaneTraits;

template <>
struct LaneTraits<double>
{
    static constexpr int count = 1;
    using Bits = std::uint64_t;
};

template <>
struct LaneTraits<StereoLanes>
{
    static constexpr int count = 2;
    using Bits = StereoBits;
};

template <>
struct LaneTraits<FourLanes>
{
    static constexpr int count = 4;
    using Bits = FourBits;
};

/** Eight doubles side by side: the vector of the AVX-512 version of a loop (see WideLoop.h). */
using EightLanes = double __attribute__ ((vector_size (64)));
using EightBits = std::uint64_t __attribute__ ((vector_size (64)));

template <>
struct LaneTraits<EightLanes>
{
    static constexpr int count = 8;
    using Bits = EightBits;
};

template <typename V>
LANES_INLINE V splat (double x) noexcept
{
    if constexpr (LaneTraits<V>::count == 1)
        return x;
    else if constexpr (LaneTraits<V>::count == 2)
        return V { x, x };
    else
    {
        V v {};
        for (int i = 0; i < LaneTraits<V>::count; ++i)
            v[i] = x;
        return v;
    }
}

LANES_INLINE double lane (double v, int) noexcept { return v; }
LANES_INLINE double lane (StereoLanes v, int i) noexcept { return v[i]; }

LANES_INLINE void setLane (double& v, int, double x) noexcept { v = x; }
LANES_INLINE void setLane (StereoLanes& v, int i, double x) noexcept { v[i] = x; }

// SSE2 instructions where the generic vector code would take several.
LANES_INLINE bool anyLane (bool m) noexcept { return m; }
LANES_INLINE bool anyLane (StereoMask m) noexcept { return _mm_movemask_pd ((__m128d) m) != 0; }
LANES_INLINE bool allLanes (bool m) noexcept { return m; }
LANES_INLINE bool allLanes (StereoMask m) noexcept { return _mm_movemask_pd ((__m128d) m) == 3; }

LANES_INLINE double select (bool m, double a, double b) noexcept { return m ? a : b; }
LANES_INLINE StereoLanes select (StereoMask m, StereoLanes a, StereoLanes b) noexcept { return m ? a : b; }

LANES_INLINE double laneMax (double a, double b) noexcept { return std::max (a, b); }
LANES_INLINE StereoLanes laneMax (StereoLanes a, StereoLanes b) noexcept { return (StereoLanes) _mm_max_pd ((__m128d) a, (__m128d) b); }
LANES_INLINE double laneMin (double a, double b) noexcept { return std::min (a, b); }
LANES_INLINE StereoLanes laneMin (StereoLanes a, StereoLanes b) noexcept { return (StereoLanes) _mm_min_pd ((__m128d) a, (__m128d) b); }

// The wider types with generic vector operations (max and min in the order of maxpd and minpd).
using FourMask = decltype (FourLanes {} < FourLanes {});

template <typename V>
concept WideLanes = LaneTraits<V>::count >= 4;

template <typename M>
LANES_INLINE bool anyMaskLane (M m) noexcept
{
    constexpr int count = (int) (sizeof (M) / sizeof (m[0]));
    bool any = false;
    for (int i = 0; i < count; ++i)
        any = any || m[i] != 0;
    return any;
}
LANES_INLINE bool anyLane (FourMask m) noexcept { return anyMaskLane (m); }

template <WideLanes V, typename M>
LANES_INLINE V select (M m, V a, V b) noexcept { return m ? a : b; }
template <WideLanes V>
LANES_INLINE V laneMax (V a, V b) noexcept { return a > b ? a : b; }
template <WideLanes V>
LANES_INLINE V laneMin (V a, V b) noexcept { return a < b ? a : b; }
template <WideLanes V>
LANES_INLINE V laneAbs (V a) noexcept
{
    return (V) ((typename LaneTraits<V>::Bits) a & 0x7fffffffffffffffull);
}

template <WideLanes V>
LANES_INLINE typename LaneTraits<V>::Bits toBits (V v) noexcept { return (typename LaneTraits<V>::Bits) v; }
LANES_INLINE FourLanes fromBits (FourBits b) noexcept { return (FourLanes) b; }

LANES_INLINE double laneAbs (double a) noexcept { return std::abs (a); }
LANES_INLINE StereoLanes laneAbs (StereoLanes a) noexcept
{
    return (StereoLanes) ((StereoBits) a & 0x7fffffffffffffffull);
}

LANES_INLINE std::uint64_t toBits (double v) noexcept { return std::bit_cast<std::uint64_t> (v); }
LANES_INLINE StereoBits toBits (StereoLanes v) noexcept { return (StereoBits) v; }
LANES_INLINE double fromBits (std::uint64_t b) noexcept { return std::bit_cast<double> (b); }
LANES_INLINE StereoLanes fromBits (StereoBits b) noexcept { return (StereoLanes) b; }

/** Four lanes holding two pairs (both channels of two sections or of two meters): the first
    pair in lanes 0 and 1, the second in 2 and 3. */
LANES_INLINE FourLanes joinPairs (StereoLanes first, StereoLanes second) noexcept
{
    return __builtin_shufflevector (first, second, 0, 1, 2, 3);
}
LANES_INLINE StereoLanes firstPair (FourLanes v) noexcept { return __builtin_shufflevector (v, v, 0, 1); }
LANES_INLINE StereoLanes secondPair (FourLanes v) noexcept { return __builtin_shufflevector (v, v, 2, 3); }

} // namespace morva::dsp
