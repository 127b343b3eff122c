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

inline std::vector<double> sine (int numSamples, double frequency, double fs, double amplitude = 1.0)
{
    std::vector<double> out ((size_t) numSamples);
    for (int i = 0; i < numSamples; ++i)
        out[(size_t) i] = sineAt (i, frequency, fs, amplitude);
    return out;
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

} // namespace morva::test
