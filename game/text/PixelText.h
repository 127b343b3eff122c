#pragma once

#include "GlyphFont.h"

namespace morva::game
{

/** Width in screen pixels of one line of text in the glyph font: the advances (times the
    scale) of the characters that have a glyph, less the last pixel column's gap of one
    scale; 0 for an empty text or one without any glyph. Characters without a glyph take no
    room. A line feed is an ordinary character here. */
int getPixelTextWidth (const GlyphFont& font, const juce::String& text, int scale,
                       GlyphChoice choice = GlyphChoice::languageFirst);

/** One line of text in the glyph font, centred on centreX with its top at y, every font pixel
    a scale x scale square in the colour. At scale 2 the start is moved to even coordinates
    (toward zero), so the text sits on the game's 2 x 2 pixel grid. */
void drawPixelText (juce::Graphics& g, const GlyphFont& font, const juce::String& text, int centreX, int y,
                    juce::uint32 colour, int scale, GlyphChoice choice = GlyphChoice::languageFirst);

} // namespace morva::game
