/*
 * Finds the glyph for a code point in built-in tables: the game language's own table first when
 * asked for, then the common table. Failing both, it rasterises one through an optional fallback.
 * Rasterised glyphs are kept in `made` and failures in `missing`, so the fallback is asked at most
 * once per code point; `typefaceQueries` counts those asks.
 */
#include "GlyphFont.h"

#include <algorithm>

namespace morva::game
{
namespace
{
template <size_t N>
const Glyph* searchSorted (const std::array<Glyph, N>& table, std::uint32_t codePoint)
{
    // lower_bound needs each language table sorted by ascending code point; the common table is
    // scanned linearly instead.
    const auto it = std::lower_bound (table.begin(), table.end(), codePoint,
                                      [] (const Glyph& g, std::uint32_t c) { return g.codePoint < c; });
    return it != table.end() && it->codePoint == codePoint ? &*it : nullptr;
}

const Glyph* searchLanguageTable (int language, std::uint32_t codePoint)
{
    switch (language)
    {
        case 2: return searchSorted (glyphs::glyphTableZh, codePoint);
        case 3: return searchSorted (glyphs::glyphTableKo, codePoint);
        case 4: return searchSorted (glyphs::glyphTableEs, codePoint);
        // Only languages 2, 3 and 4 have their own table; any other language falls through to the
        // common table.
        default: return nullptr;
    }
}
} // namespace

GlyphFont::GlyphFont() = default;

GlyphFont::GlyphFont (int gameLanguage, std::unique_ptr<GlyphRasteriser> rasteriser)
    : language (gameLanguage), fallback (std::move (rasteriser))
{
}

GlyphFont::~GlyphFont() = default;
GlyphFont::GlyphFont (GlyphFont&&) noexcept = default;
GlyphFont& GlyphFont::operator= (GlyphFont&&) noexcept = default;

const Glyph* GlyphFont::findInTables (std::uint32_t codePoint, GlyphChoice choice) const
{
    if (choice == GlyphChoice::languageFirst)
        if (const auto* g = searchLanguageTable (language, codePoint))
            return g;

    for (const auto& g : glyphs::glyphTableCommon)
        if (g.codePoint == codePoint)
            return &g;
    return nullptr;
}

const Glyph* GlyphFont::findGlyph (std::uint32_t codePoint, GlyphChoice choice) const
{
    if (const auto* g = findInTables (codePoint, choice))
        return g;

    if (const auto it = made.find (codePoint); it != made.end())
        return &it->second;

    if (fallback == nullptr || missing.count (codePoint) != 0)
        return nullptr;

    ++typefaceQueries;
    if (const auto glyph = fallback->rasterise (codePoint))
        return &made.emplace (codePoint, *glyph).first->second;

    missing.insert (codePoint);
    return nullptr;
}

} // namespace morva::game
