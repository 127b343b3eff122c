// Pictures of the stage map for review (artefacts/game/map/): the first page with medals of
// every count, a page turning, the roulette spinning and its banner once it settled, and a
// stage popup with its rendered preview; each with the marks it must show.

#include "MapGame.h"

#include "../GamePixels.h"

namespace
{
using morva::test::keepArtefact;
using morva::test::MapGame;
using morva::test::MapRecords;

constexpr juce::uint32 white = 0xffffffff, unlit = 0xff101014, orange = 0xffe8a000;

juce::uint32 at (const juce::Image& image, juce::Point<float> p)
{
    return image.getPixelAt ((int) p.x, (int) p.y).getARGB();
}

MapRecords storyBegun()
{
    MapRecords records;
    records.seen = { "story10", "map_roulette" };
    return records;
}
} // namespace

TEST (MapScreenshots, TheFirstPageWithMedalsOfEveryCount)
{
    auto records = storyBegun();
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
    EXPECT_EQ (game->getNextStageOnMapPage(), 60);
    EXPECT_EQ (game->getArrowStages(), (std::vector<int> { 60, 240 }));
}

TEST (MapScreenshots, APageTurning)
{
    auto records = storyBegun();
    records.star (1, 256, 3).star (1, 30, 2, 2);
    records.seen.add ("ending");
    MapGame game (records);
    game->openMap();
    game.seconds (0.5);
    ASSERT_TRUE (game->canTurnMapPage());
    game.tap (290, 180);
    ASSERT_EQ (game.map().page, 1);
    game.seconds (0.12);
    ASSERT_TRUE (game->isMapPageSliding());
    const auto image = game.render();
    keepArtefact (image, "game/map/page_slide.png");
    EXPECT_TRUE (game->getStory().hasSeen ("map_page2"));
}

TEST (MapScreenshots, TheRouletteSpinningAndSettled)
{
    MapRecords records;
    records.seen = { "story10" };
    records.star (1, 20);
    MapGame game (records);
    game->openMap();
    ASSERT_TRUE (game.roulette().active);
    EXPECT_EQ (game.roulette().targetStage, 240);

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
    auto records = storyBegun();
    records.star (1, 5, 2);
    MapGame game (records);
    game->openMap();
    game.seconds (0.5);
    game.tapStage (2);
    ASSERT_EQ (game.map().selection, 2);
    EXPECT_FALSE (game.map().popupWithoutPreview);
    ASSERT_TRUE (game->getStagePopupPreview().isValid());
    game.seconds (0.3);
    keepArtefact (game.render(), "game/map/popup_preview.png");

    game.seconds (0.1);
    game.tap (10, 10);
    EXPECT_EQ (game.map().selection, -1);
    game.tapStage (5);
    EXPECT_TRUE (game.map().popupWithoutPreview) << "the next stage asks about a new stage";
    game.seconds (0.3);
    keepArtefact (game.render(), "game/map/popup_new_stage.png");
}
