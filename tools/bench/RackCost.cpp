// Renders pink noise through the rack for a given number of seconds and prints what it cost:
//
//     rack_cost [default|driven|limiter] [seconds] [block]
//
// Run alone it reports the real-time factor by the wall clock (pin it to one core). Run under
// callgrind with --instr-atstart=no it counts only the rendering, not the set-up: the
// instructions per second of audio that tools/bench/rack_instructions prints, a figure that
// does not move with the load of the machine.

#include "RackPrograms.h"

#if __has_include(<valgrind/callgrind.h>)
    #include <valgrind/callgrind.h>
#else
    #define CALLGRIND_START_INSTRUMENTATION
    #define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
constexpr double sampleRate = 48000.0;

int usage()
{
    std::fprintf (stderr, "usage: rack_cost [default|driven|limiter] [seconds > 0] [block 1..8192]\n");
    return 2;
}

/** Renders frames of the material from position 0 on, looping it, in blocks. */
void render (morva::dsp::Rack& rack, const morva::bench::PinkMaterial& material, const morva::dsp::RackParameters& p,
             long frames, int block)
{
    std::vector<float> left ((std::size_t) block), right ((std::size_t) block), drain (8192);
    morva::dsp::TransportState transport;
    transport.realtime = true; // a host playing live: the loudness meters of the compare run too
    const long length = (long) material.left.size();
    long position = 0;
    for (long done = 0; done < frames; done += block)
    {
        const int n = (int) std::min<long> (block, frames - done);
        // The host's copy into its buffers, in runs up to the loop point (a division per
        // sample here would be counted as the rack's).
        for (int i = 0; i < n;)
        {
            const int run = (int) std::min<long> (n - i, length - position);
            std::copy_n (material.left.begin() + position, run, left.begin() + i);
            std::copy_n (material.right.begin() + position, run, right.begin() + i);
            i += run;
            position = (position + run) % length;
        }
        float* channels[2] = { left.data(), right.data() };
        rack.processBlock (channels, 2, 2, 2, n, p, transport, 1, rack.getLatency());
        // The editor would drain the spectrum streams.
        rack.trimFifo.pull (drain.data(), n);
        rack.toneFifo.pull (drain.data(), n);
    }
}
} // namespace

int main (int argc, char** argv)
{
    morva::dsp::RackParameters parameters;
    const std::string program = argc > 1 ? argv[1] : "default";
    if (! morva::bench::rackProgram (program, parameters))
        return usage();
    const double seconds = argc > 2 ? std::atof (argv[2]) : 5.0;
    const int block = argc > 3 ? std::atoi (argv[3]) : 512;
    if (! (seconds > 0.0 && seconds <= 3600.0) || block < 1 || block > 8192)
        return usage();

    const morva::bench::PinkMaterial material ((int) (10.0 * sampleRate));
    morva::PublishedValues published;
    morva::dsp::Rack rack (published);
    rack.prepare (sampleRate, parameters);
    // Past the fade-in and the listeners' first decisions before anything is counted.
    render (rack, material, parameters, (long) (0.5 * sampleRate), block);

    const long frames = (long) (seconds * sampleRate);
    const auto start = std::chrono::steady_clock::now();
    CALLGRIND_START_INSTRUMENTATION;
    render (rack, material, parameters, frames, block);
    CALLGRIND_STOP_INSTRUMENTATION;
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;

    std::printf ("%s: %.1f s of 48 kHz stereo in blocks of %d, %.1f x real time\n", program.c_str(),
                 (double) frames / sampleRate, block, (double) frames / sampleRate / elapsed.count());
    return 0;
}
