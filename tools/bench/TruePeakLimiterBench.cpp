// Cost of the true-peak limiter per stereo sample at 48 kHz, engaged and idle, and on silence
// after loud material (where decaying states could fall into the slow denormal range).

#include "ScopedFlushDenormals.h"
#include "TruePeakLimiter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

using morva::dsp::ScopedFlushDenormals;
using morva::dsp::TruePeakLimiter;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

/** Two seconds of stereo material: brown-ish noise with kick-like bursts, at peak level. */
std::vector<double> makeMaterial (double peak, unsigned seed)
{
    std::mt19937 rng (seed);
    std::normal_distribution<double> white (0.0, 1.0);
    const int n = (int) (2 * sampleRate) * 2;
    std::vector<double> x ((size_t) n);
    double lowL = 0.0, lowR = 0.0;
    for (int i = 0; i < n / 2; ++i)
    {
        lowL += 0.05 * (white (rng) - lowL);
        lowR += 0.05 * (white (rng) - lowR);
        const double t = std::fmod (i / sampleRate, 0.25);
        const double kick = std::exp (-t / 0.06) * std::sin (2.0 * 3.14159265358979 * 60.0 * t);
        x[(size_t) (2 * i)] = 2.0 * lowL + 0.3 * white (rng) + kick;
        x[(size_t) (2 * i + 1)] = 2.0 * lowR + 0.3 * white (rng) + kick;
    }
    double largest = 0.0;
    for (double v : x)
        largest = std::fmax (largest, std::fabs (v));
    for (double& v : x)
        v *= peak / largest;
    return x;
}

/** Stereo material split into two channel buffers, handed out a block at a time, round and
    round. */
class BlockSource
{
public:
    explicit BlockSource (const std::vector<double>& interleaved)
        : frames ((int) interleaved.size() / 2), left ((size_t) frames), right ((size_t) frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            left[(size_t) i] = interleaved[(size_t) (2 * i)];
            right[(size_t) i] = interleaved[(size_t) (2 * i + 1)];
        }
    }

    int length() const noexcept { return frames; }

    void next (double* outLeft, double* outRight)
    {
        std::copy (left.begin() + position, left.begin() + position + blockSize, outLeft);
        std::copy (right.begin() + position, right.begin() + position + blockSize, outRight);
        position += blockSize;
        if (position + blockSize > frames)
            position = 0;
    }

private:
    int frames;
    std::vector<double> left, right;
    int position = 0;
};

void runBlock (TruePeakLimiter& limiter, const double* interleaved, double* out, int n, double ceiling)
{
    for (int i = 0; i < n; ++i)
    {
        double l = interleaved[2 * i], r = interleaved[2 * i + 1];
        limiter.process (l, r, ceiling, true);
        out[2 * i] = l;
        out[2 * i + 1] = r;
    }
}

void setCounters (benchmark::State& state)
{
    state.SetItemsProcessed ((int64_t) state.iterations() * blockSize);
    state.counters["time_per_stereo_sample"] = benchmark::Counter ((double) state.iterations() * blockSize,
                                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

/** Arg 0: peak of the material over a -1 dBFS ceiling in dB (+12 drives it hard, -12 leaves it idle). */
void BM_TruePeakLimiter (benchmark::State& state)
{
    const double ceiling = std::pow (10.0, -1.0 / 20.0);
    const auto material = makeMaterial (ceiling * std::pow (10.0, (double) state.range (0) / 20.0), 1);
    const int frames = (int) material.size() / 2;
    std::vector<double> out ((size_t) blockSize * 2);

    TruePeakLimiter limiter;
    limiter.prepare (sampleRate);
    limiter.applyModeDefaults();
    ScopedFlushDenormals noDenormals;

    int position = 0;
    for (auto _ : state)
    {
        runBlock (limiter, material.data() + 2 * position, out.data(), blockSize, ceiling);
        benchmark::DoNotOptimize (out.data());
        position += blockSize;
        if (position + blockSize > frames)
            position = 0;
    }
    setCounters (state);
}
BENCHMARK (BM_TruePeakLimiter)->Arg (12)->Arg (-12)->ArgName ("drive_dB");

/** The same through processBlock(), as the rack drives it: blocks of 512 in two channel buffers. */
void BM_TruePeakLimiterBlock (benchmark::State& state)
{
    const double ceiling = std::pow (10.0, -1.0 / 20.0);
    BlockSource source (makeMaterial (ceiling * std::pow (10.0, (double) state.range (0) / 20.0), 1));
    std::vector<double> outL ((size_t) blockSize), outR ((size_t) blockSize);

    TruePeakLimiter limiter;
    limiter.prepare (sampleRate);
    limiter.applyModeDefaults();
    ScopedFlushDenormals noDenormals;

    for (auto _ : state)
    {
        source.next (outL.data(), outR.data());
        limiter.processBlock (outL.data(), outR.data(), blockSize, ceiling, true);
        benchmark::DoNotOptimize (outL.data());
        benchmark::DoNotOptimize (outR.data());
    }
    setCounters (state);
}
BENCHMARK (BM_TruePeakLimiterBlock)->Arg (12)->Arg (-12)->ArgName ("drive_dB");

/** Silence after loud material; arg 0 = 1 with flush-to-zero as the processor runs it, 0
    without, to show that the unit itself stays out of the denormal range. Before timing, a
    minute of silence follows the loud material so the slow envelopes have decayed far. */
void BM_TruePeakLimiterSilenceAfterLoud (benchmark::State& state)
{
    const double ceiling = std::pow (10.0, -1.0 / 20.0);
    const auto material = makeMaterial (ceiling * 4.0, 2);
    const std::vector<double> silence ((size_t) blockSize * 2, 0.0);
    std::vector<double> out ((size_t) blockSize * 2);

    TruePeakLimiter limiter;
    limiter.prepare (sampleRate);
    limiter.applyModeDefaults();

    const bool flush = state.range (0) != 0;
    std::unique_ptr<ScopedFlushDenormals> noDenormals;
    if (flush)
        noDenormals = std::make_unique<ScopedFlushDenormals>();

    const int frames = (int) material.size() / 2;
    for (int p = 0; p + blockSize <= frames; p += blockSize)
        runBlock (limiter, material.data() + 2 * p, out.data(), blockSize, ceiling);
    for (int p = 0; p < (int) (60.0 * sampleRate); p += blockSize)
        runBlock (limiter, silence.data(), out.data(), blockSize, ceiling);

    for (auto _ : state)
    {
        runBlock (limiter, silence.data(), out.data(), blockSize, ceiling);
        benchmark::DoNotOptimize (out.data());
    }
    setCounters (state);
}
BENCHMARK (BM_TruePeakLimiterSilenceAfterLoud)->Arg (1)->Arg (0)->ArgName ("ftz");

/** Quiet material (24 dB under the ceiling) through processBlock() after the limiter has worked
    hard: arg 0 is how many seconds of it came before the timing. Right after the loud part its
    gains are still coming back; once they are all exactly 1 again it is on its rest path. */
void BM_TruePeakLimiterQuietAfterLoud (benchmark::State& state)
{
    const double ceiling = std::pow (10.0, -1.0 / 20.0);
    BlockSource loud (makeMaterial (ceiling * 4.0, 3)), quiet (makeMaterial (ceiling * std::pow (10.0, -24.0 / 20.0), 4));
    std::vector<double> left ((size_t) blockSize), right ((size_t) blockSize);

    TruePeakLimiter limiter;
    limiter.prepare (sampleRate);
    limiter.applyModeDefaults();
    ScopedFlushDenormals noDenormals;

    const auto feed = [&] (BlockSource& source)
    {
        source.next (left.data(), right.data());
        limiter.processBlock (left.data(), right.data(), blockSize, ceiling, true);
    };
    for (int p = 0; p + blockSize <= loud.length(); p += blockSize)
        feed (loud);
    for (int p = 0; p < (int) ((double) state.range (0) * sampleRate); p += blockSize)
        feed (quiet);

    for (auto _ : state)
    {
        feed (quiet);
        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
    }
    state.counters["resting"] = limiter.isResting() ? 1.0 : 0.0;
    setCounters (state);
}
// Right after the loud part a fixed 3 s (still coming back), and after 20 s.
BENCHMARK (BM_TruePeakLimiterQuietAfterLoud)->Arg (0)->Iterations (280)->ArgName ("quiet_s");
BENCHMARK (BM_TruePeakLimiterQuietAfterLoud)->Arg (20)->ArgName ("quiet_s");

} // namespace
