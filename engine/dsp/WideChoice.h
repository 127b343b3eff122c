#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace morva::dsp
{

/** Chooses between the AVX2 and the AVX-512 version of a loop (see WideLoop.h). Eight lanes
    halve the instructions of a filter, but some machines that have them run them at half the
    rate: only a timing on the machine itself tells which is faster. A class makes the choice
    once per process, the first time it is prepared, never on the audio thread. */
class WideChoice
{
public:
    /** Whether this machine (and its operating system) runs the AVX-512 versions. */
    static bool eightLanesAvailable() noexcept;

    /** Times run (false) against run (true) several times, interleaved, and tells whether the
        eight-lane run took clearly less time than the four-lane one at its best. Always false
        where eight lanes are not available, so they are never chosen when they would not run
        or when they would be slower. */
    template <typename Run>
    static bool eightLanesFaster (Run&& run)
    {
        if (! eightLanesAvailable())
            return false;
        double best[2] = { std::numeric_limits<double>::max(), std::numeric_limits<double>::max() };
        for (int round = 0; round < rounds; ++round)
            for (int eight = 0; eight < 2; ++eight)
            {
                const auto start = std::chrono::steady_clock::now();
                run (eight == 1);
                const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
                best[eight] = std::min (best[eight], took.count());
            }
        return best[1] < margin * best[0];
    }

    /** Fills two channels with the same reproducible noise in -0.5..0.5 each time, so that both
        versions are timed on the same material, loud enough for every path to work. */
    static void fillNoise (double* left, double* right, std::size_t count) noexcept
    {
        std::uint32_t x = 1;
        for (std::size_t i = 0; i < count; ++i)
        {
            x = x * 1664525u + 1013904223u;
            left[i] = (double) (x >> 8) / 16777216.0 - 0.5;
            x = x * 1664525u + 1013904223u;
            right[i] = (double) (x >> 8) / 16777216.0 - 0.5;
        }
    }

private:
    // The best of several rounds leaves out the rounds that another thread interrupted.
    static constexpr int rounds = 9;
    static constexpr double margin = 0.97;
};

} // namespace morva::dsp
