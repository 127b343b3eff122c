// The whole rack: how many seconds of stereo audio at 48 kHz one core renders per second, with
// a new instance's settings and with every unit working and the limiter driven 12 dB. The same
// work, counted in instructions, is tools/bench/rack_instructions.

#include "RackPrograms.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace
{
void Rack (benchmark::State& state, const char* program)
{
    constexpr int block = 512;
    const double fs = 48000.0;
    const int secondLength = (int) fs;

    morva::PublishedValues published;
    morva::dsp::Rack rack (published);
    morva::dsp::RackParameters parameters;
    morva::bench::rackProgram (program, parameters);
    rack.prepare (fs, parameters);

    const morva::bench::PinkMaterial material (secondLength);
    std::vector<float> left (block), right (block), drain (8192);
    morva::dsp::TransportState transport;
    transport.realtime = true; // a host playing live: the loudness meters of the compare run too

    for (auto _ : state)
    {
        for (int pos = 0; pos + block <= secondLength; pos += block)
        {
            std::copy_n (material.left.begin() + pos, block, left.begin());
            std::copy_n (material.right.begin() + pos, block, right.begin());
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
BENCHMARK_CAPTURE (Rack, default_program, "default")->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (Rack, every_unit_driven, "driven")->Unit (benchmark::kMillisecond);
} // namespace
