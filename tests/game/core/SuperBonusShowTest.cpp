// The Super King POS show's timeline in the play rules: its events at their marks however the
// frames fall, the 300,000 points added exactly once, a repeat starting at its word, and the
// fireworks and the word's sparks drawn from the game's generator.

#include "PlayParts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{
using namespace morva::game;
using morva::game::testing::PlayParts;

/** A Super show over a word of four dots, moved by the show clock in steps the test picks. */
struct ShowRun
{
    explicit ShowRun (std::int64_t seed = 1) : parts (seed)
    {
        parts.host.bonusTextLayout.dots = { { 0, 0, 0 }, { 1, 0, 0 }, { 5, 3, 1 }, { 9, 12, 2 } };
        parts.host.bonusTextLayout.minX = 0;
        parts.host.bonusTextLayout.maxX = 9;
        parts.host.hiResMs = 50000.0;
    }

    void start()
    {
        parts.king.startSuperBonusShow();
        parts.host.gameEvents.clear();
    }

    float time() const { return parts.king.state().bonusShowLength - parts.play.bonusShowTimer; }
    bool running() const { return parts.play.superBonusShow; }

    /** Moves the show clock by `seconds` and runs one frame. */
    void step (double seconds)
    {
        parts.host.hiResMs += 1000.0 * seconds;
        parts.king.updateBonusShow ((float) seconds);
    }

    /** Frames of `seconds` until the show time reaches `until` or the show ends. */
    void runTo (float until, double seconds = 1.0 / 60.0)
    {
        while (running() && time() < until)
            step (seconds);
    }

    std::vector<int> events (bool withPops = false) const
    {
        std::vector<int> codes;
        for (const auto& [code, value] : parts.host.gameEvents)
            if (withPops || code != 26)
                codes.push_back (code);
        return codes;
    }

    PlayParts parts;
};

const std::vector<int> allMarks { 18, 18, 19, 18, 18, 18, 20, 21, 22, 23, 24, 25, 27 };

bool sameSparks (const std::vector<BonusSpark>& a, const std::vector<BonusSpark>& b)
{
    return a.size() == b.size()
        && std::equal (a.begin(), a.end(), b.begin(),
                       [] (const BonusSpark& p, const BonusSpark& q) { return std::memcmp (&p, &q, sizeof (BonusSpark)) == 0; });
}
} // namespace

TEST (SuperBonusShow, EveryMarkSendsItsEventInOrderHoweverTheFramesFall)
{
    for (const double frame : { 1.0 / 60.0, 0.25, 1.7, 11.0 })
    {
        ShowRun run;
        run.start();
        run.runTo (11.0f, frame);
        EXPECT_FALSE (run.running());
        EXPECT_EQ (run.events(), allMarks) << "frames of " << frame << " s";
    }

    // One frame from 0 to 8 s: the marks to 6.4 s in order, then a single random burst with its pop.
    ShowRun run;
    run.start();
    run.step (8.0);
    auto expected = allMarks;
    expected.resize (12);
    expected.push_back (26);
    EXPECT_EQ (run.events (true), expected);
}

TEST (SuperBonusShow, The300000PointsAreAddedExactlyOnce)
{
    struct Case
    {
        const char* frames;
        std::vector<double> steps; ///< repeated until the show ends
    };
    const std::vector<Case> cases { { "60 a second", { 1.0 / 60.0 } },
                                    { "late frames", { 0.37 } },
                                    { "one frame past the end", { 12.0 } },
                                    { "one to 9.4 s, one past the end", { 9.4, 5.0 } },
                                    { "the clock stands still, then leaps", { 0.0, 0.0, 0.0, 30.0 } } };
    for (const auto& c : cases)
    {
        ShowRun run;
        run.parts.play.score = 1000;
        run.parts.play.stageScore = 400;
        run.start();
        for (size_t i = 0; run.running() && i < 5000; ++i)
            run.step (c.steps[std::min (i, c.steps.size() - 1)]);
        EXPECT_FALSE (run.running()) << c.frames;
        EXPECT_EQ (run.parts.play.score, 301000) << c.frames;
        EXPECT_EQ (run.parts.play.stageScore, 300400) << c.frames;
    }

    // At 60 frames a second the points come with the first frame at or past 9.5 s.
    ShowRun run;
    run.start();
    run.runTo (9.45f);
    EXPECT_EQ (run.parts.play.score, 0);
    run.runTo (9.52f);
    EXPECT_EQ (run.parts.play.score, 300000);
}

TEST (SuperBonusShow, ASecondShowStartsAtItsWord)
{
    ShowRun run;
    run.start();
    run.runTo (11.0f);
    run.parts.play.score = 0;
    run.start();
    EXPECT_TRUE (run.parts.king.state().superShowRepeat);
    EXPECT_FLOAT_EQ (run.time(), 4.3f);
    run.runTo (4.6f);
    EXPECT_TRUE (run.parts.king.state().bonusSparks.empty()) << "the fireworks of 4.0 s are not replayed";
    run.runTo (11.0f);
    EXPECT_EQ (run.events(), (std::vector<int> { 23, 24, 25, 27 }));
    EXPECT_EQ (run.parts.play.score, 300000) << "a repeat pays as well, once";
}

TEST (SuperBonusShow, FireworksAndTheWordBurstFromTheGamesGenerator)
{
    const auto sparksAt = [] (std::int64_t seed, float t)
    {
        ShowRun run (seed);
        run.start();
        run.runTo (t);
        return run.parts.king.state().bonusSparks;
    };

    // 4.0 s: three rings of 12 around (160, 116) in rainbow colours 0, 2 and 5, then a flash.
    const auto fireworks = sparksAt (1, 4.01f);
    ASSERT_EQ (fireworks.size(), 37u);
    constexpr int ringColours[] { 0, 2, 5 };
    for (size_t i = 0; i < 36; ++i)
    {
        EXPECT_EQ (fireworks[i].colour, ringColours[i / 12]) << i;
        EXPECT_NEAR (std::hypot (fireworks[i].x - 160.0f, fireworks[i].y - 116.0f), 0.0f, 7.0f) << i; // two frames of flight at most
    }
    EXPECT_EQ (fireworks.back().colour, -1);

    // 6.4 s: every dot of the word bursts twice, then a flash at (160, 264); the rings have faded.
    const auto word = sparksAt (1, 6.41f);
    ASSERT_EQ (word.size(), 2u * 4u + 1u);
    EXPECT_EQ (word[0].colour, 1) << "the first letter's colour: text colour 1 is rainbow 1";
    EXPECT_EQ (word[4].colour, 5) << "the second letter's: text colour 3 is rainbow 5";
    EXPECT_EQ (word[6].colour, 0) << "the third letter's: text colour 0 is rainbow 0";
    EXPECT_EQ (word.back().colour, -1);

    EXPECT_TRUE (sameSparks (sparksAt (7, 7.3f), sparksAt (7, 7.3f))) << "one seed, one show";
    EXPECT_FALSE (sameSparks (sparksAt (7, 7.3f), sparksAt (8, 7.3f)));
}

TEST (SuperBonusShow, OneRandomBurstAFrameAtMost)
{
    ShowRun run;
    run.start();
    run.runTo (7.7f);
    run.parts.host.gameEvents.clear();
    run.step (0.8); // bursts fall due at 7.8, 8.1 and 8.4 s
    EXPECT_EQ (run.events (true), (std::vector<int> { 26 }));
}
