// The game's 10 x 13 glyph tables and the BestTenDOT typeface behind their fallback, held
// against the glyphs the game's layout relies on and against every game text.
#include "BimsyGlyphTables.h"
#include "ui/look/NamedResources.h"
#include "TestPaths.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <span>

using morva::glyphs::Glyph;

namespace
{
// The shared table, searched after a language's own table and before the typeface.
std::span<const Glyph> common() { return morva::glyphs::glyphTableCommon; }

// This is a binary search by code point, so it is correct only on a table sorted in strictly
// ascending order, which the first test checks. It returns null for an absent code point or an
// empty span, as for the ja and en entries below.
const Glyph* find (std::span<const Glyph> table, juce::juce_wchar cp)
{
    // lower_bound stops at the first glyph whose code point is not below cp. That glyph may be a
    // larger code point or the end, hence the exact-match check that follows.
    const auto it = std::lower_bound (table.begin(), table.end(), (std::uint32_t) cp,
                                      [] (const Glyph& g, std::uint32_t c) { return g.codePoint < c; });
    return it != table.end() && it->codePoint == (std::uint32_t) cp ? &*it : nullptr;
}

// Gives the indices, 0 to 12 in ascending order, of the rows with any bit set. A blank glyph gives
// an empty vector. For '.', only row 11 is non-zero, so the result is {11}.
std::vector<int> inkedRows (const Glyph& g)
{
    std::vector<int> rows;
    for (int j = 0; j < 13; ++j)
        if (g.rows[j] != 0)
            rows.push_back (j);
    return rows;
}

// Returns a null pointer when the embedded resource is absent, which the tests assert against
// before using the typeface.
juce::Typeface::Ptr storedTypeface()
{
    int size = 0;
    const char* data = getNamedResource ("BestTenDOT_otf", size);
    return data != nullptr ? juce::Typeface::createSystemTypefaceFor (data, (size_t) size) : nullptr;
}

// One game language: a code for the trace, the resource name of its story script, its column in
// the tab-separated string table, and its own glyph table.
struct LanguageTexts
{
    const char* code;
    const char* script;
    int column;
    std::span<const Glyph> table;
};

// ja and en have empty tables, so find on them always returns null and their characters must come
// from the common table or the typeface. Only zh and ko have tables larger than two glyphs, which
// the last test relies on.
const LanguageTexts languages[] {
    { "ja", "hime_scenes_txt", 1, {} },
    { "en", "hime_scenes_en_txt", 2, {} },
    { "zh", "hime_scenes_zh_txt", 3, morva::glyphs::glyphTableZh },
    { "ko", "hime_scenes_ko_txt", 4, morva::glyphs::glyphTableKo },
    { "es", "hime_scenes_es_txt", 5, morva::glyphs::glyphTableEs },
};

/** Every character of a language's game texts: its story script (comment lines aside) and its
    column of the string table. */
std::set<juce::juce_wchar> textCharacters (const LanguageTexts& language)
{
    // A set keeps each character once, in ascending order.
    std::set<juce::juce_wchar> chars;
    auto addLine = [&] (const juce::String& line)
    {
        // Characters below 0x20, such as tabs and line ends, are not drawn and so are not
        // collected.
        for (auto p = line.getCharPointer(); ! p.isEmpty(); ++p)
            if (*p >= 0x20)
                chars.insert (*p);
    };

    int size = 0;
    const char* data = getNamedResource (language.script, size);
    for (const auto& line : juce::StringArray::fromLines (juce::String::fromUTF8 (data, size)))
        if (! line.startsWithChar ('#'))
            addLine (line);

    // The string table is read from disk at the path given by the environment, not from the
    // embedded resources.
    const auto table = juce::File (morva::test::pathFromEnvironment ("MORVA_STRING_TABLE")).loadFileAsString();
    for (const auto& line : juce::StringArray::fromLines (table))
    {
        if (line.isEmpty() || line.startsWithChar ('#'))
            continue;
        juce::StringArray cells;
        // Cells split on tabs. Rows too short to reach the language's column are skipped rather
        // than indexed past their end.
        cells.addTokens (line, "\t", "");
        if (language.column < cells.size())
            addLine (cells[language.column]);
    }
    return chars;
}
} // namespace

TEST (GlyphTables, TablesAreSortedAndHoldTheirCodePoints)
{
    const std::pair<const char*, std::span<const Glyph>> tables[] {
        { "common", morva::glyphs::glyphTableCommon }, { "zh", morva::glyphs::glyphTableZh },
        { "ko", morva::glyphs::glyphTableKo },         { "es", morva::glyphs::glyphTableEs },
    };
    for (const auto& [name, table] : tables)
    {
        SCOPED_TRACE (name);
        ASSERT_FALSE (table.empty());
        // Strict ascent both sorts the table for find and rules out duplicates.
        for (size_t i = 1; i < table.size(); ++i)
            EXPECT_LT (table[i - 1].codePoint, table[i].codePoint) << "sorted, no duplicates";
        // 0x3ff is ten set bits, so any bit from column 10 up fails. For example, a row of 0x400
        // gives row & ~0x3ff = 0x400.
        for (const auto& g : table)
            for (const auto row : g.rows)
                EXPECT_EQ (row & ~0x3ff, 0) << std::hex << g.codePoint << ": ten columns only";
    }

    EXPECT_EQ (common().size(), 293u);
    // Every printable ASCII character, 0x20 to 0x7e (95 code points), must be in the common table.
    for (juce::juce_wchar cp = 0x20; cp <= 0x7e; ++cp)
        EXPECT_NE (find (common(), cp), nullptr) << (int) cp;
    for (const juce::juce_wchar cp : { 0x2026, 0x266a, 0x3000, 0x3001, 0x3002, 0x300c, 0x300d, 0x301c, 0x3041, 0x3094,
                                       0x30a1, 0x30fc, 0x540d, 0x9b3c, 0xff01, 0xff08, 0xff09, 0xff1f })
        EXPECT_NE (find (common(), cp), nullptr) << std::hex << (int) cp;

    for (const juce::juce_wchar cp : { 0x2014, 0x201c, 0x201d, 0x2026, 0x266a, 0x3001, 0x3002, 0x300a, 0x300b, 0xff01,
                                       0xff08, 0xff09, 0xff0c, 0xff1a, 0xff1f })
        EXPECT_NE (find (morva::glyphs::glyphTableZh, cp), nullptr) << std::hex << (int) cp;
    for (const juce::juce_wchar cp : { 0x2026, 0x266a, 0x300e, 0x300f, 0xff08, 0xff09 })
        EXPECT_NE (find (morva::glyphs::glyphTableKo, cp), nullptr) << std::hex << (int) cp;
    // The Spanish table holds exactly two glyphs; the tests below use 0xa1 and 0xbf from it.
    ASSERT_EQ (morva::glyphs::glyphTableEs.size(), 2u);
}

TEST (GlyphTables, GivenGlyphsAndAdvances)
{
    const Glyph* a = find (common(), 'A');
    ASSERT_NE (a, nullptr);
    // Bit k is column k, as the sampling test confirms. 0x0e inks columns 1 to 3, 0x11 columns 0
    // and 4, and 0x1f columns 0 to 4.
    const std::uint16_t capitalA[13] { 0, 0, 0, 0x0e, 0x11, 0x11, 0x11, 0x1f, 0x11, 0x11, 0x11, 0x11, 0 };
    EXPECT_TRUE (std::equal (std::begin (a->rows), std::end (a->rows), capitalA));

    const Glyph* space = find (common(), ' ');
    ASSERT_NE (space, nullptr);
    EXPECT_TRUE (inkedRows (*space).empty());
    const Glyph* stop = find (common(), '.');
    ASSERT_NE (stop, nullptr);
    EXPECT_EQ (inkedRows (*stop), std::vector<int> { 11 });
    // 0x2 is column 1 alone.
    EXPECT_EQ (stop->rows[11], 0x2);

    // Capitals and digits stand on rows 3 to 11, small letters from row 6, descenders reach 12.
    const std::pair<char, std::vector<int>> extents[] { { 'y', { 6, 12 } }, { 'a', { 6, 11 } }, { 'B', { 3, 11 } } };
    for (const auto& [c, range] : extents)
    {
        const auto rows = inkedRows (*find (common(), c));
        EXPECT_EQ (rows.front(), range[0]) << c;
        EXPECT_EQ (rows.back(), range[1]) << c;
    }

    struct Advance
    {
        std::span<const Glyph> table;
        juce::juce_wchar cp;
        std::uint32_t advance;
    };
    const Advance advances[] {
        { common(), 'A', 6 },  { common(), 'I', 5 },    { common(), 'Z', 6 },     { common(), '0', 6 },
        { common(), '1', 5 },  { common(), 'm', 6 },    { common(), 'w', 6 },     { common(), '@', 6 },
        { common(), '?', 6 },  { common(), '<', 6 },    { common(), 'i', 4 },     { common(), 'j', 4 },
        { common(), 'l', 4 },  { common(), '%', 7 },    { common(), 'a', 5 },     { common(), ' ', 5 },
        { common(), '!', 5 },  { common(), 0x3042, 10 }, { common(), 0x2026, 10 }, { common(), 0xff01, 10 },
        { morva::glyphs::glyphTableZh, 0xff0c, 10 },   { morva::glyphs::glyphTableKo, 0x300e, 5 },
        { morva::glyphs::glyphTableKo, 0x300f, 5 },    { morva::glyphs::glyphTableKo, 0xff08, 10 },
        { morva::glyphs::glyphTableEs, 0xa1, 5 },      { morva::glyphs::glyphTableEs, 0xbf, 6 },
    };
    for (const auto& [table, cp, advance] : advances)
    {
        const Glyph* g = find (table, cp);
        ASSERT_NE (g, nullptr) << std::hex << (int) cp;
        EXPECT_EQ (g->advance, advance) << std::hex << (int) cp;
    }
    // Every zh glyph from 0x4e00 upwards must be full width, 10 pixels.
    for (const auto& g : morva::glyphs::glyphTableZh)
    {
        if (g.codePoint >= 0x4e00)
        {
            EXPECT_EQ (g.advance, 10u) << std::hex << g.codePoint;
        }
    }
}

TEST (GlyphTables, TypefaceSampledByTheFallbackRuleGivesTheTablePixels)
{
    // The fallback scales the outline (normalised to a height of 1) to a 1000-unit em and tests
    // the centre of every font pixel: (100 k + 50, 1030 - 100 j), y upwards.
    const auto typeface = storedTypeface();
    ASSERT_NE (typeface, nullptr);
    const auto metrics = typeface->getMetrics (juce::TypefaceMetricsKind::portable);
    // s scales the portable outline to a 1000-unit em, so one pixel is 100 units. Row j = 0 is
    // sampled at y = 1030 and row 12 at y = -170, below the baseline where descenders reach.
    const float s = 1000.0f / metrics.heightToPoints;

    std::vector<const Glyph*> samples { find (common(), 'A'), find (common(), 'g'), find (common(), '%'),
                                        find (common(), 0x3042), find (common(), 0x30f4), find (common(), 0x9b3c),
                                        &morva::glyphs::glyphTableEs[0] };
    // Hangul comes from one source in both; the typeface's ideographs are the Japanese forms,
    // which the Chinese table does not share.
    samples.push_back (&morva::glyphs::glyphTableKo[morva::glyphs::glyphTableKo.size() / 2]);

    for (const auto* g : samples)
    {
        SCOPED_TRACE (testing::Message() << std::hex << g->codePoint);
        const auto glyph = typeface->getNominalGlyphForCodepoint ((juce::juce_wchar) g->codePoint);
        ASSERT_TRUE (glyph.has_value() && *glyph != 0);

        juce::Path outline;
        typeface->getOutlineForGlyph (juce::TypefaceMetricsKind::portable, (int) *glyph, outline);
        // The negative y scale flips the outline so that y runs upwards, matching the sampling
        // formula.
        outline.applyTransform (juce::AffineTransform::scale (s, -s));
        for (int j = 0; j < 13; ++j)
        {
            std::uint16_t row = 0;
            for (int k = 0; k < 10; ++k)
                if (outline.contains (100.0f * (float) k + 50.0f, 1030.0f - 100.0f * (float) j, 0.25f))
                    row = (std::uint16_t) (row | (1 << k));
            EXPECT_EQ (row, g->rows[j]) << "row " << j;
        }

        const float width = typeface->getStringWidth (juce::TypefaceMetricsKind::portable,
                                                      juce::String::charToString ((juce::juce_wchar) g->codePoint), 1.0f, 1.0f);
        // Advances are compared only for ASCII and for code points from 0x3000 upwards. The
        // Spanish 0xa1 and 0xbf lie between these, so only their pixels are checked. For example,
        // a width of 0.6 times the em height gives 600 units, which is 6 pixels.
        if (g->codePoint < 0x80 || g->codePoint >= 0x3000)
        {
            EXPECT_EQ (juce::roundToInt (width * s / 100.0f), (int) g->advance);
        }
    }
}

TEST (GlyphTables, EveryCharacterOfTheGameTextsHasAGlyph)
{
    const auto typeface = storedTypeface();
    ASSERT_NE (typeface, nullptr);

    for (const auto& language : languages)
    {
        SCOPED_TRACE (language.code);
        const auto chars = textCharacters (language);
        // More than 20 distinct characters guards against a script or string table that loaded as
        // empty.
        EXPECT_GT (chars.size(), 20u);

        juce::String fallback, missing;
        for (const auto cp : chars)
        {
            // The lookup order is the language's table, then the common table, then the typeface.
            // Characters the typeface draws are listed in the output, and any it lacks fail the
            // check below.
            if (find (language.table, cp) != nullptr || find (common(), cp) != nullptr)
                continue;
            const auto glyph = typeface->getNominalGlyphForCodepoint (cp);
            (glyph.has_value() && *glyph != 0 ? fallback : missing) += juce::String::charToString (cp);
        }
        std::cout << "[" << language.code << "] " << chars.size() << " characters; drawn by the typeface fallback ("
                  << fallback.length() << "): " << fallback << std::endl;
        EXPECT_TRUE (missing.isEmpty()) << "no glyph anywhere for: " << missing;

        // A size above 2 selects zh and ko. Every CJK ideograph (0x4e00 to 0x9fff) and Hangul
        // syllable (0xac00 to 0xd7a3) in their texts must then be in their own table, not left to
        // the common table or the typeface.
        if (language.table.size() > 2)
        {
            for (const auto cp : chars)
            {
                if ((cp >= 0x4e00 && cp <= 0x9fff) || (cp >= 0xac00 && cp <= 0xd7a3))
                {
                    EXPECT_NE (find (language.table, cp), nullptr) << "its own table holds U+" << std::hex << (int) cp;
                }
            }
        }
    }
}
