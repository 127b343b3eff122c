#pragma once

#include <juce_graphics/juce_graphics.h>

/*  Small drawing routines on the 320 x 480 logical screen that many screens share. Images are
    drawn with the lowest resampling quality at the opacity of the current colour.
*/

namespace morva::game
{

/** The hop of a jump: 4x(1 - x) for 0 < x < 1, else 0. */
float hopCurve (float x) noexcept;

/** The image at (x, y) scaled to a size x size square; a null image draws nothing. */
void drawSprite (juce::Graphics& g, const juce::Image& image, float x, int y, int size);

/** A twinkle that shows for 0.36 s in every 2.4 s: a 2 x 2 dot growing to a plus sign with
    arms of two blocks and shrinking back in 0.072 s steps; a negative time shows the dot. */
void drawPixelSparkle (juce::Graphics& g, int x, int y, float t);

/** Text in the 5 x 7 pixel font at a scale; align 0 centres it on x; outline 0 draws none.
    The font is not drawn yet: nothing is drawn. */
void drawSmallText (juce::Graphics& g, const juce::String& text, int x, int y, int scale, juce::uint32 colour,
                    int align, juce::uint32 outline);

/** 7 x 4 pixel arrows with a dark outline. Not drawn yet. */
void drawDownArrowMarker (juce::Graphics& g, int x, int y, int bob);
void drawUpArrowMarker (juce::Graphics& g, int x, int y);

/** The id of the scene and map bottom button under a point: 6 at (80, 390), 5 at (160, 390),
    2 at (240, 390), each 64 pixels square; -1 elsewhere. */
int getSceneButtonAt (float x, float y) noexcept;

} // namespace morva::game
