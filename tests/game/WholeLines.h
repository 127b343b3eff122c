#pragma once

#include "game/text/GlyphFont.h"
#include "game/text/PixelText.h"

#include <juce_graphics/juce_graphics.h>

/*  Whether a frame shows a line of the glyph font whole: the line drawn alone, as the painter
    means to draw it, and every pixel it inks looked up in the frame.
*/

namespace morva::test
{
struct LineInFrame
{
    int inked = 0;       ///< pixels the line inks on its own
    int missing = 0;     ///< of those, the ones the frame does not show in the line's colour
    int glyphless = 0;   ///< characters of the line without a glyph
};

/** The line at scale 2 with its top at y, centred on centreX, in the colour, from the built-in
    glyphs (the heroine's fixed lines are drawn so in every language). */
inline LineInFrame findLineInFrame (const juce::Image& frame, const game::GlyphFont& font, const juce::String& text,
                                    int centreX, int y, juce::uint32 colour)
{
    const auto choice = game::GlyphChoice::builtInOnly;
    LineInFrame result;
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
        result.glyphless += font.findGlyph ((std::uint32_t) p.getAndAdvance(), choice) == nullptr ? 1 : 0;

    juce::Image alone (juce::Image::ARGB, frame.getWidth(), frame.getHeight(), true, juce::SoftwareImageType());
    {
        juce::Graphics g (alone);
        game::drawPixelText (g, font, text, centreX, y, colour, 2, choice);
    }
    for (int py = 0; py < alone.getHeight(); ++py)
        for (int px = 0; px < alone.getWidth(); ++px)
            if (alone.getPixelAt (px, py).getAlpha() > 0)
            {
                ++result.inked;
                result.missing += frame.getPixelAt (px, py).getARGB() != colour ? 1 : 0;
            }
    return result;
}
} // namespace morva::test
