// A contact sheet of the game's text and frame drawing for review (artefacts/game/): both pixel
// fonts, the glyph font in the five languages, bubbles and a fade strip. Drawing it also checks
// that every interface text of every language finds a glyph for each of its characters.

#include "GamePixels.h"

#include "game/paint/PaletteFade.h"
#include "game/paint/PixelDrawing.h"
#include "game/paint/PixelFonts.h"
#include "game/sprites/NamedImages.h"
#include "game/story/GameLanguage.h"
#include "game/story/SceneScript.h"
#include "game/story/StoredScripts.h"
#include "game/text/PixelText.h"
#include "game/text/UiText.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

using namespace morva::game;

namespace
{
// The ink for every line of text on the sheet, given as an ARGB value to each text drawing call.
constexpr juce::uint32 inkColour = 0xff111111;

// Appends each character from first to last inclusive, one at a time, so the result holds last -
// first + 1 characters. With first > last the loop never runs and the result is empty. For
// example, ' ' to '@' gives the 33 characters from space through '@'.
juce::String charactersFrom (juce::juce_wchar first, juce::juce_wchar last)
{
    juce::String s;
    for (auto c = first; c <= last; ++c)
        s += juce::String::charToString (c);
    return s;
}

/** The characters of a text that no glyph covers. */
juce::String lacking (const GlyphFont& font, const juce::String& text)
{
    juce::String out;
    // Walks the text one code point at a time, so a multi-byte UTF-8 character is looked up once.
    // Every uncovered character is appended, repeats included, so an empty result means the font
    // covers the whole text.
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
        if (const auto c = p.getAndAdvance(); font.findGlyph ((std::uint32_t) c) == nullptr)
            out += juce::String::charToString (c);
    return out;
}

// Draws two rows of the tiny font, then the small font at scales 1 to 3, and returns the y just
// below its last line so the next section starts there. Each small row moves down 9 * scale, so at
// scale 2 the two rows take 36 pixels.
int drawPixelFonts (juce::Graphics& g, int y)
{
    drawTinyText (g, charactersFrom (' ', '@'), 8, y, inkColour, alignLeft);
    drawTinyText (g, charactersFrom ('A', '_') + juce::String::fromUTF8 ("\xef\xbc\xb8"), 8, y + 14, inkColour, alignLeft);
    // The tiny rows are 14 apart, and 34 leaves a gap under the second row before the small font
    // starts.
    y += 34;
    for (int scale = 1; scale <= 3; ++scale)
    {
        drawSmallText (g, charactersFrom ('!', '@'), 8, y, scale, inkColour, alignLeft, 0);
        y += 9 * scale;
        drawSmallText (g, charactersFrom ('A', 'Z'), 8, y, scale, inkColour, alignLeft, 0);
        y += 9 * scale;
    }
    drawSmallText (g, "SCORE 12345", 10, y + 2, 2, 0xfff8b800, alignLeft, 0xff111111);
    return y + 24;
}

// For each language, first checks that every interface text row has a glyph for each of its
// characters. It then packs the chosen rows left to right with wrapping, and draws the first line
// of the first scene at scale 2. It returns the y below the last language's block.
int drawGlyphFont (juce::Graphics& g, int y, const juce::Typeface::Ptr& typeface)
{
    static const int rows[] { 0, 3, 4, 11, 13, 25, 46, 48 };
    // The Japanese script is parsed once as the base. If a stored script is missing, it is read as
    // an empty string and parsed from that.
    const auto base = parseSceneScript (readStoredText (storedScriptName (japanese)).value_or (juce::String()));

    // This loop relies on the language constants from japanese to spanish being consecutive
    // integers.
    for (int language = japanese; language <= spanish; ++language)
    {
        const GlyphFont font (language, GlyphRasteriser::forStoredTypeface (typeface));
        // A failing row reports its uncovered characters together with the row and language
        // numbers, so the message names exactly which glyphs are lacking.
        for (int row = 0; row < uiTextRows; ++row)
            EXPECT_EQ (lacking (font, getUiText (row, language)), juce::String())
                << "row " << row << " of language " << language;

        int x = 8, lineY = y;
        for (int row : rows)
        {
            const auto text = getUiText (row, language);
            const int width = getPixelTextWidth (font, text, 1);
            // Wraps once a text would pass x 632, which keeps an 8-pixel margin on the 640-wide
            // sheet. For example, with x = 500 and width 140, 640 > 632, so x goes back to 8 and
            // the line moves down 16.
            if (x + width > 632)
            {
                x = 8;
                lineY += 16;
            }
            // The text is placed by its centre, so half its width is added to the left edge x.
            drawPixelText (g, font, text, x + width / 2, lineY, inkColour, 1);
            x += width + 12;
        }

        // Each language gets a fresh copy of the base, so a non-Japanese merge never carries into
        // the next language.
        auto scenes = base;
        if (language != japanese)
            mergeSceneTexts (scenes, parseSceneScript (readStoredText (storedScriptName (language)).value_or (juce::String())));
        // Skips the sample line when the script has no scenes or the first scene has no pages.
        if (! scenes.empty() && ! scenes.front().pages.isEmpty())
        {
            const auto firstLine = juce::StringArray::fromLines (scenes.front().pages[0])[0];
            drawPixelText (g, font, firstLine, 8 + getPixelTextWidth (font, firstLine, 2) / 2, lineY + 18, inkColour, 2);
        }
        // The 50 pixels cover the scale-2 line drawn at lineY + 18 and leave space beneath it.
        y = lineY + 50;
    }
    return y;
}

// Each of the three widths is drawn twice: a 48-high frame in black with false, then a blue frame
// 56 below it with true, 32 or 64 high. The second row ends at most at y + 120, which fits inside
// the y + 136 returned.
int drawBubbles (juce::Graphics& g, int y, const juce::Image& bubble)
{
    int x = 8;
    for (int size : { 32, 64, 144 })
    {
        g.setColour (juce::Colours::black);
        drawBubbleFrame (g, bubble, x, y, size, 48, false);
        g.setColour (juce::Colour (0xff3cbcfc));
        drawBubbleFrame (g, bubble, x, y + 56, size, size == 32 ? 32 : 64, true);
        x += size + 16;
    }
    // Leaves the colour black for the sections that follow.
    g.setColour (juce::Colours::black);
    return y + 136;
}

// Draws five rows, one for each shade level from 0 to 4, each showing the same twelve colours
// through paletteShade. A swatch is 24 x 16 on a 26-pixel pitch, so a row is 312 wide, and the
// rows are 18 apart, 90 in all.
int drawFadeStrip (juce::Graphics& g, int y)
{
    static const juce::uint32 colours[] { 0xffffffff, 0xffe7005b, 0xfff87800, 0xfff8b800, 0xff00ab00, 0xff00b8d8,
                                          0xff0078f8, 0xff9878f8, 0xfff2f2f2, 0xff888888, 0xff30b8c8, 0xff1a9e46 };
    for (int level = 0; level <= 4; ++level)
    {
        int x = 8;
        for (auto c : colours)
        {
            g.setColour (juce::Colour (paletteShade (c, level)));
            g.fillRect (x, y, 24, 16);
            x += 26;
        }
        y += 18;
    }
    return y;
}
} // namespace

TEST (TextContactSheet, FontsLanguagesBubblesAndFades)
{
    const auto typeface = loadNamedTypeface ("BestTenDOT_otf");
    // Without the typeface the glyph font cannot be built, so the test stops here.
    ASSERT_NE (typeface, nullptr);
    const auto bubble = loadNamedImage ("tutorial_bubble", "png");

    juce::Image sheet (juce::Image::RGB, 640, 720, true, juce::SoftwareImageType());
    int bottom = 0;
    {
        // The Graphics lives in its own scope so it is destroyed before the image is rescaled and
        // written.
        juce::Graphics g (sheet);
        g.fillAll (juce::Colours::white);
        int y = drawPixelFonts (g, 8);
        y = drawGlyphFont (g, y + 8, typeface);
        y = drawBubbles (g, y + 8, bubble);
        bottom = drawFadeStrip (g, y + 8);
    }
    // Fails if the sections together run past the sheet's 720 rows.
    EXPECT_LE (bottom, 720) << "the sheet holds everything";

    // Twice the size, pixel for pixel, so the glyphs can be read.
    const auto big = sheet.rescaled (1280, 1440, juce::Graphics::lowResamplingQuality);
    const auto file = juce::File (morva::test::pathFromEnvironment ("MORVA_ARTEFACT_DIR")).getChildFile ("game/text_sheet.png");
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    // The old file is deleted first because juce's FileOutputStream opens an existing file at its
    // end, which would append the new PNG after the old one.
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (big, out));
}
