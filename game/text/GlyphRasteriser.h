#pragma once

#include "BimsyGlyphTables.h"

#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <optional>

namespace morva::game
{

using Glyph = glyphs::Glyph;

/** True for the code points of Unicode's White_Space property (the whole code point is tested:
    U+13000 is a hieroglyph, not the ideographic space U+3000). */
bool isWhiteSpaceCodePoint (std::uint32_t codePoint) noexcept;

/** Makes 10 x 13 glyphs of the pixel typeface for characters the glyph tables lack.

    The typeface is drawn on a grid of 100-unit font pixels in a 1000-unit em: the outline of
    the character's glyph is sampled at the centre of every pixel, (100 k + 50, 1030 - 100 j)
    with y up from the baseline, and its advance is what HarfBuzz shapes for the character
    alone with ligatures and contextual forms off, in whole font pixels (ties to even).
    HarfBuzz is the copy the framework builds in; the font it shapes with is made from the
    typeface's own stored bytes. */
class GlyphRasteriser
{
public:
    /** Null when there is no typeface or no bytes to shape with. The bytes must outlive the
        rasteriser (stored resources live as long as the process). */
    static std::unique_ptr<GlyphRasteriser> create (juce::Typeface::Ptr typeface, const void* fontBytes, size_t numBytes);
    /** For the game's pixel typeface, made from the stored font BestTenDOT; null without it. */
    static std::unique_ptr<GlyphRasteriser> forStoredTypeface (juce::Typeface::Ptr typeface);
    ~GlyphRasteriser();

    /** The glyph, or nothing when the typeface has none for the character or its outline is
        empty (an empty outline is a glyph only for white space). */
    std::optional<Glyph> rasterise (std::uint32_t codePoint) const;

private:
    struct Shaper;
    GlyphRasteriser (juce::Typeface::Ptr, std::unique_ptr<Shaper>);

    bool sampleRows (std::uint32_t codePoint, std::uint16_t (&rows)[13]) const;
    double shapedAdvance (std::uint32_t codePoint) const;

    juce::Typeface::Ptr typeface;
    std::unique_ptr<Shaper> shaper;
};

} // namespace morva::game
