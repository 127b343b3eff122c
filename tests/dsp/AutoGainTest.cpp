#include "AutoGain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using morva::dsp::AutoGain;

namespace
{
/** A limiter seen from outside: G dB of gain drives material peaking at P dBFS 1.1275 G dB into
    the ceiling, so it takes off max(0, P + 1.1275 G) dB. */
struct LimiterModel
{
    double reductionDb (double peakDb, double gainDb) const { return std::max (0.0, peakDb + 1.1275 * gainDb); }
};

/** Music-like material: block peaks wander over the 2 dB above a base level. A run starts, as in
    the processor, from a block in which AUTO GAIN is not yet running. */
struct Session
{
    AutoGain autoGain;
    LimiterModel limiter;
    double gainDb = 0.0;
    double lastReductionDb = 0.0;
    int posts = 0;
    double blockMs = 512.0 / 48.0;
    double sinceReadout = 0.0;
    unsigned seed = 12345;

    explicit Session (double userGainDb = 0.0) { play (0.01, -60.0, -1, false, userGainDb); }

    double nextPeak (double baseDb)
    {
        seed = seed * 1664525u + 1013904223u;
        return baseDb + 2.0 * (double) (seed >> 8) / (double) (1u << 24);
    }

    void play (double seconds, double baseDb, int materialClass = -1, bool running = true, double userGainDb = 0.0)
    {
        for (double t = 0.0; t < seconds * 1000.0; t += blockMs)
        {
            const double peakDb = nextPeak (baseDb);
            AutoGain::Block b;
            b.blockMs = blockMs;
            b.running = running;
            b.limiterGainParameterDb = userGainDb;
            b.preLimiterPeakDb = peakDb;
            b.lowestOverallGain = b.lowestMeterGain = std::pow (10.0, -lastReductionDb / 20.0);
            b.materialClass = materialClass;
            gainDb = autoGain.processBlock (b);
            posts += autoGain.resultPostedThisBlock() ? 1 : 0;
            lastReductionDb = limiter.reductionDb (peakDb, gainDb);

            sinceReadout += blockMs;
            if (sinceReadout >= 50.0)
            {
                sinceReadout = 0.0;
                autoGain.update50ms (0.0, lastReductionDb);
            }
        }
    }
};
} // namespace

TEST (AutoGain, SettlesWhereTheLimiterTakesOffAboutFiveDecibelsAndPostsOnce)
{
    struct Case { double peakDb; };
    for (const Case c : { Case { -12.0 }, Case { -20.0 }, Case { -3.0 } })
    {
        Session run;
        run.play (30.0, c.peakDb);
        EXPECT_EQ (run.posts, 1) << c.peakDb;
        ASSERT_TRUE (run.autoGain.isResultReady()) << c.peakDb;
        const double reduction = run.limiter.reductionDb (c.peakDb + 2.0, run.autoGain.getResultDb());
        EXPECT_GT (reduction, 3.5) << c.peakDb;
        EXPECT_LT (reduction, 5.5) << c.peakDb;
    }
}

TEST (AutoGain, QuietMaterialNeitherMovesNorPosts)
{
    Session run (2.0);
    run.play (30.0, -58.0, -1, true, 2.0);
    EXPECT_DOUBLE_EQ (run.gainDb, 2.0);
    EXPECT_EQ (run.posts, 0);
}

TEST (AutoGain, ABurstPullsTheGainDownAtMostPointSixDecibelsPerMillisecond)
{
    Session run;
    run.play (12.0, -12.0);
    const double before = run.gainDb;
    ASSERT_GT (before, 10.0);

    // One block of a burst 10 dB louder: the limiter reports a reduction far beyond the target.
    run.lastReductionDb = 16.0;
    AutoGain::Block b;
    b.blockMs = 1.0;
    b.running = true;
    b.preLimiterPeakDb = -2.0;
    b.lowestOverallGain = b.lowestMeterGain = std::pow (10.0, -16.0 / 20.0);
    const double after = run.autoGain.processBlock (b);
    EXPECT_LT (after, before);
    // The jump itself takes at most 0.6 dB per ms; the back-off for exceeding the target adds 0.3.
    EXPECT_GE (after, before - 0.6 - 0.3 - 1.0e-9);
}

TEST (AutoGain, ClassThreeIsHeldAtOneDecibel)
{
    Session run;
    run.play (6.0, -25.0);
    ASSERT_GT (run.gainDb, 5.0);
    const double start = run.gainDb;

    run.play (0.1, -25.0, 3);
    EXPECT_NEAR (run.gainDb, std::max (1.0, start - 3.0), 0.35) << "falls at 30 dB per second";

    run.play (20.0, -25.0, 3);
    EXPECT_NEAR (run.gainDb, 1.0, 1.0e-9);
    EXPECT_EQ (run.posts, 1);
    EXPECT_NEAR (run.autoGain.getResultDb(), 1.0, 1.0e-9);
}

TEST (AutoGain, SwitchingOffAndOnStartsANewRunFromTheUsersGain)
{
    Session run;
    run.play (30.0, -12.0);
    ASSERT_EQ (run.posts, 1);

    run.play (0.1, -12.0, -1, false, 4.0);
    EXPECT_DOUBLE_EQ (run.gainDb, 4.0);
    EXPECT_FALSE (run.autoGain.isResultReady());

    run.posts = 0;
    run.play (30.0, -12.0);
    EXPECT_EQ (run.posts, 1);
}
