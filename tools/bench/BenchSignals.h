#pragma once

#include "ScopedFlushDenormals.h"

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

/** Uniform noise in [-amplitude, amplitude], reproducible. */
inline std::vector<double> uniformNoise (std::size_t n, double amplitude, uint32_t seed)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<double> d (-amplitude, amplitude);
    std::vector<double> v (n);
    for (auto& x : v)
        x = d (rng);
    return v;
}

/** Runs fn with flush-to-zero as the processor runs its blocks, or without it, to show that a
    unit keeps out of the denormal range on its own. */
template <typename Fn>
void runFlushingDenormals (bool flush, Fn&& fn)
{
    if (flush)
    {
        morva::dsp::ScopedFlushDenormals ftz;
        fn();
    }
    else
    {
        fn();
    }
}

/** Seconds per stereo sample, printed with an SI prefix (n = nanoseconds). */
inline void reportPerSample (benchmark::State& state, int64_t samplesPerIteration)
{
    const auto samples = (double) (state.iterations() * samplesPerIteration);
    state.SetItemsProcessed ((int64_t) samples);
    state.counters["time/sample"] = benchmark::Counter (samples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

/** Times blocks of a looping stereo noise programme (uniform, 0.5 peak) given to
    processBlock (inL, inR), with flush-to-zero on as the processor runs its blocks. */
template <typename ProcessBlock>
void timeNoiseBlocks (benchmark::State& state, int block, ProcessBlock&& processBlock)
{
    const auto l = uniformNoise ((std::size_t) block * 64, 0.5, 1), r = uniformNoise ((std::size_t) block * 64, 0.5, 2);
    std::size_t offset = 0;
    morva::dsp::ScopedFlushDenormals ftz;

    for (auto _ : state)
    {
        processBlock (l.data() + offset, r.data() + offset);
        offset = (offset + (std::size_t) block) % l.size();
    }
    reportPerSample (state, block);
}

/** Times the two seconds of silence right after loud material, while every tail decays through
    the range where denormals would appear, given to processBlock (inL, inR) in blocks of the
    given size. The benchmark's argument 1 runs the silence with flush-to-zero, 0 without. */
template <typename ProcessBlock>
void timeSilenceAfterLoud (benchmark::State& state, int block, ProcessBlock&& processBlock)
{
    const auto loud = uniformNoise ((std::size_t) block * 16, 1.0, 4);
    const std::vector<double> silence ((std::size_t) block, 0.0);
    const int silentBlocks = (int) (2.0 * sampleRate) / block;

    for (auto _ : state)
    {
        state.PauseTiming();
        for (std::size_t o = 0; o < loud.size(); o += (std::size_t) block)
            processBlock (loud.data() + o, loud.data() + o);
        state.ResumeTiming();

        runFlushingDenormals (state.range (0) != 0, [&]
        {
            for (int b = 0; b < silentBlocks; ++b)
                processBlock (silence.data(), silence.data());
        });
    }
    reportPerSample (state, (int64_t) silentBlocks * block);
}

} // namespace morva::bench
