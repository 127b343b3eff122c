/*
 * Times LoudnessMeter fed one stereo sample at a time, on steady noise and on ten seconds of
 * silence after loud noise with flush-to-zero off and on; each is prepared before use.
 */
#include "BenchSignals.h"

#include "LoudnessMeter.h"
#include "ScopedFlushDenormals.h"

using namespace morva;

namespace
{

void BM_LoudnessMeter_Noise (benchmark::State& state)
{
    dsp::ScopedFlushDenormals ftz;
    dsp::LoudnessMeter meter;
    meter.prepare (bench::sampleRate);
    const bench::NoiseBlock in (bench::blockSize);

    for (auto _ : state)
    {
        // The meter takes single sample pairs, so one block is timed as blockSize calls to
        // process.
        for (int i = 0; i < bench::blockSize; ++i)
            meter.process (in.left[(size_t) i], in.right[(size_t) i]);
        benchmark::DoNotOptimize (meter.getIntegrated());
    }
    bench::reportPerSample (state, bench::blockSize);
}
BENCHMARK (BM_LoudnessMeter_Noise);

// Ten seconds of silence after loud material; flush-to-zero off (arg 0) and on (arg 1).
void BM_LoudnessMeter_SilenceAfterLoud (benchmark::State& state)
{
    const bool flush = state.range (0) != 0;
    // The silence is counted in samples, so it is exactly ten seconds with no rounding to whole
    // blocks.
    const int silent = (int) (10.0 * bench::sampleRate);
    const bench::NoiseBlock loud (bench::blockSize, 0.7);
    dsp::LoudnessMeter meter;

    for (auto _ : state)
    {
        // Untimed, the meter is prepared again and fed 100 loud blocks, so each timed silence
        // decays from the same state.
        state.PauseTiming();
        meter.prepare (bench::sampleRate);
        for (int b = 0; b < 100; ++b)
            for (int i = 0; i < bench::blockSize; ++i)
                meter.process (loud.left[(size_t) i], loud.right[(size_t) i]);
        state.ResumeTiming();

        bench::runFlushingDenormals (flush, [&]
        {
            for (int i = 0; i < silent; ++i)
                meter.process (0.0, 0.0);
        });
        benchmark::DoNotOptimize (meter.getMomentary());
    }
    bench::reportPerSample (state, silent);
}
BENCHMARK (BM_LoudnessMeter_SilenceAfterLoud)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);

} // namespace
