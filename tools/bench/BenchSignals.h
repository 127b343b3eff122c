#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

namespace morva::bench
{

inline constexpr double sampleRate = 48000.0;
inline constexpr int blockSize = 480;

/** A block of independent noise in two channels at the given RMS, reproducible. */
struct NoiseBlock
{
    std::vector<double> left, right;

    explicit NoiseBlock (int n, double rms = 0.25, uint32_t seed = 1)
    {
        std::mt19937 engine (seed);
        std::normal_distribution<double> dist (0.0, rms);
        for (int i = 0; i < n; ++i)
        {
            left.push_back (dist (engine));
            right.push_back (0.6 * left.back() + 0.4 * dist (engine));
        }
    }
};

/** Seconds per stereo sample, printed with an SI prefix (n = nanoseconds). */
inline void reportPerSample (benchmark::State& state, int64_t samplesPerIteration)
{
    const auto samples = (double) (state.iterations() * samplesPerIteration);
    state.SetItemsProcessed ((int64_t) samples);
    state.counters["time/sample"] = benchmark::Counter (samples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace morva::bench
