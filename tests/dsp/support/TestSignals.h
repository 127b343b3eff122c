#pragma once

// Real test material: sines, pink noise and drum-like hits, as double-precision sample vectors.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace morva::test
{

inline constexpr double twoPi = 6.283185307179586476925;

inline std::vector<double> makeSine (int n, double frequency, double sampleRate, double amplitude, double phase = 0.0)
{
    std::vector<double> x ((size_t) n);
    for (int i = 0; i < n; ++i)
        x[(size_t) i] = amplitude * std::sin (twoPi * frequency * i / sampleRate + phase);
    return x;
}

/** Pink (1/f) noise by the Voss-McCartney method: sixteen white rows, row k renewed every 2^k
    samples, summed; scaled to the given peak. */
inline std::vector<double> makePinkNoise (int n, double peak, std::uint32_t seed)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<double> white (-1.0, 1.0);
    constexpr int rows = 16;
    double row[rows];
    double sum = 0.0;
    for (double& r : row)
    {
        r = white (rng);
        sum += r;
    }

    std::vector<double> x ((size_t) n);
    for (int i = 0; i < n; ++i)
    {
        // The row to renew is the number of trailing zeros of the counter.
        const unsigned counter = (unsigned) i + 1u;
        int k = 0;
        while (k < rows - 1 && ((counter >> k) & 1u) == 0u)
            ++k;
        sum -= row[k];
        row[k] = white (rng);
        sum += row[k];
        x[(size_t) i] = sum + white (rng);
    }

    double largest = 0.0;
    for (double v : x)
        largest = std::max (largest, std::fabs (v));
    for (double& v : x)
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

inline double peakOf (const std::vector<double>& x, size_t from = 0, size_t to = SIZE_MAX)
{
    double p = 0.0;
    for (size_t i = from; i < std::min (to, x.size()); ++i)
        p = std::max (p, std::fabs (x[i]));
    return p;
}

inline double toDb (double gain) { return 20.0 * std::log10 (gain); }
inline double fromDb (double db) { return std::pow (10.0, db / 20.0); }

} // namespace morva::test
