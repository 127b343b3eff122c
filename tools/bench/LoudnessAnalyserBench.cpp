/*
 * Times LoudnessAnalyser on steady noise blocks, and on ten seconds of silence after loud noise
 * with flush-to-zero off and on. Each benchmark prepares the analyser before feeding it blocks,
 * and reads getStableClass after processing so the work is not optimised away.
 */
#include "BenchSignals.h"

#include "LoudnessAnalyser.h"
#include "ScopedFlushDenormals.h"

#include <vector>

using namespace morva;

namespace
{

// Fed with float input blocks, as the processor feeds it; includes the 250 ms classification with
// its pitch search, averaged over the blocks.
void BM_LoudnessAnalyser_Noise (benchmark::State& state)
{
    dsp::ScopedFlushDenormals ftz;
    dsp::LoudnessAnalyser analyser;
    analyser.prepare (bench::sampleRate);
    const bench::NoiseBlock noise (bench::blockSize);
    // processBlock takes float pointers, so both noise channels are copied once into float
    // vectors, outside the timed loop.
    const std::vector<float> left (noise.left.begin(), noise.left.end());
    const std::vector<float> right (noise.right.begin(), noise.right.end());

    for (auto _ : state)
    {
        analyser.processBlock (left.data(), right.data(), bench::blockSize);
        benchmark::DoNotOptimize (analyser.getStableClass());
    }
    bench::reportPerSample (state, bench::blockSize);
}
BENCHMARK (BM_LoudnessAnalyser_Noise);

// Ten seconds of silence after loud material; flush-to-zero off (arg 0) and on (arg 1).
void BM_LoudnessAnalyser_SilenceAfterLoud (benchmark::State& state)
{
    const bool flush = state.range (0) != 0;
    // Integer division drops any partial block; at 48000 Hz with 512-sample blocks this gives
    // 480000 / 512 = 937 blocks, 256 samples short of ten seconds.
    const int silentBlocks = (int) (10.0 * bench::sampleRate) / bench::blockSize;
    const bench::NoiseBlock noise (bench::blockSize, 0.7);
    const std::vector<float> left (noise.left.begin(), noise.left.end());
    const std::vector<float> right (noise.right.begin(), noise.right.end());
    const std::vector<float> silence ((size_t) bench::blockSize, 0.0f);
    dsp::LoudnessAnalyser analyser;

    for (auto _ : state)
    {
        // Untimed, the analyser is prepared again and fed 100 loud blocks, so every iteration's
        // silence starts from the same loud state rather than from the previous iteration's
        // silence.
        state.PauseTiming();
        analyser.prepare (bench::sampleRate);
        for (int b = 0; b < 100; ++b)
            analyser.processBlock (left.data(), right.data(), bench::blockSize);
        state.ResumeTiming();

        bench::runFlushingDenormals (flush, [&]
        {
            for (int b = 0; b < silentBlocks; ++b)
                analyser.processBlock (silence.data(), silence.data(), bench::blockSize);
        });
        benchmark::DoNotOptimize (analyser.getStableClass());
    }
    bench::reportPerSample (state, (int64_t) silentBlocks * bench::blockSize);
}
BENCHMARK (BM_LoudnessAnalyser_SilenceAfterLoud)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);

} // namespace
