#include "DspMath.h"
#include "Rack.h"

#include "support/AllocationCounter.h"
#include "support/RackSettings.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>

using namespace morva::dsp;

namespace
{
constexpr double fs = 48000.0;
constexpr int blockSize = 480; // 10 ms
// What an open editor with every row open shows.
constexpr std::uint32_t everyDisplay = morva::PublishedValues::levelDisplays | morva::PublishedValues::spectrumDisplay
                                       | morva::PublishedValues::stereoScope;

/** One rack fed with a steady 440 Hz tone, in blocks of 10 ms unless told otherwise, with a clock
    it controls. */
struct RackBench
{
    morva::PublishedValues published;
    std::unique_ptr<Rack> rack = std::make_unique<Rack> (published);
    RackParameters parameters;
    TransportState transport;
    std::uint32_t nowMs = 1000;
    std::int64_t t = 0;
    std::vector<float> input; // every input sample played so far (left = right)

    RackBench() { rack->prepare (fs, parameters); }

    static double blockMs (int n) { return n * 1000.0 / fs; }

    std::vector<float> nextInput (int n)
    {
        std::vector<float> l ((size_t) n);
        for (int i = 0; i < n; ++i)
            l[(size_t) i] = (float) morva::test::sineAt (t + i, 440.0, fs, 0.25);
        return l;
    }

    /** Plays one block of the given input after advancing the clock by gapMs; returns the left
        output. */
    std::vector<float> play (std::vector<float> l, double gapMs, bool* resultsWaiting = nullptr, bool bypassed = false)
    {
        const int n = (int) l.size();
        nowMs += (std::uint32_t) std::lround (gapMs);
        input.insert (input.end(), l.begin(), l.end());
        t += n;
        std::vector<float> r = l;
        float* channels[2] = { l.data(), r.data() };
        if (transport.playing)
            transport.timeInSamples += n;
        if (bypassed)
        {
            rack->processBypassed (channels, 2, 2, n, rack->getLatency(), nowMs);
            return l;
        }
        const bool waiting = rack->processBlock (channels, 2, 2, 2, n, parameters, transport, nowMs, rack->getLatency());
        if (resultsWaiting != nullptr)
            *resultsWaiting = waiting;
        return l;
    }

    /** One block of the tone, n samples long, gapMs after the previous one. */
    std::vector<float> block (double gapMs = 10.0, bool* resultsWaiting = nullptr, int n = blockSize)
    {
        return play (nextInput (n), gapMs, resultsWaiting);
    }

    /** True when the block starts silent for the look-ahead (all of it when shorter): a reset
        happened. A steady tone that was not reset never gives a run of exact zeros. */
    bool blockShowsReset (const std::vector<float>& out) const
    {
        const int silent = std::min ((int) out.size(), rack->getLatency());
        for (int i = 0; i < silent; ++i)
            if (! exactlyEqual (out[(size_t) i], 0.0f))
                return false;
        return true;
    }
};

float peakOf (const std::vector<float>& x)
{
    float peak = 0.0f;
    for (float v : x)
        peak = std::max (peak, std::isfinite (v) ? std::abs (v) : std::numeric_limits<float>::infinity());
    return peak;
}
} // namespace

TEST (Rack, OnlyAGapBeyondTheBlocksOwnPlayingTimeResetsLivePlayback)
{
    struct Case { const char* what; bool realtime; double extraMs; bool resets; };
    const Case cases[] = {
        { "live, blocks paced at their playing time", true, 0.0, false },
        { "live, 240 ms more than the playing time", true, 240.0, false },
        { "live, 300 ms more than the playing time", true, 300.0, true },
        { "offline, 10 s between blocks", false, 10000.0, false },
    };
    for (const int n : { 64, 480, 4096, 12288, 16384, 32768 })
        for (const auto& c : cases)
        {
            RackBench bench;
            bench.transport.realtime = c.realtime;
            const double paced = RackBench::blockMs (n);
            for (int b = 0; b < 3; ++b)
                bench.block (paced, nullptr, n);
            EXPECT_EQ (bench.blockShowsReset (bench.block (paced + c.extraMs, nullptr, n)), c.resets) << c.what << ", " << n << " samples";
        }
}

TEST (Rack, StartingTheTransportAgainStartsFromSilence)
{
    RackBench bench;
    bench.transport.hasPosition = bench.transport.hasTime = true;
    bench.transport.playing = true;
    for (int b = 0; b < 30; ++b)
        bench.block();

    bench.transport.playing = false;
    bench.block();
    EXPECT_FALSE (bench.published.signalActive.load()) << "stopped after playing, though audio still flows";

    bench.transport.playing = true;
    EXPECT_TRUE (bench.blockShowsReset (bench.block()));
}

TEST (Rack, TrimResultMovesFromTheDetectorIntoTheParameter)
{
    RackBench bench;
    bench.parameters.trim_mode = 0.0f; // SMART
    bench.parameters.trim_gain = 12.0f; // the 0.25 tone peaks at 0.998: not yet an over
    for (int b = 0; b < 60; ++b)
        bench.block();
    EXPECT_FALSE (bench.published.trimEventPending.load());

    bench.parameters.trim_gain = 14.0f; // now it peaks at 1.25
    bool waiting = false;
    for (int b = 0; b < 5 && ! waiting; ++b)
        bench.block (10.0, &waiting);
    ASSERT_TRUE (waiting);
    ASSERT_TRUE (bench.published.trimEventPending.load());
    // Enough to bring the peaks under the over threshold, never more than down to -1 dBFS.
    const float wanted = bench.published.autoTrimDb.load();
    const double trimmedPeak = 0.25 * std::pow (10.0, (14.0 + wanted) / 20.0);
    EXPECT_LE (trimmedPeak, 0.999);
    EXPECT_GE (trimmedPeak, 0.8912509 - 1.0e-4);

    // The message thread hands the answer over, then moves the parameter: the detector waits for
    // the parameter and then lets go of the same amount.
    bench.published.trimAppliedDb.store (wanted);
    bench.published.trimAppliedFromDb.store (bench.parameters.trim_gain);
    bench.published.trimAppliedToDb.store (bench.parameters.trim_gain + wanted);
    bench.published.trimResultApplied.store (true);
    bench.block (10.0, &waiting);
    EXPECT_TRUE (bench.published.trimEventPending.load()) << "the parameter has not moved yet";
    EXPECT_NEAR (bench.published.autoTrimDb.load(), wanted, 1.0e-4f);

    bench.parameters.trim_gain += wanted;
    bench.block (10.0, &waiting);
    EXPECT_FALSE (bench.published.trimEventPending.load());
    EXPECT_NEAR (bench.published.autoTrimDb.load(), 0.0f, 1.0e-4f);
    EXPECT_NEAR (bench.published.trimTotalDb.load(), 14.0f + wanted, 1.0e-4f);
}

TEST (Rack, TheSpectrumStreamsCarryTheMidSignal)
{
    RackBench bench;
    bench.published.displaysShown.store (everyDisplay);
    // The tone stage flat (no low cut, no air band): the second tap then equals the first.
    bench.parameters.eq_lc_on = bench.parameters.eq_air_on = 0.0f;
    const auto out = bench.block();
    std::vector<float> trimmed (blockSize), toned (blockSize);
    ASSERT_EQ (bench.rack->trimFifo.pull (trimmed.data(), blockSize), blockSize);
    ASSERT_EQ (bench.rack->toneFifo.pull (toned.data(), blockSize), blockSize);
    for (int i = 0; i < blockSize; ++i)
    {
        EXPECT_NEAR (trimmed[(size_t) i], morva::test::sineAt (i, 440.0, fs, 0.25), 1.0e-6) << i;
        EXPECT_EQ (toned[(size_t) i], trimmed[(size_t) i]) << i;
    }
}

TEST (Rack, BandListenPlaysOnlyLiveAndOnlyWithTheToneStage)
{
    struct Case { const char* what; bool realtime; float eqOn; bool listening; };
    const Case cases[] = {
        { "live, tone stage on", true, 1.0f, true },
        { "offline render", false, 1.0f, false },
        { "tone stage off", true, 0.0f, false },
    };
    for (const auto& c : cases)
    {
        RackBench plain, soloed;
        for (auto* bench : { &plain, &soloed })
        {
            bench->transport.realtime = c.realtime;
            bench->parameters.eq_on = c.eqOn;
        }
        soloed.published.bandListenOn.store (true);
        soloed.published.bandListenFreq.store (5000.0f); // far from the 440 Hz tone

        std::vector<float> a, b;
        for (int i = 0; i < 30; ++i)
        {
            a = plain.block();
            b = soloed.block();
        }
        float difference = 0.0f;
        for (size_t i = 0; i < a.size(); ++i)
            difference = std::max (difference, std::abs (a[i] - b[i]));
        EXPECT_EQ (difference > 0.05f, c.listening) << c.what;
    }
}

TEST (Rack, ABlockLongerThanAnySeenAllocatesNothingAndFeedsTheSpectrumTaps)
{
    RackBench bench;
    bench.published.displaysShown.store (everyDisplay);
    for (int b = 0; b < 5; ++b)
        bench.block();
    std::vector<float> drain (SampleFifo::defaultCapacity);
    bench.rack->trimFifo.pull (drain.data(), (int) drain.size());
    bench.rack->toneFifo.pull (drain.data(), (int) drain.size());

    constexpr int longBlock = 3 * SampleFifo::defaultCapacity;
    std::vector<float> l (longBlock), r (longBlock);
    for (int i = 0; i < longBlock; ++i)
        l[(size_t) i] = r[(size_t) i] = (float) morva::test::sineAt (i, 440.0, fs, 0.25);
    float* channels[2] = { l.data(), r.data() };

    morva::test::AllocationScope allocations;
    bench.rack->processBlock (channels, 2, 2, 2, longBlock, bench.parameters, bench.transport, bench.nowMs + 10,
                              bench.rack->getLatency());
    EXPECT_EQ (allocations.count(), 0u);

    // The taps keep what fits and drop the rest.
    for (auto* fifo : { &bench.rack->trimFifo, &bench.rack->toneFifo })
        EXPECT_EQ (fifo->getNumReady(), SampleFifo::defaultCapacity - 1);
}

TEST (Rack, LeavingTheBypassPlaysNothingFromBeforeIt)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case { const char* what; float bypassedInput; };
    const Case cases[] = {
        { "bypassed silence", 0.0f },
        { "bypassed NaN", nan },
    };
    for (const auto& c : cases)
    {
        RackBench bench;
        for (int b = 0; b < 50; ++b)
            bench.block(); // loud enough that stale audio would show

        for (int b = 0; b < 20; ++b)
        {
            const auto out = bench.play (std::vector<float> (blockSize, c.bypassedInput), 10.0, nullptr, true);
            if (b >= 1)
            {
                EXPECT_EQ (peakOf (out), 0.0f) << c.what << ": the bypass itself, block " << b;
            }
        }

        const auto first = bench.play (std::vector<float> (blockSize, 0.0f), 10.0);
        EXPECT_LT (peakOf (first), 1.0e-4f) << c.what << ": the first block after the bypass";
        // No restart with its fade-in: the tone is back at full level right after the look-ahead.
        const auto next = bench.block();
        const int latency = bench.rack->getLatency();
        EXPECT_GT (peakOf ({ next.begin() + latency, next.begin() + latency + 60 }), 0.1f) << c.what;
    }
}

TEST (Rack, ABypassedNaNLeavesTheCompareMeasuring)
{
    RackBench bench;
    std::vector<float> poisoned (blockSize, 0.1f);
    poisoned[blockSize - 10] = std::numeric_limits<float>::quiet_NaN(); // still in the history the compare reads next
    bench.play (poisoned, 10.0, nullptr, true);
    for (int b = 0; b < 250; ++b) // 2.5 s of the tone
        bench.block();
    EXPECT_TRUE (bench.published.compareMatchReady.load());
    EXPECT_TRUE (std::isfinite (bench.published.compareLoudnessDiffDb.load()));
}

TEST (Rack, CompareOnTheUnprocessedSidePlaysTheDelayedInputForBlocksOfAnyLength)
{
    for (const int n : { 16383, 16384, 40000 })
    {
        RackBench bench;
        bench.published.compareSideA.store (true);
        bench.published.compareOn.store (true);
        for (int b = 0; b < 3; ++b) // the 20 ms cross-fade runs out
            bench.block();

        const auto start = (std::int64_t) bench.input.size();
        const auto out = bench.block (RackBench::blockMs (n), nullptr, n);
        const int latency = bench.rack->getLatency();
        int wrong = 0;
        for (int i = 0; i < n; ++i)
            if (! exactlyEqual (out[(size_t) i], bench.input[(size_t) (start + i - latency)]))
                ++wrong;
        EXPECT_EQ (wrong, 0) << n << " samples";
    }
}

TEST (Rack, RecoversWithinOneBlockFromANonFiniteValueFromOutside)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* what;
        std::function<void (RackBench&)> spoil, mend;
    };
    const Case cases[] = {
        { "every parameter NaN",
          [nan] (RackBench& b) { b.parameters = RackParameters {}; for (auto* f : { &b.parameters.trim_gain, &b.parameters.eq_freq, &b.parameters.depth, &b.parameters.gain_l, &b.parameters.xover_lo, &b.parameters.lim_ceil, &b.parameters.st_width, &b.parameters.eq_air_gain }) *f = nan; },
          [] (RackBench& b) { b.parameters = RackParameters {}; } },
        { "infinite limiter drive and ceiling",
          [inf] (RackBench& b) { b.parameters.lim_gain = inf; b.parameters.lim_ceil = -inf; },
          [] (RackBench& b) { b.parameters = RackParameters {}; } },
        { "the editor's band-listen frequency NaN for one block",
          [nan] (RackBench& b) { b.published.bandListenOn.store (true); b.published.bandListenFreq.store (nan); },
          [] (RackBench& b) { b.published.bandListenFreq.store (1000.0f); b.published.bandListenOn.store (false); } },
        { "a NaN trim result from the message thread",
          [nan] (RackBench& b) { b.published.trimAppliedDb.store (nan); b.published.trimAppliedFromDb.store (b.parameters.trim_gain);
                                 b.published.trimAppliedToDb.store (b.parameters.trim_gain); b.published.trimResultApplied.store (true); },
          [] (RackBench&) {} },
    };
    for (const auto& c : cases)
    {
        RackBench reference, bench;
        for (int b = 0; b < 30; ++b)
        {
            reference.block();
            bench.block();
        }
        c.spoil (bench);
        reference.block();
        EXPECT_LT (peakOf (bench.block()), 2.0f) << c.what << ": the spoilt block stays finite";
        c.mend (bench);

        for (int b = 0; b < 10; ++b)
        {
            const auto expected = reference.block();
            const auto out = bench.block();
            ASSERT_LT (peakOf (out), 2.0f) << c.what << ", block " << b << " after";
            if (b >= 3) // past the restart's silence and fade-in
            {
                EXPECT_NEAR (peakOf (out), peakOf (expected), 0.02f) << c.what << ", block " << b << " after";
            }
        }
    }
}

TEST (Rack, TheTrimsSafetyLimiterStartsWithoutAllocating)
{
    // With the output limiter off, an active automatic trim runs its own safety limiter, warmed
    // up from recent audio each time it starts: all of it on the audio thread.
    RackBench bench;
    bench.parameters.lim_on = 0.0f;
    bench.parameters.trim_mode = 0.0f;  // SMART
    bench.parameters.trim_gain = 14.0f; // overs to trim
    std::vector<float> l (blockSize), r (blockSize);
    float* channels[2] = { l.data(), r.data() };

    morva::test::AllocationScope allocations;
    for (int b = 0; b < 120; ++b)
    {
        bench.parameters.trim_on = (b / 30) % 2 == 0 ? 1.0f : 0.0f; // the safety limiter stops and starts again
        for (int i = 0; i < blockSize; ++i)
            l[(size_t) i] = r[(size_t) i] = (float) morva::test::sineAt (b * blockSize + i, 440.0, fs, 0.25);
        bench.nowMs += 10;
        bench.rack->processBlock (channels, 2, 2, 2, blockSize, bench.parameters, bench.transport, bench.nowMs,
                                  bench.rack->getLatency());
    }
    EXPECT_EQ (allocations.count(), 0u);
}

TEST (Rack, EveryUnitWorkingGivesTheSameOutputForEveryBlockSize)
{
    // The hot loops take stretches of a block in vector lanes (and with AVX2 several samples a
    // vector): how the audio is cut into blocks must not change a bit of the output, with every
    // unit working and the limiter driven hard, in stereo and with different channels.
    const RackParameters p = morva::test::everyUnitWorkingDriven();

    const int n = 24000;
    const auto left = morva::test::makePinkNoise (n, 0.3, 71);
    const auto drums = morva::test::makeDrumHits (n, fs, 0.6, 72);

    const auto render = [&] (const std::vector<int>& lengths)
    {
        morva::PublishedValues published;
        auto rack = std::make_unique<Rack> (published);
        rack->prepare (fs, p);
        TransportState transport;
        std::vector<float> outL ((size_t) n), outR ((size_t) n);
        for (int i = 0; i < n; ++i)
        {
            outL[(size_t) i] = (float) left[(size_t) i];
            outR[(size_t) i] = (float) (0.5 * left[(size_t) i] + drums[(size_t) i]);
        }
        for (int start = 0, k = 0; start < n; ++k)
        {
            const int m = std::min (lengths[(size_t) k % lengths.size()], n - start);
            float* channels[2] = { outL.data() + start, outR.data() + start };
            rack->processBlock (channels, 2, 2, 2, m, p, transport, 1000, rack->getLatency());
            start += m;
        }
        return std::make_pair (outL, outR);
    };

    const auto reference = render ({ 512 });
    EXPECT_GT (peakOf (reference.first), 0.1f);
    const auto odd = render ({ 1, 3, 64, 65, 255, 256, 257, 1000, 7, 2048 });
    EXPECT_EQ (odd.first, reference.first);
    EXPECT_EQ (odd.second, reference.second);
}

namespace
{
/** The rack's default program (compressor at depth 0) with its depth raised to 50 % between
    two points of a run. */
struct DepthRun
{
    morva::PublishedValues published;
    std::unique_ptr<Rack> rack = std::make_unique<Rack> (published);
    RackParameters p;
    TransportState transport;

    DepthRun()
    {
        p.thresh_l = p.thresh_m = p.thresh_h = -40.0f;
        rack->prepare (fs, p);
    }

    void play (float* l, float* r, int n, bool depthUp)
    {
        p.depth = depthUp ? 50.0f : 0.0f;
        float* channels[2] = { l, r };
        rack->processBlock (channels, 2, 2, 2, n, p, transport, 1000, rack->getLatency());
    }
};

bool sameBits (float a, float b) { return std::bit_cast<std::uint32_t> (a) == std::bit_cast<std::uint32_t> (b); }
} // namespace

TEST (Rack, TheCompressorAtDepthZeroSoundsAsWhenItComputesEveryGain)
{
    // The compressor skips most of its gain computation while its depth is 0: from the default
    // program through a ramp up, back to 0 and up again, in blocks of every length, the output
    // and the meters must match a rack that computes every gain, bit for bit.
    const int n = 48000;
    const auto noise = morva::test::makePinkNoise (n, 0.5, 81);
    const auto drums = morva::test::makeDrumHits (n, fs, 0.6, 82);
    DepthRun fast, full;
    full.rack->setCompressorDepthZeroShortcut (false);
    std::vector<float> fastL ((size_t) n), fastR ((size_t) n);
    for (int i = 0; i < n; ++i)
    {
        fastL[(size_t) i] = (float) noise[(size_t) i];
        fastR[(size_t) i] = (float) (0.5 * noise[(size_t) i] + drums[(size_t) i]);
    }
    auto fullL = fastL, fullR = fastR;

    const int lengths[] = { 512, 1, 3, 64, 65, 255, 256, 257, 1000, 7, 2048 };
    for (int start = 0, k = 0; start < n; ++k)
    {
        const int m = std::min (lengths[(size_t) k % std::size (lengths)], n - start);
        const int phase = start * 8 / n;
        const bool up = phase == 2 || phase == 3 || phase == 6;
        fast.play (fastL.data() + start, fastR.data() + start, m, up);
        full.play (fullL.data() + start, fullR.data() + start, m, up);
        start += m;
        for (size_t b = 0; b < 3; ++b)
        {
            ASSERT_TRUE (sameBits (fast.published.compBandGainDb[b].load(), full.published.compBandGainDb[b].load())) << start;
            ASSERT_TRUE (sameBits (fast.published.compBandPeakDb[b].load(), full.published.compBandPeakDb[b].load())) << start;
            ASSERT_TRUE (sameBits (fast.published.bandActivity[b].load(), full.published.bandActivity[b].load())) << start;
        }
    }
    EXPECT_EQ (fastL, fullL);
    EXPECT_EQ (fastR, fullR);
}

TEST (Rack, AtDepthZeroTheBandGainsReadZeroDecibelsAndShowNoActivity)
{
    // Loud material far over the thresholds: the gain computers cut it hard, unheard at depth
    // 0. Their meters then read +0 dB and no activity; raised to 50 %, they show the cut and
    // its movement; back at 0, once the ramp is over and a meter window has passed, +0 and no
    // activity again.
    DepthRun run;
    const int block = 480;
    const auto noise = morva::test::makePinkNoise (60 * block, 0.5, 83);
    std::vector<float> l ((size_t) block), r ((size_t) block);
    float lowestGain = 0.0f, mostActivity = 0.0f;
    for (int k = 0; k < 60; ++k)
    {
        for (int i = 0; i < block; ++i)
            l[(size_t) i] = r[(size_t) i] = (float) noise[(size_t) (k * block + i)];
        const bool up = k >= 20 && k < 40;
        run.play (l.data(), r.data(), block, up);
        for (size_t b = 0; b < 3; ++b)
        {
            const float gainDb = run.published.compBandGainDb[b].load(), activity = run.published.bandActivity[b].load();
            if (! up && (k < 20 || k >= 50))
            {
                ASSERT_TRUE (sameBits (gainDb, 0.0f)) << "block " << k << " band " << b << ": " << gainDb;
                ASSERT_TRUE (sameBits (activity, 0.0f)) << "block " << k << " band " << b << ": " << activity;
            }
            if (up && k >= 30)
            {
                lowestGain = std::min (lowestGain, gainDb);
                mostActivity = std::max (mostActivity, activity);
            }
        }
    }
    EXPECT_LT (lowestGain, -1.0f);
    EXPECT_GT (mostActivity, 0.0f);
}

namespace
{
/** A rack on stereo material in blocks of 512, every unit working, the limiter driven, live. */
struct DisplayRun
{
    morva::PublishedValues published;
    std::unique_ptr<Rack> rack = std::make_unique<Rack> (published);
    RackParameters parameters = morva::test::everyUnitWorkingDriven();
    TransportState transport;
    std::uint32_t nowMs = 1000;
    std::vector<float> outL, outR;

    DisplayRun() { rack->prepare (fs, parameters); }

    /** One block of l and r (copied); the output stays in outL and outR. */
    void play (const float* l, const float* r, int n)
    {
        outL.assign (l, l + n);
        outR.assign (r, r + n);
        float* channels[2] = { outL.data(), outR.data() };
        nowMs += (std::uint32_t) (n * 1000 / (int) fs);
        rack->processBlock (channels, 2, 2, 2, n, parameters, transport, nowMs, rack->getLatency());
    }

    float highestField (int from, int to) const
    {
        float h = -1000.0f;
        for (int j = from; j <= to; ++j)
            h = std::max ({ h, published.stereoFieldSlowDb[(size_t) j].load(), published.stereoFieldFastDb[(size_t) j].load() });
        return h;
    }
};

/** Stereo pink noise, the right channel partly its own (wide), or the same in both (mono). */
struct StereoMaterial
{
    std::vector<float> left, right;

    StereoMaterial (int n, bool wide, std::uint32_t seed)
    {
        const auto a = morva::test::makePinkNoise (n, 0.6, seed);
        const auto b = morva::test::makePinkNoise (n, 0.6, seed + 1);
        for (int i = 0; i < n; ++i)
        {
            left.push_back ((float) a[(size_t) i]);
            right.push_back ((float) (wide ? -0.8 * a[(size_t) i] + 0.6 * b[(size_t) i] : a[(size_t) i]));
        }
    }
};

constexpr float fieldAtRestDb = -120.0f;
} // namespace

TEST (Rack, NothingIsComputedForADisplayNoEditorShowsAndTheSoundAndListenersStayTheSame)
{
    constexpr int block = 512, blocks = 150;
    const StereoMaterial material (block * blocks, true, 91);

    struct Case
    {
        const char* what;
        std::uint32_t displays;
        float eqOn, stOn;
        bool spectrum, scope;
    };
    const Case cases[] = {
        { "no editor open", 0u, 1.0f, 1.0f, false, false },
        { "an editor with every row open", everyDisplay, 1.0f, 1.0f, true, true },
        { "the tone row folded", everyDisplay & ~morva::PublishedValues::spectrumDisplay, 1.0f, 1.0f, false, true },
        { "the stereo row folded", everyDisplay & ~morva::PublishedValues::stereoScope, 1.0f, 1.0f, true, false },
        { "the tone stage switched off", everyDisplay, 0.0f, 1.0f, false, true },
        { "the stereo stage switched off", everyDisplay, 1.0f, 0.0f, true, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The same rack with every display computed, for what must not change.
        DisplayRun run, everything;
        run.published.displaysShown.store (c.displays);
        everything.published.displaysShown.store (everyDisplay);
        for (auto* r : { &run, &everything })
        {
            r->parameters.eq_on = c.eqOn;
            r->parameters.st_on = c.stOn;
        }
        std::vector<float> drain (SampleFifo::defaultCapacity);
        int streamed = 0;
        for (int k = 0; k < blocks; ++k)
        {
            const float* l = material.left.data() + k * block;
            const float* r = material.right.data() + k * block;
            run.play (l, r, block);
            everything.play (l, r, block);
            ASSERT_EQ (run.outL, everything.outL) << "block " << k;
            ASSERT_EQ (run.outR, everything.outR) << "block " << k;
            streamed += run.rack->trimFifo.pull (drain.data(), (int) drain.size());
            run.rack->toneFifo.pull (drain.data(), (int) drain.size());
            everything.rack->trimFifo.pull (drain.data(), (int) drain.size());
            everything.rack->toneFifo.pull (drain.data(), (int) drain.size());
        }
        // What the host and the listeners see is the same.
        for (const auto value : { &morva::PublishedValues::trimTotalDb, &morva::PublishedValues::autoTrimDb,
                                   &morva::PublishedValues::preLimiterPeakDb, &morva::PublishedValues::limiterGainDb,
                                   &morva::PublishedValues::limiterMaxReductionDb, &morva::PublishedValues::limAutoGainDb })
            EXPECT_EQ ((run.published.*value).load(), (everything.published.*value).load());
        for (size_t b = 0; b < 3; ++b)
            EXPECT_EQ (run.published.bandActivity[b].load(), everything.published.bandActivity[b].load());
        EXPECT_EQ (run.published.trimEventPending.load(), everything.published.trimEventPending.load());

        // Only a shown display is fed.
        EXPECT_EQ (streamed > 0, c.spectrum);
        if (c.scope)
        {
            EXPECT_GT (run.highestField (0, 90), -60.0f);
            EXPECT_GT (run.published.midPowerDb.load(), -60.0f);
        }
        else
        {
            EXPECT_EQ (run.highestField (0, 90), fieldAtRestDb);
            EXPECT_EQ (run.published.midPowerDb.load(), fieldAtRestDb);
            EXPECT_EQ (run.published.sideExcess.load(), 0.0f);
        }
    }
}

TEST (Rack, AScopeShownAgainReadsOnlyWhatCameAfterIt)
{
    // Wide material while an editor shows the scope, then the window closes, then mono material
    // and an editor opens again: the scope shows the mono picture alone, nothing of the wide one
    // (whose largest energies the slow view would otherwise hold for good), and nothing while
    // the window is closed.
    constexpr int block = 512;
    const StereoMaterial wide (block * 100, true, 17), mono (block * 100, false, 23);
    DisplayRun run;
    run.published.displaysShown.store (everyDisplay);
    for (int k = 0; k < 100; ++k)
        run.play (wide.left.data() + k * block, wide.right.data() + k * block, block);
    const float wideEdges = std::max (run.highestField (0, 30), run.highestField (60, 90));
    ASSERT_GT (wideEdges, -40.0f) << "the wide material reaches out from the centre";

    run.published.displaysShown.store (0u);
    for (int k = 0; k < 50; ++k)
        run.play (mono.left.data() + k * block, mono.right.data() + k * block, block);
    EXPECT_EQ (run.highestField (0, 90), fieldAtRestDb) << "a closed window reads the field at rest";
    EXPECT_EQ (run.published.sideExcess.load(), 0.0f);

    run.published.displaysShown.store (everyDisplay);
    for (int k = 50; k < 100; ++k)
        run.play (mono.left.data() + k * block, mono.right.data() + k * block, block);
    EXPECT_GT (run.highestField (44, 46), -40.0f) << "the mono material sits in the centre";
    EXPECT_EQ (std::max (run.highestField (0, 30), run.highestField (60, 90)), fieldAtRestDb)
        << "nothing left of the wide material";
    EXPECT_LT (run.published.sideExcess.load(), 0.01f);
}

namespace
{
/** The left output of a rack (look-ahead taken off) from a fresh start: the first block after a
    prepare, or the first after a pause that resets it. The rack is prepared with `before`; the
    start plays with `after`, handed over only with that block. */
std::vector<double> freshStart (bool afterPause, const std::function<void (RackParameters&)>& before,
                                const std::function<void (RackParameters&)>& after)
{
    RackBench bench;
    before (bench.parameters);
    bench.rack->prepare (fs, bench.parameters);
    if (afterPause)
        for (int b = 0; b < 30; ++b)
            bench.block();
    after (bench.parameters);

    std::vector<double> out;
    for (int b = 0; b < 60; ++b)
    {
        const auto o = bench.block (afterPause && b == 0 ? 310.0 : 10.0);
        if (afterPause && b == 0)
        {
            EXPECT_TRUE (bench.blockShowsReset (o)) << "the pause resets the rack";
        }
        out.insert (out.end(), o.begin(), o.end());
    }
    out.erase (out.begin(), out.begin() + bench.rack->getLatency());
    return out;
}

double rmsDb (const std::vector<double>& x, double from, double to)
{
    double sum = 0.0;
    const auto first = (size_t) (from * fs), last = (size_t) (to * fs);
    for (size_t i = first; i < last; ++i)
        sum += x[i] * x[i];
    return 10.0 * std::log10 (sum / (double) (last - first));
}
} // namespace

TEST (Rack, AudioThatStartsAfreshStartsAtTheLevelsSet)
{
    // Settings that move the tone's level, handed over only with the first block after a prepare
    // or changed during a pause that resets the rack. Each window of the start is measured
    // against the same window of a rack left at its defaults (the fade-in that follows is the
    // same in both) and must differ from it by what the steady parts differ by.
    const auto defaults = [] (RackParameters&) {};
    struct Case
    {
        const char* what;
        std::function<void (RackParameters&)> before, after;
    };
    const Case cases[] = {
        { "trim -12 dB", defaults, [] (RackParameters& p) { p.trim_gain = -12.0f; } },
        { "trim +6 dB", defaults, [] (RackParameters& p) { p.trim_gain = 6.0f; } },
        { "mid band +6 dB", defaults, [] (RackParameters& p) { p.gain_m = 6.0f; } },
        { "compressor switched on with the mid band at +6 dB", [] (RackParameters& p) { p.comp_on = 0.0f; },
          [] (RackParameters& p) {
              p.comp_on = 1.0f;
              p.gain_m = 6.0f;
          } },
        { "mid band +6 dB to -6 dB", [] (RackParameters& p) { p.gain_m = 6.0f; }, [] (RackParameters& p) { p.gain_m = -6.0f; } },
        { "centre -50 %", defaults, [] (RackParameters& p) { p.st_focus = -50.0f; } },
        { "peak band on the tone from +6 dB to -6 dB",
          [] (RackParameters& p) {
              p.gp_on = 1.0f;
              p.gp_freq = 440.0f;
              p.gp_gain = 6.0f;
          },
          [] (RackParameters& p) { p.gp_gain = -6.0f; } },
    };
    const std::pair<double, double> windows[] = { { 0.0, 0.01 }, { 0.01, 0.05 }, { 0.05, 0.1 } };
    const std::pair<double, double> steady { 0.3, 0.5 };

    for (const bool afterPause : { false, true })
    {
        const auto reference = freshStart (afterPause, defaults, defaults);
        for (const auto& [from, to] : windows)
            if (from >= 0.01)
            {
                ASSERT_NEAR (rmsDb (reference, from, to), rmsDb (reference, steady.first, steady.second), 0.05)
                    << "the reference's start after its fade-in";
            }

        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << c.what << (afterPause ? ", after a pause" : ", after a prepare"));
            const auto out = freshStart (afterPause, c.before, [&] (RackParameters& p) { c.before (p); c.after (p); });
            const double steadyDb = rmsDb (out, steady.first, steady.second) - rmsDb (reference, steady.first, steady.second);
            EXPECT_GT (std::abs (steadyDb), 3.0) << "the setting is heard";
            for (const auto& [from, to] : windows)
                EXPECT_NEAR (rmsDb (out, from, to) - rmsDb (reference, from, to), steadyDb, 0.5) << 1000.0 * from << " to " << 1000.0 * to << " ms";
        }
    }
}

TEST (Rack, AChangeWhileTheAudioRunsStillGlides)
{
    // The same settings changed while the tone plays: no step, the first 10 ms after the change
    // stay nearer the old level than the new, and a third of a second later the new one holds.
    struct Case
    {
        const char* what;
        std::function<void (RackParameters&)> change;
    };
    const Case cases[] = {
        { "trim -12 dB", [] (RackParameters& p) { p.trim_gain = -12.0f; } },
        { "mid band +6 dB", [] (RackParameters& p) { p.gain_m = 6.0f; } },
        { "centre -50 %", [] (RackParameters& p) { p.st_focus = -50.0f; } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        RackBench bench, reference;
        // What each plays from the change on, the look-ahead's delay taken off.
        const auto play = [] (RackBench& b, int blocks) {
            std::vector<double> out;
            for (int k = 0; k < blocks; ++k)
            {
                const auto o = b.block();
                out.insert (out.end(), o.begin(), o.end());
            }
            out.erase (out.begin(), out.begin() + b.rack->getLatency());
            return out;
        };
        for (int k = 0; k < 30; ++k)
        {
            bench.block();
            reference.block();
        }
        c.change (bench.parameters);
        const auto out = play (bench, 50), ref = play (reference, 50);

        const double stepDb = rmsDb (out, 0.35, 0.5) - rmsDb (ref, 0.35, 0.5);
        EXPECT_GT (std::abs (stepDb), 3.0) << "the setting is heard";
        EXPECT_LT (std::abs (rmsDb (out, 0.0, 0.01) - rmsDb (ref, 0.0, 0.01)), 0.5 * std::abs (stepDb));
    }
}
