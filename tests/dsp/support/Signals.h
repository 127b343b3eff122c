#pragma once

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace morva::test
{

inline constexpr double twoPi = 6.283185307179586476925;

inline std::vector<double> makeSine (double frequency, double sampleRate, std::size_t length,
                                     double amplitude = 1.0, double phase = 0.0)
{
    std::vector<double> v (length);
    for (std::size_t i = 0; i < length; ++i)
        v[i] = amplitude * std::sin (twoPi * frequency * (double) i / sampleRate + phase);
    return v;
}

/** Uniform white noise in [-amplitude, amplitude], reproducible from the seed. */
inline std::vector<double> makeNoise (std::size_t length, double amplitude = 1.0, std::uint32_t seed = 1)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<double> dist (-amplitude, amplitude);
    std::vector<double> v (length);
    for (auto& x : v)
        x = dist (rng);
    return v;
}

inline std::vector<double> makeImpulse (std::size_t length, double amplitude = 1.0)
{
    std::vector<double> v (length, 0.0);
    if (length > 0)
        v[0] = amplitude;
    return v;
}

} // namespace morva::test
