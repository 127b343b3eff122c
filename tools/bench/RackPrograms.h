#pragma once

// The rack settings and the material that its benchmark and its instruction count share, so
// that a wall-clock figure and an instruction figure always describe the same work.

#include "PinkNoise.h"
#include "RackSettings.h"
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

/** Every unit working (see RackSettings.h). */
inline dsp::RackParameters everyUnitDriven() noexcept
{
    return test::everyUnitWorkingDriven();
}

/** The limiter-only plug-in: every unit off but the limiter, its gain at 12 dB. */
inline dsp::RackParameters limiterOnlyDriven() noexcept
{
    dsp::RackParameters p;
    p.trim_on = p.eq_on = p.comp_on = p.st_on = 0.0f;
    p.lim_gain = 12.0f;
    return p;
}

/** The program a name stands for: "default", "driven" or "limiter"; false for any other name. */
inline bool rackProgram (std::string_view name, dsp::RackParameters& parameters) noexcept
{
    if (name == "default")
        parameters = defaultRack();
    else if (name == "driven")
        parameters = everyUnitDriven();
    else if (name == "limiter")
        parameters = limiterOnlyDriven();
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
