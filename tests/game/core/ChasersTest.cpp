// The chasers in play: when they come onto a stage and how many at once, how long each stays,
// the time one needs to carry a friend off and what that costs, and how a live chain holds
// them still.

#include "PlayParts.h"

#include "core/ChaserWaves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace morva::game;
using morva::game::testing::PlayParts;
using morva::game::testing::RulesHarness;

namespace
{
/** A stage left to itself until its time runs out: when each chaser came and left (stage
    clock), and the most that stood on the board at once. */
struct Visits
{
    std::map<int, std::pair<float, float>> byId; ///< id: came, left (-1 still there)
    size_t mostAtOnce = 0;
    int riseCues = 0;
};

Visits watchChasers (RulesHarness& h, float seconds)
{
    Visits v;
    for (float t = 0.0f; t < seconds && h.play().phase == BimsyPhase::play; t += 0.016f)
    {
        h.frame();
        const auto& play = h.play();
        v.mostAtOnce = std::max (v.mostAtOnce, play.chasers.size());
        for (const auto& c : play.chasers)
            if (v.byId.count (c.id) == 0)
                v.byId[c.id] = { play.stageClock, -1.0f };
        for (auto& [id, visit] : v.byId)
            if (visit.second < 0.0f
                && std::none_of (play.chasers.begin(), play.chasers.end(), [id = id] (const Piece& c) { return c.id == id; }))
                visit.second = play.stageClock;
    }
    v.riseCues = (int) std::count_if (h.host.cues.begin(), h.host.cues.end(), [] (const auto& c) { return c.first == GameCue::rise; });
    return v;
}
} // namespace

TEST (Chasers, TheyComeByTheStagesWavesAndStaySixSeconds)
{
    struct Case { int stage; size_t most; float every; };
    const Case cases[] {
        { 1, 1, 8.0f },   // one at a time, the first 4 s in
        { 60, 2, 5.0f },  // then more often: two may stand at once
        { 200, 3, 2.5f },
        { 300, 2, 4.0f }, // the second lap sends them sooner
    };
    for (const auto& c : cases)
    {
        RulesHarness h (3);
        h.host.soundOutputOpen = true;
        h.playStage (c.stage);
        auto whole = h.rules.moment();
        auto& moment = whole.play;
        moment.timeUsed = moment.timeLimit - 30.0f; // 30 s to watch
        // A big stage's deal fills every cell, and a chaser needs one: the board keeps its
        // first 28 friends.
        for (size_t i = 28; i < moment.pieces.size(); ++i)
        {
            auto& p = moment.pieces[i];
            if (p.entered && moment.grid[(size_t) (p.col * 9 + p.row)] == p.id)
                moment.grid[(size_t) (p.col * 9 + p.row)] = 0;
            p.entered = p.onGrid = p.firstWave = false;
        }
        h.rules.restorePlay (whole);
        const auto v = watchChasers (h, 30.0f);

        ASSERT_GE (v.byId.size(), 3u) << c.stage;
        EXPECT_EQ (v.mostAtOnce, c.most) << c.stage;
        EXPECT_EQ (v.riseCues, (int) v.byId.size()) << c.stage << ": each shows up with its cue";
        float previous = -1.0f;
        for (const auto& [id, visit] : v.byId)
        {
            EXPECT_NEAR (std::fmod (visit.first - 4.0f + 0.01f, c.every), 0.01f, 0.02f) << c.stage << ": on an entry time";
            EXPECT_GE (visit.first, 4.0f) << c.stage;
            EXPECT_GT (visit.first, previous) << c.stage;
            previous = visit.first;
            if (visit.second >= 0.0f)
            {
                EXPECT_NEAR (visit.second - visit.first, 6.0f, 0.02f) << c.stage << ": left when its life ran out";
            }
        }
    }
}

TEST (Chasers, NoneComeInALessonOrWhileAGulpOrABonusShowHoldsTheBoard)
{
    {
        RulesHarness h;
        h.host.lessonBoard.kinds = { 7, 1, 6, 1, 7 };
        h.rules.startLesson (0);
        h.runUntilPhaseLeaves (BimsyPhase::intro);
        h.runUntilPhaseLeaves (BimsyPhase::deal);
        ASSERT_EQ (h.play().phase, BimsyPhase::play);
        EXPECT_TRUE (watchChasers (h, 20.0f).byId.empty());
    }

    const auto waves = getChaserWaves (20);
    EXPECT_TRUE (isChaserEntryDue (waves, 3.99f, 4.0f));
    EXPECT_FALSE (isChaserEntryDue (waves, 4.0f, 4.01f));
    for (const bool gulp : { false, true })
    {
        PlayParts parts;
        parts.play.stageNumber = 20;
        parts.setTargets ({ 7, 7 });
        parts.stand (0, 1, 1);
        parts.play.stageClock = 4.0f;
        (gulp ? parts.play.gulpTimer : parts.play.bonusShowTimer) = 1.0f;
        parts.boardPlay.update (0.01f);
        EXPECT_TRUE (parts.play.chasers.empty()) << (gulp ? "gulp" : "show");
    }
}

TEST (Chasers, OneCarriesAFriendOffInItsStagesTimeForThreeSecondsAndTheChain)
{
    struct Case { int stage; float needed; };
    const Case cases[] { { 1, 0.95f }, { 2, 0.88f }, { 8, 0.46f }, { 9, 0.42f }, { 257, 0.42f } };
    for (const auto& c : cases)
    {
        PlayParts parts;
        parts.play.stageNumber = c.stage;
        parts.play.timeLimit = 40.0f;
        parts.play.timeUsed = 10.0f;
        parts.play.stageClock = 20.0f;
        parts.play.chainCount = 3;
        parts.changeScoring ([] (ScoringState& s) { s.lastDeliveryClock = 14.0f; }); // the chain ran out 1 s ago
        parts.setTargets ({ 7, 1 });
        auto& friendPiece = parts.stand (0, 4, 4);
        parts.boardPlay.placeChaser (5, 4, 30.0f); // the next cell: 32 px away
        parts.play.chasers[0].chaserAppearTimer = 0.55f;

        float caughtFor = -1.0f;
        for (int i = 0; i < 200 && ! friendPiece.away; ++i)
        {
            parts.boardPlay.update (0.005f);
            if (parts.play.chasers[0].chaserState == 1 || friendPiece.away)
                caughtFor = caughtFor < 0.0f ? 0.0f : caughtFor + 0.005f;
        }
        ASSERT_TRUE (friendPiece.away) << c.stage;
        EXPECT_NEAR (caughtFor, c.needed, 0.006f) << c.stage;
        EXPECT_FALSE (friendPiece.entered) << c.stage;
        EXPECT_FLOAT_EQ (parts.play.timeUsed, 13.0f) << c.stage << ": 3 s of the time";
        EXPECT_EQ (parts.play.chainCount, 0) << c.stage;
        EXPECT_TRUE (parts.hasText ("-3.0")) << c.stage;
        EXPECT_EQ (parts.countCues (GameCue::buzz), 1) << c.stage;
        EXPECT_EQ (parts.play.chasers[0].chaserState, 2) << c.stage << ": it runs off";

        // Back on the board 3 s later.
        for (int i = 0; i < 310 && friendPiece.away; ++i)
            parts.boardPlay.update (0.01f);
        EXPECT_TRUE (friendPiece.entered && ! friendPiece.away) << c.stage;
    }
}

TEST (Chasers, ALiveChainHoldsThemStillAndAStackKnocksOneOut)
{
    PlayParts parts;
    parts.play.stageNumber = 9;
    parts.play.timeLimit = 40.0f;
    parts.play.stageClock = 20.0f;
    parts.play.chainCount = 1;
    parts.changeScoring ([] (ScoringState& s) { s.lastDeliveryClock = 17.0f; }); // alive for another 2 s
    parts.setTargets ({ 7, 1 });
    auto& friendPiece = parts.stand (0, 4, 4);
    parts.boardPlay.placeChaser (5, 4, 30.0f);
    parts.play.chasers[0].chaserAppearTimer = 0.55f;
    for (int i = 0; i < 150; ++i) // 1.5 s
    {
        parts.boardPlay.update (0.01f);
        parts.play.stageClock += 0.01f;
    }
    EXPECT_FALSE (friendPiece.away) << "the chain holds it";
    EXPECT_EQ (parts.play.chasers[0].chaserState, 0);

    // A stack carried onto it knocks it out for 150 points.
    parts.addStack (2, 200.0f, 300.0f).held = true;
    parts.play.heldStack = 0;
    parts.play.pointerX = parts.play.chasers[0].x;
    parts.play.pointerY = parts.play.chasers[0].y + 8.0f;
    const auto gained = parts.points ([&] { for (int i = 0; i < 60 && ! parts.play.chasers.empty(); ++i) parts.boardPlay.update (0.016f); });
    EXPECT_TRUE (parts.play.chasers.empty());
    EXPECT_EQ (gained, 150);
    EXPECT_TRUE (parts.hasText ("150"));
}
