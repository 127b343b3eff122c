#include "ToneStage.h"

#include "support/Measures.h"
#include "support/ResponseMeasure.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace morva::dsp;
using namespace morva::test;

namespace
{
    constexpr std::size_t blockSize = 64;

    // Everything idle: low cut at 20 Hz (inactive), no air gain or slope, peak band off.
    ToneStageSettings idle()
    {
        ToneStageSettings s;
        s.lowCutHz = 20.0;
        s.airGainDb = 0.0;
        s.airSlope = 0.0;
        s.peakOn = false;
        return s;
    }

    // Runs in[start, start + count) through the stage (pre-compressor part), the same signal on
    // both channels, in blocks; returns the left output there.
    void run (ToneStage& t, const std::vector<double>& in, std::vector<double>& out,
              std::size_t start, std::size_t count, const ToneStageSettings& s)
    {
        for (std::size_t i = start; i < start + count; ++i)
        {
            if ((i - start) % blockSize == 0)
                t.updateBlock (s);
            double l = in[i], r = in[i];
            t.process (l, r, 2);
            ASSERT_EQ (l, r);
            out[i] = l;
        }
    }

    std::vector<double> run (ToneStage& t, const std::vector<double>& in, const ToneStageSettings& s)
    {
        std::vector<double> out (in.size());
        run (t, in, out, 0, in.size(), s);
        return out;
    }

    // Steady-state gain (dB) of the stage at one frequency.
    double stageGainDb (const ToneStageSettings& s, double frequency, double fs = 48000.0)
    {
        ToneStage t;
        t.prepare (fs);
        std::size_t i = 0;
        return measuredGainDb ([&] (double x) {
            if (i++ % blockSize == 0)
                t.updateBlock (s);
            double l = x, r = x;
            t.process (l, r, 2);
            return l;
        }, frequency, fs);
    }

    // Largest deviation from a pure sine's recurrence y[n] = 2 cos w y[n-1] - y[n-2]: zero for a
    // steady sine, small for smooth changes of level or phase, about the size of any jump.
    double worstJump (const std::vector<double>& y, double frequency, double fs, std::size_t from)
    {
        const double c = 2.0 * std::cos (twoPi * frequency / fs);
        double worst = 0.0;
        for (std::size_t n = std::max<std::size_t> (from, 2); n < y.size(); ++n)
            worst = std::fmax (worst, std::abs (y[n] - c * y[n - 1] + y[n - 2]));
        return worst;
    }
}

TEST (ToneStage, AirCrossfadeAcrossOneKilohertzHasNoJump)
{
    // Moving the air frequency across 1 kHz hands the band from one realisation to the other
    // over 20 ms. Switching outright would jump by the difference between the two outputs; the
    // cross-fade must stay far below that.
    struct Case { double from, to, gainDb, slope; };
    const Case cases[] = {
        { 1500.0, 700.0, 9.0, 0.0 },
        { 700.0, 1500.0, -12.0, 0.5 },
        { 1000.0, 999.0, -6.0, 1.0 },
        { 4000.0, 300.0, -10.0, 0.8 },
        { 300.0, 4000.0, 6.0, 0.0 },
    };
    const double fs = 48000.0, probe = 3000.0;
    const std::size_t half = 14400;
    const auto in = makeSine (probe, fs, 2 * half, 0.5);

    for (const auto& c : cases)
    {
        auto a = idle();
        a.airHz = c.from;
        a.airGainDb = c.gainDb;
        a.airSlope = c.slope;
        auto b = a;
        b.airHz = c.to;

        ToneStage t;
        t.prepare (fs);
        std::vector<double> out (in.size());
        run (t, in, out, 0, half, a);
        run (t, in, out, half, half, b);

        // Each setting on its own, settled: an outright switch would jump by up to this much.
        ToneStage ta, tb;
        ta.prepare (fs);
        tb.prepare (fs);
        const auto ya = run (ta, in, a);
        const auto yb = run (tb, in, b);
        double hardSwitch = 0.0;
        for (std::size_t n = half / 2; n < in.size(); ++n)
            hardSwitch = std::fmax (hardSwitch, std::abs (ya[n] - yb[n]));

        const std::string name = std::to_string (c.from) + " -> " + std::to_string (c.to);
        EXPECT_LT (worstJump (out, probe, fs, half / 2), std::fmax (hardSwitch / 100.0, 1.0e-5)) << name;

        // And it ends exactly as the new setting alone sounds.
        double endError = 0.0;
        for (std::size_t n = in.size() - 4800; n < in.size(); ++n)
            endError = std::fmax (endError, std::abs (out[n] - yb[n]));
        EXPECT_LT (endError, 1.0e-12) << name;
    }
}

TEST (ToneStage, AirCrossfadeTakesTwentyMillisecondsAndHoldsTheDirectFormAtOneKilohertz)
{
    const double fs = 48000.0;
    auto s = idle();
    s.airHz = 1500.0;
    s.airGainDb = 6.0;
    ToneStage t;
    t.prepare (fs);
    const auto in = makeNoise (9600, 0.3, 29);
    run (t, in, s);
    EXPECT_EQ (t.getAirCrossfade(), 0.0);
    EXPECT_EQ (t.getAirBand (0).getFrequency(), 1500.0);

    s.airHz = 500.0;
    std::vector<double> out (in.size());
    run (t, in, out, 0, 480, s);
    EXPECT_NEAR (t.getAirCrossfade(), 0.5, 1.0e-9);
    EXPECT_EQ (t.getAirBand (0).getFrequency(), 1500.0); // left alone while it fades out
    run (t, in, out, 480, 480, s);
    EXPECT_EQ (t.getAirCrossfade(), 1.0);
    run (t, in, out, 960, 640, s);
    EXPECT_EQ (t.getAirBand (0).getFrequency(), 1000.0); // then held at 1 kHz
    run (t, in, out, 1600, 8000, s);
    EXPECT_EQ (t.getSmoothedAirBand (0).getFrequency(), 500.0); // the glide has arrived
}

TEST (ToneStage, IdleSectionsLeaveTheSignalUntouched)
{
    // Low cut at 20 Hz (inactive: it needs more than 20.05 Hz), air gain and slope under their
    // thresholds, peak gain within 0.02 dB, or a muted peak band: the samples pass exactly.
    struct Case { const char* name; std::function<void (ToneStageSettings&)> set; };
    const Case cases[] = {
        { "low cut at 20 Hz", [] (ToneStageSettings& s) { s.lowCutHz = 20.0; } },
        { "low cut at 20.05 Hz", [] (ToneStageSettings& s) { s.lowCutHz = 20.05f; } }, // as the parameter holds it
        { "low cut band off", [] (ToneStageSettings& s) { s.lowCutHz = 300.0; s.lowCutOn = false; } },
        { "air gain 0.0009 dB", [] (ToneStageSettings& s) { s.airGainDb = 0.0009; } },
        { "air slope 0.0004", [] (ToneStageSettings& s) { s.airSlope = 0.0004; } },
        { "air band off", [] (ToneStageSettings& s) { s.airGainDb = 9.0; s.airOn = false; } },
        { "peak gain 0.01 dB", [] (ToneStageSettings& s) { s.peakOn = true; s.peakGainDb = 0.01; } },
        { "peak muted", [] (ToneStageSettings& s) { s.peakOn = true; s.peakGainDb = 9.0; s.peakMute = true; } },
        { "peak off", [] (ToneStageSettings& s) { s.peakOn = false; s.peakGainDb = 9.0; } },
        { "stage off", [] (ToneStageSettings& s) { s.on = false; s.lowCutHz = 300.0; s.airGainDb = 9.0; s.peakOn = true; s.peakGainDb = 9.0; } },
    };
    const auto in = makeNoise (9600, 0.5, 31);
    for (const auto& c : cases)
    {
        auto s = idle();
        c.set (s);
        ToneStage t;
        t.prepare (48000.0);
        EXPECT_EQ (run (t, in, s), in) << c.name;
        double l = 0.25, r = -0.25;
        t.processPostLowCut (l, r, 2);
        EXPECT_EQ (l, 0.25) << c.name;
    }
}

TEST (ToneStage, SectionsThatJustPassTheirThresholdsAct)
{
    struct Case { const char* name; std::function<void (ToneStageSettings&)> set; };
    const Case cases[] = {
        { "low cut at 20.1 Hz", [] (ToneStageSettings& s) { s.lowCutHz = 20.1; } },
        { "air gain 0.002 dB", [] (ToneStageSettings& s) { s.airGainDb = 0.002; } },
        { "air slope 0.001", [] (ToneStageSettings& s) { s.airSlope = 0.001; s.airGainDb = 0.0; } },
        { "peak gain 0.03 dB", [] (ToneStageSettings& s) { s.peakOn = true; s.peakGainDb = 0.03; } },
    };
    const auto in = makeNoise (9600, 0.5, 31);
    for (const auto& c : cases)
    {
        auto s = idle();
        c.set (s);
        ToneStage t;
        t.prepare (48000.0);
        EXPECT_NE (run (t, in, s), in) << c.name;
    }
}

TEST (ToneStage, LowCutSlopeParameterMapsOntoTwelveToFortyEightDbPerOctave)
{
    // eq_q 0.5..1.5 is the slope amount 0..1: at the corner one Butterworth section (-3.01 dB),
    // the half-and-half mix of two and three sections (-10.28 dB), four sections (-12.04 dB);
    // an octave and a decade below, 12 and 48 dB per octave.
    struct Case { double eqQ, atCornerDb, slope; };
    const Case cases[] = {
        { 0.5, -3.0103, 12.041 },
        { 1.0, -10.2803, 0.0 },
        { 1.5, -12.0412, 48.165 },
    };
    for (const auto& c : cases)
    {
        auto s = idle();
        s.lowCutHz = 1000.0;
        s.lowCutSlope = c.eqQ;
        EXPECT_NEAR (stageGainDb (s, 1000.0), c.atCornerDb, 0.01) << c.eqQ;
        if (c.slope > 0.0)
        {
            EXPECT_NEAR (stageGainDb (s, 200.0) - stageGainDb (s, 100.0), c.slope, 0.05) << c.eqQ;
        }
    }
}

TEST (ToneStage, PostLowCutIsTheSameFilterWithItsOwnState)
{
    const double fs = 48000.0;
    auto s = idle();
    s.lowCutHz = 400.0;
    s.lowCutSlope = 0.5;
    const auto in = makeNoise (24000, 0.5, 37);

    // Alone, the second pass gives exactly what the first gives.
    ToneStage a, b;
    a.prepare (fs);
    b.prepare (fs);
    std::vector<double> pre (in.size()), post (in.size());
    for (std::size_t i = 0; i < in.size(); ++i)
    {
        if (i % blockSize == 0)
        {
            a.updateBlock (s);
            b.updateBlock (s);
        }
        double l = in[i], r = in[i];
        a.process (l, r, 2);
        pre[i] = l;
        l = in[i];
        r = in[i];
        b.processPostLowCut (l, r, 2);
        post[i] = l;
    }
    EXPECT_EQ (pre, post);

    // Both passes in one stage cut twice: 6.02 dB at the corner for the 12 dB slope.
    ToneStage t;
    t.prepare (fs);
    std::size_t i = 0;
    const double twice = measuredGainDb ([&] (double x) {
        if (i++ % blockSize == 0)
            t.updateBlock (s);
        double l = x, r = x;
        t.process (l, r, 2);
        t.processPostLowCut (l, r, 2);
        return l;
    }, 400.0, fs);
    EXPECT_NEAR (twice, -6.0206, 0.01);
}

TEST (ToneStage, PeakBandGainAtItsCentreIsItsGain)
{
    struct Case { double fs, frequency, gainDb, q, probe; };
    const Case cases[] = {
        { 48000.0, 1000.0, 6.0, 1.2, 1000.0 },
        { 48000.0, 1000.0, -12.0, 8.0, 1000.0 },
        { 48000.0, 100.0, 12.0, 0.35, 100.0 },
        { 44100.0, 5000.0, -3.0, 2.0, 5000.0 },
        { 96000.0, 18000.0, 4.5, 0.7, 18000.0 },
        { 32000.0, 18000.0, 9.0, 1.0, 14400.0 }, // above 0.45 fs: centred at 14.4 kHz
        { 48000.0, 10.0, 6.0, 1.0, 20.0 },       // below 20 Hz: centred at 20 Hz
    };
    for (const auto& c : cases)
    {
        auto s = idle();
        s.peakOn = true;
        s.peakHz = c.frequency;
        s.peakGainDb = c.gainDb;
        s.peakQ = c.q;
        EXPECT_NEAR (stageGainDb (s, c.probe, c.fs), c.gainDb, 0.01) << c.frequency << " Hz at " << c.fs;
    }
}

TEST (ToneStage, AutoEqProposalsReplaceTheParametersWhileItSuppliesThem)
{
    auto params = idle();
    params.lowCutSlope = 0.5;
    params.lowCutHz = 20.0;
    params.peakOn = true;
    params.peakMute = true;
    params.peakHz = 1000.0;
    params.peakGainDb = 6.0;
    params.airHz = 4000.0;
    params.airGainDb = 0.0;

    auto automatic = params;
    automatic.autoEq = true;
    automatic.autoEqLowCutHz = 300.0;
    automatic.autoEqPeakPhase = true;
    automatic.autoEqPeakHz = 2000.0;
    automatic.autoEqPeakGainDb = -5.0;
    automatic.autoEqPeakQ = 2.2;
    automatic.autoEqAir = true;
    automatic.autoEqAirHz = 8000.0;
    automatic.autoEqAirGainDb = 3.0;

    // AUTO EQ's low cut, its peak (even with the user's band muted) and its air band.
    EXPECT_NEAR (stageGainDb (automatic, 300.0), -3.0103, 0.05);
    EXPECT_NEAR (stageGainDb (automatic, 2000.0), -5.0, 0.05);
    EXPECT_NEAR (stageGainDb (automatic, 8000.0), 1.5, 0.1);

    // The same values without AUTO EQ: low cut idle, peak muted, air flat.
    EXPECT_NEAR (stageGainDb (params, 300.0), 0.0, 1.0e-9);
    EXPECT_NEAR (stageGainDb (params, 2000.0), 0.0, 1.0e-9);
    EXPECT_NEAR (stageGainDb (params, 8000.0), 0.0, 1.0e-9);

    // AUTO EQ before its peak phase leaves the peak to the user (muted here); without an air
    // target the air band follows the parameters.
    auto early = automatic;
    early.autoEqPeakPhase = false;
    early.autoEqAir = false;
    EXPECT_NEAR (stageGainDb (early, 2000.0), 0.0, 0.01);
    EXPECT_NEAR (stageGainDb (early, 8000.0), 0.0, 0.01);
}

TEST (ToneStage, SwitchingTheStageBackOnStartsEveryFilterFromSilence)
{
    const double fs = 48000.0;
    auto s = idle();
    s.lowCutHz = 200.0;
    s.airHz = 600.0;
    s.airGainDb = -9.0;
    s.airSlope = 0.5;
    s.peakOn = true;
    s.peakGainDb = 9.0;
    s.peakQ = 4.0;
    const auto loud = makeNoise (9600, 0.9, 41);
    const std::vector<double> silence (4800, 0.0);

    // Continuing into silence, the filters ring on.
    ToneStage a;
    a.prepare (fs);
    run (a, loud, s);
    EXPECT_GT (peakMagnitude (run (a, silence, s), 0, 64), 1.0e-4);

    // Off for a block and on again: exact silence from the first sample.
    ToneStage b;
    b.prepare (fs);
    run (b, loud, s);
    auto off = s;
    off.on = false;
    run (b, std::vector<double> (blockSize, 0.0), off);
    EXPECT_EQ (peakMagnitude (run (b, silence, s), 0, silence.size()), 0.0);

    // The same after a reset.
    ToneStage c;
    c.prepare (fs);
    run (c, loud, s);
    c.reset();
    EXPECT_EQ (peakMagnitude (run (c, silence, s), 0, silence.size()), 0.0);
}

TEST (ToneStage, SilenceAfterLoudMaterialSettlesToExactZero)
{
    // Without flush-to-zero the stage clears its decayed state itself: true zeros, no denormal
    // tail. The narrow 60 Hz peak rings longest (about 85 ms time constant), so allow it 5 s.
    const double fs = 48000.0;
    auto s = idle();
    s.lowCutHz = 30.0;
    s.lowCutSlope = 1.5;
    s.airHz = 700.0;
    s.airGainDb = -6.0;
    s.airSlope = 0.9;
    s.peakOn = true;
    s.peakHz = 60.0;
    s.peakGainDb = 12.0;
    s.peakQ = 8.0;
    ToneStage t;
    t.prepare (fs);
    run (t, makeNoise (48000, 0.9, 43), s);
    std::vector<double> out (288000);
    for (std::size_t i = 0; i < out.size(); ++i)
    {
        if (i % blockSize == 0)
            t.updateBlock (s);
        double l = 0.0, r = 0.0;
        t.process (l, r, 2);
        t.processPostLowCut (l, r, 2);
        out[i] = l;
    }
    EXPECT_EQ (peakMagnitude (out, 240000, 288000), 0.0);
}

TEST (ToneStage, OneChannelLeavesTheSecondAlone)
{
    auto s = idle();
    s.lowCutHz = 300.0;
    s.airGainDb = 6.0;
    ToneStage t;
    t.prepare (48000.0);
    t.updateBlock (s);
    double l = 0.5, r = 0.7;
    t.process (l, r, 1);
    t.processPostLowCut (l, r, 1);
    EXPECT_NE (l, 0.5);
    EXPECT_EQ (r, 0.7);
}

TEST (ToneStage, BlocksComeOutExactlyAsSingleSamplesThroughIdleAndActiveSections)
{
    // The block calls skip the whole stage while no section works (the default program) and
    // run each section as its own pass otherwise. Neither may change a bit, also at the moments
    // a section starts working again: the air band leaving 0 dB, the low cut rising above
    // 20 Hz, the peak band switching on, the air band crossing 1 kHz, the stage off and on.
    constexpr double fs = 48000.0;
    const auto left = makeNoise (48000, 0.4, 81), right = makeNoise (48000, 0.4, 82);

    std::vector<ToneStageSettings> steps (8);
    steps[1].airGainDb = 3.0;                         // air band starts working
    steps[2] = steps[1];
    steps[2].lowCutHz = 90.0;                         // low cut joins, between its second and third outputs
    steps[2].lowCutSlope = 0.9;
    steps[3] = steps[2];
    steps[3].airHz = 600.0;                           // across 1 kHz: the cross-fade
    steps[3].peakOn = true;
    steps[3].peakGainDb = -5.0;
    steps[4].airSlope = 0.3;                          // only the slope, with the gentlest low cut
    steps[4].lowCutHz = 120.0;
    steps[4].lowCutSlope = 0.5;
    steps[5].on = false;
    steps[6] = steps[3];
    steps[6].lowCutSlope = 1.5;                       // the steepest low cut
    // steps[0] and steps[7]: the identity

    for (int channels : { 2, 1 })
    {
        SCOPED_TRACE (channels);
        ToneStage single, blocks;
        single.prepare (fs);
        blocks.prepare (fs);
        auto a = std::make_pair (left, right), b = a;
        const std::size_t blockLength = 300;
        for (std::size_t start = 0, k = 0; start < left.size(); start += blockLength, ++k)
        {
            const auto& s = steps[(k / 20) % steps.size()];
            single.updateBlock (s);
            blocks.updateBlock (s);
            const std::size_t count = std::min (blockLength, left.size() - start);
            for (std::size_t i = start; i < start + count; ++i)
            {
                single.process (a.first[i], a.second[i], channels);
                single.processPostLowCut (a.first[i], a.second[i], channels);
            }
            blocks.processBlock (b.first.data() + start, b.second.data() + start, (int) count, channels);
            blocks.processPostLowCutBlock (b.first.data() + start, b.second.data() + start, (int) count, channels);
        }
        EXPECT_EQ (a.first, b.first);
        EXPECT_EQ (a.second, b.second);
        EXPECT_NE (a.first, left); // the sections did work somewhere
    }
}

TEST (ToneStage, BothChannelsInLanesComeOutAsEachChannelAlone)
{
    // Two channels run side by side in vector lanes, two sections of each path sharing a vector;
    // one channel runs each filter on its own. A lane fed the wrong section's output, or a state
    // handed back to the wrong section, shows here. With fused multiply-adds (the AVX2 version)
    // the lanes round a little differently; the baseline version must agree to the bit.
#if defined(MORVA_BASELINE_ONLY)
    const double tolerance = 0.0;
#else
    const double tolerance = 1.0e-9;
#endif
    constexpr double fs = 48000.0;
    const auto left = makeNoise (24000, 0.4, 91), right = makeNoise (24000, 0.4, 92);

    struct Case
    {
        const char* name;
        double airHz, airGainDb, airSlope;
    };
    const Case cases[] = {
        { "direct form, steep cut", 9000.0, -6.0, 1.0 },
        { "direct form, fourth-order cut", 5000.0, -4.0, 0.5 },
        { "state-variable form, steep cut", 600.0, -6.0, 1.0 },
        { "state-variable form, boost", 800.0, 5.0, 0.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ToneStageSettings s;
        s.lowCutHz = 80.0;
        s.lowCutSlope = 1.1;
        s.airHz = c.airHz;
        s.airGainDb = c.airGainDb;
        s.airSlope = c.airSlope;
        s.peakOn = true;
        s.peakHz = 2500.0;
        s.peakGainDb = 3.0;

        ToneStage stereo, leftAlone, rightAlone;
        for (auto* t : { &stereo, &leftAlone, &rightAlone })
            t->prepare (fs);
        auto l = left, r = right, lAlone = left, rAlone = right;
        const int lengths[] = { 512, 3, 64, 200, 1, 100 };
        for (std::size_t start = 0, k = 0; start < left.size(); ++k)
        {
            // Half way the air band moves: a glide, and across 1 kHz a cross-fade.
            if (start >= left.size() / 2)
            {
                s.airHz = c.airHz < 1000.0 ? 3000.0 : 700.0;
                s.airSlope = 1.0 - c.airSlope;
            }
            const int n = (int) std::min ((std::size_t) lengths[k % std::size (lengths)], left.size() - start);
            for (auto* t : { &stereo, &leftAlone, &rightAlone })
                t->updateBlock (s);
            stereo.processBlock (l.data() + start, r.data() + start, n, 2);
            stereo.processPostLowCutBlock (l.data() + start, r.data() + start, n, 2);
            leftAlone.processBlock (lAlone.data() + start, nullptr, n, 1);
            leftAlone.processPostLowCutBlock (lAlone.data() + start, nullptr, n, 1);
            rightAlone.processBlock (rAlone.data() + start, nullptr, n, 1);
            rightAlone.processPostLowCutBlock (rAlone.data() + start, nullptr, n, 1);
            start += (std::size_t) n;
        }
        double worst = 0.0;
        for (std::size_t i = 0; i < left.size(); ++i)
            worst = std::max ({ worst, std::abs (l[i] - lAlone[i]), std::abs (r[i] - rAlone[i]) });
        EXPECT_LE (worst, tolerance);
        EXPECT_GT (rms (l, 0, l.size()), 0.01); // the stage let something through
    }
}
