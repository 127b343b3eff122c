#include "Rack.h"

#include "support/AllocationCounter.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace morva::dsp;

namespace
{
constexpr double fs = 48000.0;
constexpr int blockSize = 480; // 10 ms

/** One rack fed with a steady 440 Hz tone in blocks of 10 ms, with a clock it controls. */
struct RackBench
{
    morva::PublishedValues published;
    std::unique_ptr<Rack> rack = std::make_unique<Rack> (published);
    RackParameters parameters;
    TransportState transport;
    std::uint32_t nowMs = 1000;
    std::int64_t t = 0;

    RackBench() { rack->prepare (fs, parameters); }

    /** Plays one block after advancing the clock by gapMs; returns the left output. */
    std::vector<float> block (double gapMs = 10.0, bool* resultsWaiting = nullptr)
    {
        nowMs += (std::uint32_t) gapMs;
        std::vector<float> l (blockSize), r (blockSize);
        for (int i = 0; i < blockSize; ++i)
            l[(size_t) i] = r[(size_t) i] = (float) morva::test::sineAt (t + i, 440.0, fs, 0.25);
        t += blockSize;
        float* channels[2] = { l.data(), r.data() };
        if (transport.playing)
            transport.timeInSamples += blockSize;
        const bool waiting = rack->processBlock (channels, 2, 2, 2, blockSize, parameters, transport, nowMs, rack->getLatency());
        if (resultsWaiting != nullptr)
            *resultsWaiting = waiting;
        return l;
    }

    /** True when the block starts silent for the look-ahead and then rises: a reset happened. */
    bool blockShowsReset (const std::vector<float>& out) const
    {
        const int latency = rack->getLatency();
        for (int i = 0; i < latency; ++i)
            if (out[(size_t) i] != 0.0f)
                return false;
        return std::abs (out[(size_t) latency + 300]) > 0.01f;
    }
};
} // namespace

TEST (Rack, AGapInLivePlaybackResetsTheRackButASlowOfflineBlockDoesNot)
{
    struct Case { const char* what; bool realtime; double gapMs; bool resets; };
    const Case cases[] = {
        { "300 ms gap while playing live", true, 300.0, true },
        { "250 ms gap while playing live", true, 250.0, false },
        { "10 s between two blocks of an offline render", false, 10000.0, false },
    };
    for (const auto& c : cases)
    {
        RackBench bench;
        bench.transport.realtime = c.realtime;
        for (int b = 0; b < 50; ++b)
            bench.block();
        EXPECT_EQ (bench.blockShowsReset (bench.block (c.gapMs)), c.resets) << c.what;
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

    // The message thread applies it into the parameter; the detector lets go of the same amount.
    bench.parameters.trim_gain += wanted;
    bench.published.trimAppliedDb.store (wanted);
    bench.published.trimResultApplied.store (true);
    bench.block (10.0, &waiting);
    EXPECT_FALSE (bench.published.trimEventPending.load());
    EXPECT_NEAR (bench.published.autoTrimDb.load(), 0.0f, 1.0e-4f);
    EXPECT_NEAR (bench.published.trimTotalDb.load(), 14.0f + wanted, 1.0e-4f);
}

TEST (Rack, TheSpectrumStreamsCarryTheMidSignal)
{
    RackBench bench;
    bench.parameters.eq_on = 0.0f; // the second tap then equals the first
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
