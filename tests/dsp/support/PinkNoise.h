#pragma once

#include <cstdint>
#include <random>

namespace morva::test
{

/** Pink noise from seeded white noise through a fixed set of one-pole sections whose sum
    falls at 3 dB per octave (within a fraction of a dB from about 10 Hz up), scaled so the
    output's RMS is close to rms. Deterministic for a given seed. */
class PinkNoise
{
public:
    explicit PinkNoise (double rms = 0.1, std::uint32_t seed = 1) : engine (seed), scale (rms / 3.04) {}

    double next()
    {
        const double w = white (engine);
        b0 = 0.99886 * b0 + w * 0.0555179;
        b1 = 0.99332 * b1 + w * 0.0750759;
        b2 = 0.96900 * b2 + w * 0.1538520;
        b3 = 0.86650 * b3 + w * 0.3104856;
        b4 = 0.55000 * b4 + w * 0.5329522;
        b5 = -0.7616 * b5 - w * 0.0168980;
        const double pink = b0 + b1 + b2 + b3 + b4 + b5 + b6 + w * 0.5362;
        b6 = w * 0.115926;
        return pink * scale;
    }

private:
    std::mt19937 engine;
    std::normal_distribution<double> white { 0.0, 1.0 };
    double scale;
    double b0 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, b5 = 0, b6 = 0;
};

} // namespace morva::test
