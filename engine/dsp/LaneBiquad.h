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

} // namespace morva::dsp
