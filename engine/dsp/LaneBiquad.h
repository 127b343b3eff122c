#pragma once

#include "Biquad.h"
#include "DenormalGuard.h"
#include "Lanes.h"

namespace morva::dsp
{

/** A direct-form-I section with shared coefficients and per-lane state (see Lanes.h). The
    coefficients are kept already spread across the lanes, so the per-sample arithmetic needs no
    shuffles. */
template <typename V>
struct LaneBiquad
{
    V b0 = splat<V> (1.0), b1 = splat<V> (0.0), b2 = splat<V> (0.0), a1 = splat<V> (0.0), a2 = splat<V> (0.0);
    V x1 = splat<V> (0.0), x2 = splat<V> (0.0), y1 = splat<V> (0.0), y2 = splat<V> (0.0);

    LANES_INLINE V process (V x) noexcept
    {
        const V y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

    void setCoefficients (const Biquad& design) noexcept
    {
        b0 = splat<V> (design.b0);
        b1 = splat<V> (design.b1);
        b2 = splat<V> (design.b2);
        a1 = splat<V> (design.a1);
        a2 = splat<V> (design.a2);
    }

    void reset() noexcept { x1 = x2 = y1 = y2 = splat<V> (0.0); }

    void clearTinyStates() noexcept
    {
        for (V* v : { &x1, &x2, &y1, &y2 })
            *v = select (laneAbs (*v) < splat<V> (tinyStateLimit), splat<V> (0.0), *v);
    }
};

/** Two two-lane sections in the halves of one four-lane section. */
LANES_INLINE LaneBiquad<FourLanes> joinPairs (const LaneBiquad<StereoLanes>& a, const LaneBiquad<StereoLanes>& b) noexcept
{
    LaneBiquad<FourLanes> s;
    s.b0 = joinPairs (a.b0, b.b0), s.b1 = joinPairs (a.b1, b.b1), s.b2 = joinPairs (a.b2, b.b2);
    s.a1 = joinPairs (a.a1, b.a1), s.a2 = joinPairs (a.a2, b.a2);
    s.x1 = joinPairs (a.x1, b.x1), s.x2 = joinPairs (a.x2, b.x2);
    s.y1 = joinPairs (a.y1, b.y1), s.y2 = joinPairs (a.y2, b.y2);
    return s;
}

/** A transposed-direct-form-II section with coefficients and state per lane. */
template <typename V>
struct LaneTdfSection
{
    V b0 = splat<V> (1.0), b1 {}, b2 {}, a1 {}, a2 {};
    V s1 {}, s2 {};

    LANES_INLINE V process (V x) noexcept
    {
        const V y = b0 * x + s1;
        s1 = b1 * x - a1 * y + s2;
        s2 = b2 * x - a2 * y;
        return y;
    }
};

LANES_INLINE LaneTdfSection<FourLanes> joinPairs (const LaneTdfSection<StereoLanes>& a, const LaneTdfSection<StereoLanes>& b) noexcept
{
    return { joinPairs (a.b0, b.b0), joinPairs (a.b1, b.b1), joinPairs (a.b2, b.b2), joinPairs (a.a1, b.a1),
             joinPairs (a.a2, b.a2), joinPairs (a.s1, b.s1), joinPairs (a.s2, b.s2) };
}

/** Two sections side by side, a in lane 0 and b in lane 1: coefficients and state. */
LANES_INLINE LaneBiquad<StereoLanes> joinSections (const Biquad& a, const Biquad& b) noexcept
{
    LaneBiquad<StereoLanes> s;
    s.b0 = StereoLanes { a.b0, b.b0 };
    s.b1 = StereoLanes { a.b1, b.b1 };
    s.b2 = StereoLanes { a.b2, b.b2 };
    s.a1 = StereoLanes { a.a1, b.a1 };
    s.a2 = StereoLanes { a.a2, b.a2 };
    s.x1 = StereoLanes { a.x1, b.x1 };
    s.x2 = StereoLanes { a.x2, b.x2 };
    s.y1 = StereoLanes { a.y1, b.y1 };
    s.y2 = StereoLanes { a.y2, b.y2 };
    return s;
}

/** The state of the two lanes back into their sections (the coefficients are theirs already). */
LANES_INLINE void splitSections (const LaneBiquad<StereoLanes>& s, Biquad& a, Biquad& b) noexcept
{
    a.x1 = s.x1[0], a.x2 = s.x2[0], a.y1 = s.y1[0], a.y2 = s.y2[0];
    b.x1 = s.x1[1], b.x2 = s.x2[1], b.y1 = s.y1[1], b.y2 = s.y2[1];
}

} // namespace morva::dsp
