/*
 * Builds the rows of the MEMORIES screen and paints the screen from them. makeMemoryRow turns a
 * seen scene and its title into a row with a bubble colour and a glyph choice. fitMemoryTitle
 * trims that title to the bubble's width at paint time. drawMemories draws one page from a
 * MemoriesLook the caller fills in: the heading, the page row, up to rowsPerPage bubbles and the
 * back button. No state is kept between calls.
 */
#include "MemoriesPainter.h"

#include "MemoriesGallery.h"
#include "paint/PixelDrawing.h"
#include "paint/PixelFonts.h"
#include "paint/RoundButton.h"
#include "sprites/GameSprites.h"
#include "story/SceneSelection.h"
#include "story/StoryRecords.h"
#include "text/PixelText.h"

namespace morva::game
{
namespace
{
constexpr juce::uint32 heading = 0xff111111, titleInk = 0xfff7f7f7, arrowOn = 0xff555555, arrowOff = 0xffcccccc;
constexpr int maxTitleWidth = 224;

// Maps a window kind to its bubble colour. Kinds 1 to 3 have their own colours, and every other
// value, including 0 and negatives, falls back to opaque black.
juce::uint32 windowColour (int kind) noexcept
{
    switch (kind)
    {
        case 1:  return 0xff007800;
        case 2:  return 0xff0000bc;
        case 3:  return 0xffa80020;
        default: return 0xff000000;
    }
}

// Draws the page arrows and the counter. An arrow is drawn pale at the end it cannot move past:
// page 0 of 3 shows a pale "<", then "1/3", then a dark ">".
void drawPageRow (juce::Graphics& g, int page, int pages)
{
    drawSmallText (g, "<", 164, 432, 2, page > 0 ? arrowOn : arrowOff, alignCentre, 0);
    drawTinyText (g, juce::String (page + 1) + "/" + juce::String (pages), 220, 434, arrowOn, alignCentre);
    drawSmallText (g, ">", 276, 432, 2, page < pages - 1 ? arrowOn : arrowOff, alignCentre, 0);
}
} // namespace

MemoryRow makeMemoryRow (const StoryScene& scene, const juce::String& title)
{
    MemoryRow row;
    row.title = title;
    // The ending is tested by its id before the window kind is read, so its row stays black
    // whatever window it uses.
    row.colour = scene.id == "ending" ? 0xff000000 : windowColour (scene.getWindowKind());
    row.glyphs = isCastIntro (scene) ? GlyphChoice::builtInOnly : GlyphChoice::languageFirst;
    return row;
}

juce::String fitMemoryTitle (const GlyphFont& glyphs, juce::String title, GlyphChoice choice)
{
    // Each pass measures the whole string again at scale 2 with the row's own glyph choice, so the
    // cut agrees with what is drawn. A one-character title is returned as it is, even when it is
    // wider than 224.
    while (title.length() >= 2 && getPixelTextWidth (glyphs, title, 2, choice) > maxTitleWidth)
        title = title.dropLastCharacters (1);
    return title;
}

void drawMemories (juce::Graphics& g, const GameSprites& sprites, const GlyphFont& glyphs, const MemoriesLook& look)
{
    g.fillAll (juce::Colours::white);
    drawSmallText (g, "MEMORIES", 160, 8, 2, heading, alignCentre, 0);
    if (look.pages >= 2)
        drawPageRow (g, look.page, look.pages);

    // Both bounds are needed. A short last page draws only the rows it has, and a longer vector
    // still stops at rowsPerPage.
    for (int j = 0; j < MemoriesGallery::rowsPerPage && j < (int) look.rows.size(); ++j)
    {
        const auto& row = look.rows[(size_t) j];
        g.setColour (juce::Colour (row.colour));
        drawBubbleFrame (g, sprites.bubble(), 36, MemoriesGallery::rowTop (j), 248, 50, true);
        // The title is centred on x 160. Its top, 68 + 58 * j, sits 12 pixels under a bubble top
        // that steps by 58, matching the PRACTICE list's spacing.
        drawPixelText (g, glyphs, fitMemoryTitle (glyphs, row.title, row.glyphs), 160, 68 + 58 * j, titleInk, 2, row.glyphs);
    }

    drawRoundButton (g, MemoriesGallery::backButtonId, 64, 440, look.backPressed, false, 14);
    // Leaves the context's colour black for whatever paints after this screen.
    g.setColour (juce::Colours::black);
}

} // namespace morva::game
