// Throughput of the spectrum sample ring: one thread pushing and pulling blocks, and a producer
// and a consumer on two threads as the audio thread and the editor use it.

#include "SampleFifo.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using morva::dsp::SampleFifo;

namespace
{

void setSampleCounters (benchmark::State& state, int64_t samples)
{
    state.SetItemsProcessed (samples);
    state.SetBytesProcessed (samples * (int64_t) sizeof (float));
    state.counters["time_per_sample"] = benchmark::Counter ((double) samples,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

/** Arg 0: block length. Push a block, pull it back, on one thread. */
void BM_SampleFifoPushPull (benchmark::State& state)
{
    const int block = (int) state.range (0);
    SampleFifo fifo;
    std::vector<float> source ((size_t) block, 0.25f), destination ((size_t) block);

    for (auto _ : state)
    {
        benchmark::DoNotOptimize (fifo.push (source.data(), block));
        benchmark::DoNotOptimize (fifo.pull (destination.data(), block));
        benchmark::ClobberMemory();
    }
    setSampleCounters (state, (int64_t) state.iterations() * block);
}
BENCHMARK (BM_SampleFifoPushPull)->Arg (64)->Arg (512)->Arg (2048);

/** Thread 0 pushes 512-sample blocks, thread 1 pulls up to 2048 at a time; counts what moved. */
void BM_SampleFifoTwoThreads (benchmark::State& state)
{
    static std::unique_ptr<SampleFifo> fifo;
    if (state.thread_index() == 0)
        fifo = std::make_unique<SampleFifo>();
    // Google Benchmark starts the timed loops of all threads together, after this set-up.

    std::vector<float> buffer (2048, 0.5f);
    int64_t moved = 0;
    for (auto _ : state)
    {
        if (state.thread_index() == 0)
            moved += fifo->push (buffer.data(), 512);
        else
            moved += fifo->pull (buffer.data(), 2048);
    }
    setSampleCounters (state, moved);
}
BENCHMARK (BM_SampleFifoTwoThreads)->Threads (2)->UseRealTime();

} // namespace
