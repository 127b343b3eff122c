/*
 * Times AutoEqState::analyse on one fixed 512-sample stereo block at 48 kHz with denormals
 * flushed. One run keeps the air target armed and the other drops it. The same noise block is
 * analysed every iteration, and the cost is also reported per stereo sample.
 */
#include "AutoEqState.h"
#include "ScopedFlushDenormals.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

using morva::dsp::AutoEqState;

namespace
{

// A linear congruential step; the top 24 bits map to [0, 1), which is then shifted and halved to
// about [-0.25, 0.25). The same seed always gives the same block.
std::vector<float> noiseBlock (int n, std::uint32_t seed)
{
    std::vector<float> v ((size_t) n);
    for (float& x : v)
    {
        seed = seed * 1664525u + 1013904223u;
        x = ((float) (seed >> 8) / 16777216.0f - 0.5f) * 0.5f;
    }
    return v;
}

// One stereo block of 512 samples at 48 kHz per iteration; args: air analysis on (1) or off (0).
void AutoEqAnalyse (benchmark::State& state)
{
    constexpr int blockSize = 512;
    morva::dsp::ScopedFlushDenormals noDenormals;

    AutoEqState eq;
    eq.prepare (48000.0);
    AutoEqState::ArmSettings arm;
    arm.airOn = true;
    arm.airFreq = 12000.0;
    eq.arm (arm);
    // Arg 0 drops the target after arming, which gives the variant without air analysis.
    if (state.range (0) == 0)
        eq.dropTarget();

    const auto left = noiseBlock (blockSize, 1);
    const auto right = noiseBlock (blockSize, 2);

    for (auto _ : state)
        benchmark::DoNotOptimize (eq.analyse (left.data(), right.data(), blockSize, true, 12));

    // Shown as seconds per stereo sample ("n" = ns).
    state.counters["per_sample"] = benchmark::Counter ((double) state.iterations() * blockSize,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

// Registers two runs: arg 1 with air analysis, then arg 0 without.
BENCHMARK (AutoEqAnalyse)->Arg (1)->Arg (0);
