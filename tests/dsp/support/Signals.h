#pragma once

#include <algorithm>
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

/** Pink noise scaled to the given peak. */
inline std::vector<double> makePinkNoise (int n, double peak, std::uint32_t seed)
{
    PinkNoise pink (1.0, seed);
    std::vector<double> x ((std::size_t) n);
    double largest = 1.0e-300;
    for (auto& v : x)
    {
        v = pink.next();
        largest = std::max (largest, std::fabs (v));
    }
    for (auto& v : x)
        v *= peak / largest;
    return x;
}

/** Kick and snare hits every 250 ms at varying strength: a kick is a sine falling from 150 to
    50 Hz with a fast decay, a snare a noise burst over a 190 Hz tone. Both start at full level
    within one sample. Scaled to the given peak. */
inline std::vector<double> makeDrumHits (int n, double sampleRate, double peak, std::uint32_t seed)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<double> white (-1.0, 1.0);
    std::uniform_real_distribution<double> strength (0.5, 1.0);
    std::vector<double> x ((size_t) n, 0.0);

    const int spacing = (int) (0.25 * sampleRate);
    for (int start = 0, hit = 0; start < n; start += spacing, ++hit)
    {
        const double level = strength (rng);
        const bool snare = (hit % 2) == 1;
        const int length = std::min (n - start, (int) (0.2 * sampleRate));
        double phase = 0.0;
        for (int i = 0; i < length; ++i)
        {
            const double t = i / sampleRate;
            double v;
            if (snare)
                v = std::exp (-t / 0.04) * (0.7 * white (rng) + 0.3 * std::sin (twoPi * 190.0 * t));
            else
            {
                const double f = 50.0 + 100.0 * std::exp (-t / 0.03);
                phase += twoPi * f / sampleRate;
                v = std::exp (-t / 0.08) * std::sin (phase + 0.5 * twoPi * 0.25);
            }
            x[(size_t) (start + i)] += level * v;
        }
    }

    double largest = 0.0;
    for (double v : x)
        largest = std::max (largest, std::fabs (v));
    for (double& v : x)
        v *= peak / largest;
    return x;
}

} // namespace morva::test
