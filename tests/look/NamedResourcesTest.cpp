/*
 * Checks the embedded resource table through getNumNamedResources, getNamedResourceName and
 * getNamedResource: the exact names in table order, that every entry decodes as the image, text or
 * font it should be with the expected pixel size, that the translated scene scripts carry the same
 * scene ids as the base script, and that names not stored, near misses and nullptr included, give
 * nullptr with the size set to 0. expectedResources drives most of it, so adding, removing or
 * reordering a resource means editing that table and the count 138 together.
 */
#include "ui/look/NamedResources.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace
{
// Chooses which check a resource gets; only image formats carry a meaningful width and height.
enum class Format
{
    gif,
    png,
    jpeg,
    text,
    font,
};

// One row of expectations; width and height are 0 for text and font rows and are not read for
// them.
struct Expected
{
    const char* name;
    Format format;
    int width, height;
};

// Every stored name in table order, with the format and pixel size the game expects of it.
const Expected expectedResources[] {
    { "kelp_back1_gif", Format::gif, 16, 16 },
    { "kelp_back2_gif", Format::gif, 16, 16 },
    { "kelp_front1_gif", Format::gif, 16, 16 },
    { "kelp_front2_gif", Format::gif, 16, 16 },
    { "kelp_left1_gif", Format::gif, 16, 16 },
    { "kelp_left2_gif", Format::gif, 16, 16 },
    { "kelp_right1_gif", Format::gif, 16, 16 },
    { "kelp_right2_gif", Format::gif, 16, 16 },
    { "vonny_back1_gif", Format::gif, 16, 16 },
    { "vonny_back2_gif", Format::gif, 16, 16 },
    { "vonny_front1_gif", Format::gif, 16, 16 },
    { "vonny_front2_gif", Format::gif, 16, 16 },
    { "vonny_left1_gif", Format::gif, 16, 16 },
    { "vonny_left2_gif", Format::gif, 16, 16 },
    { "vonny_right1_gif", Format::gif, 16, 16 },
    { "vonny_right2_gif", Format::gif, 16, 16 },
    { "zarra_back1_gif", Format::gif, 16, 16 },
    { "zarra_back2_gif", Format::gif, 16, 16 },
    { "zarra_front1_gif", Format::gif, 16, 16 },
    { "zarra_front2_gif", Format::gif, 16, 16 },
    { "zarra_left1_gif", Format::gif, 16, 16 },
    { "zarra_left2_gif", Format::gif, 16, 16 },
    { "zarra_right1_gif", Format::gif, 16, 16 },
    { "zarra_right2_gif", Format::gif, 16, 16 },
    { "mossa_back1_gif", Format::gif, 16, 16 },
    { "mossa_back2_gif", Format::gif, 16, 16 },
    { "mossa_front1_gif", Format::gif, 16, 16 },
    { "mossa_front2_gif", Format::gif, 16, 16 },
    { "mossa_left1_gif", Format::gif, 16, 16 },
    { "mossa_left2_gif", Format::gif, 16, 16 },
    { "mossa_right1_gif", Format::gif, 16, 16 },
    { "mossa_right2_gif", Format::gif, 16, 16 },
    { "pidge_back1_gif", Format::gif, 16, 16 },
    { "pidge_back2_gif", Format::gif, 16, 16 },
    { "pidge_front1_gif", Format::gif, 16, 16 },
    { "pidge_front2_gif", Format::gif, 16, 16 },
    { "pidge_left1_gif", Format::gif, 16, 16 },
    { "pidge_left2_gif", Format::gif, 16, 16 },
    { "pidge_right1_gif", Format::gif, 16, 16 },
    { "pidge_right2_gif", Format::gif, 16, 16 },
    { "tesk_back1_gif", Format::gif, 16, 16 },
    { "tesk_back2_gif", Format::gif, 16, 16 },
    { "tesk_front1_gif", Format::gif, 16, 16 },
    { "tesk_front2_gif", Format::gif, 16, 16 },
    { "tesk_left1_gif", Format::gif, 16, 16 },
    { "tesk_left2_gif", Format::gif, 16, 16 },
    { "tesk_right1_gif", Format::gif, 16, 16 },
    { "tesk_right2_gif", Format::gif, 16, 16 },
    { "quib_back1_gif", Format::gif, 16, 16 },
    { "quib_back2_gif", Format::gif, 16, 16 },
    { "quib_front1_gif", Format::gif, 16, 16 },
    { "quib_front2_gif", Format::gif, 16, 16 },
    { "quib_left1_gif", Format::gif, 16, 16 },
    { "quib_left2_gif", Format::gif, 16, 16 },
    { "quib_right1_gif", Format::gif, 16, 16 },
    { "quib_right2_gif", Format::gif, 16, 16 },
    { "rumbo_back1_gif", Format::gif, 16, 16 },
    { "rumbo_back2_gif", Format::gif, 16, 16 },
    { "rumbo_front1_gif", Format::gif, 16, 16 },
    { "rumbo_front2_gif", Format::gif, 16, 16 },
    { "rumbo_left1_gif", Format::gif, 16, 16 },
    { "rumbo_left2_gif", Format::gif, 16, 16 },
    { "rumbo_right1_gif", Format::gif, 16, 16 },
    { "rumbo_right2_gif", Format::gif, 16, 16 },
    { "oni_atk_png", Format::png, 16, 16 },
    { "oni_s1_png", Format::png, 16, 16 },
    { "oni_s2_png", Format::png, 16, 16 },
    { "oni_s3_png", Format::png, 16, 16 },
    { "oni_w1_png", Format::png, 16, 16 },
    { "oni_w2_png", Format::png, 16, 16 },
    { "pos_air_png", Format::png, 16, 16 },
    { "pos_ground_png", Format::png, 16, 16 },
    { "pos_held_png", Format::png, 16, 16 },
    { "pos_land_png", Format::png, 16, 16 },
    { "pos_king_ground_png", Format::png, 16, 20 },
    { "pos_king_air_png", Format::png, 16, 20 },
    { "pos_peek_png", Format::png, 16, 16 },
    { "star_blue_gif", Format::gif, 16, 16 },
    { "star_orange_gif", Format::gif, 16, 16 },
    { "star_pink_gif", Format::gif, 16, 16 },
    { "bimsy_logo_clean_png", Format::png, 138, 55 },
    { "kelp_png", Format::png, 398, 640 },
    { "vonny_png", Format::png, 267, 640 },
    { "zarra_png", Format::png, 500, 640 },
    { "mossa_png", Format::png, 415, 640 },
    { "pidge_png", Format::png, 408, 640 },
    { "tesk_png", Format::png, 345, 640 },
    { "quib_png", Format::png, 342, 640 },
    { "rumbo_png", Format::png, 427, 640 },
    { "posflip1_png", Format::png, 16, 16 },
    { "posflip2_png", Format::png, 16, 16 },
    { "posflip3_png", Format::png, 16, 16 },
    { "posflip4_png", Format::png, 16, 16 },
    { "posflip5_png", Format::png, 16, 16 },
    { "nyoki1_png", Format::png, 16, 16 },
    { "nyoki2_png", Format::png, 16, 16 },
    { "nyoki3_png", Format::png, 16, 16 },
    { "nyoki4_png", Format::png, 16, 16 },
    { "nyoki5_png", Format::png, 16, 16 },
    { "nyoki6_png", Format::png, 16, 16 },
    { "nyoki7_png", Format::png, 16, 16 },
    { "dust1_png", Format::png, 16, 16 },
    { "dust2_png", Format::png, 16, 16 },
    { "dust3_png", Format::png, 16, 16 },
    { "dust4_png", Format::png, 16, 16 },
    { "dust5_png", Format::png, 16, 16 },
    { "dust6_png", Format::png, 16, 16 },
    { "kingpos1_png", Format::png, 16, 16 },
    { "kingpos2_png", Format::png, 16, 16 },
    { "crown_png", Format::png, 9, 9 },
    { "lumo1_png", Format::png, 16, 16 },
    { "lumo2_png", Format::png, 16, 16 },
    { "tutorial_bubble_png", Format::png, 144, 32 },
    { "share_color_jpg", Format::jpeg, 1280, 816 },
    { "share_line_jpg", Format::jpeg, 1280, 816 },
    { "bimsy_logo_orig_png", Format::png, 1200, 490 },
    { "skin1_png", Format::png, 396, 700 },
    { "skin2_png", Format::png, 467, 700 },
    { "skin3_png", Format::png, 393, 700 },
    { "skin4_png", Format::png, 465, 700 },
    { "skin5_png", Format::png, 369, 700 },
    { "skin6_png", Format::png, 377, 700 },
    { "skin7_png", Format::png, 357, 700 },
    { "poschibi_white_png", Format::png, 16, 16 },
    { "hime_scenes_txt", Format::text, 0, 0 },
    { "hime_scenes_en_txt", Format::text, 0, 0 },
    { "hime_scenes_zh_txt", Format::text, 0, 0 },
    { "hime_scenes_ko_txt", Format::text, 0, 0 },
    { "hime_scenes_es_txt", Format::text, 0, 0 },
    { "poschibi_png", Format::png, 16, 16 },
    { "map_pos_seisou_png", Format::png, 20, 26 },
    { "poschibi_t2_png", Format::png, 16, 16 },
    { "poschibi_t3_png", Format::png, 16, 16 },
    { "medal_gold_png", Format::png, 28, 28 },
    { "medal_empty_png", Format::png, 28, 28 },
    { "medal_mini_gold_png", Format::png, 12, 12 },
    { "medal_mini_empty_png", Format::png, 12, 12 },
    { "BestTenDOT_otf", Format::font, 0, 0 },};

// True only if data is at least prefixSize long and begins with those bytes, so a short block is
// never read past its end.
bool startsWith (const char* data, int size, const char* prefix, int prefixSize)
{
    return size >= prefixSize && std::memcmp (data, prefix, (size_t) prefixSize) == 0;
}

// Starts after the two-byte start marker and returns true only when marker 0xc0 is met before any
// rejected marker; a byte other than 0xff where a marker should start, or running out of bytes,
// gives false.
bool isBaselineJpeg (const juce::uint8* p, int size)
{
    // Walk the marker segments up to the first frame header.
    for (int i = 2; i + 4 <= size;)
    {
        // Each step needs four bytes at i: the 0xff, the marker and a big-endian segment length.
        if (p[i] != 0xff)
            return false;
        const int marker = p[i + 1];
        if (marker == 0xc0)
            return true;
        // Markers 0xc1 to 0xcf end the walk with false, except 0xc4, 0xc8 and 0xcc, which are
        // skipped like any other segment.
        if (marker >= 0xc1 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc)
            return false;
        // Jumps past the 0xff and marker bytes plus the length read at i + 2, so the length is
        // taken to include its own two bytes: a length of 16 moves i by 18.
        i += 2 + ((p[i + 2] << 8) | p[i + 3]);
    }
    return false;
}

// Collects, in file order, the id of each line starting with '[': the trimmed text between the
// first '[' and the first ']' after it, or the rest of the line if there is no ']'. A line "[
// story10 ]" gives "story10"; brackets later on a line that does not start with one are ignored.
juce::StringArray sceneIds (const juce::String& script)
{
    juce::StringArray ids;
    for (const auto& line : juce::StringArray::fromLines (script))
        if (line.startsWithChar ('['))
            ids.add (line.fromFirstOccurrenceOf ("[", false, false).upToFirstOccurrenceOf ("]", false, false).trim());
    return ids;
}
} // namespace

TEST (NamedResources, TableHoldsEveryNameInOrder)
{
    // Both the library count and the local table must be 138, so a resource added on one side only
    // fails here before the per-index checks.
    ASSERT_EQ (getNumNamedResources(), 138);
    ASSERT_EQ ((int) std::size (expectedResources), 138);

    for (int i = 0; i < 138; ++i)
        EXPECT_STREQ (getNamedResourceName (i), expectedResources[i].name) << i;

    // Indices outside 0 to 137 on either side give nullptr rather than a name.
    EXPECT_EQ (getNamedResourceName (-1), nullptr);
    EXPECT_EQ (getNamedResourceName (138), nullptr);
}

TEST (NamedResources, EveryResourceHasItsFormatAndSize)
{
    // Collects each data pointer; the final size check of 138 requires that no two names share the
    // same bytes.
    std::set<const char*> blocks;

    for (const auto& e : expectedResources)
    {
        SCOPED_TRACE (e.name);
        // -1 is a sentinel: the ASSERT below fails if getNamedResource does not write a positive
        // size.
        int size = -1;
        const char* data = getNamedResource (e.name, size);
        ASSERT_NE (data, nullptr);
        ASSERT_GT (size, 0);
        blocks.insert (data);

        const auto* bytes = reinterpret_cast<const juce::uint8*> (data);

        // Images are checked for their file signature first and then decoded, so a block with the
        // right header but broken content still fails on isValid or on its size.
        switch (e.format)
        {
            case Format::gif:
            case Format::png:
            case Format::jpeg:
            {
                if (e.format == Format::gif)
                {
                    EXPECT_TRUE (startsWith (data, size, "GIF89a", 6) || startsWith (data, size, "GIF87a", 6));
                }
                if (e.format == Format::png)
                {
                    EXPECT_TRUE (startsWith (data, size, "\x89PNG\r\n\x1a\n", 8));
                }
                if (e.format == Format::jpeg)
                {
                    EXPECT_TRUE (startsWith (data, size, "\xff\xd8\xff", 3));
                    // The JPEGs must also reach marker 0xc0 in the walk defined above.
                    EXPECT_TRUE (isBaselineJpeg (bytes, size));
                }

                // loadFrom chooses a decoder by the bytes themselves, so this also confirms the
                // signature belongs to a decodable file.
                const auto image = juce::ImageFileFormat::loadFrom (data, (size_t) size);
                ASSERT_TRUE (image.isValid());
                EXPECT_EQ (image.getWidth(), e.width);
                EXPECT_EQ (image.getHeight(), e.height);
                break;
            }

            case Format::text:
            {
                // Script rules: valid UTF-8, no byte-order mark, at least one CRLF line ending and
                // exactly 98 scene headers; each of the five language files is held to them.
                EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (data, size));
                EXPECT_FALSE (startsWith (data, size, "\xef\xbb\xbf", 3)) << "no byte-order mark";
                const auto text = juce::String::fromUTF8 (data, size);
                EXPECT_TRUE (text.contains ("\r\n"));
                EXPECT_EQ (sceneIds (text).size(), 98);
                break;
            }

            case Format::font:
            {
                EXPECT_TRUE (startsWith (data, size, "OTTO", 4)) << "OpenType with CFF outlines";
                // Loads the font from memory; the name must come out as BestTenDOT and each listed
                // code point must map to a glyph other than 0, the index fonts give a missing
                // glyph.
                const auto typeface = juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
                ASSERT_NE (typeface, nullptr);
                EXPECT_EQ (typeface->getName(), "BestTenDOT");

                // The game's fallback glyphs: Latin, kana, hangul and a hanzi.
                for (const auto cp : { (juce::juce_wchar) 'A', (juce::juce_wchar) 0xe9, (juce::juce_wchar) 0x3042,
                                       (juce::juce_wchar) 0x30ab, (juce::juce_wchar) 0xd55c, (juce::juce_wchar) 0x8272,
                                       (juce::juce_wchar) 0x4e2d })
                {
                    const auto glyph = typeface->getNominalGlyphForCodepoint (cp);
                    EXPECT_TRUE (glyph.has_value() && *glyph != 0) << std::hex << (int) cp;
                }
                break;
            }
        }
    }

    EXPECT_EQ (blocks.size(), 138u) << "every name has bytes of its own";
}

TEST (NamedResources, TranslationsHoldTheSameScenesAsTheBaseScript)
{
    // Reads a named script and returns its scene ids in file order.
    auto ids = [] (const char* name)
    {
        int size = 0;
        const char* data = getNamedResource (name, size);
        return sceneIds (juce::String::fromUTF8 (data, size));
    };

    const auto base = ids ("hime_scenes_txt");
    ASSERT_EQ (base.size(), 98);
    EXPECT_EQ (base[0], "story10");
    EXPECT_EQ (base[97], "duo2_zarra_kelp");

    // StringArray equality compares element by element, so each translation must list the same ids
    // in the same order as the base script, not just the same set.
    for (const auto* name : { "hime_scenes_en_txt", "hime_scenes_zh_txt", "hime_scenes_ko_txt", "hime_scenes_es_txt" })
        EXPECT_EQ (ids (name), base) << name;
}

TEST (NamedResources, NamesThatAreNotStoredGiveNothing)
{
    // Near misses of stored names: other case, a dot for the underscore, no suffix, a trailing
    // space, another separator, names that follow the stored pattern but are not in the table, and
    // the empty string; lookup must be exact.
    const char* misses[] { "Skin1_png", "SKIN1_PNG", "skin1.png", "skin1", "skin1_png ", "BestTen-DOT.otf",
                           "bestTenDOT_otf", "skin8_png", "hime_scenes_ja_txt", "" };

    for (const auto* name : misses)
    {
        // 12345 is a sentinel, so the check shows a miss writes 0 into size rather than leaving it
        // alone.
        int size = 12345;
        EXPECT_EQ (getNamedResource (name, size), nullptr) << name;
        EXPECT_EQ (size, 0) << name;
    }

    int size = 12345;
    // A null name is treated as a miss: nullptr back and size cleared to 0.
    EXPECT_EQ (getNamedResource (nullptr, size), nullptr);
    EXPECT_EQ (size, 0);
}
