#pragma once

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "PinkNoise.h"

namespace morva::test
{

inline constexpr double twoPi = 6.283185307179586;

/** Sample i of a sine of the given peak amplitude. */
inline double sineAt (int64_t i, double frequency, double fs, double amplitude = 1.0, double phase = 0.0)
{
    return amplitude * std::sin (twoPi * frequency * (double) i / fs + phase);
}

/** Gaussian white noise of the given RMS, reproducible from its seed. */
class WhiteNoise
{
public:
    explicit WhiteNoise (uint32_t seed, double rms = 1.0) : engine (seed), dist (0.0, rms) {}
    double next() { return dist (engine); }

private:
    std::mt19937 engine;
    std::normal_distribution<double> dist;
};

/** A periodic tone made of the first harmonics of f0, each with its own amplitude. */
inline double harmonicToneAt (int64_t i, double f0, double fs, const std::vector<double>& amplitudes)
{
    double sum = 0.0;
    for (size_t h = 0; h < amplitudes.size(); ++h)
        sum += amplitudes[h] * std::sin (twoPi * f0 * (double) (h + 1) * (double) i / fs);
    return sum;
}

inline std::vector<double> makeSine (double frequency, double sampleRate, std::size_t length,
                                     double amplitude = 1.0, double phase = 0.0)
{
    std::vector<double> v (length);
    for (std::size_t i = 0; i < length; ++i)
        v[i] = sineAt ((int64_t) i, frequency, sampleRate, amplitude, phase);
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
