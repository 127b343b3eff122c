#pragma once

// Stereo material that makes a true-peak limiter work, all of it band-limited below 0.45 fs:
// noise, transients, a clipped master, the classic inter-sample test tone, bursts at the top of
// the band and a sweep through it. Levels are set by the caller.

#include "BrickWall.h"
#include "Signals.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace morva::test
{

struct StereoSignal
{
    std::vector<double> left, right;
};

enum class LimiterMaterial
{
    pinkNoise,
    drumHits,
    clippedPink,
    quarterRateSine,
    highBursts,
    sweep,
};

inline std::string materialName (LimiterMaterial m)
{
    switch (m)
    {
        case LimiterMaterial::pinkNoise: return "pink noise";
        case LimiterMaterial::drumHits: return "drum hits";
        case LimiterMaterial::clippedPink: return "clipped pink";
        case LimiterMaterial::quarterRateSine: return "fs/4 sine at 45 degrees";
        case LimiterMaterial::highBursts: return "bursts near 0.45 fs";
        case LimiterMaterial::sweep: return "sweep to 0.45 fs";
    }
    return {};
}

/** Raised-cosine fades of the given length at both ends, so the edges add no spectrum of their own. */
inline void fadeEnds (std::vector<double>& x, int length)
{
    length = std::min (length, (int) x.size() / 2);
    for (int i = 0; i < length; ++i)
    {
        const double w = 0.5 - 0.5 * std::cos (3.14159265358979323846 * i / length);
        x[(size_t) i] *= w;
        x[x.size() - 1 - (size_t) i] *= w;
    }
}

/** n samples of the material at rate fs, at an arbitrary level. */
inline StereoSignal makeLimiterMaterial (LimiterMaterial m, int n, double fs)
{
    StereoSignal s;
    switch (m)
    {
        case LimiterMaterial::pinkNoise:
            s = { makePinkNoise (n, 1.0, 101), makePinkNoise (n, 1.0, 102) };
            break;
        case LimiterMaterial::drumHits:
            s = { makeDrumHits (n, fs, 1.0, 103), makeDrumHits (n, fs, 1.0, 104) };
            break;
        case LimiterMaterial::clippedPink:
        {
            // A master driven into a hard clipper: flat tops over a third of the time.
            s = { makePinkNoise (n, 1.0, 105), makePinkNoise (n, 1.0, 106) };
            for (auto* channel : { &s.left, &s.right })
                for (auto& v : *channel)
                    v = std::clamp (4.0 * v, -0.5, 0.5);
            break;
        }
        case LimiterMaterial::quarterRateSine:
        {
            auto x = makeSine (fs / 4.0, fs, (std::size_t) n, 1.0, twoPi / 8.0);
            fadeEnds (x, (int) (0.01 * fs));
            s = { x, x };
            break;
        }
        case LimiterMaterial::highBursts:
        {
            // Whole bursts of 5 to 25 ms between 0.40 and 0.45 fs, 10 ms apart, sine envelopes.
            std::vector<double> x ((size_t) n, 0.0);
            std::mt19937 rng (107);
            std::uniform_real_distribution<double> frequency (0.40, 0.45), phase (0.0, twoPi), length (0.005, 0.025);
            for (int start = 0;;)
            {
                const int len = (int) (length (rng) * fs);
                const double f = frequency (rng) * fs, p = phase (rng);
                if (start + len >= n)
                    break;
                for (int i = 0; i < len; ++i)
                    x[(size_t) (start + i)] = std::sin (3.14159265358979323846 * i / len) * std::sin (twoPi * f * i / fs + p);
                start += len + (int) (0.01 * fs);
            }
            s = { x, x };
            break;
        }
        case LimiterMaterial::sweep:
        {
            // Logarithmic, from 20 Hz to 0.45 fs at full scale.
            std::vector<double> x ((size_t) n);
            double phase = 0.0;
            for (int i = 0; i < n; ++i)
            {
                phase += twoPi * 20.0 * std::pow (0.45 * fs / 20.0, (double) i / n) / fs;
                x[(size_t) i] = std::sin (phase);
            }
            fadeEnds (x, (int) (0.01 * fs));
            s = { x, x };
            break;
        }
    }

    if (m == LimiterMaterial::pinkNoise || m == LimiterMaterial::drumHits || m == LimiterMaterial::clippedPink)
    {
        s.left = brickWallLowPass (s.left);
        s.right = brickWallLowPass (s.right);
    }
    return s;
}

inline void scale (StereoSignal& s, double factor)
{
    for (auto* channel : { &s.left, &s.right })
        for (auto& v : *channel)
            v *= factor;
}

} // namespace morva::test
