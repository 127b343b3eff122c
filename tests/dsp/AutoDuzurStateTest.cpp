#include "AutoDuzurState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using morva::dsp::AutoDuzurState;

namespace
{

constexpr double fs = 48000.0;
constexpr int blockSize = 480;            // 10 ms
constexpr int blocksPer50ms = 5;
constexpr double blockSeconds = blockSize / fs;

struct Seeds
{
    float depthPercent = 30.0f;
    float gainL = 0.0f, gainM = 0.0f, gainH = 0.0f;
    float xoverLo = 88.3f, xoverHi = 2500.0f;
};

/** Drives the listener as the processor does: a glide per block and the 50 ms follow-up. */
class Driver
{
public:
    explicit Driver (const Seeds& s = {}) { arm (s); }

    void arm (const Seeds& s)
    {
        duzur.arm (s.depthPercent, s.gainL, s.gainM, s.gainH, s.xoverLo, s.xoverHi);
        reports = 0;
        reportTime = -1.0;
    }

    /** activity: the largest band activity the meters publish; capMoves: `ul_auto`, `comp_on`
        and signal all on. onBlock() runs after every block. */
    template <typename OnBlock>
    void run (double seconds, int materialClass, float activity, bool capMoves, OnBlock&& onBlock)
    {
        const int blocks = (int) std::lround (seconds / blockSeconds);
        for (int b = 0; b < blocks; ++b)
        {
            if (duzur.glide (blockSize, fs, materialClass))
            {
                ++reports;
                reportTime = time + blockSeconds;
            }

            time += blockSeconds;

            if (++blockCount % blocksPer50ms == 0)
                duzur.update50ms (activity, capMoves, capMoves, capMoves);

            onBlock();
        }
    }

    void run (double seconds, int materialClass, float activity = 0.0f, bool capMoves = false)
    {
        run (seconds, materialClass, activity, capMoves, [] {});
    }

    AutoDuzurState duzur;
    double time = 0.0;
    long blockCount = 0;
    int reports = 0;
    double reportTime = -1.0;
};

struct RowValues
{
    float depth, gainL, gainM, gainH, lo, hi;
};

void expectAt (const AutoDuzurState::Values& v, const RowValues& r, const char* what)
{
    SCOPED_TRACE (what);
    EXPECT_NEAR (v.depth, r.depth, 0.002);
    EXPECT_NEAR (v.gainL, r.gainL, 0.01);
    EXPECT_NEAR (v.gainM, r.gainM, 0.01);
    EXPECT_NEAR (v.gainH, r.gainH, 0.01);
    EXPECT_NEAR (v.xoverLo, r.lo, r.lo * 0.002);
    EXPECT_NEAR (v.xoverHi, r.hi, r.hi * 0.002);
}

} // namespace

TEST (AutoDuzurGlide, SettlesOnTheRowOfTheDetectedClass)
{
    struct Case
    {
        int materialClass;
        RowValues row;
    };

    const Case cases[] = {
        { 0, { 0.22f, 0.0f, 0.0f, 0.0f, 88.3f, 2500.0f } },
        { 4, { 0.72f, 1.0f, 0.0f, 2.0f, 88.3f, 3200.0f } },
        { 5, { 0.50f, 2.0f, 0.0f, -1.0f, 70.0f, 2500.0f } },
        { 9, { 0.45f, -2.0f, 0.0f, 1.5f, 88.3f, 3500.0f } },
        { 11, { 0.125f, -1.0f, 0.5f, 1.0f, 100.0f, 2500.0f } },
        { 12, { 0.58f, -1.0f, 1.0f, 2.5f, 130.0f, 2800.0f } },
        { 13, { 0.59f, -0.5f, 2.2f, 0.0f, 90.9f, 2500.0f } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.materialClass);
        Driver d;
        d.run (40.0, c.materialClass);
        expectAt (d.duzur.getValues(), c.row, "after 40 s");
        EXPECT_EQ (d.reports, 1);
        EXPECT_TRUE (d.duzur.isSettled());
        EXPECT_LT (d.duzur.getSettleScore(), 1.5f);
    }
}

TEST (AutoDuzurGlide, FallsAtTheTwoAndAHalfSecondRateWhateverTheActivity)
{
    // Class 11 asks for 12.5 % depth; the user had 30 %.
    for (float activity : { 0.0f, 0.9f })
    {
        SCOPED_TRACE (activity);
        Driver d;
        const double start = 0.30 - 0.125;
        double reachedE1 = -1.0, reachedE2 = -1.0;

        d.run (10.0, 11, activity, false, [&] {
            const double left = d.duzur.getValues().depth - 0.125;
            if (reachedE1 < 0.0 && left <= start * std::exp (-1.0))
                reachedE1 = d.time;
            if (reachedE2 < 0.0 && left <= start * std::exp (-2.0))
                reachedE2 = d.time;
        });

        EXPECT_NEAR (reachedE1, 2.5, 1.5 * blockSeconds);
        EXPECT_NEAR (reachedE2, 5.0, 1.5 * blockSeconds);
        EXPECT_NEAR (d.duzur.getHeldActivity(), activity, 1.0e-6);
    }
}

TEST (AutoDuzurGlide, RisesOnlyWhileTheCompressorIsNotBusy)
{
    // Class 12 from the seeds: depth, mid and high gains and both splits rise; the low gain falls.
    struct Case
    {
        float activity;
        double riseShare; // share of the 2.5 s rate left for rises
    };

    for (const Case c : { Case { 0.3f, 1.0 }, Case { 0.5f, 1.0 }, Case { 0.6f, 1.0 / 3.0 }, Case { 0.65f, 0.0 }, Case { 0.9f, 0.0 } })
    {
        SCOPED_TRACE (c.activity);
        Driver d;
        d.duzur.update50ms (c.activity, false, false, false);
        d.run (2.5, 12, c.activity);

        const auto& v = d.duzur.getValues();
        const double risen = (v.depth - 0.30) / (0.58 - 0.30);
        EXPECT_NEAR (risen, 1.0 - std::exp (-c.riseShare), 0.005);
        EXPECT_NEAR (v.gainH / 2.5, 1.0 - std::exp (-c.riseShare), 0.005);
        EXPECT_NEAR ((v.xoverLo - 88.3) / (130.0 - 88.3), 1.0 - std::exp (-c.riseShare), 0.005);
        // Falling is never held back.
        EXPECT_NEAR (-v.gainL, 1.0 - std::exp (-1.0), 0.005);
    }
}

TEST (AutoDuzurGlide, HeldBackRisesDoNotKeepItFromSettling)
{
    // On busy material only the falling low gain has to arrive: 3 * |gain - target| < 1.5 once
    // the 1 dB fall is halved (2.5 s * ln 2), then 1.5 s of settling.
    for (float activity : { 0.6f, 0.9f })
    {
        SCOPED_TRACE (activity);
        Driver d;
        const auto seeded = d.duzur.getValues();
        d.duzur.update50ms (activity, false, false, false);
        d.run (10.0, 12, activity);

        EXPECT_EQ (d.reports, 1);
        EXPECT_NEAR (d.reportTime, 2.5 * std::log (2.0) + 1.5, 1.5 * blockSeconds);

        if (activity >= 0.65f)
        {
            const auto& v = d.duzur.getValues();
            EXPECT_EQ (v.depth, seeded.depth);
            EXPECT_EQ (v.gainM, 0.0f);
            EXPECT_EQ (v.gainH, 0.0f);
            EXPECT_EQ (v.xoverLo, 88.3f);
            EXPECT_EQ (v.xoverHi, 2500.0f);
        }
    }
}

TEST (AutoDuzurGlide, UnclassifiedMaterialMovesNothing)
{
    for (int materialClass : { -1, 14, 99 })
    {
        SCOPED_TRACE (materialClass);
        Driver d;
        const auto seeded = d.duzur.getValues();
        d.run (20.0, materialClass);

        const auto& v = d.duzur.getValues();
        EXPECT_EQ (v.depth, seeded.depth);
        EXPECT_FLOAT_EQ (v.depth, 0.30f);
        EXPECT_EQ (v.gainL, 0.0f);
        EXPECT_EQ (v.xoverLo, 88.3f);
        EXPECT_EQ (v.xoverHi, 2500.0f);
        EXPECT_EQ (d.duzur.getSettleScore(), 100.0f);
        EXPECT_EQ (d.duzur.getSettleSeconds(), 0.0);
        EXPECT_EQ (d.reports, 0);
        EXPECT_FALSE (d.duzur.isSettled());
    }
}

TEST (AutoDuzurGlide, ReportsOnceOneAndAHalfSecondsAfterTheScoreIsMet)
{
    // Class 0 keeps the seeded gains and splits; only the depth moves, 30 % to 22 %.
    Driver d;
    double scoreMetAt = -1.0;

    d.run (30.0, 0, 0.0f, false, [&] {
        if (d.duzur.getSettleScore() < 1.5f)
        {
            if (scoreMetAt < 0.0)
                scoreMetAt = d.time;
        }
        else
        {
            scoreMetAt = -1.0;
        }
    });

    // The depth term is 100 * |depth - 0.22|: 8 at the start, under 1.5 after 2.5 s * ln (8 / 1.5).
    EXPECT_NEAR (scoreMetAt, 2.5 * std::log (8.0 / 1.5), 1.5 * blockSeconds);
    EXPECT_EQ (d.reports, 1);
    EXPECT_NEAR (d.reportTime - scoreMetAt, 1.5, 1.5 * blockSeconds);

    // Arming again reseeds everything and reports again, once.
    d.arm ({});
    EXPECT_FALSE (d.duzur.isSettled());
    EXPECT_EQ (d.duzur.getSettleScore(), 100.0f);
    EXPECT_FLOAT_EQ (d.duzur.getValues().depth, 0.30f);
    d.run (30.0, 0);
    EXPECT_EQ (d.reports, 1);
}

TEST (AutoDuzurGlide, AClassChangeJustFollowsTheNewRow)
{
    Driver d;
    d.run (3.0, 4);
    const auto before = d.duzur.getValues();
    d.run (blockSeconds, 9);
    const auto after = d.duzur.getValues();

    // One block moves at most a 1 / 250 share of the way: no jump, no restart.
    EXPECT_NEAR (after.depth, before.depth, 0.01);
    EXPECT_NEAR (after.xoverHi, before.xoverHi, 10.0);

    d.run (40.0, 9);
    expectAt (d.duzur.getValues(), { 0.45f, -2.0f, 0.0f, 1.5f, 88.3f, 3500.0f }, "class 9");
}

TEST (AutoDuzurCap, LimitsOnlyTheDepthAndNeverGoesUnderFivePercent)
{
    // Seeds above class 11's row, so everything falls even while the compressor is busy.
    Driver d ({ 30.0f, 3.0f, 3.0f, 3.0f, 200.0f, 4000.0f });
    float lowestCap = 1.0f;
    bool depthAboveCap = false;

    d.run (40.0, 11, 0.9f, true, [&] {
        lowestCap = std::min (lowestCap, d.duzur.getDepthCap());
        // The cap limits the depth target; the depth falls onto it within its glide.
        depthAboveCap |= d.time > 20.0 && d.duzur.getValues().depth > d.duzur.getDepthCap() + 0.001f;
    });

    EXPECT_EQ (lowestCap, 0.05f);
    EXPECT_EQ (d.duzur.getDepthCap(), 0.05f);
    EXPECT_FALSE (depthAboveCap);
    expectAt (d.duzur.getValues(), { 0.05f, -1.0f, 0.5f, 1.0f, 100.0f, 2500.0f }, "capped");

    // Quiet compressor: the cap climbs back by 0.0015 per 50 ms (10 s: +0.3).
    d.run (10.0, 11, 0.3f, true);
    EXPECT_NEAR (d.duzur.getDepthCap(), 0.35f, 1.0e-4);
}

TEST (AutoDuzurCap, MovesOnlyWhileAutoCompressorAndSignalAreOn)
{
    struct Case
    {
        const char* name;
        bool ulAuto, compOn, signal;
        float activity;
        float expectedCap;
    };

    const Case cases[] = {
        { "busy, all on", true, true, true, 0.9f, 0.05f },
        { "AUTO DUZUR off", false, true, true, 0.9f, 1.0f },
        { "compressor off", true, false, true, 0.9f, 1.0f },
        { "no signal", true, true, false, 0.9f, 1.0f },
        { "moderate activity holds it", true, true, true, 0.6f, 1.0f },
        { "exactly 0.7 holds it", true, true, true, 0.7f, 1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        AutoDuzurState duzur;
        duzur.arm (30.0f, 0.0f, 0.0f, 0.0f, 88.3f, 2500.0f);
        for (int i = 0; i < 400; ++i)
            duzur.update50ms (c.activity, c.ulAuto, c.compOn, c.signal);
        EXPECT_EQ (duzur.getDepthCap(), c.expectedCap);
    }

    // A single busy update pulls the cap under the current depth at once.
    AutoDuzurState duzur;
    duzur.arm (30.0f, 0.0f, 0.0f, 0.0f, 88.3f, 2500.0f);
    duzur.update50ms (0.9f, true, true, true);
    EXPECT_NEAR (duzur.getDepthCap(), 0.28f, 1.0e-6);
}

TEST (AutoDuzurCap, HeldActivityHoldsForOneAndAHalfSecondsThenDecays)
{
    AutoDuzurState duzur;
    duzur.update50ms (0.8f, false, false, false);

    for (int i = 0; i < 30; ++i)
        duzur.update50ms (0.2f, false, false, false);
    EXPECT_NEAR (duzur.getHeldActivity(), 0.8, 1.0e-6); // 1500 ms held

    duzur.update50ms (0.2f, false, false, false);
    EXPECT_NEAR (duzur.getHeldActivity(), 0.785, 1.0e-6);

    for (int i = 0; i < 100; ++i)
        duzur.update50ms (0.2f, false, false, false);
    EXPECT_NEAR (duzur.getHeldActivity(), 0.2, 1.0e-6); // never under the activity itself

    // A new high restarts the hold.
    duzur.update50ms (0.5f, false, false, false);
    EXPECT_EQ (duzur.getActivityHoldMs(), 0.0);
    for (int i = 0; i < 30; ++i)
        duzur.update50ms (0.0f, false, false, false);
    EXPECT_NEAR (duzur.getHeldActivity(), 0.5, 1.0e-6);
}
