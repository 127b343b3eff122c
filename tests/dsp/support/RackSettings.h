#pragma once

// Rack settings that the tests and the benchmarks share.

#include "Rack.h"

namespace morva::test
{
/** Every unit working: the automatic trim, a low cut, a sloped air cut, the peak band, the
    compressor at 60 % depth, the stereo stage widening and lifting the centre, and the limiter
    driven 12 dB into its ceiling. */
inline dsp::RackParameters everyUnitWorkingDriven() noexcept
{
    dsp::RackParameters p;
    p.trim_mode = 0.0f; // SMART
    p.eq_freq = 40.0f;
    p.eq_air_freq = 9000.0f;
    p.eq_air_gain = -2.0f;
    p.eq_air_slope = 0.4f;
    p.gp_on = 1.0f;
    p.gp_freq = 2500.0f;
    p.gp_gain = 2.0f;
    p.depth = 60.0f;
    p.st_width = 30.0f;
    p.st_focus = 20.0f;
    p.lim_gain = 12.0f;
    return p;
}
} // namespace morva::test
