#pragma once

#include <juce_graphics/juce_graphics.h>

/*  Small drawing routines on the 320 x 480 logical screen that many screens share. Images are
    drawn with the lowest resampling quality at the opacity of the current colour.
*/

namespace morva::game
{

/** The hop of a jump: 4x(1 - x) for 0 < x < 1, else 0. */
float hopCurve (float x) noexcept;

/** The whole image stretched onto the size x size square at (x, y), rounded to the nearest
    pixel (ties to even), nearest neighbour; a null image draws nothing. Leaves the context's
    resampling quality low. */
void drawSprite (juce::Graphics& g, const juce::Image& image, float x, float y, int size);

/** The whole image stretched onto the w x h rectangle at (x, y), nearest neighbour, at the
    opacity of the current colour. The stretched copies are made once and kept for the process
    (the last 2048 of them): a frame draws hundreds of small pictures at a handful of sizes,
    and copying pixels is far quicker than stretching them anew. Message thread. */
void drawImageScaled (juce::Graphics& g, const juce::Image& image, int x, int y, int w, int h);

/** The flat shadow under a sprite: a black bar at alpha 0x24, 4 pixels high, centred on cx
    and 2 pixels below cy. Leaves the colour opaque black. */
void drawSpriteShadow (juce::Graphics& g, float cx, float cy, int width);

/** The shadow under a hopping sprite, shrinking from 28 pixels on the ground to 16 at the top
    of the hop (its width a multiple of 4). */
void drawBounceShadow (juce::Graphics& g, float x, float y, float hop, float maxHop);

/** The speech-bubble picture as a nine-slice frame over (x, y, width, height): 16-pixel
    corners (the picture's 8-pixel corners doubled), edges and middle stretched; the middle
    column only when wider than 32, the middle row only when taller than 32. With tint the
    picture's alpha is filled with the current colour. Nothing without the picture. Leaves the
    context's resampling quality low. */
void drawBubbleFrame (juce::Graphics& g, const juce::Image& bubble, int x, int y, int width, int height, bool tint);

/** A twinkle that shows for 0.36 s in every 2.4 s: a 2 x 2 dot growing to a plus sign with
    arms of two blocks and shrinking back in 0.072 s steps; a negative time shows the dot. */
void drawPixelSparkle (juce::Graphics& g, int x, int y, float t);

/** 7 x 4 arrows of 2 x 2 cells with a 2-pixel dark outline, centred on x: the down arrow's
    wide row at y - 2 bob, the up arrow's tip at y (both made even toward zero). */
void drawDownArrowMarker (juce::Graphics& g, int x, int y, int bob);
void drawUpArrowMarker (juce::Graphics& g, int x, int y);
/** The down arrow standing over a 14-pixel map cell whose left edge is `left`, its tip 4
    pixels above the cell; lift raises it 2 pixels per step. */
void drawCellArrow (juce::Graphics& g, int left, int cellTop, int lift);

/** drawSpriteShadow on the even grid: width rounded down to even, left snap(cx - width / 2),
    top snap(cy) + 2. */
void drawSnappedShadow (juce::Graphics& g, float cx, float cy, int width);

/** The id of the scene and map bottom button under a point: 6 at (80, 390), 5 at (160, 390),
    2 at (240, 390), each 64 pixels square; -1 elsewhere. */
int getSceneButtonAt (float x, float y) noexcept;

} // namespace morva::game
