// The game's text: the interface text table, the glyph font with its typeface fallback, and
// glyph-font lines measured and drawn into images.

#include "GamePixels.h"

#include "game/sprites/NamedImages.h"
#include "game/story/DialogueWindow.h"
#include "game/story/GameLanguage.h"
#include "game/text/PixelText.h"
#include "game/text/UiText.h"

#include <gtest/gtest.h>

using namespace morva::game;
using morva::test::inkBounds;

namespace
{
// The strings in this file are UTF-8 bytes. Converting them explicitly keeps the non-ASCII bytes
// from being read in another encoding.
juce::String utf8 (const char* text)
{
    return juce::String::fromUTF8 (text);
}

// A font from the built-in glyph tables, with the stored typeface's rasteriser as a fallback for
// characters the tables lack.
GlyphFont storedFont (int language)
{
    return GlyphFont (language, GlyphRasteriser::forStoredTypeface (loadNamedTypeface ("BestTenDOT_otf")));
}

// Shows which table a glyph came from by pointer range alone. A null glyph falls outside every
// table, so this returns false for it.
template <size_t N>
bool isIn (const std::array<Glyph, N>& table, const Glyph* g)
{
    return g >= table.data() && g < table.data() + N;
}

// Each row is a bit mask with one set bit per inked pixel, so summing the bit counts gives the
// glyph's ink.
int inkedPixels (const Glyph& g)
{
    int n = 0;
    for (auto row : g.rows)
        n += juce::countNumberOfBits ((juce::uint32) row);
    return n;
}

// The kanji is missing from the built-in tables, and the hieroglyph lies beyond 0xFFFF and is
// missing from the typeface too.
constexpr std::uint32_t ellipsis = 0x2026, kanjiOutsideTables = 0x9b31, hieroglyph = 0x13000, noBreakSpace = 0xa0;
} // namespace

TEST (UiText, RowsInEveryLanguageAndRowsOutsideTheTable)
{
    struct Case { int row; int language; const char* text; };
    // Out-of-range rows or languages give an empty string, as do rows that some languages leave
    // blank: row 26 is empty in English but not in Korean.
    const Case cases[] {
        { 0, japanese, "\xe3\x83\xab\xe3\x83\xa2\xe3\x81\xb2\xe3\x82\x81" },
        { 0, english, "Princess Lumo" },
        { 0, chinese, "\xe5\x8d\xa2\xe8\x8e\xab\xe5\x85\xac\xe4\xb8\xbb" },
        { 0, korean, "\xeb\xa3\xa8\xeb\xaa\xa8 \xea\xb3\xb5\xec\xa3\xbc" },
        { 0, spanish, "Princesa Lumo" },
        { 11, japanese, "\xe3\x82\xbf\xe3\x83\x83\xe3\x83\x97\xe3\x81\xa7\xe3\x80\x80\xe3\x82\xb9\xe3\x82\xbf\xe3\x83\xbc\xe3\x83\x88" },
        { 13, english, "Super King POS!" },
        { 14, korean, "GREAT!!" },
        { 26, english, "" },
        { 26, korean, "\xeb\xaa\x85" },
        { 51, english, "Scan this QR code?" },
        { 52, english, "" },
        { -1, english, "" },
        { 1000000, japanese, "" },
        { 0, 5, "" },
        { 0, -1, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (getUiText (c.row, c.language), utf8 (c.text)) << "row " << c.row << ", language " << c.language;
}

TEST (GlyphFont, TablesAreSearchedInOrder)
{
    const auto zh = storedFont (chinese), ko = storedFont (korean), es = storedFont (spanish), ja = storedFont (japanese);

    EXPECT_TRUE (isIn (morva::glyphs::glyphTableZh, zh.findGlyph (ellipsis))) << "the language's own table first";
    // With GlyphChoice::builtInOnly, the same Chinese font gives the common table's ellipsis
    // instead of its own.
    EXPECT_TRUE (isIn (morva::glyphs::glyphTableCommon, zh.findGlyph (ellipsis, GlyphChoice::builtInOnly)));
    EXPECT_TRUE (isIn (morva::glyphs::glyphTableCommon, ja.findGlyph (ellipsis))) << "Japanese has no table of its own";
    EXPECT_TRUE (isIn (morva::glyphs::glyphTableKo, ko.findGlyph (0x300e)));
    EXPECT_EQ (ko.findGlyph (0x300e)->advance, 5u);
    EXPECT_TRUE (isIn (morva::glyphs::glyphTableEs, es.findGlyph (0xa1)));
    // Table hits never reach the typeface, so the query counter is still 0 after all of them.
    EXPECT_EQ (ja.getNumTypefaceQueries(), 0) << "nothing so far needed the typeface";

    const auto* a = ja.findGlyph ('A');
    ASSERT_NE (a, nullptr);
    EXPECT_EQ (a->advance, 6u);
    EXPECT_EQ (ja.findGlyph ('A', GlyphChoice::builtInOnly), a);
}

TEST (GlyphFont, TheTypefaceDrawsOtherCharactersOnce)
{
    const auto font = storedFont (japanese);
    ASSERT_TRUE (font.hasFallback());

    const auto* kanji = font.findGlyph (kanjiOutsideTables);
    ASSERT_NE (kanji, nullptr);
    EXPECT_EQ (kanji->codePoint, kanjiOutsideTables);
    EXPECT_EQ (kanji->advance, 10u);
    EXPECT_GT (inkedPixels (*kanji), 30) << "a dense ideograph";
    // The cached glyph is returned by the same pointer, so one glyph was made from one query.
    EXPECT_EQ (font.findGlyph (kanjiOutsideTables), kanji) << "kept, not made again";
    EXPECT_EQ (font.getNumMadeGlyphs(), 1u);
    EXPECT_EQ (font.getNumTypefaceQueries(), 1);

    // A character the typeface lacks is asked for once and then remembered as missing.
    EXPECT_EQ (font.findGlyph (hieroglyph), nullptr);
    EXPECT_EQ (font.findGlyph (hieroglyph), nullptr);
    // The second lookup of the hieroglyph adds no query, because the first miss was recorded.
    EXPECT_EQ (font.getNumTypefaceQueries(), 2);
    EXPECT_EQ (font.getNumMissing(), 1u);

    // A space from the typeface: an empty outline, still a glyph with its shaped advance.
    const auto* space = font.findGlyph (noBreakSpace);
    ASSERT_NE (space, nullptr);
    EXPECT_EQ (inkedPixels (*space), 0);
    EXPECT_EQ (space->advance, 5u);

    // An accented letter the Spanish texts use comes out as the typeface draws it: the letter
    // e with ink above its x-height.
    const auto* eAcute = font.findGlyph (0xe9);
    ASSERT_NE (eAcute, nullptr);
    EXPECT_EQ (eAcute->advance, 5u);
    EXPECT_NE (eAcute->rows[3] | eAcute->rows[4], 0) << "the accent";
    EXPECT_NE (eAcute->rows[8], 0) << "the bowl";

    // Without a typeface nothing is made and nothing is remembered.
    const GlyphFont bare (japanese, nullptr);
    EXPECT_EQ (bare.findGlyph (kanjiOutsideTables), nullptr);
    EXPECT_EQ (bare.getNumMissing(), 0u);
    EXPECT_NE (bare.findGlyph ('A'), nullptr);
}

TEST (GlyphFont, WhiteSpaceIsTestedOnTheWholeCodePoint)
{
    struct Case { std::uint32_t c; bool space; };
    // If a code point were cut to 16 bits, 0x10020 would read as 0x20 and 0x13000 as 0x3000, and
    // both would wrongly count as spaces. 0x200b is not white space.
    const Case cases[] { { 0x20, true }, { 0x09, true }, { 0xa0, true }, { 0x3000, true }, { 0x2009, true },
                         { 0x13000, false }, { 0x10020, false }, { 0x41, false }, { 0x200b, false } };
    for (const auto& c : cases)
        EXPECT_EQ (isWhiteSpaceCodePoint (c.c), c.space) << std::hex << c.c;
}

TEST (PixelText, Widths)
{
    const auto font = storedFont (japanese);
    struct Case { const char* text; int scale; int width; };
    // Width is the sum of advances times scale, less one scale. "AB" at 1 gives 6 + 6 - 1 = 11. A
    // missing glyph adds nothing, and a line with no glyphs gives 0, not minus one scale.
    const Case cases[] {
        { "A", 2, 10 },   // advance 6 at scale 2, less one scale
        { "A", 3, 15 },
        { "AB", 1, 11 },
        { "i.", 1, 8 },
        { "", 2, 0 },
        { "\xf0\x93\x80\x80\xf0\x93\x80\x80", 2, 0 }, // two characters without glyphs
        { "A\xf0\x93\x80\x80" "A", 1, 11 },          // one in the middle takes no room
    };
    for (const auto& c : cases)
        EXPECT_EQ (getPixelTextWidth (font, utf8 (c.text), c.scale), c.width) << c.text << " at " << c.scale;
}

TEST (PixelText, LinesAreCentredOnTheEvenGridAtScaleTwo)
{
    const auto font = storedFont (english);
    // Capital A: ink in columns 0..4 of rows 3..11.
    struct Case { int centreX, y, scale; juce::Rectangle<int> ink; };
    // Left edge = centreX - width / 2. At scale 2 both x and y are made even, toward zero. Ink
    // starts 3 rows down, so the top is y + 3 x scale, and the height is 9 rows x scale.
    const Case cases[] {
        { 161, 101, 2, { 156, 106, 10, 18 } }, // x 161 - 5 = 156; y made even: 100 + 2 x 3
        { 161, 101, 3, { 154, 110, 15, 27 } }, // 161 - 15 / 2 = 154; y stays odd at scale 3
        { 160, 100, 1, { 158, 103, 5, 9 } },
        { 157, 100, 2, { 152, 106, 10, 18 } }, // 157 - 5 = 152
        { 158, 100, 2, { 152, 106, 10, 18 } }, // 158 - 5 = 153, made even toward zero
    };
    for (const auto& c : cases)
    {
        // A fresh image for each case keeps earlier ink out of the bounds.
        juce::Image image (juce::Image::ARGB, 320, 480, true);
        juce::Graphics g (image);
        drawPixelText (g, font, "A", c.centreX, c.y, 0xff112233, c.scale);
        EXPECT_EQ (inkBounds (image), c.ink) << "at " << c.centreX << ", " << c.y << ", scale " << c.scale;
    }
}

TEST (PixelText, TheFallbackDrawsWhatNoTableHolds)
{
    const auto font = storedFont (japanese);
    const auto kanji = juce::String::charToString ((juce::juce_wchar) kanjiOutsideTables);

    juce::Image image (juce::Image::ARGB, 40, 40, true);
    {
        // The scope ends the Graphics before the image is read back.
        juce::Graphics g (image);
        drawPixelText (g, font, kanji, 20, 4, 0xff000000, 2);
    }
    // Advance 10 at scale 2 is 18 wide: from x 20 - 9 = 11, made even, to 10 + 20.
    const auto ink = inkBounds (image);
    EXPECT_FALSE (ink.isEmpty());
    EXPECT_TRUE (juce::Rectangle<int> (10, 4, 20, 26).contains (ink)) << ink.toString();
    // Drawing goes through the same glyph cache, so a single made glyph is all it costs.
    EXPECT_EQ (font.getNumMadeGlyphs(), 1u);
}

TEST (DialogueWindow, StaysClearOfTheStageTheRouletteOpened)
{
    // Map cells in picture rows 13 and 14: 14 x 13 + 18 = 200 fits under the window at 210,
    // 14 x 14 + 18 = 214 does not, so the window goes to the top.
    const std::vector<juce::Point<int>> cells { { 5, 13 }, { 6, 14 } };
    // Mode 1 (spinning) keeps the usual window at 128. With mode 2, rouletteStage picks a cell by
    // index: 0 gives row 13, which fits under the window at 210; 1 gives row 14, which sends the
    // window to 8; and -1 or 2 match no cell.
    struct Case { const char* what; bool gather; int rouletteMode, rouletteStage; int y; };
    const Case cases[] {
        { "a gathering's low window", true, 2, 1, 328 },
        { "the usual window", false, 0, -1, 128 },
        { "while the roulette spins", false, 1, 1, 128 },
        { "done pages, no stage", false, 2, -1, 210 },
        { "done pages, a stage past the cells", false, 2, 2, 210 },
        { "done pages over row 13", false, 2, 0, 210 },
        { "done pages over row 14", false, 2, 1, 8 },
    };
    for (const auto& c : cases)
    {
        ScenePlayState play;
        if (c.gather)
        {
            StoryScene gathering;
            gathering.chara = "kelp,pidge,mossa";
            // Casting a scene that names three characters makes the cast a gathering. The
            // assertion below checks this before the window is placed.
            play.cast.castScene (gathering);
        }
        ASSERT_EQ (play.cast.gather(), c.gather) << c.what;
        play.rouletteMode = c.rouletteMode;
        play.rouletteStage = c.rouletteStage;
        EXPECT_EQ (getDialogueWindowY (play, cells), c.y) << c.what;
    }
}
