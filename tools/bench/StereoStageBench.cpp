#include "BenchSignals.h"

#include "ScopedFlushDenormals.h"
#include "StereoStage.h"

using namespace morva;

namespace
{

dsp::StereoStage activeStage()
{
    dsp::StereoStage stage;
    stage.prepare (bench::sampleRate);
    // Every path busy: lifted side with its guard, synthetic side and a tilting voicing.
    stage.setBlockControls (dsp::StereoStage::modeLead1, 0.8, 0.5);
    return stage;
}

void BM_StereoStage_Noise (benchmark::State& state)
{
    dsp::ScopedFlushDenormals ftz;
    auto stage = activeStage();
    const bench::NoiseBlock in (bench::blockSize);

    for (auto _ : state)
    {
        for (int i = 0; i < bench::blockSize; ++i)
        {
            double l = in.left[(size_t) i], r = in.right[(size_t) i];
            stage.process (l, r);
            benchmark::DoNotOptimize (l);
            benchmark::DoNotOptimize (r);
        }
    }
    bench::reportPerSample (state, bench::blockSize);
}
BENCHMARK (BM_StereoStage_Noise);

// Through processBlock(), as the rack drives it. Arg 0: every path busy; arg 1: the default
// program (width and centre at 0, neutral voicing).
void BM_StereoStage_Block (benchmark::State& state)
{
    dsp::ScopedFlushDenormals ftz;
    auto stage = activeStage();
    if (state.range (0) == 1)
        stage.setBlockControls (0, 0.0, 0.0);
    const bench::NoiseBlock in (bench::blockSize);
    std::vector<double> l ((size_t) bench::blockSize), r ((size_t) bench::blockSize);

    for (auto _ : state)
    {
        std::copy (in.left.begin(), in.left.end(), l.begin());
        std::copy (in.right.begin(), in.right.end(), r.begin());
        stage.processBlock (l.data(), r.data(), bench::blockSize);
        benchmark::DoNotOptimize (l.data());
        benchmark::DoNotOptimize (r.data());
    }
    bench::reportPerSample (state, bench::blockSize);
}
BENCHMARK (BM_StereoStage_Block)->Arg (0)->Arg (1);

// Ten seconds of silence right after loud material, with flush-to-zero off (arg 0) and on (arg 1,
// as the processor runs it): the decaying envelopes and filter tails must not turn slow.
void BM_StereoStage_SilenceAfterLoud (benchmark::State& state)
{
    const bool flush = state.range (0) != 0;
    const int silent = (int) (10.0 * bench::sampleRate);
    const bench::NoiseBlock loud (bench::blockSize, 0.7);

    for (auto _ : state)
    {
        state.PauseTiming();
        auto stage = activeStage();
        for (int b = 0; b < 100; ++b)
            for (int i = 0; i < bench::blockSize; ++i)
            {
                double l = loud.left[(size_t) i], r = loud.right[(size_t) i];
                stage.process (l, r);
            }
        state.ResumeTiming();

        bench::runFlushingDenormals (flush, [&]
        {
            for (int i = 0; i < silent; ++i)
            {
                double l = 0.0, r = 0.0;
                stage.process (l, r);
                benchmark::DoNotOptimize (l);
            }
        });
    }
    bench::reportPerSample (state, silent);
}
BENCHMARK (BM_StereoStage_SilenceAfterLoud)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);

} // namespace
