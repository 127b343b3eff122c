#include "BenchSignals.h"
#include "ToneStage.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

using namespace morva::dsp;

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    // Every section working: low cut (both passes), an air cut with slope (all fourteen air
    // sections and the blend), the peak band.
    ToneStageSettings busySettings (double airHz)
    {
        ToneStageSettings s;
        s.lowCutHz = 80.0;
        s.lowCutSlope = 1.2;
        s.airHz = airHz;
        s.airGainDb = -6.0;
        s.airSlope = 0.6;
        s.peakOn = true;
        s.peakHz = 2500.0;
        s.peakGainDb = 4.0;
        s.peakQ = 1.5;
        return s;
    }

    // A block as the rack drives it: both low cuts' passes included.
    void processBlock (ToneStage& t, const ToneStageSettings& s, const double* inL, const double* inR,
                       double* outL, double* outR)
    {
        t.updateBlock (s);
        std::copy (inL, inL + blockSize, outL);
        std::copy (inR, inR + blockSize, outR);
        t.processBlock (outL, outR, blockSize, 2);
        t.processPostLowCutBlock (outL, outR, blockSize, 2);
    }
}

// ns per stereo sample at 48 kHz, every section active; arg = air frequency (Hz), on either
// side of the 1 kHz hand-over (both realisations always run, so the cost is the same).
static void ToneStage_AllSectionsActive (benchmark::State& state)
{
    const auto s = busySettings ((double) state.range (0));
    ToneStage t;
    t.prepare (sampleRate);
    std::vector<double> outL (blockSize), outR (blockSize);
    morva::bench::timeNoiseBlocks (state, blockSize, [&] (const double* inL, const double* inR)
    {
        processBlock (t, s, inL, inR, outL.data(), outR.data());
        benchmark::DoNotOptimize (outL.data());
        benchmark::DoNotOptimize (outR.data());
    });
}
BENCHMARK (ToneStage_AllSectionsActive)->Arg (600)->Arg (4000);

// Through the block calls, as the rack drives it. Arg 0: every section active (air at 600 Hz);
// arg 1: the default program (air at 0 dB and slope 0, low cut at 20 Hz and peak band off).
static void ToneStage_Block (benchmark::State& state)
{
    auto s = busySettings (600.0);
    if (state.range (0) == 1)
        s = ToneStageSettings {};
    ToneStage t;
    t.prepare (sampleRate);
    std::vector<double> outL (blockSize), outR (blockSize);
    morva::bench::timeNoiseBlocks (state, blockSize, [&] (const double* inL, const double* inR)
    {
        t.updateBlock (s);
        std::copy (inL, inL + blockSize, outL.begin());
        std::copy (inR, inR + blockSize, outR.begin());
        t.processBlock (outL.data(), outR.data(), blockSize, 2);
        if (t.isLowCutActive())
            t.processPostLowCutBlock (outL.data(), outR.data(), blockSize, 2);
        benchmark::DoNotOptimize (outL.data());
        benchmark::DoNotOptimize (outR.data());
    });
}
BENCHMARK (ToneStage_Block)->Arg (0)->Arg (1);

// An air glide below 1 kHz: the state-variable band recomputing its coefficients every 16
// samples and ramping them in between.
static void ToneStage_AirGliding (benchmark::State& state)
{
    auto s = busySettings (300.0);
    ToneStage t;
    t.prepare (sampleRate);
    std::vector<double> outL (blockSize), outR (blockSize);
    bool up = false;
    morva::bench::timeNoiseBlocks (state, blockSize, [&] (const double* inL, const double* inR)
    {
        up = ! up;
        s.airHz = up ? 900.0 : 300.0; // a new target every block: the glide never rests
        processBlock (t, s, inL, inR, outL.data(), outR.data());
        benchmark::DoNotOptimize (outL.data());
    });
}
BENCHMARK (ToneStage_AirGliding);

// Silence after loud material, with flush-to-zero (arg 1, as the processor runs) and without it
// (arg 0: the unit clears decayed state itself).
static void ToneStage_SilenceAfterLoud (benchmark::State& state)
{
    const auto s = busySettings (600.0);
    ToneStage t;
    t.prepare (sampleRate);
    std::vector<double> outL (blockSize), outR (blockSize);
    morva::bench::timeSilenceAfterLoud (state, blockSize, [&] (const double* inL, const double* inR)
    {
        processBlock (t, s, inL, inR, outL.data(), outR.data());
        benchmark::DoNotOptimize (outL.data());
    });
}
BENCHMARK (ToneStage_SilenceAfterLoud)->Arg (1)->Arg (0);
