/*
 * Turns a text into the lit dots of its glyphs, placed left to right by each glyph's advance.
 */
#include "BonusText.h"

#include <algorithm>

namespace morva::game
{

BonusTextLayout makeBonusTextLayout (const GlyphFont& font, const juce::String& text)
{
    BonusTextLayout layout;
    int pen = 0, index = 0;
    // The index grows for every code point, even one skipped for lacking a glyph, but the pen
    // moves only by the advances of glyphs that were found.
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++index)
    {
        const auto* glyph = font.findGlyph ((std::uint32_t) p.getAndAdvance());
        if (glyph == nullptr)
            continue;
        // Each glyph row is a bitmask in which bit c lights column c, over 13 rows of 10 columns.
        for (int row = 0; row < 13; ++row)
            for (int column = 0; column < 10; ++column)
                if ((glyph->rows[row] & (1u << column)) != 0)
                {
                    layout.dots.push_back ({ pen + column, row, index });
                    layout.minX = std::min (layout.minX, pen + column);
                    layout.maxX = std::max (layout.maxX, pen + column);
                }
        pen += (int) glyph->advance;
    }
    return layout;
}

} // namespace morva::game
