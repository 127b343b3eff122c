#pragma once

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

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

/** Pink-ish noise: white noise through a bank of one-pole low-passes spaced two octaves apart,
    summed with equal weight, which gives close to -3 dB per octave over the audio band. */
class PinkNoise
{
public:
    PinkNoise (uint32_t seed, double fs) : white (seed)
    {
        double f = 10.0;
        for (auto& c : coefficients)
        {
            c = 1.0 - std::exp (-twoPi * f / fs);
            f *= 4.0;
        }
    }

    double next()
    {
        const double x = white.next();
        double sum = 0.0;
        for (size_t i = 0; i < states.size(); ++i)
        {
            states[i] += coefficients[i] * (x - states[i]);
            sum += states[i] / std::sqrt (coefficients[i]);
        }
        return 0.1 * sum;
    }

private:
    WhiteNoise white;
    std::vector<double> coefficients = std::vector<double> (7);
    std::vector<double> states = std::vector<double> (7);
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
