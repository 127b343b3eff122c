/*
 * Checks the meter's momentary, short-term and integrated loudness against the plain-sine cases of
 * EBU Tech 3341 and against libebur128 on changing noise. It also checks its own rules: -100 for
 * silence and for material under the absolute gate, the first integrated value after a full 400
 * ms, reset, fallback for unusable rates, and the 3 dB drop of one channel. Last, meters fed
 * together through processBlocks in odd lengths must read exactly what each reads when fed alone.
 * Readings are taken after the samples are pushed, one pair at a time through process or in
 * blocks.
 */
#include "LoudnessMeter.h"
#include "support/Signals.h"

#include <ebur128.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

using morva::dsp::LoudnessMeter;
using namespace morva::test;

namespace
{

// One stretch of the sine at a constant peak level.
struct Segment
{
    double dbfs;    // peak of the sine in both channels
    double seconds;
};

/** Feeds a stereo sine through the segments, keeping its phase across segment changes. */
void feedSine (LoudnessMeter& meter, double fs, double frequency, const std::vector<Segment>& segments)
{
    int64_t i = 0;
    for (const auto& s : segments)
    {
        // Peak dBFS becomes a linear amplitude; -23 dBFS gives 10^(-1.15), about 0.0708.
        const double amplitude = std::pow (10.0, s.dbfs / 20.0);
        // The count is rounded, so 20.1 s at 44.1 kHz is exactly 886410 samples.
        const auto n = (int64_t) std::llround (s.seconds * fs);
        for (int64_t k = 0; k < n; ++k, ++i)
        {
            const double x = sineAt (i, frequency, fs, amplitude);
            meter.process (x, x);
        }
    }
}

void feedSilence (LoudnessMeter& meter, double seconds, double fs)
{
    // The count is truncated, so 0.5 s at 48 kHz is 24000 pairs.
    for (int64_t k = 0; k < (int64_t) (seconds * fs); ++k)
        meter.process (0.0, 0.0);
}

} // namespace

// Test signals of EBU Tech 3341 that are plain stereo sines (1 kHz, both channels in phase).
TEST (LoudnessMeter, Tech3341SineCasesReadTheirLoudnessWithinATenthOfAnLu)
{
    struct Case
    {
        const char* name;
        std::vector<Segment> segments;
        double integrated;
        double momentaryAtEnd;  // NAN when the case says nothing about it
    };

    // The loud middle stretch of case 5 is 20.1 s, not 20 s, and the integrated value is still
    // expected at -23.
    const std::vector<Case> cases {
        { "case 1: -23 dBFS, 20 s", { { -23.0, 20.0 } }, -23.0, -23.0 },
        { "case 2: -33 dBFS, 20 s", { { -33.0, 20.0 } }, -33.0, -33.0 },
        { "case 3: -36 / -23 / -36 dBFS", { { -36.0, 10.0 }, { -23.0, 60.0 }, { -36.0, 10.0 } }, -23.0, -36.0 },
        { "case 4: -72 / -36 / -23 / -36 / -72 dBFS",
          { { -72.0, 10.0 }, { -36.0, 10.0 }, { -23.0, 60.0 }, { -36.0, 10.0 }, { -72.0, 10.0 } }, -23.0, -72.0 },
        { "case 5: -26 / -20 / -26 dBFS", { { -26.0, 20.0 }, { -20.0, 20.1 }, { -26.0, 20.0 } }, -23.0, -26.0 },
    };

    for (double fs : { 48000.0, 44100.0 })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (std::string (c.name) + " at " + std::to_string ((int) fs) + " Hz");
            LoudnessMeter meter;
            meter.prepare (fs);
            feedSine (meter, fs, 1000.0, c.segments);

            EXPECT_NEAR (meter.getIntegrated(), c.integrated, 0.1);
            // Every final segment lasts at least 10 s, longer than the 3 s short-term window, so
            // momentary and short-term both end at that segment's level.
            EXPECT_NEAR (meter.getMomentary(), c.momentaryAtEnd, 0.1);
            EXPECT_NEAR (meter.getShortTerm(), c.momentaryAtEnd, 0.1);
        }
    }
}

// Tech 3341 case 9: 1.34 s at -20 dBFS and 1.66 s at -30 dBFS alternate; every 3 s window holds
// one of each, so the short-term loudness stays at -23 LUFS throughout.
TEST (LoudnessMeter, Tech3341AlternatingSineKeepsShortTermAtMinus23)
{
    const double fs = 48000.0;
    LoudnessMeter meter;
    meter.prepare (fs);

    int64_t i = 0;
    int blocksChecked = 0;
    for (int period = 0; period < 10; ++period)
    {
        for (const Segment s : { Segment { -20.0, 1.34 }, Segment { -30.0, 1.66 } })
        {
            const double amplitude = std::pow (10.0, s.dbfs / 20.0);
            const auto n = (int64_t) std::llround (s.seconds * fs);
            for (int64_t k = 0; k < n; ++k, ++i)
            {
                const double x = sineAt (i, 1000.0, fs, amplitude);
                meter.process (x, x);

                // Checks start once a full 3 s window has been fed and fall on meter block
                // boundaries: with 4800-sample blocks at 48 kHz, i + 1 is a multiple of 4800.
                if (i >= (int64_t) (3.0 * fs) && (i + 1) % meter.getBlockLength() == 0)
                {
                    ASSERT_NEAR (meter.getShortTerm(), -23.0, 0.1) << "at " << (double) (i + 1) / fs << " s";
                    ++blocksChecked;
                }
            }
        }
    }
    // Ten periods of 3 s make 30 s; checks from 3 s onward at ten blocks a second give about 270.
    EXPECT_GT (blocksChecked, 250);
}

TEST (LoudnessMeter, A997HzSineAtMinus20PeakReadsMinus20MomentaryAfter400ms)
{
    for (double fs : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (fs);
        LoudnessMeter meter;
        meter.prepare (fs);
        // 0.4 s is exactly one momentary window, so the reading covers only the sine.
        feedSine (meter, fs, 997.0, { { -20.0, 0.4 } });
        EXPECT_NEAR (meter.getMomentary(), -20.0, 0.1);
    }
}

TEST (LoudnessMeter, SilenceAndMaterialUnderTheAbsoluteGateLeaveTheIntegratedValueEmpty)
{
    const double fs = 48000.0;

    LoudnessMeter silent;
    silent.prepare (fs);
    feedSilence (silent, 5.0, fs);
    EXPECT_EQ (silent.getMomentary(), -100.0f);
    EXPECT_EQ (silent.getShortTerm(), -100.0f);
    EXPECT_EQ (silent.getIntegrated(), -100.0f);
    EXPECT_EQ (silent.getGatedBlocks(), 0);

    // -75 LUFS is measured, but never gated in.
    LoudnessMeter quiet;
    quiet.prepare (fs);
    // -75 LUFS lies under the -70 LUFS absolute gate of the recommendation, so momentary shows it
    // but no block is counted.
    feedSine (quiet, fs, 997.0, { { -75.0, 10.0 } });
    EXPECT_NEAR (quiet.getMomentary(), -75.0, 0.1);
    EXPECT_EQ (quiet.getGatedBlocks(), 0);
    EXPECT_EQ (quiet.getIntegrated(), -100.0f);

    // Silence after loud material: momentary and short-term fall back to -100; once the silence
    // fills a whole 400 ms window nothing more is gated in and the integrated value stays.
    LoudnessMeter afterLoud;
    afterLoud.prepare (fs);
    feedSine (afterLoud, fs, 997.0, { { -18.0, 5.0 } });
    // After 0.5 s of silence the last 400 ms window holds only silence; the count and value taken
    // here must not change over 4 more seconds.
    feedSilence (afterLoud, 0.5, fs);
    const int gated = afterLoud.getGatedBlocks();
    const float integrated = afterLoud.getIntegrated();
    feedSilence (afterLoud, 4.0, fs);
    EXPECT_EQ (afterLoud.getMomentary(), -100.0f);
    EXPECT_EQ (afterLoud.getShortTerm(), -100.0f);
    EXPECT_EQ (afterLoud.getGatedBlocks(), gated);
    EXPECT_EQ (afterLoud.getIntegrated(), integrated);
    EXPECT_NEAR (integrated, -18.0, 0.3);
}

TEST (LoudnessMeter, TheFirstIntegratedValueNeedsAWhole400msMeasurement)
{
    const double fs = 48000.0;
    LoudnessMeter meter;
    meter.prepare (fs);

    // 0.3 s does not fill a 400 ms window, so nothing is gated; 0.1 s more completes the first
    // one, and exactly one block counts.
    feedSine (meter, fs, 997.0, { { -20.0, 0.3 } });
    EXPECT_EQ (meter.getGatedBlocks(), 0);
    EXPECT_EQ (meter.getIntegrated(), -100.0f);

    feedSine (meter, fs, 997.0, { { -20.0, 0.1 } });
    EXPECT_EQ (meter.getGatedBlocks(), 1);
    EXPECT_NEAR (meter.getIntegrated(), -20.0, 0.1);
}

TEST (LoudnessMeter, ResetForgetsEverythingMeasuredBefore)
{
    const double fs = 48000.0;
    LoudnessMeter meter;
    meter.prepare (fs);
    feedSine (meter, fs, 997.0, { { -12.0, 6.0 } });

    meter.reset();
    EXPECT_EQ (meter.getMomentary(), -100.0f);
    EXPECT_EQ (meter.getShortTerm(), -100.0f);
    EXPECT_EQ (meter.getIntegrated(), -100.0f);
    EXPECT_EQ (meter.getGatedBlocks(), 0);
    // With no blocks left after reset, the mean of the last blocks is 0.
    EXPECT_EQ (meter.meanOfLastBlocks (30), 0.0);

    // Had the loud part survived, -30 LUFS would sit under its relative gate.
    feedSine (meter, fs, 997.0, { { -30.0, 6.0 } });
    EXPECT_NEAR (meter.getIntegrated(), -30.0, 0.1);
}

TEST (LoudnessMeter, UnusableSampleRatesAreTakenAs48k)
{
    // Zero, 1000 Hz, negative and NaN rates all fall back to 48 kHz, with 4800-sample blocks of
    // 100 ms.
    for (double fs : { 0.0, 1000.0, -44100.0, std::nan ("") })
    {
        SCOPED_TRACE (fs);
        LoudnessMeter meter;
        meter.prepare (fs);
        EXPECT_EQ (meter.getSampleRate(), 48000.0);
        EXPECT_EQ (meter.getBlockLength(), 4800);

        feedSine (meter, 48000.0, 997.0, { { -23.0, 1.0 } });
        EXPECT_NEAR (meter.getMomentary(), -23.0, 0.1);
    }
}

TEST (LoudnessMeter, OneChannelReadsThreeDecibelsUnderTheSamePairOfChannels)
{
    const double fs = 48000.0;
    LoudnessMeter meter;
    meter.prepare (fs);
    for (int i = 0; i < (int) fs; ++i)
        meter.process (sineAt (i, 997.0, fs, 0.1), 0.0);

    // The sine is only in the left channel, so the summed power halves: 10 log10 0.5 is about
    // -3.0103 dB under -20.
    EXPECT_NEAR (meter.getMomentary(), -20.0 - 3.0103, 0.1);
}

// An independent implementation of the same recommendation, on programme-like material: pink
// noise whose level jumps every 0.7 s, with a pause, in both channels at different levels.
TEST (LoudnessMeter, AgreesWithLibebur128OnChangingNoise)
{
    for (double fs : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (fs);
        LoudnessMeter meter;
        meter.prepare (fs);

        // ebur128_destroy takes a pointer to the pointer, so the deleter passes the address of its
        // local copy.
        std::unique_ptr<ebur128_state, void (*) (ebur128_state*)> reference (
            ebur128_init (2, (unsigned long) fs, EBUR128_MODE_M | EBUR128_MODE_S | EBUR128_MODE_I),
            [] (ebur128_state* s) { ebur128_destroy (&s); });
        ASSERT_NE (reference, nullptr);

        PinkNoise left (0.3, 11), right (0.3, 12);
        std::mt19937 levels (5);
        std::uniform_real_distribution<double> levelDb (-45.0, -12.0);

        const int block = meter.getBlockLength();
        const int segment = (int) (0.7 * fs);
        // The total is cut to whole meter blocks so each chunk given to the reference ends on a
        // meter block; at 44.1 kHz, 30 s is 300 blocks of 4410.
        const int total = (int) (30.0 * fs) / block * block;
        std::vector<double> frames;
        frames.reserve ((size_t) block * 2);

        double gain = 0.0;
        int compared = 0;
        for (int i = 0; i < total; ++i)
        {
            // The level changes every 0.7 s to a random gain from -45 to -12 dB; segments that
            // start between 10 and 13 s are silent, making a pause.
            if (i % segment == 0)
                gain = (i > 10 * fs && i < 13 * fs) ? 0.0 : std::pow (10.0, levelDb (levels) / 20.0);

            const double l = gain * left.next();
            // Right runs 6 dB under left, so the channels differ.
            const double r = 0.5 * gain * right.next();
            meter.process (l, r);
            frames.push_back (l);
            frames.push_back (r);

            if ((i + 1) % block == 0)
            {
                ASSERT_EQ (ebur128_add_frames_double (reference.get(), frames.data(), frames.size() / 2), EBUR128_SUCCESS);
                frames.clear();

                double m = 0.0, s = 0.0;
                ebur128_loudness_momentary (reference.get(), &m);
                ebur128_loudness_shortterm (reference.get(), &s);
                // Comparison waits for a full 3 s short-term window and skips reference momentary
                // values at or under -70, the pause among them.
                if (i + 1 >= 3 * fs && m > -70.0)
                {
                    ASSERT_NEAR (meter.getMomentary(), m, 0.01) << "at " << (i + 1) / fs << " s";
                    ASSERT_NEAR (meter.getShortTerm(), s, 0.01) << "at " << (i + 1) / fs << " s";
                    ++compared;
                }
            }
        }

        double integrated = 0.0;
        ebur128_loudness_global (reference.get(), &integrated);
        EXPECT_NEAR (meter.getIntegrated(), integrated, 0.1);
        EXPECT_GT (compared, 200);
    }
}

// The rack feeds its three meters together, in blocks that do not line up with the meters'
// 100 ms blocks (which differ between sample rates): each must read exactly what it reads alone.
TEST (LoudnessMeter, MetersFedTogetherReadExactlyWhatEachReadsAlone)
{
    for (const int count : { 2, 3 })
    {
        SCOPED_TRACE (count);
        // Meters 0 and 2 run at 48 kHz and meter 1 at 44.1 kHz with a silent right channel; all
        // get the same 2.5 * 48000 samples.
        const double rates[3] = { 48000.0, 44100.0, 48000.0 };
        LoudnessMeter together[3], alone[3];
        std::vector<double> channels[3][2];
        for (int m = 0; m < count; ++m)
        {
            together[m].prepare (rates[m]);
            alone[m].prepare (rates[m]);
            PinkNoise left (0.2 + 0.1 * m, (std::uint32_t) (21 + m)), right (0.15, (std::uint32_t) (31 + m));
            for (int i = 0; i < (int) (2.5 * 48000.0); ++i)
            {
                channels[m][0].push_back (left.next());
                channels[m][1].push_back (m == 1 ? 0.0 : right.next());
            }
        }

        // The lengths cycle through 1, 64, 37, 480, 4801 and 3, so chunks straddle the 4800- and
        // 4410-sample meter blocks at changing offsets.
        const int lengths[] = { 1, 64, 37, 480, 4801, 3 };
        size_t at = 0;
        for (size_t k = 0; at < channels[0][0].size(); ++k)
        {
            const int n = (int) std::min ((size_t) lengths[k % std::size (lengths)], channels[0][0].size() - at);
            LoudnessMeter::Feed feeds[3];
            for (int m = 0; m < count; ++m)
            {
                // Each Feed names the meter and the start of its two channels for this chunk; the
                // alone meter reads the same pointers.
                feeds[m] = { &together[m], channels[m][0].data() + at, channels[m][1].data() + at };
                alone[m].processBlock (feeds[m].a, feeds[m].b, n);
            }
            LoudnessMeter::processBlocks (feeds, count, n);
            at += (size_t) n;
        }

        for (int m = 0; m < count; ++m)
        {
            SCOPED_TRACE (m);
            EXPECT_GT (together[m].getGatedBlocks(), 0);
            // Equality is exact: feeding together must not change a single bit of any reading.
            EXPECT_EQ (together[m].getMomentary(), alone[m].getMomentary());
            EXPECT_EQ (together[m].getShortTerm(), alone[m].getShortTerm());
            EXPECT_EQ (together[m].getIntegrated(), alone[m].getIntegrated());
            EXPECT_EQ (together[m].getGatedBlocks(), alone[m].getGatedBlocks());
            EXPECT_EQ (together[m].meanOfLastBlocks (30), alone[m].meanOfLastBlocks (30));
        }
    }
}
