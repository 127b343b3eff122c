#pragma once

#include <juce_graphics/juce_graphics.h>

/*  The game's two fixed bitmap fonts for numbers, labels and short Latin texts: a 3 x 5 font
    drawn in 2 x 2 pixel cells and a 5 x 7 font drawn at any whole scale, with an optional
    outline. Each code point is one character; characters the fonts lack are blank but still
    take their place. Localised texts use the glyph font instead (text/PixelText.h).
*/

namespace morva::game
{

/** Where x lies on the text: 0 centre, 1 left edge, 2 right edge. */
enum TextAlign : int
{
    alignCentre = 0,
    alignLeft = 1,
    alignRight = 2
};

/** The 3 x 5 font: a character every 8 pixels; a centred text starts on an even x. */
void drawTinyText (juce::Graphics& g, const juce::String& text, int x, int y, juce::uint32 colour, int align);

/** The 5 x 7 font: cells of scale x scale pixels, a character every 6 x scale pixels. An
    outline colour with any alpha first draws the text in it at the eight neighbouring offsets
    of one scale; at even scales a centred text starts on an even x. */
void drawSmallText (juce::Graphics& g, const juce::String& text, int x, int y, int scale, juce::uint32 colour,
                    int align, juce::uint32 outline);

/** The inked width of a 5 x 7 text: scale x (6 n - 1) for n characters (-scale when empty). */
int getSmallTextWidth (const juce::String& text, int scale);

/** The 5 x 7 font at scale 2, centred on x with its left edge snapped to the even grid. */
void drawSmallTextCentred (juce::Graphics& g, const juce::String& text, int x, int y, juce::uint32 colour,
                           juce::uint32 outline);

} // namespace morva::game
