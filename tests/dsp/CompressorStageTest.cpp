#include "CompressorStage.h"
#include "DbToBandGain.h"
#include "DspMath.h"

#include "support/Measures.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

using namespace morva::dsp;
using namespace morva::test;

namespace
{
    constexpr std::size_t blockSize = 64;

    // Runs in[start, start + count) through the stage in blocks, the same signal on both
    // channels, writing the left output. Checks that both channels agree (they are unlinked
    // but identical here).
    void run (CompressorStage& c, const std::vector<double>& in, std::vector<double>& out,
              std::size_t start, std::size_t count, const CompressorSettings& s)
    {
        for (std::size_t i = start; i < start + count; ++i)
        {
            if ((i - start) % blockSize == 0)
                c.updateBlock (s);
            double l = in[i], r = in[i];
            c.process (l, r, 2);
            ASSERT_EQ (l, r);
            out[i] = l;
        }
    }

    std::vector<double> run (CompressorStage& c, const std::vector<double>& in, const CompressorSettings& s)
    {
        std::vector<double> out (in.size());
        run (c, in, out, 0, in.size(), s);
        return out;
    }

    // Every band but one silenced through its gain.
    CompressorSettings onlyBand (int band, CompressorSettings s = {})
    {
        for (int b = 0; b < 3; ++b)
            s.gainDb[(std::size_t) b] = b == band ? 0.0 : -15.0;
        return s;
    }

    struct BandProbe
    {
        int band;
        double frequency; // well inside the band with the default splits
        const char* name;
    };
    const BandProbe bandProbes[] = {
        { 0, 50.0, "low" },
        { 1, 700.0, "mid" },
        { 2, 8000.0, "high" },
    };

    // Output level (dB) of a sine through the stage, measured over the last half second of 1.5 s.
    double sineLevelDb (const CompressorSettings& s, double frequency, double levelDb, double fs = 48000.0)
    {
        CompressorStage c;
        c.prepare (fs, s);
        const std::size_t n = (std::size_t) (1.5 * fs);
        const auto out = run (c, makeSine (frequency, fs, n, fromDb (levelDb)), s);
        return toDb (goertzelAmplitude (out, frequency, fs, n - (std::size_t) (0.5 * fs), n));
    }
}

TEST (CompressorStage, DepthZeroPassesTheFlatBandSum)
{
    // With depth 0, unity gains and no mutes the stage is the all-pass band sum: same level at
    // every frequency, though not the same waveform.
    CompressorSettings s;
    s.depthPercent = 0.0;
    for (double f : { 30.0, 88.3, 400.0, 2500.0, 9000.0, 19000.0 })
        EXPECT_NEAR (sineLevelDb (s, f, -6.0), -6.0, 0.01) << f;
}

TEST (CompressorStage, BandGainScalesItsBandAndSilencesItAtTheBottom)
{
    // The band's output with a gain, over its output at 0 dB, on noise.
    struct Case { double gainDb, expectedRatio; };
    const Case cases[] = {
        { 0.0, 1.0 },
        { 6.0, fromDb (6.0) },
        { -14.9, fromDb (-14.9) },
        { -14.94, fromDb (-14.94) },
        { -14.95, 0.0 },
        { -15.0, 0.0 },
    };

    const double fs = 48000.0;
    const auto noise = makeNoise (24000, 0.5, 7);
    for (const auto& p : bandProbes)
    {
        CompressorSettings reference = onlyBand (p.band);
        reference.depthPercent = 100.0;
        CompressorStage r;
        r.prepare (fs, reference);
        const double referenceRms = rms (run (r, noise, reference));
        ASSERT_GT (referenceRms, 0.0);

        for (const auto& k : cases)
        {
            auto s = reference;
            s.gainDb[(std::size_t) p.band] = k.gainDb;
            CompressorStage c;
            c.prepare (fs, s);
            EXPECT_NEAR (rms (run (c, noise, s)) / referenceRms, k.expectedRatio, 1.0e-6)
                << p.name << " band at " << k.gainDb << " dB";
        }
    }
}

TEST (CompressorStage, AllBandsAtTheBottomGiveExactSilence)
{
    CompressorSettings s;
    s.depthPercent = 100.0;
    s.gainDb = { -15.0, -15.0, -15.0 };
    CompressorStage c;
    c.prepare (48000.0, s);
    const auto out = run (c, makeNoise (9600, 0.9, 3), s);
    EXPECT_EQ (peakMagnitude (out, 0, out.size()), 0.0);
}

TEST (CompressorStage, MuteRampsItsBandOverThirtyMilliseconds)
{
    // Depth 0 and only the mid band: the output is the band times its ramped gain, so the ratio
    // to an unmuted run is the ramp itself.
    const double fs = 48000.0;
    const std::size_t settle = 9600, after = 4800, ramp = (std::size_t) (0.03 * fs);
    const auto in = makeSine (1000.0, fs, settle + after, 0.5);
    const auto unmuted = onlyBand (1);
    auto muted = unmuted;
    muted.mute[1] = true;

    CompressorStage reference, c;
    reference.prepare (fs, unmuted);
    c.prepare (fs, unmuted);
    const auto ref = run (reference, in, unmuted);
    std::vector<double> out (in.size());
    run (c, in, out, 0, settle, unmuted);
    run (c, in, out, settle, after, muted);

    // Not cut: the first sample after the mute is still at nearly full level.
    EXPECT_NEAR (out[settle] / ref[settle], 1.0, 1.0e-3);

    // A straight line down over 30 ms, measured over 1 ms windows.
    for (double ms : { 5.0, 10.0, 15.0, 20.0, 25.0 })
    {
        const auto start = settle + (std::size_t) ((ms - 0.5) * fs / 1000.0);
        const double ratio = rms (out, start, start + 48) / rms (ref, start, start + 48);
        EXPECT_NEAR (ratio, 1.0 - ms / 30.0, 0.01) << ms << " ms";
    }

    // Silent from 30 ms on.
    EXPECT_EQ (peakMagnitude (out, settle + ramp, settle + after), 0.0);

    // Unmuting ramps back the same way.
    std::vector<double> back (in.size());
    CompressorStage d;
    d.prepare (fs, muted);
    run (d, in, back, 0, settle, muted);
    run (d, in, back, settle, after, unmuted);
    const auto mid = settle + (std::size_t) (14.5 * fs / 1000.0);
    EXPECT_NEAR (rms (back, mid, mid + 48) / rms (ref, mid, mid + 48), 0.5, 0.01);
}

TEST (CompressorStage, DownwardSlopeAboveThresholdPerBand)
{
    // At depth 100 % a sine well above the band's threshold: 1 dB more in gives 1 - downRatio
    // dB more out (low 10:1, mid about 7:1, high held flat).
    const double expectedSlope[] = { 1.0 - 0.9, 1.0 - 0.857, 0.0 };
    for (const auto& p : bandProbes)
    {
        auto s = onlyBand (p.band);
        s.depthPercent = 100.0;
        s.thresholdDb = { -30.0, -30.0, -30.0 };
        const double a = sineLevelDb (s, p.frequency, -18.0);
        const double b = sineLevelDb (s, p.frequency, -6.0);
        EXPECT_NEAR ((b - a) / 12.0, expectedSlope[p.band], 0.005) << p.name;
    }
}

TEST (CompressorStage, UpwardLiftBelowTheCeilingPerBand)
{
    // Below the ceiling and above the gate, 0.8 of the shortfall is added back: 1 dB more in
    // gives 0.2 dB more out.
    for (const auto& p : bandProbes)
    {
        auto s = onlyBand (p.band);
        s.depthPercent = 100.0;
        s.thresholdDb = { -20.0, -20.0, -20.0 };
        const double a = sineLevelDb (s, p.frequency, -52.0);
        const double b = sineLevelDb (s, p.frequency, -42.0);
        EXPECT_NEAR ((b - a) / 10.0, 0.2, 0.005) << p.name;
    }
}

TEST (CompressorStage, FarBelowTheGateOnlyTheMakeUpRemains)
{
    // At -90 dB the gate has removed the lift; what is left over the uncompressed band is the
    // band's make-up gain.
    const double makeUpDb[] = { 20.0 * 0.815, 20.0 * 0.585, 20.0 * 0.815 };
    for (const auto& p : bandProbes)
    {
        auto dry = onlyBand (p.band);
        dry.depthPercent = 0.0;
        auto wet = dry;
        wet.depthPercent = 100.0;
        const double gain = sineLevelDb (wet, p.frequency, -90.0) - sineLevelDb (dry, p.frequency, -90.0);
        EXPECT_NEAR (gain, makeUpDb[p.band], 0.01) << p.name;
    }
}

TEST (CompressorStage, DepthBlendsCompressedAndDryAlongItsCurve)
{
    // y = dry + D (wet - dry): D is read back by projecting (y_d - y_0) on (y_1 - y_0).
    const double fs = 48000.0;
    const auto in = makeNoise (24000, 0.5, 11);
    const auto outputAt = [&] (double depth) {
        CompressorSettings s;
        s.depthPercent = depth;
        CompressorStage c;
        c.prepare (fs, s);
        return run (c, in, s);
    };
    const auto y0 = outputAt (0.0);
    const auto y1 = outputAt (100.0);
    for (double depth : { 10.0, 25.0, 50.0, 80.0 })
    {
        const auto yd = outputAt (depth);
        double num = 0.0, den = 0.0;
        for (std::size_t i = 0; i < in.size(); ++i)
        {
            num += (yd[i] - y0[i]) * (y1[i] - y0[i]);
            den += (y1[i] - y0[i]) * (y1[i] - y0[i]);
        }
        EXPECT_NEAR (num / den, std::pow (depth * 0.01, 3.8969), 1.0e-6) << depth;
    }
}

TEST (CompressorStage, SplitsAboveFortyFivePercentOfTheRateAreCapped)
{
    // At 32 kHz a 16 kHz high split is designed at 14.4 kHz: there the high and mid bands are
    // each 6.02 dB down.
    const double fs = 32000.0;
    CompressorSettings s;
    s.splitHighHz = 16000.0;
    EXPECT_NEAR (sineLevelDb (onlyBand (2, s), 14400.0, 0.0, fs), -6.0206, 0.02);
    EXPECT_NEAR (sineLevelDb (onlyBand (1, s), 14400.0, 0.0, fs), -6.0206, 0.02);

    CompressorStage c;
    c.prepare (fs, s);
    EXPECT_EQ (c.getHighSplit(), 14400.0);
}

TEST (CompressorStage, SplitsGlideToANewValueOverSeveralBlocks)
{
    const double fs = 48000.0;
    CompressorSettings s;
    CompressorStage c;
    c.prepare (fs, s);

    s.splitLowHz = 300.0;
    s.splitHighHz = 6000.0;
    c.updateBlock (s);
    EXPECT_GT (c.getLowSplit(), 88.3);
    EXPECT_LT (c.getLowSplit(), 300.0);
    EXPECT_LT (c.getHighSplit(), 6000.0);

    for (int b = 0; b < 60; ++b)
        c.updateBlock (s);
    EXPECT_EQ (c.getLowSplit(), 300.0);
    EXPECT_EQ (c.getHighSplit(), 6000.0);
}

TEST (CompressorStage, SwitchedOffItPassesTheInputExactlyOnceTheBlendHasDecayed)
{
    // The blend falls with a 10 ms time constant and counts as out below 0.0001:
    // ln (10000) * 480 = about 4421 samples at 48 kHz.
    const double fs = 48000.0;
    CompressorSettings on;
    on.depthPercent = 100.0;
    auto off = on;
    off.on = false;

    const std::size_t settle = 9600, after = 9600;
    const auto in = makeNoise (settle + after, 0.5, 5);
    CompressorStage c;
    c.prepare (fs, on);
    std::vector<double> out (in.size());
    run (c, in, out, 0, settle, on);
    run (c, in, out, settle, after, off);

    std::size_t firstExact = after;
    for (std::size_t i = after; i-- > 0;)
        if (! exactlyEqual (out[settle + i], in[settle + i]))
            break;
        else
            firstExact = i;

    EXPECT_GT (firstExact, 4300u);
    EXPECT_LT (firstExact, 4500u);
    EXPECT_FALSE (c.isActive());

    // Switched on again it fades back in from where it stopped, without a jump.
    std::vector<double> again (480);
    std::vector<double> tail (in.begin(), in.begin() + 480);
    run (c, tail, again, 0, 480, on);
    EXPECT_LT (std::abs (again[0] - tail[0]), 0.01);
    EXPECT_TRUE (c.isActive());
}

TEST (CompressorStage, PreparedSwitchedOffItPassesTheInputFromTheFirstSample)
{
    CompressorSettings s;
    s.on = false;
    s.depthPercent = 100.0;
    CompressorStage c;
    c.prepare (48000.0, s);
    const auto in = makeNoise (4800, 0.5, 9);
    EXPECT_EQ (run (c, in, s), in);
}

TEST (CompressorStage, ALoudStartAfterResetIsNotOvershot)
{
    // A loud mid-band sine straight after reset: the warm-up gives the first 12 ms the gain of
    // the running peak, so they are no louder than the settled output. The same sine after a
    // long silence without reset, where the detectors start from rest, overshoots clearly.
    const double fs = 48000.0;
    auto s = onlyBand (1);
    s.depthPercent = 100.0;
    const std::size_t n = 24000, early = 576;
    const auto burst = makeSine (1000.0, fs, n, 0.5);

    CompressorStage c;
    c.prepare (fs, s);
    c.reset();
    const auto out = run (c, burst, s);
    const double settled = peakMagnitude (out, n - 4800, n);
    EXPECT_LT (toDb (peakMagnitude (out, 0, early) / settled), 0.5);

    CompressorStage d;
    d.prepare (fs, s);
    run (d, std::vector<double> (n, 0.0), s);
    const auto cold = run (d, burst, s);
    EXPECT_GT (toDb (peakMagnitude (cold, 0, early) / settled), 3.0);
}

TEST (CompressorStage, AutoDuzurTargetsReplaceDepthGainsAndSplits)
{
    const double fs = 48000.0;
    const auto noise = makeNoise (24000, 0.5, 13);

    // AUTO DUZUR off: the parameters rule; on: its targets do, whatever the parameters say.
    CompressorSettings params;
    params.depthPercent = 0.0;
    params.gainDb = { 0.0, -15.0, -15.0 };

    auto duzur = params;
    duzur.autoDuzur = true;
    duzur.duzurDepth = 0.0;
    duzur.duzurGainDb = { -15.0, 0.0, -15.0 };
    duzur.gainDb = { -15.0, -15.0, -15.0 };

    auto midOnly = onlyBand (1);
    CompressorStage a, b, m;
    a.prepare (fs, duzur);
    m.prepare (fs, midOnly);
    EXPECT_EQ (run (a, noise, duzur), run (m, noise, midOnly));

    b.prepare (fs, params);
    const auto lowOnly = run (b, noise, params);
    EXPECT_GT (rms (lowOnly), 0.0);
    EXPECT_NE (lowOnly, run (m, noise, midOnly));

    // The depth target: 1 drives the stage as depth 100 % would.
    auto duzurFull = duzur;
    duzurFull.duzurDepth = 1.0;
    auto paramsFull = midOnly;
    paramsFull.depthPercent = 100.0;
    CompressorStage x, y;
    x.prepare (fs, duzurFull);
    y.prepare (fs, paramsFull);
    EXPECT_EQ (run (x, noise, duzurFull), run (y, noise, paramsFull));
}

TEST (CompressorStage, PreparedWithAMutedBandTheBandIsSilentFromTheStart)
{
    auto s = onlyBand (1);
    s.mute[1] = true;
    CompressorStage c;
    c.prepare (48000.0, s);
    const auto out = run (c, makeSine (1000.0, 48000.0, 4800, 0.5), s);
    EXPECT_EQ (peakMagnitude (out, 0, out.size()), 0.0);
}

TEST (CompressorStage, SilenceAfterLoudMaterialSettlesToExactZero)
{
    // Without flush-to-zero the stage still clears its decayed state, so silence ends in true
    // zeros instead of an endless denormal tail.
    const double fs = 48000.0;
    CompressorSettings s;
    s.depthPercent = 100.0;
    CompressorStage c;
    c.prepare (fs, s);
    const auto loud = makeNoise (48000, 0.9, 17);
    run (c, loud, s);
    const auto out = run (c, std::vector<double> (96000, 0.0), s);
    EXPECT_EQ (peakMagnitude (out, 48000, 96000), 0.0);
}

TEST (CompressorStage, MeterReadoutsFollowTheBands)
{
    const double fs = 48000.0;
    auto s = onlyBand (1);
    s.depthPercent = 100.0;
    s.thresholdDb = { -30.0, -30.0, -30.0 };
    CompressorStage c;
    c.prepare (fs, s);
    const auto in = makeSine (700.0, fs, 24000, 0.5);
    double midPeak = 0.0, lowPeak = 0.0;
    for (std::size_t i = 0; i < in.size(); ++i)
    {
        if (i % blockSize == 0)
            c.updateBlock (s);
        double l = in[i], r = in[i];
        ASSERT_TRUE (c.process (l, r, 1));
        if (i > 12000)
        {
            midPeak = std::fmax (midPeak, c.getBandMagnitude (0, 1));
            lowPeak = std::fmax (lowPeak, c.getBandMagnitude (0, 0));
        }
    }
    EXPECT_NEAR (midPeak, 0.5, 0.02);
    EXPECT_LT (lowPeak, 0.05);
    // A sine 24 dB over the mid floor is being turned down.
    EXPECT_LT (toDb (c.getBandGain (0, 1)), -15.0);
    EXPECT_NEAR (c.getDepth(), 1.0, 1.0e-7);
}

TEST (DbToBandGain, BottomOfTheRangeIsSilence)
{
    EXPECT_EQ (dbToBandGain (-15.0), 0.0);
    EXPECT_EQ (dbToBandGain (-14.95), 0.0);
    EXPECT_NEAR (dbToBandGain (-14.9), std::pow (10.0, -14.9 / 20.0), 1.0e-15);
    EXPECT_NEAR (dbToBandGain (0.0), 1.0, 1.0e-15);
    EXPECT_NEAR (dbToBandGain (15.0), std::pow (10.0, 0.75), 1.0e-12);
}

TEST (CompressorStage, ChannelsAreNotLinked)
{
    // Loud noise on the left must not change what happens to a quiet sine on the right: the
    // right channel comes out exactly as a lone one-channel compressor makes it.
    const double fs = 48000.0;
    CompressorSettings s;
    s.depthPercent = 100.0;
    const std::size_t n = 48000;
    const auto left = makeNoise (n, 0.9, 19);
    const auto right = makeSine (300.0, fs, n, 0.01);

    CompressorStage stage;
    stage.prepare (fs, s);
    MultibandCompressor<double> alone;
    alone.prepare (fs);
    alone.setThresholds (s.thresholdDb[0], s.thresholdDb[1], s.thresholdDb[2]);

    for (std::size_t i = 0; i < n; ++i)
    {
        if (i % blockSize == 0)
            stage.updateBlock (s);
        double l = left[i], r = right[i];
        stage.process (l, r, 2);
        // The stage blends at 1 with its input: x + 1 (y - x).
        const double y = alone.process (right[i], 1.0, 1.0, 1.0, 1.0);
        ASSERT_EQ (r, right[i] + (y - right[i])) << i;
    }
    EXPECT_NE (stage.getBandGain (0, 1), stage.getBandGain (1, 1));
}

TEST (CompressorStage, BlocksComeOutAsSingleFrames)
{
    // The block path runs the bands of both channels side by side in wide lanes and in passes
    // over stretches; the single-frame path is the plain per-sample computer. Over loud, moderate,
    // gated-quiet and silent passages, blocks of odd and even lengths, and a change of depth and
    // band gain on the way, both must agree: the output frame by frame, the meters' sums and the
    // last readouts block by block. Without fused multiply-adds (the baseline library) they agree
    // to the bit.
    const double fs = 48000.0;
    const std::size_t n = 4 * 9600;
    const auto noiseL = makeNoise (n, 1.0, 23), noiseR = makeNoise (n, 1.0, 29);
    std::vector<double> inL (n), inR (n);
    const double levels[] = { 0.5, 0.05, 3.0e-4, 0.0 };
    for (std::size_t i = 0; i < n; ++i)
    {
        const double level = levels[i / 9600];
        inL[i] = level * noiseL[i];
        inR[i] = 0.6 * level * noiseR[i] + 0.3 * inL[i];
    }

    CompressorSettings s;
    s.depthPercent = 60.0;
    s.thresholdDb = { -40.0, -30.0, -30.0 };
    CompressorStage frames, blocks;
    frames.prepare (fs, s);
    blocks.prepare (fs, s);

#if defined(MORVA_BASELINE_ONLY)
    const double tolerance = 0.0;
#else
    const double tolerance = 1.0e-10;
#endif
    const int lengths[] = { 1, 7, 64, 33, 100, 2, 63 };
    std::vector<double> outL (inL), outR (inR);
    CompressorMeterSums frameSums;
    std::size_t start = 0;
    for (int k = 0; start < n; ++k)
    {
        if (start > n / 3)
        {
            s.depthPercent = 100.0;
            s.gainDb[1] = -3.0;
        }
        const auto length = std::min ((std::size_t) lengths[(std::size_t) k % std::size (lengths)], n - start);
        frames.updateBlock (s);
        blocks.updateBlock (s);

        CompressorMeterSums blockSums = frameSums;
        blocks.processBlock (outL.data() + start, outR.data() + start, (int) length, 2, blockSums);

        for (std::size_t i = 0; i < length; ++i)
        {
            double l = inL[start + i], r = inR[start + i];
            ASSERT_TRUE (frames.process (l, r, 2));
            ASSERT_NEAR (outL[start + i], l, tolerance) << "frame " << start + i;
            ASSERT_NEAR (outR[start + i], r, tolerance) << "frame " << start + i;
            std::array<StereoLanes, 3> gains, bands;
            for (int b = 0; b < 3; ++b)
            {
                gains[(std::size_t) b] = StereoLanes { frames.getBandGain (0, b), frames.getBandGain (1, b) };
                bands[(std::size_t) b] = StereoLanes { frames.getBandMagnitude (0, b), frames.getBandMagnitude (1, b) };
            }
            frameSums.add (gains, bands, frames.getDepth());
        }
        for (int ch = 0; ch < 2; ++ch)
            for (int b = 0; b < 3; ++b)
            {
                ASSERT_NEAR (blocks.getBandGain (ch, b), frames.getBandGain (ch, b), tolerance * std::fmax (1.0, frames.getBandGain (ch, b)))
                    << "block at " << start << " band " << b;
                ASSERT_NEAR (blocks.getBandMagnitude (ch, b), frames.getBandMagnitude (ch, b), tolerance);
            }
        for (std::size_t b = 0; b < 3; ++b)
        {
            // The sums grow over the whole run: their tolerance grows with them.
            ASSERT_NEAR (blockSums.gainSum[b], frameSums.gainSum[b], tolerance * std::fmax (1.0, frameSums.gainSum[b]));
            ASSERT_NEAR (blockSums.movement[b], frameSums.movement[b], tolerance * std::fmax (1.0, frameSums.movement[b]));
            ASSERT_NEAR (blockSums.peak[b], frameSums.peak[b], tolerance);
            ASSERT_NEAR (blockSums.lastGain[b], frameSums.lastGain[b], tolerance * std::fmax (1.0, frameSums.lastGain[b]));
        }
        start += length;
    }
}

namespace
{
    bool sameBits (double a, double b) { return std::bit_cast<std::uint64_t> (a) == std::bit_cast<std::uint64_t> (b); }

    // Loud, in the gate's fade, loud again, silent, loud: every state of the gain computers moves.
    std::vector<double> passages (std::size_t n, std::uint32_t seed)
    {
        const auto noise = makeNoise (n, 1.0, seed);
        const double levels[] = { 0.5, 3.0e-4, 0.08, 0.0, 0.3 };
        std::vector<double> x (n);
        for (std::size_t i = 0; i < n; ++i)
            x[i] = levels[i * std::size (levels) / n] * noise[i];
        return x;
    }
}

TEST (CompressorStage, StretchesAtDepthZeroLeaveEveryBitAsTheFullComputation)
{
    // At depth 0 the gains are not heard, and the stage skips most of their computation. From
    // 0 up a ramp, back down and up again, the output, the gain computers' states and the meter
    // sums must equal those of a stage that computes every gain, bit for bit.
    const double fs = 48000.0;
    const std::size_t n = 5 * 9600;
    const auto inL = passages (n, 41), noiseR = makeNoise (n, 0.02, 43);
    std::vector<double> inR (n);
    for (std::size_t i = 0; i < n; ++i)
        inR[i] = 0.7 * inL[i] + noiseR[i];

    for (const int channels : { 2, 1 })
    {
        SCOPED_TRACE (channels);
        CompressorSettings s;
        s.thresholdDb = { -40.0, -30.0, -30.0 };
        CompressorStage fast, full;
        fast.prepare (fs, s);
        full.prepare (fs, s);
        full.setDepthZeroShortcut (false);

        const int lengths[] = { 512, 1, 7, 64, 300, 33, 256, 100, 2048, 63 };
        std::vector<double> fastL (inL), fastR (inR), fullL (inL), fullR (inR);
        CompressorMeterSums fastSums, fullSums;
        for (std::size_t start = 0, k = 0; start < n; ++k)
        {
            // Depth 0, up to 60 % (its ramp starting within the fade), back to 0, up, and down.
            const std::size_t phase = start * 10 / n;
            s.depthPercent = (phase == 2 || phase == 3 || phase == 7) ? 60.0 : 0.0;
            s.gainDb[1] = phase == 8 ? -3.0 : 0.0;
            const auto length = std::min ((std::size_t) lengths[k % std::size (lengths)], n - start);
            fast.updateBlock (s);
            full.updateBlock (s);
            fast.processBlock (fastL.data() + start, fastR.data() + start, (int) length, channels, fastSums);
            full.processBlock (fullL.data() + start, fullR.data() + start, (int) length, channels, fullSums);
            start += length;

            for (int ch = 0; ch < 2; ++ch)
                for (int b = 0; b < 3; ++b)
                {
                    ASSERT_TRUE (sameBits (fast.getBandGain (ch, b), full.getBandGain (ch, b))) << "block ending " << start;
                    const auto& f = fast.getCompressor().getComputer (b);
                    const auto& r = full.getCompressor().getComputer (b);
                    for (const auto member : { &BandGainComputer<StereoLanes>::downDetector, &BandGainComputer<StereoLanes>::upDetector,
                                               &BandGainComputer<StereoLanes>::gateDetector, &BandGainComputer<StereoLanes>::gateFactor })
                        ASSERT_TRUE (sameBits ((f.*member)[ch], (r.*member)[ch])) << "block ending " << start << " band " << b;
                }
            for (std::size_t b = 0; b < 3; ++b)
            {
                ASSERT_TRUE (sameBits (fastSums.gainSum[b], fullSums.gainSum[b]));
                ASSERT_TRUE (sameBits (fastSums.movement[b], fullSums.movement[b]));
                ASSERT_TRUE (sameBits (fastSums.peak[b], fullSums.peak[b]));
                ASSERT_TRUE (sameBits (fastSums.lastGain[b], fullSums.lastGain[b]));
            }
        }
        for (std::size_t i = 0; i < n; ++i)
        {
            ASSERT_TRUE (sameBits (fastL[i], fullL[i])) << "frame " << i;
            ASSERT_TRUE (sameBits (fastR[i], fullR[i])) << "frame " << i;
        }
    }
}

TEST (CompressorStage, SamplesAtDepthZeroCountAsUnityGainWithoutMovement)
{
    // A loud signal well over the thresholds: the gain computers cut it hard and their gains
    // move with every wave. At depth 0 nothing of that is heard: each sample counts as a gain
    // of 1 and adds no movement, while the last gain stays the computers' own, where the
    // movement picks up once the depth rises.
    const double fs = 48000.0;
    const std::size_t n = 4800;
    const auto in = makeNoise (2 * n, 0.5, 47);
    CompressorSettings s;
    s.thresholdDb = { -40.0, -40.0, -40.0 };
    CompressorStage c;
    c.prepare (fs, s);

    std::vector<double> l (in), r (in);
    CompressorMeterSums quiet;
    c.updateBlock (s);
    c.processBlock (l.data(), r.data(), (int) n, 2, quiet);
    for (std::size_t b = 0; b < 3; ++b)
    {
        EXPECT_EQ (quiet.gainSum[b], (double) n);
        EXPECT_EQ (quiet.movement[b], 0.0);
        EXPECT_GT (quiet.peak[b], 0.0);
        const int band = (int) b;
        EXPECT_EQ (quiet.lastGain[b], 0.5 * (c.getBandGain (0, band) + c.getBandGain (1, band)));
        EXPECT_LT (quiet.lastGain[b], dbToGain (-2.0));
    }

    s.depthPercent = 50.0;
    c.updateBlock (s);
    CompressorMeterSums heard;
    c.processBlock (l.data() + n, r.data() + n, (int) n, 2, heard);
    for (std::size_t b = 0; b < 3; ++b)
    {
        EXPECT_LT (heard.gainSum[b], dbToGain (-2.0) * (double) n);
        EXPECT_GT (heard.movement[b], 1.0);
    }
}
