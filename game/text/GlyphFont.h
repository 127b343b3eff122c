#pragma once

#include "GlyphRasteriser.h"

#include <map>
#include <memory>
#include <set>

namespace morva::game
{

/** Which glyphs a text may use: the game language's table first, or only the tables built
    into the game (a text that must look the same in every language). */
enum class GlyphChoice
{
    languageFirst,
    builtInOnly
};

/** The game's 10 x 13 glyph font: the glyph tables compiled into the game, then glyphs made
    from the pixel typeface for any other character, each made once and kept for the life of
    the font, as are the characters the typeface cannot draw.

    A character is looked up, first hit wins: the game language's own table (Chinese, Korean
    or Spanish; by binary search), the common table (scanned in order), the glyphs already
    made, then the typeface (unless it already failed for that character).

    Lookups fill the caches, so a const font still learns; it is used on the message thread
    only. Returned pointers stay valid for the life of the font. */
class GlyphFont
{
public:
    /** The common table only, no fallback. */
    GlyphFont();
    /** For a game language (0 ja, 1 en, 2 zh, 3 ko, 4 es); the rasteriser may be null. */
    GlyphFont (int language, std::unique_ptr<GlyphRasteriser> fallback);
    ~GlyphFont();
    GlyphFont (GlyphFont&&) noexcept;
    GlyphFont& operator= (GlyphFont&&) noexcept;

    const Glyph* findGlyph (std::uint32_t codePoint, GlyphChoice choice = GlyphChoice::languageFirst) const;

    int getLanguage() const noexcept { return language; }
    bool hasFallback() const noexcept { return fallback != nullptr; }
    size_t getNumMadeGlyphs() const noexcept { return made.size(); }
    size_t getNumMissing() const noexcept { return missing.size(); }
    /** How often the typeface was asked for a character. */
    int getNumTypefaceQueries() const noexcept { return typefaceQueries; }

private:
    const Glyph* findInTables (std::uint32_t codePoint, GlyphChoice choice) const;

    int language = 1;
    std::unique_ptr<GlyphRasteriser> fallback;
    mutable std::map<std::uint32_t, Glyph> made;
    mutable std::set<std::uint32_t> missing;
    mutable int typefaceQueries = 0;
};

} // namespace morva::game
