/*
 * Tests level matching for A/B comparison. A bench writes a 997 Hz sine into a DryHistory as the
 * unprocessed side and hands CompareMatch a processed side that is the same input delayed by a
 * fixed latency and scaled by wetGainDb. It then checks the output level against the input's RMS.
 * For each block the bench fills the history, calls beginBlock with the switch state and reported
 * latency, then runs process on every sample in place, and finally calls endBlock with the two
 * meter readings.
 */
#include "CompareMatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using morva::dsp::CompareMatch;
using morva::dsp::DryHistory;

namespace
{
constexpr double fs = 48000.0;
constexpr int blockSize = 480;
// The processed side's real delay in samples. It starts equal to reportedLatency, so side A lines
// up until a test changes the reported value.
constexpr int latency = 87;

/** A processed side that is the unprocessed input delayed by the latency and scaled; the
    "meters" read the RMS level of each side in dB, standing in for momentary loudness. */
struct Bench
{
    CompareMatch compare;
    DryHistory history;
    double wetGainDb = 4.0;
    double dryAmplitude = 0.1;
    long long t = 0;
    bool compareOn = false, sideA = false, bandListen = false;
    int reportedLatency = latency;
    double lastRmsDb = -200.0;
    std::vector<double> lastBlock = std::vector<double> (blockSize);

    Bench()
    {
        compare.prepare (fs);
        history.prepare();
    }

    // Negative sample times give silence, so the delayed processed side opens with zeros instead
    // of reading before time zero.
    double input (long long k) const { return k < 0 ? 0.0 : dryAmplitude * std::sin (2.0 * M_PI * 997.0 * (double) k / fs); }

    /** Plays seconds of audio; returns the RMS in dB of the output over the last block. */
    double play (double seconds)
    {
        // Rounds up to whole 480-sample blocks. For example, 0.011 s is 528 samples, which becomes
        // 2 blocks, or 20 ms.
        const int blocks = (int) std::ceil (seconds * fs / blockSize);
        for (int b = 0; b < blocks; ++b)
        {
            // Read before the block is written, so s is the history index of the block's first
            // sample; process pairs it with i to locate each dry sample.
            const int s = history.getWriteIndex();
            for (int i = 0; i < blockSize; ++i)
            {
                const double x = input (t + i);
                history.put ((float) x, (float) x);
                history.advance();
            }

            compare.beginBlock ({ true, compareOn, sideA, reportedLatency, false }, history);
            double sum = 0.0;
            for (int i = 0; i < blockSize; ++i)
            {
                // With wetGainDb at 4 the factor is about 1.585.
                double l = input (t + i - latency) * std::pow (10.0, wetGainDb / 20.0);
                double r = l;
                compare.process (l, r, i, s, history);
                sum += l * l;
                lastBlock[(size_t) i] = l;
            }
            // The tiny offset keeps log10 finite on a silent block.
            lastRmsDb = 10.0 * std::log10 (sum / blockSize + 1.0e-30);

            // A sine's RMS is its amplitude over √2: 0.1 gives about -23.01 dB. The processed
            // meter reads this plus wetGainDb.
            const double dryDb = 20.0 * std::log10 (dryAmplitude / std::sqrt (2.0));
            compare.endBlock (blockSize, true, dryDb + wetGainDb, dryDb, bandListen, false);
            t += blockSize;
        }
        return lastRmsDb;
    }
};

double dryRmsDb (const Bench& b) { return 20.0 * std::log10 (b.dryAmplitude / std::sqrt (2.0)); }
} // namespace

TEST (CompareMatch, TheLouderSideIsTurnedDownToTheQuieterOne)
{
    struct Case { double wetGainDb; double expectedSideADb; double expectedSideBDb; };
    const Case cases[] = {
        { 4.0, 0.0, 0.0 },    // processed louder: it comes down to the input's level
        { -4.0, -4.0, -4.0 }, // processed quieter: the input comes down to it
        { 40.0, 0.0, 10.0 },  // never more than 30 dB of matching
    };
    for (const auto& c : cases)
    {
        Bench bench;
        bench.wetGainDb = c.wetGainDb;
        // Two seconds passes the 1.5 s that must elapse before a match is ready.
        bench.play (2.0); // long enough to measure both sides

        bench.compareOn = true;
        bench.sideA = true;
        EXPECT_NEAR (bench.play (1.0) - dryRmsDb (bench), c.expectedSideADb, 0.1) << c.wetGainDb << " dB, side A";
        bench.sideA = false;
        EXPECT_NEAR (bench.play (1.0) - dryRmsDb (bench), c.expectedSideBDb, 0.1) << c.wetGainDb << " dB, processed side";
    }
}

TEST (CompareMatch, NothingIsMatchedBeforeOneAndAHalfSecondsOfAudio)
{
    Bench bench;
    bench.compareOn = true;
    bench.sideA = false;
    EXPECT_NEAR (bench.play (1.2) - dryRmsDb (bench), 4.0, 0.05);
    EXPECT_FALSE (bench.compare.isMatchReady());
    bench.play (0.5);
    EXPECT_TRUE (bench.compare.isMatchReady());
    EXPECT_NEAR (bench.play (1.0) - dryRmsDb (bench), 0.0, 0.1);
}

TEST (CompareMatch, SwitchingOffFadesTheInputOutIn20msAndTheGainBackAt600dBPerSecond)
{
    Bench bench;
    bench.wetGainDb = 4.0;
    bench.play (2.0);
    bench.compareOn = true;
    bench.sideA = true;
    bench.play (1.0);
    ASSERT_NEAR (bench.compare.getMix(), 1.0, 1.0e-9);

    bench.compareOn = false;
    bench.sideA = false;
    bench.play (0.01);
    // One block is 10 ms, half of the 20 ms fade, so the mix is about halfway.
    EXPECT_NEAR (bench.compare.getMix(), 0.5, 0.01);
    // This rounds to two more blocks, 30 ms in all, past the end of the fade.
    bench.play (0.011);
    EXPECT_EQ (bench.compare.getMix(), 0.0);
    EXPECT_NEAR (bench.play (0.2) - dryRmsDb (bench), 4.0, 0.05) << "the processed side plays at its own level again";
}

TEST (CompareMatch, BandListenPausesTheMeasurementUntilHalfASecondAfterIt)
{
    Bench bench;
    bench.bandListen = true;
    bench.play (3.0);
    EXPECT_FALSE (bench.compare.isMatchReady());

    bench.bandListen = false;
    // Forty-five blocks end just short of half a second after band listen stops.
    bench.play (0.45);
    EXPECT_FALSE (bench.compare.isMatchReady());
    bench.play (1.6);
    EXPECT_TRUE (bench.compare.isMatchReady());
}

TEST (CompareMatch, TheUnprocessedSideStaysAlignedAcrossALatencyChange)
{
    Bench bench;
    bench.wetGainDb = 0.0;
    bench.compareOn = true;
    bench.sideA = true;
    bench.play (2.0);

    // Side A plays the input delayed by the reported latency, through a cross-fade when it changes.
    bench.reportedLatency = 200;
    bench.play (0.1);
    EXPECT_EQ (bench.compare.getDelay(), 200);
    // Points at the first sample of the last block, since t has already moved past that block.
    const long long start = bench.t - blockSize;
    for (int i = 0; i < blockSize; ++i)
        ASSERT_NEAR (bench.lastBlock[(size_t) i], (float) bench.input (start + i - 200), 1.0e-6) << i;
}
