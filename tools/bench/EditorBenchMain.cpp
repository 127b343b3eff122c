// The editor benchmarks' main: a private X server first, so the editor can be shown on screen.

#include "XvfbDisplay.h"

#include <benchmark/benchmark.h>

#include <cstdio>

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    morva::test::XvfbDisplay display;
    if (! display.isRunning() || ! display.getError().empty())
    {
        std::fprintf (stderr, "bench_editor: %s\n", display.getError().c_str());
        return 1;
    }

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
