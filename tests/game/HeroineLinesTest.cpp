// The heroine's fixed Japanese lines, drawn by the glyph font in every language: the stage code
// panel after a game over and the title's stage-code entry show every pixel of every glyph.
// GAME OVER and its stage code, played in each language, go to artefacts/game/game_over/.

#include "GamePixels.h"
#include "ScreenFixture.h"
#include "WholeLines.h"

#include "BimsyRender.h"
#include "game/menus/MenuLayers.h"
#include "game/paint/ResultsScreen.h"
#include "game/sprites/NamedImages.h"
#include "game/text/HeroineLines.h"
#include "support/Artefacts.h"

#include <gtest/gtest.h>

using namespace morva::game;
using morva::test::findLineInFrame;

namespace
{
constexpr juce::uint32 ink = 0xff111111, white = 0xffffffff, red = 0xffdd2222;
const char* const languageCodes[] { "ja", "en", "zh", "ko", "es" };

GlyphFont storedFont (int language)
{
    return GlyphFont (language, GlyphRasteriser::forStoredTypeface (loadNamedTypeface ("BestTenDOT_otf")));
}

/** The line is in the frame, whole: every character has a glyph and every pixel it inks shows. */
void expectWhole (const juce::Image& frame, const GlyphFont& font, HeroineLine line, int centreX, int y, juce::uint32 colour,
                  const juce::String& where)
{
    const auto found = findLineInFrame (frame, font, getHeroineLine (line), centreX, y, colour);
    EXPECT_EQ (found.glyphless, 0) << where << ": characters without a glyph";
    EXPECT_GT (found.inked, 100) << where;
    EXPECT_EQ (found.missing, 0) << where << ": pixels of its strokes lost";
}

int leftAlignedCentre (const GlyphFont& font, HeroineLine line)
{
    return codeEntryTextLeft + getPixelTextWidth (font, getHeroineLine (line), 2, GlyphChoice::builtInOnly) / 2;
}
} // namespace

TEST (HeroineLines, TheStageCodePanelShowsEveryStrokeInEveryLanguage)
{
    for (int language = 0; language < 5; ++language)
    {
        morva::test::ScreenFixture f;
        f.glyphs = storedFont (language);
        f.play.phase = BimsyPhase::results;
        f.play.timeUp = true;
        f.play.stageNumber = 12;
        f.results.codeShown = true;
        const auto frame = f.render();
        const juce::String where = languageCodes[language];
        expectWhole (frame, f.glyphs, HeroineLine::stageCodeFirst, 160, stageCodeLineTops[0], ink, where + ", first line");
        expectWhole (frame, f.glyphs, HeroineLine::stageCodeSecond, 160, stageCodeLineTops[1], ink, where + ", second line");
    }
}

TEST (HeroineLines, TheCodeEntryShowsEveryStrokeInEveryLanguage)
{
    for (int language = 0; language < 5; ++language)
    {
        const auto font = storedFont (language);
        StageCodeEntryState entry;
        entry.open = true;
        entry.textClock = 5.0f;  // both lines typed in
        entry.errorTimer = 1.0f; // a wrong code, flashing on at play clock 1.0
        morva::test::Canvas c;
        drawStageCodeEntry (c.g, morva::test::storedSprites(), font, entry, 1.0f);
        const juce::String where = languageCodes[language];
        for (int i = 0; i < 2; ++i)
        {
            const auto line = i == 0 ? HeroineLine::codeEntryFirst : HeroineLine::codeEntrySecond;
            expectWhole (c.image, font, line, leftAlignedCentre (font, line), codeEntryLineTops[i], white, where + ", typed line " + juce::String (i));
        }
        expectWhole (c.image, font, HeroineLine::codeEntryWrong, 160, codeEntryWrongTop, red, where + ", wrong code");
    }
}

TEST (HeroineLines, GameOverInEveryLanguageKeptForReview)
{
    // Stage 1 played without a touch: its time runs out at about 20 s of game time and GAME OVER
    // shows; once the results are ready the stage code panel opens over them. The game runs on
    // a clock of its own, so 21 s and 30 s are these two moments on every run.
    for (int language = 0; language < 5; ++language)
    {
        morva::tools::RenderRequest request;
        request.language = languageCodes[language];
        request.stage = 1;
        request.times = { 21.0, 30.0 };
        const auto frames = morva::tools::renderFrames (request);
        ASSERT_EQ (frames.size(), 2u);
        const auto name = "game/game_over/game_over_" + request.language;
        morva::test::keepArtefact (frames[0].image, name + "_0.png");
        morva::test::keepArtefact (frames[1].image, name + "_1_stage_code.png");

        EXPECT_GT (morva::test::countColour (frames[0].image, { 0, 176, 320, 14 }, red), 0) << request.language << ": GAME OVER";
        const auto font = storedFont (language);
        expectWhole (frames[1].image, font, HeroineLine::stageCodeFirst, 160, stageCodeLineTops[0], ink, request.language + ", first line");
        expectWhole (frames[1].image, font, HeroineLine::stageCodeSecond, 160, stageCodeLineTops[1], ink, request.language + ", second line");
        for (int i = 0; i < 5; ++i)
            EXPECT_FALSE (morva::test::inkBounds (frames[1].image.getClippedImage ({ 71 + 36 * i, 222, 32, 38 }), juce::Colours::white).isEmpty())
                << request.language << ": friend " << i << " of the code";
    }
}
