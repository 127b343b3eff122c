// The King in play (charge, burst, gulp and the bonus shows), FEVER and the star, and the music
// that follows the time left. Frames of 1/64 s keep the clocks exact.

#include "PlayParts.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace morva::game;
using morva::game::testing::PlayParts;

namespace
{
// 1/64 is exact in binary floating point, so sums of whole frames hit values like 3.0 and 13 s
// exactly, which lets clocks be compared with EXPECT_EQ.
constexpr float frame = 1.0f / 64.0f;

/** n friends to save, kinds 0..7 in turn, each standing on its own cell. */
void standFriends (PlayParts& parts, int n)
{
    // Kinds cycle 0..7, so the 20 friends of a gulp test cover every kind.
    std::vector<int> kinds;
    for (int i = 0; i < n; ++i)
        kinds.push_back (i % 8);
    parts.setTargets (kinds);
    // Only the first 72 friends get a cell, nine to a row over rows 0 to 7; the rest stay open
    // targets with no place on the board.
    for (int i = 0; i < n && i < 72; ++i)
        parts.stand ((size_t) i, i % 9, i / 9);
}

double lastTicker (const PlayParts& parts)
{
    const auto& calls = parts.chip.calls();
    for (auto c = calls.rbegin(); c != calls.rend(); ++c)
        if (c->op == ChipCall::Op::setTickerTone)
            return c->value;
    return -1.0;
}
} // namespace

TEST (KingCharge, TenSecondsOfHoldingBurstTheChargeUp)
{
    PlayParts parts;
    parts.crownKing (30);
    standFriends (parts, 200);
    ASSERT_EQ (parts.scoring.countOpenTargets(), 200);
    parts.king.takeKing();
    EXPECT_TRUE (parts.chip.switches().drumsOnly);

    // One step every 0.16 s and a bit: 11 frames, the first after 2.
    int frames = 0;
    // Each call carries on from where the last stopped, running frames up to lastFrame, not
    // including it, and checking the 200 cap every frame.
    const auto holdTo = [&] (int lastFrame)
    {
        for (; frames < lastFrame; ++frames)
        {
            parts.king.updateCharge (frame);
            ASSERT_LE (parts.play.chargeCount, 200);
        }
    };
    // 639 frames are 9.984 s, the last frame before the burst.
    holdTo (639);
    EXPECT_EQ (parts.play.chargeCount, 58);
    EXPECT_FALSE (parts.play.chargeBurst);

    // At 10 s the burst: steps of (200 - 58 + 74) / 75 = 2, one more every 0.04 s.
    holdTo (640);
    EXPECT_TRUE (parts.play.chargeBurst);
    EXPECT_EQ (parts.play.chargeCount, 58 + 2);
    EXPECT_EQ (lastTicker (parts), 300.0 + 45.0 * 60.0);
    // 14 frames after 10 s add six more steps of two, so 58 + 12.
    holdTo (654); // 10.21875 s
    EXPECT_EQ (parts.play.chargeCount, 58 + 6 * 2);
    EXPECT_EQ (parts.king.state().lastGain, 2);

    // 832 frames are exactly 13 s; by then the charge sits at the 200 open friends.
    holdTo (832); // 13 s: every open friend, never more
    EXPECT_EQ (parts.play.chargeCount, 200);
    EXPECT_EQ (lastTicker (parts), 0.0) << "a full charge stops ticking";
    EXPECT_GE (std::count (parts.host.lessonEvents.begin(), parts.host.lessonEvents.end(), 11), 1);

    // Letting go gulps them all.
    parts.play.touchActive = true;
    parts.touches.release();
    EXPECT_FALSE (parts.play.kingHeld);
    EXPECT_FALSE (parts.chip.switches().drumsOnly);
    // All 200 charged friends become gulp targets, and the reach is set to 56.
    EXPECT_EQ (parts.king.state().gulpTargets.size(), 200u);
    EXPECT_TRUE (parts.king.state().gulpClearedAll);
    EXPECT_EQ (parts.play.kingPos.reach, 56.0f);
}

TEST (KingGulp, TwelveFriendsWithTheWholeReachAndTheirShow)
{
    PlayParts parts;
    auto& king = parts.crownKing (2);
    // A reach of 12, not a fresh one, is what the whole-reach bonus is measured against.
    king.reach = 12.0f; // what an earlier gulp left of its 20
    standFriends (parts, 20);
    // A charge of 12 gulps 12 of the 20 friends and leaves 8 on the board.
    parts.play.chargeCount = 12;
    parts.king.startKingGulp();

    EXPECT_EQ (parts.play.gulpTimer, 0.9f) << "0.55 s of flyers, then 0.35";
    ASSERT_EQ (parts.king.state().gulpFlyers.size(), 12u);
    // The last of the 12 flyers leaves at 0.55 s, the end of the flyer part of the gulp.
    EXPECT_EQ (parts.king.state().gulpFlyers.back().delay, 0.55f);
    ASSERT_EQ (parts.host.cascades.size(), 1u);
    EXPECT_EQ (parts.host.cascades[0].first.size(), 12u);
    EXPECT_EQ (parts.countEvents (14), 1);
    EXPECT_FALSE (parts.chip.switches().running) << "the song waits for the show";
    EXPECT_TRUE (parts.king.state().maxMagnet);
    EXPECT_EQ (std::count_if (parts.play.pieces.begin(), parts.play.pieces.end(), [] (const Piece& p) { return p.alive; }), 8)
        << "the gulped friends leave the board at once";

    // The gulp lands: 12 x 40 and 1000 for the whole reach at once.
    const auto gulpPoints = parts.points ([&parts]
                                          {
                                              while (parts.play.gulpTimer > 0.0f)
                                                  parts.king.updateGulp (frame);
                                          });
    // 12 × 40 = 480, plus 1000 for using the whole reach of 12: 1480.
    EXPECT_EQ (gulpPoints, 12 * 40 + 1000);
    EXPECT_TRUE (parts.hasText ("MAX MAGNET! +1000"));
    EXPECT_EQ (parts.play.nextTargetIndex, 12);
    EXPECT_EQ (parts.king.state().gulpedTotal, 12);
    EXPECT_EQ (parts.records.rescueTallies[0], 2);
    EXPECT_FALSE (parts.king.state().magnetClear) << "eight friends are still open";

    // A 3 s show worth 400 a friend, paid 1.8 s in, once.
    EXPECT_EQ (parts.play.bonusShowTimer, 3.0f);
    EXPECT_TRUE (std::any_of (parts.chip.calls().begin(), parts.chip.calls().end(), [] (const ChipCall& c)
                              { return c.tone == ChipTone { 1, 1319.0, 0.56, 0.55, 0.085f, 0.25f, true }; }))
        << "the clear jingle's last note, on the music side";
    float shown = 0.0f;
    std::int64_t paidAt = -1;
    while (parts.play.bonusShowTimer > 0.0f)
    {
        const auto before = parts.play.score;
        parts.king.updateBonusShow (frame);
        shown += frame;
        if (parts.play.score != before)
        {
            // 12 gulped friends × 400 = 4800, paid in a single step.
            EXPECT_EQ (parts.play.score - before, 4800);
            EXPECT_EQ (paidAt, -1) << "paid once";
            // Frames are counted back from the running time; rounding takes care of float noise.
            paidAt = (std::int64_t) std::lround (shown * 64.0f);
        }
    }
    // 1.8 × 64 = 115.2, so the payment falls on frame 116.
    EXPECT_EQ (paidAt, 116) << "1.8 s: the first frame at or past it";
    // 192 frames of 1/64 add up to exactly 3.0.
    EXPECT_EQ (shown, 3.0f);
    EXPECT_EQ (parts.countEvents (16), 1);
    EXPECT_TRUE (parts.chip.switches().running);
    EXPECT_EQ (parts.play.kingBonusTimer, 0.0f) << "the used King shows its bonus and goes";
}

TEST (KingGulp, SavingEveryFriendStartsTheSuperShowAndASecondOneSkipsItsOpening)
{
    PlayParts parts;
    // Each call crowns a fresh King of 30 with five friends and a charge of 5, so the gulp takes
    // every friend.
    const auto gulpAll = [&parts]
    {
        parts.crownKing (30);
        standFriends (parts, 5);
        parts.play.chargeCount = 5;
        parts.king.startKingGulp();
        while (parts.play.gulpTimer > 0.0f)
            parts.king.updateGulp (frame);
    };

    gulpAll();
    EXPECT_TRUE (parts.play.superBonusShow);
    // Saving every friend gives the 11 s super show.
    EXPECT_EQ (parts.play.bonusShowTimer, 11.0f);
    EXPECT_TRUE (parts.king.state().magnetClear);
    EXPECT_EQ (parts.host.jingles, (std::vector<std::pair<double, bool>> { { 0.0, false } }));
    EXPECT_EQ (parts.countEvents (17), 1);
    EXPECT_TRUE (parts.play.effects.empty()) << "the show has the screen to itself";

    // The show follows the high-resolution clock, not the frames.
    parts.host.hiResMs += 5500.0;
    parts.king.updateBonusShow (frame);
    EXPECT_FLOAT_EQ (parts.play.bonusShowTimer, 5.5f);
    // 6 s more is past what remains, so the timer stops at zero and the super show ends.
    parts.host.hiResMs += 6000.0;
    parts.king.updateBonusShow (frame);
    EXPECT_EQ (parts.play.bonusShowTimer, 0.0f);
    EXPECT_FALSE (parts.play.superBonusShow);

    gulpAll();
    // The second show starts its jingle 4.3 s in, which leaves 11 - 4.3 = 6.7 s.
    EXPECT_FLOAT_EQ (parts.play.bonusShowTimer, 6.7f);
    EXPECT_EQ (parts.host.jingles.back(), (std::pair<double, bool> { 4.3, true }));
    EXPECT_EQ (parts.countEvents (17), 1) << "only the stage's first show reports itself";
}

TEST (KingLanding, ALandingKingThudsAndASuperKingSaysSo)
{
    for (const int count : { 10, 26 })
    {
        PlayParts parts;
        auto& king = parts.crownKing (count);
        // hopT at 0 starts a landing; 32 frames of 1/64 are half a second.
        king.hopT = 0.0f;
        for (int i = 0; i < 32; ++i)
            parts.king.updateLandings (frame);
        EXPECT_EQ (parts.play.kingPos.hopT, -1.0f) << count << ": half a second in the air";
        // The thud reserves voices for 0.5 s, exactly once.
        EXPECT_EQ (std::count (parts.chip.calls().begin(), parts.chip.calls().end(), ChipCall { ChipCall::Op::reserveVoices, 0.5, {} }), 1)
            << "the thud takes every voice for half a second";
        EXPECT_EQ (parts.countEvents (9), 1);
        const bool super = count == 26;
        // Only the King of 26 says Super King; the King of 10 lands quietly.
        EXPECT_EQ (parts.hasText ("Super King POS!"), super) << count;
        EXPECT_EQ (parts.countEvents (10), super ? 1 : 0) << count;
    }
}

TEST (Fever, EndsByCrowningTheBiggestStack)
{
    PlayParts parts;
    // Half a second of FEVER left; the 64 frames below run a whole second.
    parts.changeFever ([] (FeverState& f) { f.feverTimer = 0.5f; });
    parts.addStack (6, 100.0f, 300.0f);
    for (int i = 0; i < 64; ++i)
    {
        parts.fever.updateFever (frame);
        // The confetti stays at 80 pieces or fewer on every frame.
        EXPECT_LE (parts.fever.state().confetti.size(), 80u);
    }
    EXPECT_EQ (parts.fever.state().feverTimer, 0.0f);
    // The King takes the count of the only stack, which has 6.
    EXPECT_EQ (parts.play.kingPos.count, 6);
    EXPECT_EQ (std::count (parts.host.lessonEvents.begin(), parts.host.lessonEvents.end(), 9), 1);

    // The FEVER lesson holds the clock until its second step.
    parts.changeFever ([] (FeverState& f) { f.feverTimer = 0.5f; });
    // Lesson 4 at step 1 holds the FEVER clock, even under a whole second of update.
    parts.play.lesson.lessonMode = true;
    parts.play.lesson.lessonNumber = 4;
    parts.play.lesson.lessonStep = 1;
    parts.fever.updateFever (1.0f);
    EXPECT_EQ (parts.fever.state().feverTimer, 0.5f);
}

TEST (Star, IsLostWhenItsLifeRunsOutUnlessAShowFreezesIt)
{
    for (const bool show : { false, true })
    {
        PlayParts parts;
        // The star starts mid-board, at 160, 300.
        parts.scoring.spawnStar (160.0f, 300.0f);
        parts.play.bonusShowTimer = show ? 100.0f : 0.0f;
        int bounces = 0;
        // 385 frames: six seconds and one more frame.
        for (int i = 0; i < 64 * 6 + 1; ++i)
        {
            parts.fever.updateStar (frame);
            // Bounces keep x within 30..290; each bounce plays a tick cue, which is how they are
            // counted.
            EXPECT_GE (parts.fever.state().star.x, 30.0f);
            EXPECT_LE (parts.fever.state().star.x, 290.0f);
            bounces = parts.countCues (GameCue::tick);
        }
        // Only the frozen star is still active.
        EXPECT_EQ (parts.fever.state().star.active, show) << (show ? "frozen" : "6 s");
        EXPECT_GE (bounces, 2);
    }
}

TEST (Music, FollowsTheTimeLeft)
{
    struct Step
    {
        float timeLeft;
        bool hurry, drive;
    };
    struct Case
    {
        const char* what;
        int stage;
        std::vector<Step> steps;
    };
    const Case cases[] {
        { "drive from 30.6 s, off below 28 s", 5, { { 30.6f, false, true }, { 28.5f, false, true }, { 27.9f, false, false } } },
        { "a lap's last stage keeps its drive", 256, { { 31.0f, false, true }, { 10.0f, false, true } } },
        { "hurry within 5.05 s, off above 7 s", 5, { { 6.0f, false, false }, { 5.0f, true, false }, { 6.9f, true, false }, { 7.1f, false, false } } },
    };
    for (const auto& c : cases)
    {
        PlayParts parts;
        parts.play.stageNumber = c.stage;
        parts.play.timeLimit = 40.0f;
        for (const auto& s : c.steps)
        {
            // Time used is set from the time left against the 40 s limit.
            parts.play.timeUsed = 40.0f - s.timeLeft;
            // A zero step lets the time left alone decide the music.
            parts.music.update (0.0f);
            EXPECT_EQ (parts.music.state().hurryMode, s.hurry) << c.what << " at " << s.timeLeft;
            EXPECT_EQ (parts.music.state().timeRich, s.drive) << c.what << " at " << s.timeLeft;
            EXPECT_EQ (parts.chip.switches().drive, s.drive) << c.what;
            // Hurry plays the song at 1.22 times its speed, anything else at 1.0.
            EXPECT_EQ (parts.chip.switches().songSpeed, s.hurry ? 1.22 : 1.0) << c.what;
        }
    }
}

TEST (Music, BeatLayersRiseAtOnceAndFallOneAtATime)
{
    PlayParts parts;
    // A chain of 5 raises the beat to three layers in a single update.
    parts.play.chainCount = 5;
    parts.music.update (frame);
    EXPECT_EQ (parts.chip.switches().beatLayers, 3);
    parts.play.chainCount = 0;
    std::vector<int> levels;
    // Three seconds of frames record each change of level, not each frame.
    for (int i = 0; i < 64 * 3; ++i)
    {
        parts.music.update (frame);
        if (levels.empty() || levels.back() != parts.music.state().beatLevel)
            levels.push_back (parts.music.state().beatLevel);
    }
    // The beat falls one layer at a time, never skipping a level.
    EXPECT_EQ (levels, (std::vector<int> { 3, 2, 1, 0 }));
}
