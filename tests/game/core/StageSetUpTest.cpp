// Building a stage: its friends, kinds and order from the seed, the lists emptied, the cast's
// colour and the last stage of a lap.

#include "RulesHarness.h"

#include "core/GameNumbers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace morva::game;
using morva::game::testing::RulesHarness;

namespace
{
// Enters the stage with false as enterStage's second argument, the form every test here uses.
void setUp (RulesHarness& h, int stage)
{
    h.rules.enterStage (stage, false);
}
} // namespace

TEST (StageSetUp, StageOneAsksForThreeKelpsAndDrawsNothing)
{
    // Stage 1 asks only for three friends of kind 7, and shuffling passes of one kind draws no
    // random numbers, so the seed is unchanged.
    RulesHarness h (12345);
    const auto seedBefore = h.rules.random().getSeed();
    setUp (h, 1);

    EXPECT_EQ (h.play().rescueOrder, (std::vector<int> { 7, 7, 7 }));
    EXPECT_EQ (h.rules.random().getSeed(), seedBefore) << "eight shuffles of a single kind draw nothing";
    ASSERT_EQ (h.play().pieces.size(), 3u);
    ASSERT_EQ (h.play().rescueTargets.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
    {
        const auto& p = h.play().pieces[i];
        EXPECT_EQ (p.kind, 7);
        EXPECT_EQ (p.targetIndex, (int) i);
        EXPECT_FALSE (p.entered) << "the deal puts the pieces down later";
        EXPECT_EQ (p.age, -1.0f);
        EXPECT_EQ (h.play().rescueTargets[i].timer, -1.0f);
    }
    EXPECT_EQ (h.play().nextTargetIndex, 0);
    // A fresh stage starts with its whole time limit and an empty grid.
    EXPECT_EQ (h.play().timeLeft, h.play().timeLimit);
    for (int v : h.play().grid)
        EXPECT_EQ (v, 0);
}

TEST (StageSetUp, StageNineShufflesEightKindsPerRunFromTheSeed)
{
    // Two harnesses seeded 2024 and one seeded 2025 build stage 9, so the orders can be compared
    // by seed.
    RulesHarness a (2024), b (2024), c (2025);
    setUp (a, 9);
    setUp (b, 9);
    setUp (c, 9);

    const auto& order = a.play().rescueOrder;
    // Stage 9 needs 38 friends. The runs starting at 0, 8, 16 and 24 hold eight kinds each, and
    // the last, from 32, holds six.
    ASSERT_EQ (order.size(), 38u);
    EXPECT_EQ (order, b.play().rescueOrder) << "one seed, one order";
    EXPECT_NE (order, c.play().rescueOrder);

    // Every run of eight from a multiple of eight holds each kind once; the last run is cut short.
    for (size_t start = 0; start < order.size(); start += 8)
    {
        std::set<int> kinds (order.begin() + (long) start, order.begin() + (long) std::min (start + 8, order.size()));
        EXPECT_EQ (kinds.size(), std::min<size_t> (8, order.size() - start)) << "run from " << start;
    }

    // All eight passes were shuffled (7 draws each), though only 38 of 64 friends are used.
    GameRandom replay (2024);
    // Fifty-six draws with bound 2 bring a generator seeded 2024 to the seed the stage left
    // behind.
    for (int i = 0; i < 8 * 7; ++i)
        replay.nextInt (2);
    EXPECT_EQ (a.rules.random().getSeed(), replay.getSeed());

    // Piece ids keep rising from stage to stage and are never 0.
    const int lastId = a.play().pieces.back().id;
    // Entering stage 9 again on the same harness gives the first piece the id after the last one
    // before.
    setUp (a, 9);
    EXPECT_EQ (a.play().pieces.front().id, lastId + 1);
}

TEST (StageSetUp, GoalsAndKindsOfTheFirstStages)
{
    const std::pair<int, int> stages[] { { 2, 2 }, { 3, 3 }, { 4, 4 }, { 6, 6 }, { 7, 7 }, { 8, 8 }, { 117, 8 }, { 258, 2 } };
    for (const auto& [stage, kinds] : stages)
    {
        RulesHarness h (stage);
        setUp (h, stage);
        const auto& order = h.play().rescueOrder;
        // The friend count is the goal for the wrapped stage number, with 8.0 as the second
        // argument. 258 uses the first two kinds like stage 2, while 117 uses all eight.
        EXPECT_EQ ((int) order.size(), getStageGoal (wrapStageNumber (stage), 8.0f)) << stage;
        // The kinds come in the cast's order of appearance: kelp, pidge, zarra, tesk, ...
        const std::vector<int> cast { 7, 1, 6, 3, 2, 0, 5, 4 };
        EXPECT_EQ (std::set<int> (order.begin(), order.end()), std::set<int> (cast.begin(), cast.begin() + kinds)) << stage;
    }
}

TEST (StageSetUp, AStageStartsFromEmptyLists)
{
    RulesHarness h (9);
    setUp (h, 5);
    ASSERT_TRUE (h.runUntilPhaseLeaves (BimsyPhase::intro));
    ASSERT_TRUE (h.runUntilPhaseLeaves (BimsyPhase::deal));
    h.frame();
    EXPECT_GT (h.play().stageClock, 0.0f);
    // An empty effect is added so the next enterStage has something in the list to clear.
    h.rules.addEffect ({});

    setUp (h, 5);
    const auto& play = h.play();
    EXPECT_TRUE (play.effects.empty());
    EXPECT_TRUE (play.dustPuffs.empty());
    EXPECT_TRUE (play.posStacks.empty());
    EXPECT_TRUE (play.chasers.empty());
    EXPECT_FALSE (play.kingPos.exists);
    EXPECT_EQ (play.kingBonusTimer, -1.0f);
    EXPECT_EQ (play.stageClock, 0.0f);
    EXPECT_EQ (play.heldPiece, -1);
    // Set against a stage clock of 0, -99 puts the last delivery 99 s back, past the 5 s a chain
    // survives, so the stage's first delivery starts a new chain.
    EXPECT_EQ (h.rules.parts().scoring.state().lastDeliveryClock, -99.0f);
    for (const auto& p : play.pieces)
        EXPECT_FALSE (p.entered);
    for (int v : play.grid)
        EXPECT_EQ (v, 0) << "the board is cleared of the last stage's pieces";
}

TEST (StageSetUp, HowColourfulTheCastIs)
{
    struct Case
    {
        const char* what;
        int stage;
        bool fullStars, seenColourScene, replay;
        float saturation;
        bool restorePending;
    };
    // Saturation is 1 in the first lap and from 512 on, and 0 from 257 to 511. At 256 it is 0
    // unless the colour show has been seen or the stage is a replay. The show is pending only at
    // 256 with every star, unseen and not replayed, and faded sprites go with any saturation below
    // 1.
    const Case cases[] {
        { "first lap", 12, false, false, false, 1.0f, false },
        { "stage 256 without full stars", 256, false, false, false, 0.0f, false },
        { "stage 256 with full stars: the colour-restore show", 256, true, false, false, 0.0f, true },
        { "stage 256 with the show seen", 256, true, true, false, 1.0f, false },
        { "stage 256 replayed from the map", 256, true, false, true, 1.0f, false },
        { "second lap", 257, true, true, false, 0.0f, false },
        { "second lap's end", 511, true, true, false, 0.0f, false },
        { "beyond", 512, false, false, false, 1.0f, false },
    };
    for (const auto& c : cases)
    {
        RulesHarness h (3);
        auto progress = h.rules.progress();
        if (c.fullStars)
            std::fill (progress.stageStars.begin(), progress.stageStars.begin() + 255, (std::int8_t) 3);
        h.rules.controls().progress.restoreProgress (progress);
        if (c.seenColourScene)
            h.host.seenScenes.push_back ("color256");
        h.rules.setReplayFromMap (c.replay);
        setUp (h, c.stage);
        EXPECT_FLOAT_EQ (h.rules.parts().phases.spriteSaturation, c.saturation) << c.what;
        EXPECT_EQ (h.rules.parts().phases.useFadedSprites, c.saturation < 1.0f) << c.what;
        EXPECT_EQ (h.rules.parts().phases.colourRestorePending, c.restorePending) << c.what;
        ASSERT_FALSE (h.host.saturations.empty());
        // The host receives the saturation to redraw the cast with at each stage set up.
        EXPECT_FLOAT_EQ (h.host.saturations.back(), c.saturation) << "the host redraws the cast: " << c.what;
    }
}

TEST (StageSetUp, TheLastStageOfALapDrivesTheSong)
{
    // 255 and 257 sit on either side of the first lap's last stage. Only 256 and 512, the ends of
    // laps, turn timeRich and the chip's drive on.
    for (int stage : { 255, 256, 257, 512 })
    {
        RulesHarness h (4);
        setUp (h, stage);
        const bool last = stage == 256 || stage == 512;
        EXPECT_EQ (h.rules.parts().music.state().timeRich, last) << stage;
        EXPECT_EQ (h.chip.switches().drive, last) << stage;
        // The other switches read the same on every stage tried: three layers, volume 15 and speed
        // 1.
        EXPECT_EQ (h.chip.switches().songLayers, 3);
        EXPECT_EQ (h.chip.switches().trackVolume, 15);
        EXPECT_EQ (h.chip.switches().songSpeed, 1.0);
    }
}

TEST (StageSetUp, ALessonBoardHasItsOwnFriendsAndWalls)
{
    RulesHarness h (5);
    // The lesson board supplies six kinds and walls from row 7, and the checks below expect a wall
    // cell on every row from 7 on in each column.
    h.host.lessonBoard.kinds = { 2, 2, 3, 3, 7, 1 };
    h.host.lessonBoard.firstWallRow = 7;
    h.host.lessonBoard.lastWallRow = 12;

    // Lesson 4 is chosen and stage 1 entered, yet the order comes from the lesson board, not the
    // stage.
    h.rules.setLessonMode (true, 4);
    setUp (h, 1);

    const auto& play = h.play();
    EXPECT_EQ (play.rescueOrder, h.host.lessonBoard.kinds);
    ASSERT_EQ (play.pieces.size(), 6u);
    for (const auto& p : play.pieces)
        EXPECT_TRUE (p.firstWave);
    for (int c = 0; c < boardColumns; ++c)
        for (int r = 0; r < boardRows; ++r)
            EXPECT_EQ (play.grid[(size_t) (c * 9 + r)] == wallCell, r >= 7) << c << ", " << r;

    // The King lesson begins with two stacks of two and those friends saved.
    ASSERT_EQ (play.posStacks.size(), 2u);
    // Pieces 0 and 1 form the first stack. Piece 3 is merged and target 3 saved, so the next
    // target is 4.
    EXPECT_EQ (play.posStacks[0].members, (std::vector<int> { 0, 1 }));
    EXPECT_EQ (play.posStacks[1].x, 224.0f);
    EXPECT_FLOAT_EQ (play.posStacks[1].hopInterval, 1.5f);
    EXPECT_TRUE (play.pieces[3].merged);
    EXPECT_TRUE (play.rescueTargets[3].saved);
    EXPECT_EQ (play.nextTargetIndex, 4);
    EXPECT_TRUE (h.rules.parts().phases.introCues.empty()) << "a lesson other than the first has no friends' intro";
    EXPECT_FLOAT_EQ (h.rules.parts().phases.introLength, 1.7f);
}

TEST (StageSetUp, ALessonsFriendsStandOnTheirCellsAndStartToWalkInTurn)
{
    // Lesson 0's board, with one friend left to chance and one whose cell a wall takes.
    RulesHarness h (5);
    // The cell {-1, -1} leaves friend 3 to chance, and friend 5's row 7 lies under the wall rows 7
    // to 8, so it stands elsewhere.
    h.host.lessonBoard.kinds = { 7, 1, 6, 1, 7, 6 };
    h.host.lessonBoard.cells = { { 2, 1 }, { 6, 1 }, { 4, 3 }, { -1, -1 }, { 7, 5 }, { 3, 7 } };
    h.host.lessonBoard.firstWallRow = 7;
    h.host.lessonBoard.lastWallRow = 8;
    h.rules.startLesson (0);
    ASSERT_TRUE (h.runUntilPhaseLeaves (BimsyPhase::intro));
    ASSERT_EQ (h.play().phase, BimsyPhase::deal);

    struct Expected { bool onItsCell; float wait; };
    // Friends on their own cells wait 0.4, 0.55 and 0.7 s in turn, then 1.0 s for the fifth, while
    // the two placed elsewhere wait 0.5 s.
    const Expected expected[] { { true, 0.4f }, { true, 0.55f }, { true, 0.7f }, { false, 0.5f }, { true, 1.0f }, { false, 0.5f } };
    std::vector<bool> seen (6, false);
    // Each friend is checked once, on the first frame it has entered, for as long as the deal
    // phase lasts.
    while (h.play().phase == BimsyPhase::deal)
    {
        h.frame();
        for (size_t i = 0; i < 6; ++i)
        {
            const auto& p = h.play().pieces[i];
            if (! p.entered || seen[i])
                continue;
            seen[i] = true;
            const auto cell = h.host.lessonBoard.cells[i];
            EXPECT_EQ (p.col == cell.column && p.row == cell.row, expected[i].onItsCell) << i;
            EXPECT_FLOAT_EQ (p.settleDelay, expected[i].wait) << i << ": stands still this long from its entry";
        }
    }
    // All six must have entered before the deal ends.
    EXPECT_EQ (std::count (seen.begin(), seen.end(), true), 6);
}
