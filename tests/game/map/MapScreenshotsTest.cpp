// Pictures of the stage map for review (artefacts/game/map/): the first page with medals of
// every count, a page turning, the roulette spinning and its banner once it settled, and a
// stage popup with its rendered preview; each with the marks it must show.

#include "MapGame.h"

#include "../GamePixels.h"
#include "game/map/MapPainter.h"

namespace
{
using morva::test::keepArtefact;
using morva::test::MapGame;
using morva::test::MapRecords;

// unlit is the colour of an empty cell and is the colour these tests compare against; white and
// orange go unused below.
constexpr juce::uint32 white = 0xffffffff, unlit = 0xff101014, orange = 0xffe8a000;

// Truncates the float point to a pixel; callers pass cell centres, which land inside the cell.
juce::uint32 at (const juce::Image& image, juce::Point<float> p)
{
    return image.getPixelAt ((int) p.x, (int) p.y).getARGB();
}

// Unlike the roulette test, which marks only "story10" seen and sees the roulette start when the
// map opens, these records also mark "map_roulette" seen.
MapRecords storyBegun()
{
    MapRecords records;
    records.seen = { "story10", "map_roulette" };
    return records;
}

/** Opens the map and taps a stage's cell, which opens its popup. */
void openStagePopup (MapGame& game, int stageIndex)
{
    game->openMap();
    // Half a second for the map to open before the tap lands.
    game.seconds (0.5);
    game.tapStage (stageIndex);
}
} // namespace

TEST (MapScreenshots, TheFirstPageWithMedalsOfEveryCount)
{
    auto records = storyBegun();
    // stage % 3 + 1 cycles the medal count: stage 1 gets 2, stage 2 gets 3, stage 3 gets 1.
    for (int stage = 1; stage <= 60; ++stage)
        records.star (stage, stage, stage % 3 + 1);
    records.unlocked = { 241 };
    MapGame game (records);
    game->openMap();
    game.seconds (0.5);
    const auto image = game.render();
    keepArtefact (image, "game/map/page0_medals.png");

    // Three medals fill a cell, none leaves it unlit; stage 61 is next, 241 has its arrow.
    const auto full = game.cellCentre (1); // stage 2: 3 medals
    EXPECT_NE (at (image, full.translated (0, -6)), unlit);
    EXPECT_EQ (at (image, game.cellCentre (100)), unlit);
    // Stages 1..60 are starred, so index 60 (stage 61) is next; the arrows mark it and stage 241,
    // which the roulette opened.
    EXPECT_EQ (morva::game::getNextStageOnMapPage (game.progress(), game.map().page), 60);
    EXPECT_EQ (morva::game::getArrowStages (game.progress(), game.geometry(), game.map().page), (std::vector<int> { 60, 240 }));

    // Each cell's colour rises from its bottom by its medals; the rest stays unlit.
    struct Probe
    {
        int stage, colouredRows;
    };
    // Coloured rows rise with medals: stage 12 (12 % 3 + 1 = 1 medal) colours 4 rows, stage 13 (2
    // medals) 10, stage 11 (3 medals) all 14, and stage 100 (no star) none.
    for (const auto& probe : std::vector<Probe> { { 12, 4 }, { 13, 10 }, { 11, 14 }, { 100, 0 } })
    {
        const auto centre = game.cellCentre (probe.stage - 1);
        const int x = (int) centre.x, top = (int) centre.y - 7;
        int unlitRows = 0;
        // Counts unlit pixels down the 14-pixel column through the cell's centre.
        for (int y = top; y < top + 14; ++y)
            unlitRows += image.getPixelAt (x, y).getARGB() == unlit ? 1 : 0;
        EXPECT_EQ (14 - unlitRows, probe.colouredRows) << "stage " << probe.stage;
        if (probe.colouredRows > 0)
        {
            EXPECT_NE (image.getPixelAt (x, top + 13).getARGB(), unlit) << "stage " << probe.stage << " fills from its bottom";
        }
    }
}

TEST (MapScreenshots, APageTurning)
{
    auto records = storyBegun();
    // Three stars on every stage of lap 1 and two on stages 1..30 of lap 2; together with "ending"
    // seen, this reaches the ending, which the page arrows require.
    records.star (1, 256, 3).star (1, 30, 2, 2);
    records.seen.add ("ending");
    MapGame game (records);
    game->openMap();
    game.seconds (0.5);
    ASSERT_TRUE (game.progress().endingReached) << "the page arrows answer";
    game.tap (290, 180);
    ASSERT_EQ (game.map().page, 1);
    // 0.12 s after the tap the page is still sliding, so the picture shows the turn in progress.
    game.seconds (0.12);
    ASSERT_TRUE (game->getStageMap().isSliding (game.play().gameClock));
    const auto image = game.render();
    keepArtefact (image, "game/map/page_slide.png");
    EXPECT_TRUE (game->getStory().hasSeen ("map_page2"));
}

TEST (MapScreenshots, TheRouletteSpinningAndSettled)
{
    MapRecords records;
    records.seen = { "story10" };
    // Only "story10" is seen here, so opening the map starts the roulette toward stage 241.
    records.star (1, 20);
    MapGame game (records);
    game->openMap();
    ASSERT_TRUE (game.roulette().active);
    EXPECT_EQ (game.roulette().targetStage, 240);

    // 0.45 s of delay plus 1.6 s of spin, before the earliest settle at 2.6 s.
    game.seconds (0.45 + 1.6);
    keepArtefact (game.render(), "game/map/roulette_spinning.png");
    EXPECT_FALSE (game.roulette().settled);
    EXPECT_FALSE (game->getStory().hasSeen ("map_roulette")) << "marked only when it settles";

    game.seconds (1.3);
    ASSERT_TRUE (game.roulette().settled);
    const auto image = game.render();
    keepArtefact (image, "game/map/roulette_settled.png");
    EXPECT_TRUE (game->getStory().hasSeen ("map_roulette"));
    EXPECT_TRUE (game->getStory().isUnlockedByRoulette (241));
}

TEST (MapScreenshots, AStagePopupWithItsPreview)
{
    MapGame game (storyBegun().star (1, 5, 2));
    // Stages 1..5 carry two stars, so stage 3 (index 2) opens with its preview.
    openStagePopup (game, 2);
    ASSERT_EQ (game.map().selection, 2);
    EXPECT_FALSE (game.map().popupWithoutPreview);
    ASSERT_TRUE (game->getStageMap().getPreview().isValid());
    game.seconds (0.3);
    keepArtefact (game.render(), "game/map/popup_preview.png");

    game.seconds (0.1);
    // A tap at (10, 10), outside the popup, closes it; the extra 0.1 s comes first.
    game.tap (10, 10);
    EXPECT_EQ (game.map().selection, -1);
    // Index 5 is stage 6, the next stage, whose popup shows no preview.
    game.tapStage (5);
    EXPECT_TRUE (game.map().popupWithoutPreview) << "the next stage asks about a new stage";
    game.seconds (0.3);
    keepArtefact (game.render(), "game/map/popup_new_stage.png");
}

TEST (MapScreenshots, ThePopupZoomGrowsFromTheCellToThePopup)
{
    MapGame game (storyBegun().star (1, 5, 2));
    openStagePopup (game, 2);
    ASSERT_EQ (game.map().selection, 2);

    // The cell's top-left corner: its centre minus half of the 14-pixel cell.
    const auto cell = game.cellCentre (2).translated (-7.0f, -7.0f).toInt();
    struct Case
    {
        float t;
        juce::Rectangle<int> outer;
    };
    // At t = 0 the zoom's outline covers the cell exactly; at t = 1 it covers the popup's
    // rectangle, (48, 40) at 224 by 360.
    for (const auto& c : std::vector<Case> { { 0.0f, { cell.x, cell.y, 14, 14 } }, { 1.0f, { 48, 40, 224, 360 } } })
    {
        // Each t draws onto its own white image, so inkBounds against white gives exactly the
        // bounds of what drawPopupZoom drew.
        juce::Image image (juce::Image::ARGB, 320, 480, true);
        {
            juce::Graphics g (image);
            g.fillAll (juce::Colour (white));
            const auto& map = game->getStageMap();
            const morva::game::MapLook look { map.state(),          map.getPreview(),         game->getRoulette(),
                                              game.geometry(),      game->getSprites(),       game->getGlyphFont(),
                                              game->getProgress(), game->getStory().getUnlockedStages() };
            morva::game::drawPopupZoom (g, look, c.t);
        }
        const auto& r = c.outer;
        constexpr juce::uint32 black = 0xff000000, light = 0xfff2f2f2;
        EXPECT_EQ (morva::test::inkBounds (image, juce::Colour (white)), r) << c.t;
        // A black frame at the corners, a light band inside it, and white again at (6, 6), since
        // the zoom is drawn hollow.
        EXPECT_EQ (image.getPixelAt (r.getX(), r.getY()).getARGB(), black) << c.t;
        EXPECT_EQ (image.getPixelAt (r.getX() + 3, r.getBottom() - 4).getARGB(), black) << c.t;
        EXPECT_EQ (image.getPixelAt (r.getX() + 4, r.getY() + 4).getARGB(), light) << c.t;
        EXPECT_EQ (image.getPixelAt (r.getRight() - 5, r.getBottom() - 6).getARGB(), light) << c.t;
        EXPECT_EQ (image.getPixelAt (r.getX() + 6, r.getY() + 6).getARGB(), white) << c.t << ": hollow";
    }
}
