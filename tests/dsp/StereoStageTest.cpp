#include "StereoStage.h"
#include "support/Measures.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <vector>

using morva::dsp::StereoStage;
using namespace morva::test;

namespace
{

struct Stereo
{
    std::vector<double> left, right;

    size_t size() const { return left.size(); }

    std::vector<double> mid() const
    {
        std::vector<double> m (size());
        for (size_t i = 0; i < size(); ++i)
            m[i] = 0.5 * (left[i] + right[i]);
        return m;
    }

    std::vector<double> side() const
    {
        std::vector<double> s (size());
        for (size_t i = 0; i < size(); ++i)
            s[i] = 0.5 * (left[i] - right[i]);
        return s;
    }
};

/** Independent noise in both channels, or the same noise twice when mono. */
Stereo noise (double seconds, double fs, bool mono, double rms = 0.1, uint32_t seed = 3)
{
    WhiteNoise a (seed, rms), b (seed + 100, rms);
    Stereo x;
    const auto n = (size_t) (seconds * fs);
    for (size_t i = 0; i < n; ++i)
    {
        x.left.push_back (a.next());
        x.right.push_back (mono ? x.left.back() : b.next());
    }
    return x;
}

Stereo run (StereoStage& stage, const Stereo& in)
{
    Stereo out = in;
    for (size_t i = 0; i < in.size(); ++i)
        stage.process (out.left[i], out.right[i]);
    return out;
}

StereoStage preparedStage (double fs, int mode, double width, double centre)
{
    StereoStage stage;
    stage.prepare (fs);
    stage.setBlockControls (mode, width, centre);
    return stage;
}

double maxDifference (const std::vector<double>& a, const std::vector<double>& b, size_t from = 0)
{
    double d = 0.0;
    for (size_t i = from; i < a.size(); ++i)
        d = std::max (d, std::abs (a[i] - b[i]));
    return d;
}

} // namespace

TEST (StereoStage, NeutralSettingsPassTheSignalThroughUnchanged)
{
    const double fs = 48000.0;
    const auto in = noise (0.5, fs, false);

    // Width 0 and centre 0 with every neutral voicing; switching between them mid-stream too.
    for (int mode : { 0, 1, 4, 5 })
    {
        SCOPED_TRACE (mode);
        auto stage = preparedStage (fs, mode, 0.0, 0.0);
        const auto out = run (stage, in);
        EXPECT_LT (maxDifference (out.left, in.left), 1.0e-15);
        EXPECT_LT (maxDifference (out.right, in.right), 1.0e-15);

        stage.setBlockControls ((mode + 1) % 2 == 0 ? 4 : 0, 0.0, 0.0);
        const auto again = run (stage, in);
        EXPECT_LT (maxDifference (again.left, in.left), 1.0e-15);
        EXPECT_LT (maxDifference (again.right, in.right), 1.0e-15);
    }
}

TEST (StereoStage, NegativeWidthNarrowsAndFromMinus68PercentTheOutputIsMono)
{
    const double fs = 48000.0;
    const auto in = noise (3.0, fs, false);
    const auto inMid = in.mid();
    const size_t settled = (size_t) (2.5 * fs);

    struct Case
    {
        double width;
        double sideGainDb;  // expected side gain once settled; -inf for mono
    };

    for (const Case c : { Case { -0.34, toDb (0.5) }, Case { -0.51, toDb (0.25) },
                          Case { -0.68, -HUGE_VAL }, Case { -0.8, -HUGE_VAL }, Case { -1.0, -HUGE_VAL } })
    {
        SCOPED_TRACE (c.width);
        auto stage = preparedStage (fs, 0, c.width, 0.0);
        const auto out = run (stage, in);

        // The mid is never touched by the width.
        EXPECT_LT (maxDifference (out.mid(), inMid), 1.0e-12);

        const double sideRatio = rms (out.side(), settled) / rms (in.side(), settled);
        if (std::isfinite (c.sideGainDb))
            EXPECT_NEAR (toDb (sideRatio), c.sideGainDb, 0.01);
        else
            EXPECT_LT (sideRatio, 1.0e-9);

        // Past -68 % the smoothed width crosses the point where the side is gone: exactly mono.
        if (c.width < -0.68)
        {
            for (size_t i = (size_t) (0.3 * fs); i < out.size(); ++i)
                ASSERT_EQ (out.left[i], out.right[i]) << "sample " << i;
        }
    }
}

TEST (StereoStage, FullWidthLiftsASteadySideBySixDecibels)
{
    const double fs = 48000.0;
    const auto in = noise (3.0, fs, false);
    auto stage = preparedStage (fs, 0, 1.0, 0.0);
    const auto out = run (stage, in);

    const size_t from = (size_t) (1.0 * fs);
    EXPECT_NEAR (toDb (rms (out.side(), from) / rms (in.side(), from)), 6.0, 0.05);
    EXPECT_NEAR (toDb (rms (out.mid(), from) / rms (in.mid(), from)), 0.0, 1.0e-9);
}

// A side burst 20 dB over a steady side is pulled back, smoothly and by no more than 6 dB.
TEST (StereoStage, FullWidthPullsBackSideTransientsByAtMostSixDecibels)
{
    const double fs = 48000.0;
    WhiteNoise source (9, 0.01);
    const size_t quiet = (size_t) (3.0 * fs), burst = (size_t) (0.3 * fs);

    // Pure side (left = -right), so the output side over the input side is the side gain itself.
    Stereo in;
    for (size_t i = 0; i < quiet + burst; ++i)
    {
        const double s = source.next() * (i < quiet ? 1.0 : 10.0);
        in.left.push_back (s);
        in.right.push_back (-s);
    }

    auto stage = preparedStage (fs, 0, 1.0, 0.0);
    const auto out = run (stage, in);
    const auto sideIn = in.side(), sideOut = out.side();

    const auto gainAt = [&] (size_t from, size_t to)
    {
        return toDb (rms (sideOut, from, to) / rms (sideIn, from, to));
    };

    EXPECT_NEAR (gainAt (quiet - (size_t) (0.5 * fs), quiet), 6.0, 0.05);

    const double early = gainAt (quiet + (size_t) (0.01 * fs), quiet + (size_t) (0.1 * fs));
    EXPECT_LT (early, 3.0);

    // At its deepest the pull-back comes close to, but never past, 6 dB under the lifted side.
    std::vector<double> gain;
    for (size_t i = quiet; i < quiet + burst; ++i)
        gain.push_back (sideOut[i] / sideIn[i]);
    const double lowest = *std::min_element (gain.begin(), gain.end());
    EXPECT_GE (toDb (lowest), -0.01);
    EXPECT_LT (toDb (lowest), 1.5);

    // Smoothed over 5 ms: even a full 6 dB move of the gain (2 down to 1) can change it by no
    // more than 1 - exp (-1 / 5) of that within a millisecond.
    const size_t ms = (size_t) (0.001 * fs);
    double fastest = 0.0;
    for (size_t i = 0; i + ms < gain.size(); ++i)
        fastest = std::max (fastest, std::abs (gain[i + ms] - gain[i]));
    EXPECT_LT (fastest, 1.0 - std::exp (-0.2));
}

TEST (StereoStage, NegativeCentreLowersTheMid)
{
    const double fs = 48000.0;
    const auto in = noise (1.5, fs, true);
    const size_t from = (size_t) (1.0 * fs);

    for (const auto& [centre, expectedDb] : std::vector<std::pair<double, double>> { { -0.25, toDb (0.75) },
                                                                                    { -0.5, toDb (0.5) },
                                                                                    { -0.9, toDb (0.1) } })
    {
        SCOPED_TRACE (centre);
        auto stage = preparedStage (fs, 0, 0.0, centre);
        const auto out = run (stage, in);
        EXPECT_NEAR (toDb (rms (out.left, from) / rms (in.left, from)), expectedDb, 0.01);
        EXPECT_LT (maxDifference (out.left, out.right), 1.0e-15);
    }
}

// Positive centre adds a side made from the mid 27.3 ms (+- 1.5 ms) ago, in opposite polarity in
// the two channels, so the mid itself stays as it was.
TEST (StereoStage, PositiveCentreAddsADelayedSyntheticSide)
{
    for (double fs : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (fs);
        const auto in = noise (1.5, fs, true);
        const size_t from = (size_t) (0.5 * fs);

        auto half = preparedStage (fs, 0, 0.0, 0.5);
        auto full = preparedStage (fs, 0, 0.0, 1.0);
        const auto outHalf = run (half, in);
        const auto outFull = run (full, in);

        EXPECT_LT (maxDifference (outHalf.mid(), in.mid()), 1.0e-12);

        const auto side = outHalf.side();
        const double sideDb = toDb (rms (side, from) / rms (in.left, from));
        EXPECT_GT (sideDb, -40.0);
        EXPECT_LT (sideDb, -6.0);
        EXPECT_NEAR (toDb (rms (outFull.side(), from) / rms (side, from)), toDb (2.0), 0.01);

        const int lag = bestLag (in.left, side, (int) (0.035 * fs), from, side.size());
        EXPECT_GE (lag / fs, 0.0255);
        EXPECT_LE (lag / fs, 0.0305);
    }

    // Zero or negative centre adds nothing to a mono signal.
    const auto in = noise (0.5, 48000.0, true);
    auto stage = preparedStage (48000.0, 0, 0.0, -0.3);
    const auto out = run (stage, in);
    EXPECT_LT (maxDifference (out.left, out.right), 1.0e-15);
}

TEST (StereoStage, LeadVoicingsTiltTheBalanceOverAboutTenMilliseconds)
{
    const double fs = 48000.0;
    struct Case
    {
        int mode;
        double leftDb, rightDb;
    };

    for (const Case c : { Case { 2, 0.4, -0.4 }, Case { 3, -0.4, 0.4 }, Case { 0, 0.0, 0.0 }, Case { 1, 0.0, 0.0 },
                          Case { 4, 0.0, 0.0 }, Case { 5, 0.0, 0.0 }, Case { 17, 0.0, 0.0 } })
    {
        SCOPED_TRACE (c.mode);
        // A constant mono input shows the channel gains sample by sample.
        Stereo in { std::vector<double> ((size_t) (0.2 * fs), 0.25), std::vector<double> ((size_t) (0.2 * fs), 0.25) };
        auto stage = preparedStage (fs, c.mode, 0.0, 0.0);
        const auto out = run (stage, in);

        const auto leftDbAt = [&] (double seconds) { return toDb (out.left[(size_t) (seconds * fs)] / 0.25); };
        const auto rightDbAt = [&] (double seconds) { return toDb (out.right[(size_t) (seconds * fs)] / 0.25); };

        EXPECT_NEAR (leftDbAt (0.01), c.leftDb * (1.0 - std::exp (-1.0)), 0.01);
        EXPECT_NEAR (leftDbAt (0.19), c.leftDb, 0.001);
        EXPECT_NEAR (rightDbAt (0.19), c.rightDb, 0.001);
    }
}

TEST (StereoStage, PrepareKeepsTheVoicingAndResetEmptiesTheDelay)
{
    const double fs = 48000.0;
    auto stage = preparedStage (fs, StereoStage::modeLead1, 0.0, 1.0);
    run (stage, noise (0.3, fs, true));
    EXPECT_EQ (stage.getCurrentMode(), StereoStage::modeLead1);

    stage.prepare (44100.0);
    EXPECT_EQ (stage.getCurrentMode(), StereoStage::modeLead1);

    // After a reset nothing of the earlier material comes back out of the delay line.
    auto withDelay = preparedStage (fs, 0, 0.0, 1.0);
    auto cleared = preparedStage (fs, 0, 0.0, 1.0);
    run (withDelay, noise (0.3, fs, true));
    run (cleared, noise (0.3, fs, true));
    cleared.reset();

    const Stereo silence { std::vector<double> (4800, 0.0), std::vector<double> (4800, 0.0) };
    EXPECT_GT (rms (run (withDelay, silence).left), 1.0e-4);
    const auto out = run (cleared, silence);
    EXPECT_EQ (rms (out.left), 0.0);
    EXPECT_EQ (rms (out.right), 0.0);
}

// A non-finite value inside the synthetic path silences only that path for a moment and restarts
// its filters; the synthetic side then comes back.
TEST (StereoStage, ANonFiniteSyntheticSideIsDroppedAndItsFiltersRestart)
{
    const double fs = 48000.0;
    auto in = noise (1.5, fs, true);
    const size_t hit = (size_t) (0.5 * fs);
    in.left[hit] = in.right[hit] = std::numeric_limits<double>::quiet_NaN();

    // Narrowed width, so the side path holds no envelope that the NaN itself could reach.
    auto stage = preparedStage (fs, 0, -0.3, 1.0);
    const auto out = run (stage, in);

    for (size_t i = hit + (size_t) (0.1 * fs); i < out.size(); ++i)
        ASSERT_TRUE (std::isfinite (out.left[i]) && std::isfinite (out.right[i])) << "sample " << i;

    const auto side = out.side();
    const double before = rms (side, (size_t) (0.2 * fs), hit);
    const double after = rms (side, hit + (size_t) (0.2 * fs), out.size());
    EXPECT_NEAR (toDb (after / before), 0.0, 1.0);
}

TEST (StereoStage, StaysStableAtEverySampleRate)
{
    for (double fs : { 8000.0, 22050.0, 44100.0, 96000.0, 192000.0 })
    {
        SCOPED_TRACE (fs);
        auto stage = preparedStage (fs, StereoStage::modeLead2, 1.0, 1.0);
        const auto out = run (stage, noise (1.0, fs, false, 0.3));
        double peak = 0.0;
        for (size_t i = 0; i < out.size(); ++i)
            peak = std::max ({ peak, std::abs (out.left[i]), std::abs (out.right[i]) });
        EXPECT_TRUE (std::isfinite (peak));
        EXPECT_LT (peak, 10.0);
    }
}

TEST (StereoStage, BlocksComeOutExactlyAsSingleSamples)
{
    // The block loop keeps its state in locals and skips the transient guard's power at zero
    // width, where it is exactly 1: neither may change a bit. The controls move between blocks,
    // through zero width, negative width and a positive centre, and the voicing changes.
    constexpr double fs = 48000.0;
    const auto in = noise (1.0, fs, false, 0.3, 17);
    struct Controls
    {
        int mode;
        double width, centre;
    };
    const Controls steps[] = { { 0, 0.0, 0.0 }, { 2, 0.8, 0.5 }, { 2, 0.0, 0.5 }, { 3, -0.5, -0.3 }, { 0, 0.0, 0.0 }, { 1, 1.0, 1.0 } };

    StereoStage single, blocks;
    single.prepare (fs);
    blocks.prepare (fs);
    Stereo a = in, b = in;
    const size_t blockLength = 400;
    for (size_t start = 0, k = 0; start < in.size(); start += blockLength, ++k)
    {
        const auto& c = steps[(k / 15) % std::size (steps)];
        single.setBlockControls (c.mode, c.width, c.centre);
        blocks.setBlockControls (c.mode, c.width, c.centre);
        const size_t count = std::min (blockLength, in.size() - start);
        for (size_t i = start; i < start + count; ++i)
            single.process (a.left[i], a.right[i]);
        blocks.processBlock (b.left.data() + start, b.right.data() + start, (int) count);
    }

    EXPECT_EQ (a.left, b.left);
    EXPECT_EQ (a.right, b.right);
    EXPECT_EQ (single.getSideComp(), blocks.getSideComp());
    EXPECT_EQ (single.getGainLeft(), blocks.getGainLeft());
}
