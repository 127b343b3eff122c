#pragma once

// The rack settings and the material that its benchmark and its instruction count share, so
// that a wall-clock figure and an instruction figure always describe the same work.

#include "PinkNoise.h"
#include "Rack.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace morva::bench
{

/** The rack as a new instance starts: the limiter on at 0 dB of drive, the other units at rest. */
inline dsp::RackParameters defaultRack() noexcept
{
    return {};
}

/** Every unit working: the automatic trim, a low cut, a sloped air cut, the peak band, the
    compressor at 60 % depth, the stereo stage widening and lifting the centre, and the limiter
    driven 12 dB into its ceiling. */
inline dsp::RackParameters everyUnitDriven() noexcept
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

/** The program a name stands for: "default" or "driven"; false for any other name. */
inline bool rackProgram (std::string_view name, dsp::RackParameters& parameters) noexcept
{
    if (name == "default")
        parameters = defaultRack();
    else if (name == "driven")
        parameters = everyUnitDriven();
    else
        return false;
    return true;
}

/** Stereo pink noise at about -18 dBFS RMS, the right channel partly its own. Reproducible. */
struct PinkMaterial
{
    std::vector<float> left, right;

    explicit PinkMaterial (int frames, std::uint32_t seed = 7)
    {
        test::PinkNoise a (0.125, seed), b (0.125, seed + 1);
        left.reserve ((std::size_t) frames);
        right.reserve ((std::size_t) frames);
        for (int i = 0; i < frames; ++i)
        {
            const double l = a.next();
            left.push_back ((float) l);
            right.push_back ((float) (0.7 * l + 0.3 * b.next()));
        }
    }
};

} // namespace morva::bench
