// The whole default rack: how many seconds of stereo audio at 48 kHz one core renders per second.

#include "BenchSignals.h"
#include "Rack.h"

#include <benchmark/benchmark.h>

namespace
{
void Rack_DefaultProgram (benchmark::State& state)
{
    constexpr int block = 512;
    const double fs = morva::bench::sampleRate;
    const int secondLength = (int) fs;

    morva::PublishedValues published;
    morva::dsp::Rack rack (published);
    morva::dsp::RackParameters parameters;
    parameters.depth = (float) state.range (0); // 0: the default program; 60: the compressor working
    rack.prepare (fs, parameters);

    const morva::bench::NoiseBlock noise (secondLength, 0.2);
    std::vector<float> left (block), right (block), drain (8192);
    morva::dsp::TransportState transport;
    transport.realtime = false;

    for (auto _ : state)
    {
        for (int pos = 0; pos + block <= secondLength; pos += block)
        {
            for (int i = 0; i < block; ++i)
            {
                left[(size_t) i] = (float) noise.left[(size_t) (pos + i)];
                right[(size_t) i] = (float) noise.right[(size_t) (pos + i)];
            }
            float* channels[2] = { left.data(), right.data() };
            rack.processBlock (channels, 2, 2, 2, block, parameters, transport, 1, rack.getLatency());
            // The editor would drain the spectrum streams.
            rack.trimFifo.pull (drain.data(), block);
            rack.toneFifo.pull (drain.data(), block);
        }
        benchmark::DoNotOptimize (left.data());
    }

    // Seconds of audio per second of CPU: the real-time factor.
    state.counters["x_realtime"] = benchmark::Counter ((double) state.iterations() * (secondLength / block * block) / fs,
                                                       benchmark::Counter::kIsRate);
}
BENCHMARK (Rack_DefaultProgram)->Arg (0)->Arg (60)->Unit (benchmark::kMillisecond);
} // namespace
