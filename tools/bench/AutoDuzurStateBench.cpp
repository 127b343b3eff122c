#include "AutoDuzurState.h"

#include <benchmark/benchmark.h>

using morva::dsp::AutoDuzurState;

namespace
{

// The per-block glide and the 50 ms follow-up, as the processor runs them for a 512-sample block.
void AutoDuzurGlideBlock (benchmark::State& state)
{
    AutoDuzurState duzur;
    duzur.arm (30.0f, 0.0f, 0.0f, 0.0f, 88.3f, 2500.0f);
    float activity = 0.4f;

    for (auto _ : state)
    {
        benchmark::DoNotOptimize (duzur.glide (512, 48000.0, 12));
        duzur.update50ms (activity, true, true, true);
        activity = activity > 0.8f ? 0.3f : activity + 0.01f;
    }
}

} // namespace

BENCHMARK (AutoDuzurGlideBlock);
