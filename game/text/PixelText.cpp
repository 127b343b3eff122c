/*
 * Measures and draws one line of glyph-font text. Both walk the string's code points and ask the
 * font with the same choice, so drawing advances exactly as the width measured for centring, and
 * characters without a glyph are skipped in both. Each glyph is filled as horizontal runs of set
 * bits.
 */
#include "PixelText.h"

#include <algorithm>

namespace morva::game
{
namespace
{
/** The inked runs of each row as whole rectangles: the same pixels as one square per font
    pixel, in a fraction of the fills. */
void fillGlyph (juce::Graphics& g, const Glyph& glyph, int x, int y, int scale)
{
    for (int row = 0; row < 13; ++row)
    {
        // Only the low 10 bits are columns; 0b0000111001 fills one rectangle for column 0 and one
        // three wide from column 3.
        const unsigned bits = glyph.rows[row] & 0x3ffu;
        for (int k = 0; k < 10;)
        {
            if ((bits & (1u << k)) == 0)
            {
                ++k;
                continue;
            }
            const int start = k;
            while (k < 10 && (bits & (1u << k)) != 0)
                ++k;
            g.fillRect (x + start * scale, y + row * scale, (k - start) * scale, scale);
        }
    }
}
} // namespace

int getPixelTextWidth (const GlyphFont& font, const juce::String& text, int scale, GlyphChoice choice)
{
    int width = 0;
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
        if (const auto* glyph = font.findGlyph ((std::uint32_t) p.getAndAdvance(), choice))
            width += (int) glyph->advance * scale;
    // Subtracting one scale drops the trailing gap; std::max keeps 0 when no glyph added width.
    return std::max (0, width - scale);
}

void drawPixelText (juce::Graphics& g, const GlyphFont& font, const juce::String& text, int centreX, int y,
                    juce::uint32 colour, int scale, GlyphChoice choice)
{
    const int width = getPixelTextWidth (font, text, scale, choice);
    g.setColour (juce::Colour (colour));

    int x = centreX - width / 2;
    if (scale == 2)
    {
        // Integer division rounds toward zero, so -3 becomes -2 and 5 becomes 4.
        x = x / 2 * 2;
        y = y / 2 * 2;
    }

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
        if (const auto* glyph = font.findGlyph ((std::uint32_t) p.getAndAdvance(), choice))
        {
            fillGlyph (g, *glyph, x, y, scale);
            x += (int) glyph->advance * scale;
        }
}

} // namespace morva::game
