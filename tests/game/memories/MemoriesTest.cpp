// MEMORIES in a whole game on the test clock: its pages and page row, the rows' colours and
// titles cut to their bubble, what a press on a row, an arrow or the back button does, and the
// pictures of its pages for review (artefacts/game/memories_*.png).

#include "game/ScreenFixture.h"

#include "game/ClockedGame.h"

#include "game/BimsyOverlayViews.h"
#include "game/paint/TitleScreen.h"
#include "game/files/SaveFileFormats.h"
#include "game/memories/MemoriesPainter.h"
#include "game/text/PixelText.h"

#include "support/Artefacts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace morva::game::testing
{
namespace
{
using morva::test::ClockedGame;
using morva::test::keepArtefact;
using morva::test::countColour;

// The enabled and disabled colours of the page arrows, and the background white.
constexpr juce::uint32 arrowOn = 0xff555555, arrowOff = 0xffcccccc, white = 0xffffffff;

// All pictures go under "game/" among the artefacts.
void keep (const juce::Image& image, const juce::String& name)
{
    keepArtefact (image, "game/" + name);
}

/** A game on the title whose player has seen the given scenes. */
class MemoriesGame : public ClockedGame
{
public:
    // 16 ms frames; the story file lists only the given scenes as seen, with nothing unlocked and
    // resume stage 0.
    explicit MemoriesGame (juce::StringArray seen) : ClockedGame (16.0)
    {
        EXPECT_TRUE (folder.createDirectory());
        EXPECT_TRUE (folder.getChildFile (GameSaveFiles::storyFileName)
                         .replaceWithText (savefile::formatStoryProgress ({ seen, {}, {}, 0 })));
        start (GameEnvironment::makeIsolated (clock, 5, { "en" }, folder));
        // 200 frames of 16 ms is 3.2 s.
        frames (200); // past the title's opening and its tap lock
    }
    ~MemoriesGame()
    {
        // The game is destroyed first, then the folder it was given is deleted.
        game.reset();
        folder.deleteRecursively();
    }

    void open()
    {
        // Taps 8 pixels below the start button's y for a story that has begun, at the horizontal
        // centre of the 320-pixel screen.
        const auto y = (float) morva::game::getTitleStartButtonY (true) + 8.0f; // the story has begun
        tap (160.0f, y);
    }
    const MemoriesState& memories() const { return game->getMemories(); }

private:
    // A unique temporary name that does not exist yet; the constructor creates the directory.
    const juce::File folder = juce::File::createTempFile ("bimsy_memories");
};

// Seven scenes make two pages: six rows on the first and "ending" alone on the second.
const juce::StringArray sevenScenes { "story10", "tip_stack", "lore30", "hint_otetsuki", "chara_kelp", "color256", "ending" };

/** Whether row j of the shown page has its bubble (its colour fills the row's left part). */
bool rowShown (const juce::Image& frame, int j)
{
    // Rows are 58 pixels apart from y 64; fewer than 100 white pixels in the 600-pixel box means
    // the bubble covers it.
    return countColour (frame, { 44, 64 + 58 * j, 20, 30 }, white) < 100;
}
} // namespace

TEST (Memories, PagesOfSixWithThePageRowOnlyWhenThereAreTwo)
{
    // pages is seen / 6 rounded up, and the last page holds the remainder, or 6 when the division
    // is exact; for example, 13 scenes give 3 pages with 1 row on the last.
    struct Case { int seen; int pages; int rowsOnLastPage; };
    const Case cases[] { { 1, 1, 1 }, { 6, 1, 6 }, { 7, 2, 1 }, { 12, 2, 6 }, { 13, 3, 1 } };
    const juce::StringArray pool { "story10", "story20", "tip_stack", "tip_chain", "tip_time", "tip_king", "lore30",
                                   "lore60", "lore90", "hint_otetsuki", "chara_kelp", "color256", "ending" };

    for (const auto& c : cases)
    {
        juce::StringArray seen;
        for (int i = 0; i < c.seen; ++i)
            seen.add (pool[i]);
        MemoriesGame game (seen);
        game.open();
        ASSERT_TRUE (game.memories().open) << c.seen;
        EXPECT_EQ (game.memories().page, 0) << "a visit starts on the first page";

        // Turn to the last page with the ">" arrow.
        for (int p = 1; p < c.pages; ++p)
            game.tap (270.0f, 430.0f);
        EXPECT_EQ (game.memories().page, c.pages - 1) << c.seen;
        // One tap past the last page leaves the page unchanged.
        game.tap (270.0f, 430.0f);
        EXPECT_EQ (game.memories().page, c.pages - 1) << "no page past the last";

        const auto frame = game.render();
        for (int j = 0; j < 6; ++j)
            EXPECT_EQ (rowShown (frame, j), j < c.rowsOnLastPage) << c.seen << " scenes, row " << j;

        const auto arrows = juce::Rectangle<int> (150, 428, 140, 20);
        if (c.pages < 2)
        {
            // A single page draws neither arrow colour in the page row's box.
            EXPECT_EQ (countColour (frame, arrows, arrowOn) + countColour (frame, arrows, arrowOff), 0) << "no page row";
            continue;
        }
        EXPECT_GT (countColour (frame, { 150, 428, 30, 20 }, arrowOn), 4) << "'<' enabled on the last page";
        EXPECT_GT (countColour (frame, { 262, 428, 30, 20 }, arrowOff), 4) << "'>' disabled on the last page";
        EXPECT_GT (countColour (frame, { 196, 432, 48, 12 }, arrowOn), 4) << "the indicator";
    }
}

TEST (Memories, ArrowsBackButtonAndRows)
{
    MemoriesGame game (sevenScenes);
    game.open();
    // The arrows answer at (150, 420) and (260, 420) as well as at the (270, 430) used above.
    game.tap (150.0f, 420.0f);
    EXPECT_EQ (game.memories().page, 0) << "no page before the first";
    game.tap (260.0f, 420.0f);
    EXPECT_EQ (game.memories().page, 1);
    game.tap (150.0f, 420.0f);
    EXPECT_EQ (game.memories().page, 0);

    // The back button acts on release, and only on a release on it.
    game->touchDown (60.0f, 420.0f);
    EXPECT_EQ (game.memories().pressedButton, 6);
    // Dragging to (120, 430) leaves the button, so the release does nothing and the press clears.
    game->touchDrag (120.0f, 430.0f);
    game->touchUp();
    EXPECT_TRUE (game.memories().open) << "slid off the button";
    EXPECT_EQ (game.memories().pressedButton, -1);
    game->touchDown (60.0f, 420.0f);
    // A short drag that stays on the button still counts, and the release closes the gallery.
    game->touchDrag (60.0f, 430.0f);
    game->touchUp();
    EXPECT_FALSE (game.memories().open);

    // A row replays its scene over the gallery, which stays open; the gaps hit nothing.
    game.open();
    // y 110 falls between row 0 and row 1; y 80 is inside row 0.
    game.tap (160.0f, 110.0f);
    EXPECT_FALSE (game->getStory().getScenePlay().active) << "the gap between the first two rows";
    game.tap (160.0f, 80.0f);
    const auto& scene = game->getStory().getScenePlay();
    ASSERT_TRUE (scene.active);
    EXPECT_TRUE (scene.fromMemories);
    // The scene played is the first scene in getMemoryScenes, compared by id.
    EXPECT_EQ (game->getStory().getScenes()[(size_t) scene.sceneIndex].id, game->getStory().getScenes()[(size_t) game->getStory().getMemoryScenes()[0]].id);
    EXPECT_TRUE (game.memories().open);
}

TEST (Memories, TheEndingAndColourRestoreRowsStartTheirOwnReplays)
{
    {
        MemoriesGame game (sevenScenes);
        game.open();
        // Row 5 is the sixth of page 1, "color256"; its show replaces the gallery at once.
        game.tap (160.0f, (float) MemoriesGallery::rowTop (5) + 20.0f); // "color256", the last row of page 1
        const auto& show = game->getStory().getColourRestore();
        EXPECT_TRUE (show.active);
        EXPECT_TRUE (show.replay);
        EXPECT_FALSE (game.memories().open) << "the show takes the screen at once";
    }
    {
        MemoriesGame game (sevenScenes);
        game.open();
        game.tap (260.0f, 420.0f);
        game.tap (160.0f, 80.0f); // "ending", alone on page 2
        const auto& celebration = game->getStory().getEndingIntro();
        EXPECT_TRUE (celebration.active);
        EXPECT_TRUE (celebration.fromMemories);
        // Replayed from the gallery, the ending intro plays as variant 1 and returns to the same
        // page.
        EXPECT_EQ (celebration.variant, 1);
        EXPECT_EQ (game.memories().page, 1) << "the gallery comes back on its page";
    }
}

TEST (Memories, OnlyASceneTheGalleryListsIsReplayed)
{
    // The lessons' captions are a scene of the story no row ever shows.
    MemoriesGame game (sevenScenes);
    game.open();
    const auto& scenes = game->getStory().getScenes();
    // Returns the index of the scene with this id, or scenes.size() when no scene has it.
    const auto at = [&] (const char* id)
    {
        return (int) std::distance (scenes.begin(), std::find_if (scenes.begin(), scenes.end(), [&] (const auto& s) { return s.id == id; }));
    };
    // A scene no row lists and an index past the end are both refused; neither starts a scene or
    // closes the gallery.
    EXPECT_FALSE (game->replayMemory (at ("learn")));
    EXPECT_FALSE (game->replayMemory ((int) scenes.size()));
    EXPECT_FALSE (game->getStory().getScenePlay().active);
    EXPECT_TRUE (game.memories().open);

    // "duo_zarra_kelp" is not among the seven seen scenes, yet it is replayed.
    EXPECT_TRUE (game->replayMemory (at ("duo_zarra_kelp"))) << "any scene a row could list, seen or not";
    EXPECT_TRUE (game->getStory().getScenePlay().fromMemories);
}

TEST (Memories, ADemoReplayedFromTheGalleryOffersBackInsteadOfNext)
{
    MemoriesGame game (sevenScenes);
    game.open();
    // Row 1 of page 1 is "tip_stack", whose tip plays a demo over the gallery.
    game.tap (160.0f, (float) MemoriesGallery::rowTop (1) + 20.0f); // "tip_stack"
    const auto& scene = game->getStory().getSceneDemo();
    ASSERT_GT (scene.demoKind, 0) << "the tip's demo plays";
    EXPECT_TRUE (game.memories().open) << "the demo plays over the gallery";

    const auto end = std::find_if (scene.captions.begin(), scene.captions.end(), [] (const auto& c) { return c.isEnd; });
    ASSERT_NE (end, scene.captions.end());
    ASSERT_FALSE (end->lines.isEmpty());
    // The last line of the end caption holds its menu, which offers Back and not Next.
    const auto menuRow = end->lines[end->lines.size() - 1];
    EXPECT_TRUE (menuRow.contains ("Back")) << menuRow;
    EXPECT_FALSE (menuRow.contains ("Next")) << menuRow;
}

TEST (Memories, RowColoursFollowTheSceneWindowAndTheEndingIsBlack)
{
    // A minimal scene with one page; a row's colour and glyph choice come from its id and chara
    // alone.
    auto scene = [] (const char* id, const char* chara) {
        StoryScene s;
        s.id = id;
        s.chara = chara;
        s.pages.add ("...");
        return s;
    };
    struct Case { StoryScene scene; juce::uint32 colour; };
    // An ending is black even with a chara; hint, tip and chara scenes each get their own colour,
    // and a scene with no chara is black.
    const Case cases[] {
        { scene ("ending", "kelp"), 0xff000000 },
        { scene ("hint_medal", "kelp"), 0xff0000bc },
        { scene ("tip_stack", "kelp"), 0xff007800 },
        { scene ("chara_kelp", "kelp"), 0xffa80020 },
        { scene ("story10", ""), 0xff000000 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (makeMemoryRow (c.scene, "x").colour, c.colour) << c.scene.id;

    // A chara introduction uses only built-in glyphs, while lore tries the language's glyphs
    // first.
    EXPECT_EQ (makeMemoryRow (scene ("chara_kelp", "kelp"), "x").glyphs, GlyphChoice::builtInOnly) << "an introduction";
    EXPECT_EQ (makeMemoryRow (scene ("lore30", "kelp"), "x").glyphs, GlyphChoice::languageFirst);
}

TEST (Memories, LongTitlesAreCutToTheirBubble)
{
    GlyphFont glyphs;
    const juce::String longTitle = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // The cut title is a prefix of the original whose width, measured with the same 2, is at most
    // 224, while adding one more character would go past 224.
    const auto cut = fitMemoryTitle (glyphs, longTitle, GlyphChoice::languageFirst);
    EXPECT_LE (getPixelTextWidth (glyphs, cut, 2), 224);
    EXPECT_TRUE (longTitle.startsWith (cut));
    EXPECT_GT (getPixelTextWidth (glyphs, longTitle.substring (0, cut.length() + 1), 2), 224) << "cut no more than needed";
    EXPECT_FALSE (cut.endsWith ("...")) << "no ellipsis";

    const juce::String fits = "MEMORY";
    EXPECT_EQ (fitMemoryTitle (glyphs, fits, GlyphChoice::languageFirst), fits);
    // A single character comes back whole even when it is wide.
    const juce::String one = juce::String::charToString (0x2588);
    EXPECT_EQ (fitMemoryTitle (glyphs, one, GlyphChoice::languageFirst), one) << "one character is never cut";
}

TEST (Memories, ThePagesPictures)
{
    MemoriesGame game (sevenScenes);
    game.open();
    const auto first = game.render();
    keep (first, "memories_page1.png");
    game.tap (260.0f, 420.0f);
    const auto second = game.render();
    keep (second, "memories_page2.png");

    // Dark pixels in the heading's band.
    EXPECT_GT (countColour (first, { 100, 6, 120, 16 }, 0xff111111), 40) << "the heading";
    for (int j = 0; j < 6; ++j)
    {
        EXPECT_TRUE (rowShown (first, j)) << j;
        // Each of the six rows has its light title pixels.
        EXPECT_GT (countColour (first, { 40, 66 + 58 * j, 240, 28 }, 0xfff7f7f7), 20) << "row " << j << "'s title";
    }
    EXPECT_TRUE (rowShown (second, 0));
    EXPECT_FALSE (rowShown (second, 1));
    EXPECT_GT (countColour (first, { 32, 412, 64, 60 }, 0xffffffff), 0);
    // The back button's 48 × 48 box holds some white, but at least 300 of its pixels are not
    // white.
    EXPECT_LT (countColour (first, { 40, 416, 48, 48 }, 0xffffffff), 48 * 48 - 300) << "the back button";
}

} // namespace morva::game::testing
