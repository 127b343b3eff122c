#include "CompressorStage.h"
#include "BenchSignals.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

using namespace morva::dsp;

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    // All three bands compressing: full depth, noise whose every band sits above its threshold
    // or in the upward range, so every gain computer takes its logarithms.
    CompressorSettings busySettings()
    {
        CompressorSettings s;
        s.depthPercent = 100.0;
        s.thresholdDb = { -40.0, -30.0, -30.0 };
        return s;
    }

    void processBlock (CompressorStage& c, const CompressorSettings& s, const double* inL, const double* inR,
                       double* outL, double* outR)
    {
        c.updateBlock (s);
        for (int i = 0; i < blockSize; ++i)
        {
            double l = inL[i], r = inR[i];
            c.process (l, r, 2);
            outL[i] = l;
            outR[i] = r;
        }
    }
}

// ns per stereo sample at 48 kHz, all three bands active, flush-to-zero on as in the processor.
static void CompressorStage_ThreeBandsActive (benchmark::State& state)
{
    const auto s = busySettings();
    CompressorStage c;
    c.prepare (sampleRate, s);
    std::vector<double> outL (blockSize), outR (blockSize);
    morva::bench::timeNoiseBlocks (state, blockSize, [&] (const double* inL, const double* inR)
    {
        processBlock (c, s, inL, inR, outL.data(), outR.data());
        benchmark::DoNotOptimize (outL.data());
        benchmark::DoNotOptimize (outR.data());
    });
}
BENCHMARK (CompressorStage_ThreeBandsActive);

// The same through processBlock(), as the rack drives it, with the rack's meter sums; arg = depth
// in percent (0: the default program, the gain computers still running).
static void CompressorStage_ThreeBandsActiveBlock (benchmark::State& state)
{
    auto s = busySettings();
    s.depthPercent = (double) state.range (0);
    CompressorStage c;
    c.prepare (sampleRate, s);
    std::vector<double> outL (blockSize), outR (blockSize);
    CompressorMeterSums meters;
    morva::bench::timeNoiseBlocks (state, blockSize, [&] (const double* inL, const double* inR)
    {
        c.updateBlock (s);
        std::copy (inL, inL + blockSize, outL.begin());
        std::copy (inR, inR + blockSize, outR.begin());
        c.processBlock (outL.data(), outR.data(), blockSize, 2, meters);
        benchmark::DoNotOptimize (outL.data());
        benchmark::DoNotOptimize (outR.data());
    });
    benchmark::DoNotOptimize (meters);
}
BENCHMARK (CompressorStage_ThreeBandsActiveBlock)->Arg (100)->Arg (0);

// Silence after loud material, with flush-to-zero (arg 1, as the processor runs) and without it
// (arg 0: the unit clears decayed state itself).
static void CompressorStage_SilenceAfterLoud (benchmark::State& state)
{
    const auto s = busySettings();
    CompressorStage c;
    c.prepare (sampleRate, s);
    std::vector<double> outL (blockSize), outR (blockSize);
    morva::bench::timeSilenceAfterLoud (state, blockSize, [&] (const double* inL, const double* inR)
    {
        processBlock (c, s, inL, inR, outL.data(), outR.data());
        benchmark::DoNotOptimize (outL.data());
    });
}
BENCHMARK (CompressorStage_SilenceAfterLoud)->Arg (1)->Arg (0);
