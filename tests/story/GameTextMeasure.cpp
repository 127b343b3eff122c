#include "story/GameTextMeasure.h"

#include "BimsyGlyphTables.h"
#include "ui/look/NamedResources.h"

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <span>

namespace morva::storytest
{
const std::array<GameLanguage, 5> gameLanguages { {
    { 0, "ja", "hime_scenes_txt" },
    { 1, "en", "hime_scenes_en_txt" },
    { 2, "zh", "hime_scenes_zh_txt" },
    { 3, "ko", "hime_scenes_ko_txt" },
    { 4, "es", "hime_scenes_es_txt" },
} };

namespace
{
using morva::glyphs::Glyph;

const Glyph* find (std::span<const Glyph> table, juce::juce_wchar cp)
{
    const auto it = std::lower_bound (table.begin(), table.end(), (std::uint32_t) cp,
                                      [] (const Glyph& g, std::uint32_t c) { return g.codePoint < c; });
    return it != table.end() && it->codePoint == (std::uint32_t) cp ? &*it : nullptr;
}

std::span<const Glyph> languageTable (int language)
{
    switch (language)
    {
        case 2: return morva::glyphs::glyphTableZh;
        case 3: return morva::glyphs::glyphTableKo;
        case 4: return morva::glyphs::glyphTableEs;
        default: return {};
    }
}

/** The stored typeface and the scale from its portable metrics to a 1000-unit em. */
struct StoredTypeface
{
    juce::Typeface::Ptr typeface;
    float scale = 0.0f;

    StoredTypeface()
    {
        int size = 0;
        if (const char* data = getNamedResource ("BestTenDOT_otf", size))
        {
            typeface = juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
            if (typeface != nullptr)
                scale = 1000.0f / typeface->getMetrics (juce::TypefaceMetricsKind::portable).heightToPoints;
        }
    }

    std::optional<int> advance (juce::juce_wchar cp) const
    {
        if (typeface == nullptr)
            return std::nullopt;
        const auto glyph = typeface->getNominalGlyphForCodepoint (cp);
        if (! glyph.has_value() || *glyph == 0)
            return std::nullopt;
        const float width = typeface->getStringWidth (juce::TypefaceMetricsKind::portable, juce::String::charToString (cp), 1.0f, 1.0f);
        return juce::roundToInt (width * scale / 100.0f);
    }
};

const StoredTypeface& storedTypeface()
{
    static const StoredTypeface typeface;
    return typeface;
}
} // namespace

GlyphAdvances::GlyphAdvances (int gameLanguage) : language (gameLanguage) {}

std::optional<int> GlyphAdvances::advance (juce::juce_wchar cp) const
{
    if (const auto* g = find (languageTable (language), cp))
        return (int) g->advance;
    for (const auto& g : morva::glyphs::glyphTableCommon)
        if (g.codePoint == (std::uint32_t) cp)
            return (int) g.advance;
    return storedTypeface().advance (cp);
}

int GlyphAdvances::sumOfAdvances (const juce::String& line) const
{
    int sum = 0;
    for (auto p = line.getCharPointer(); ! p.isEmpty(); ++p)
        sum += advance (*p).value_or (0);
    return sum;
}

juce::String GlyphAdvances::missing (const juce::String& text) const
{
    juce::String out;
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        if (*p != '\n' && ! advance (*p).has_value())
            out += juce::String::charToString (*p);
    return out;
}

GameStrings::GameStrings()
{
    juce::StringArray lines;
    lines.addLines (juce::File (MORVA_STRING_TABLE).loadFileAsString());
    for (const auto& line : lines)
    {
        if (line.isEmpty() || line.startsWithChar ('#'))
            continue;
        juce::StringArray cells;
        cells.addTokens (line, "\t", "");
        std::array<juce::String, 5> row;
        for (int i = 0; i < 5; ++i)
            row[(size_t) i] = cells[i + 1];
        rows[cells[0].getIntValue()] = row;
    }
}

juce::String GameStrings::cell (int row, int gameLanguage) const
{
    const auto it = rows.find (row);
    return it != rows.end() ? it->second[(size_t) juce::jlimit (0, 4, gameLanguage)] : juce::String();
}
} // namespace morva::storytest
