#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include <emmintrin.h>

namespace morva::dsp
{

/** Two doubles processed side by side, one channel in each lane (compiles to SSE2). The
    compressor's two channels share every coefficient and differ only in state, so running them
    in lanes halves the work per stereo sample without linking them. Code written once against
    the helpers below runs on a plain double (one channel) or on StereoLanes. */
using StereoLanes = double __attribute__ ((vector_size (16)));
using StereoMask = decltype (StereoLanes {} < StereoLanes {});
using StereoBits = std::uint64_t __attribute__ ((vector_size (16)));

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

template <typename V>
inline V splat (double x) noexcept
{
    if constexpr (LaneTraits<V>::count == 1)
        return x;
    else
        return V { x, x };
}

inline double lane (double v, int) noexcept { return v; }
inline double lane (StereoLanes v, int i) noexcept { return v[i]; }

inline void setLane (double& v, int, double x) noexcept { v = x; }
inline void setLane (StereoLanes& v, int i, double x) noexcept { v[i] = x; }

// SSE2 instructions where the generic vector code would take several.
inline bool anyLane (bool m) noexcept { return m; }
inline bool anyLane (StereoMask m) noexcept { return _mm_movemask_pd ((__m128d) m) != 0; }
inline bool allLanes (bool m) noexcept { return m; }
inline bool allLanes (StereoMask m) noexcept { return _mm_movemask_pd ((__m128d) m) == 3; }

inline double select (bool m, double a, double b) noexcept { return m ? a : b; }
inline StereoLanes select (StereoMask m, StereoLanes a, StereoLanes b) noexcept { return m ? a : b; }

inline double laneMax (double a, double b) noexcept { return std::max (a, b); }
inline StereoLanes laneMax (StereoLanes a, StereoLanes b) noexcept { return (StereoLanes) _mm_max_pd ((__m128d) a, (__m128d) b); }
inline double laneMin (double a, double b) noexcept { return std::min (a, b); }
inline StereoLanes laneMin (StereoLanes a, StereoLanes b) noexcept { return (StereoLanes) _mm_min_pd ((__m128d) a, (__m128d) b); }

inline double laneAbs (double a) noexcept { return std::abs (a); }
inline StereoLanes laneAbs (StereoLanes a) noexcept
{
    return (StereoLanes) ((StereoBits) a & 0x7fffffffffffffffull);
}

inline std::uint64_t toBits (double v) noexcept { return std::bit_cast<std::uint64_t> (v); }
inline StereoBits toBits (StereoLanes v) noexcept { return (StereoBits) v; }
inline double fromBits (std::uint64_t b) noexcept { return std::bit_cast<double> (b); }
inline StereoLanes fromBits (StereoBits b) noexcept { return (StereoLanes) b; }

} // namespace morva::dsp
