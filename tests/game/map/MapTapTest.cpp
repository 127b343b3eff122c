// The map's questions and taps on a map of known cells: what a touch-down asks the game to do,
// which opened stages lie ahead, and the seed each stage preview deals from.

#include "game/core/GameRandom.h"
#include "game/map/StageMap.h"

#include <gtest/gtest.h>

namespace
{
using morva::game::MapGeometry;
using morva::game::MapProgress;
using morva::game::MapTap;
using morva::game::ProgressRecords;
using morva::game::StageMap;
using Action = MapTap::Action;

/** 256 cells in rows of 20 from row 1, as a 20 x 26 picture: the screen's map is (20, 4)..(300, 368). */
std::vector<juce::Point<int>> makeCells()
{
    // Index i goes to column i % 20 and row 1 + i / 20; for example, index 240 is cell (0, 13).
    std::vector<juce::Point<int>> cells;
    for (int i = 0; i < 256; ++i)
        cells.push_back ({ i % 20, 1 + i / 20 });
    return cells;
}

// Adds half of a 14-pixel cell to the cell's origin to hit its middle.
juce::Point<float> centreOf (const MapGeometry& map, int index)
{
    const auto origin = map.cellOrigin (index);
    return { (float) origin.x + 7.0f, (float) origin.y + 7.0f };
}

// Two stars on stages 1..last, so stage last + 1 is the next stage.
ProgressRecords starredUpTo (int last)
{
    ProgressRecords records;
    for (int i = 0; i < last; ++i)
        records.stageStars[(size_t) i] = 2;
    return records;
}
} // namespace

TEST (MapTaps, WhatATouchDownAsksFor)
{
    const auto cells = makeCells();
    // The geometry stores the address of cells, so cells must outlive map.
    const MapGeometry map { &cells, 20, 26 };
    const auto records = starredUpTo (5); // stage 6 is next
    const std::vector<int> unlocked { 241 };
    const MapProgress progress { records, unlocked };
    // One cell height (14 pixels) above stage 241's cell, where its arrow is; the test expects a
    // tap there to act like a tap on the cell.
    const auto arrowBand = centreOf (map, 240).translated (0.0f, -14.0f);

    struct Case
    {
        const char* what;
        juce::Point<float> point;
        bool canTurnPage;
        Action action;
        int stage;
        bool withPreview;
        // -1 in either field means no button pressed and no cursor placed.
        int pressedButton, cursor;
    };
    const std::vector<Case> cases {
        { "a starred stage", centreOf (map, 2), false, Action::openPopup, 2, true, -1, 2 },
        { "the next stage asks", centreOf (map, 5), false, Action::openPopup, 5, false, -1, 5 },
        { "a locked stage", centreOf (map, 9), false, Action::refuse, 9, false, -1, 9 },
        { "a roulette stage's cell", centreOf (map, 240), false, Action::openPopup, 240, true, -1, 240 },
        { "above it, its arrow", arrowBand, false, Action::openPopup, 240, true, -1, 240 },
        { "left of the map", { 10.0f, 100.0f }, false, Action::none, -1, false, -1, -1 },
        { "the back button", { 80.0f, 390.0f }, true, Action::none, -1, false, 6, -1 },
        { "the friends button", { 191.0f, 358.0f }, false, Action::none, -1, false, 5, -1 },
        { "the play button", { 240.0f, 421.0f }, false, Action::none, -1, false, 2, -1 },
        { "below the play button", { 240.0f, 422.0f }, false, Action::none, -1, false, -1, -1 },
        { "the page arrow", { 300.0f, 150.0f }, true, Action::turnPage, -1, false, -1, -1 },
        { "the page arrow before the ending", { 310.0f, 150.0f }, false, Action::none, -1, false, -1, -1 },
    };
    for (const auto& c : cases)
    {
        // A fresh map for each case, so no cursor or pressed button carries over from an earlier
        // tap.
        StageMap stageMap;
        stageMap.open (0);
        // A clock of 5.0 s; canTurnPage comes from the case, and only the page arrow case passes
        // true together with a turn.
        const auto tap = stageMap.tap (c.point.x, c.point.y, progress, map, 5.0f, c.canTurnPage);
        EXPECT_EQ (tap.action, c.action) << c.what;
        EXPECT_EQ (tap.stage, c.stage) << c.what;
        EXPECT_EQ (tap.withPreview, c.withPreview) << c.what;
        EXPECT_EQ (stageMap.state().pressedButton, c.pressedButton) << c.what;
        EXPECT_EQ (stageMap.state().cursor, c.cursor) << c.what;
        if (c.action == Action::turnPage)
        {
            // From page 0 the turn goes to page 1.
            EXPECT_EQ (tap.page, 1) << c.what;
        }
    }
}

TEST (MapTaps, TheOpenPopupAnswersItsCornerItsPlayButtonAndTheOutside)
{
    const auto cells = makeCells();
    const MapGeometry map { &cells, 20, 26 };
    const auto records = starredUpTo (5);
    const std::vector<int> unlocked { 241 };
    const MapProgress progress { records, unlocked };

    struct Case
    {
        const char* what;
        int selection;
        float x, y, clock;
        Action action;
        int stage, selectionAfter;
    };
    // Selections are indexes while tap.stage on play is a stage number (index 2 plays stage 3);
    // the play button's spot differs between these popups.
    const std::vector<Case> cases {
        { "the close corner", 2, 250.0f, 60.0f, 1.0f, Action::tapCue, -1, -1 },
        { "play too soon", 2, 160.0f, 370.0f, 0.2f, Action::none, -1, 2 },
        { "play a starred stage", 2, 160.0f, 370.0f, 0.25f, Action::play, 3, -1 },
        { "play the next stage", 5, 112.0f, 399.0f, 1.0f, Action::play, 6, -1 },
        { "play the roulette's stage", 240, 207.0f, 342.0f, 1.0f, Action::play, 241, -1 },
        { "play a stage beyond the next", 9, 160.0f, 370.0f, 1.0f, Action::refuse, -1, -1 },
        { "inside, on the preview", 2, 160.0f, 200.0f, 1.0f, Action::none, -1, 2 },
        { "just outside", 2, 47.9f, 200.0f, 1.0f, Action::none, -1, -1 },
        { "below it", 2, 160.0f, 400.0f, 1.0f, Action::none, -1, -1 },
    };
    for (const auto& c : cases)
    {
        StageMap stageMap;
        stageMap.open (0);
        stageMap.openPopup (c.selection, true, {}, 0.0f);
        const auto tap = stageMap.tap (c.x, c.y, progress, map, c.clock, false);
        EXPECT_EQ (tap.action, c.action) << c.what;
        EXPECT_EQ (tap.stage, c.stage) << c.what;
        EXPECT_EQ (stageMap.state().selection, c.selectionAfter) << c.what;
    }
}

TEST (MapTaps, AFinishedPageTakesATapToPickAndASecondOneToOpen)
{
    const auto cells = makeCells();
    const MapGeometry map { &cells, 20, 26 };
    const auto records = starredUpTo (256);
    const std::vector<int> unlocked;
    // Every stage of lap 1 carries stars; the two extra fields are given as shown, and under them
    // a tap on a cell first notes the cursor instead of opening.
    const MapProgress progress { records, unlocked, true, { true, false } };

    StageMap stageMap;
    stageMap.open (0);
    const auto p = centreOf (map, 30);
    EXPECT_EQ (stageMap.tap (p.x, p.y, progress, map, 1.0f, false).action, Action::cursorNote);
    // 0.3 s after the first tap, the second is ignored; at 0.5 s it opens the popup.
    EXPECT_EQ (stageMap.tap (p.x, p.y, progress, map, 1.3f, false).action, Action::none) << "too soon";
    const auto open = stageMap.tap (p.x, p.y, progress, map, 1.5f, false);
    EXPECT_EQ (open.action, Action::openPopup);
    EXPECT_TRUE (open.withPreview);
    EXPECT_EQ (stageMap.tap (10.0f, 10.0f, progress, map, 2.0f, false).action, Action::none) << "off the picture";
}

TEST (MapTaps, ARouletteStageLiesAheadPastTheFirstStageWithoutAStar)
{
    // Stages 1..10 are starred, so stage 11 is the first without a star.
    const auto records = starredUpTo (10); // index 10, stage 11, is the first without a star
    const std::vector<int> unlocked { 1, 5, 11, 12, 50, 241, 256, 257 };
    const MapProgress progress { records, unlocked };
    struct Case
    {
        int stage;
        bool ahead;
    };
    // A stage counts as ahead only when it is in the unlocked list, past the first unstarred
    // stage, and no higher than 256.
    for (const auto& c : std::vector<Case> { { 1, false },   // never: the first stage
                                             { 5, false },   // behind the player
                                             { 11, false },  // the first stage without a star
                                             { 12, true },
                                             { 50, true },
                                             { 60, false },  // not opened by the roulette
                                             { 241, true },
                                             { 256, true },
                                             { 257, false } }) // the second lap
        EXPECT_EQ (isRouletteStageAhead (progress, c.stage), c.ahead) << "stage " << c.stage;

    const auto allStarred = starredUpTo (255);
    const MapProgress finished { allStarred, unlocked };
    // With 1..255 starred the first uncleared stage is 256, so 241 is behind it and 256 is that
    // stage itself; neither counts as ahead.
    EXPECT_FALSE (isRouletteStageAhead (finished, 241)) << "with 1..255 starred the first uncleared is 256";
    EXPECT_FALSE (isRouletteStageAhead (finished, 256));
}

TEST (MapTaps, APreviewDealsFromTwoDrawsOfTheGamesGenerator)
{
    // Worked out apart from the game (Python integers): the seed of the preview and the state
    // the visible game keeps.
    struct Case
    {
        std::uint64_t visible, previewSeed, kept;
    };
    const std::vector<Case> cases {
        { 0, 4232237u, 277363943098u },
        { 1, 1652483220916365u, 206026503483683u },
        { 260924, 6897606671680742432u, 10879758256726u },
        { 281474976710655u, 18445091590497099725u, 76003201113169u },
        { 1250999896491u, 11640615819539247910u, 222573579602909u },
    };
    for (const auto& c : cases)
    {
        // Seeds the generator with visible; one nextInt64 gives the preview's seed, and getSeed
        // afterwards gives the state the game keeps, so any extra or missing draw changes both.
        morva::game::GameRandom random ((std::int64_t) c.visible);
        EXPECT_EQ ((std::uint64_t) random.nextInt64(), c.previewSeed) << c.visible;
        EXPECT_EQ ((std::uint64_t) random.getSeed(), c.kept) << c.visible;
    }
}
