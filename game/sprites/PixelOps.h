#pragma once

#include <juce_graphics/juce_graphics.h>

/*  The pixel operations that derive the game's images from the stored ones. Colours are read
    and written unpremultiplied. Every operation leaves a null image alone (or returns a null
    image for one).
*/

namespace morva::game
{

/** In place: every pixel with alpha above 7 becomes the dark ink (18, 18, 20), alpha kept. */
void makeSilhouette (juce::Image& image);

/** In place: alpha below 128 becomes a fully transparent pixel; every other pixel becomes
    opaque in its own colour. */
void hardenAlpha (juce::Image& image);

/** A new ARGB image whose column x is the source's column width - 1 - x. */
juce::Image makeMirroredImage (const juce::Image& image);

/** A new ARGB image whose row y is the source's row height - 1 - y. */
juce::Image makeUpsideDownImage (const juce::Image& image);

/** A new ARGB image turned a quarter turn: source pixel (x, y) lands at (height - 1 - y, x). */
juce::Image makeQuarterTurnedImage (const juce::Image& image);

/** In place: the image becomes ARGB and every pixel whose red, green and blue equal the key's
    becomes fully transparent, whatever its alpha. */
void clearKeyColour (juce::Image& image, juce::Colour key);

/** A copy in which every pixel with alpha 128 or more becomes the grey
    v = min(230, N(N(0.3 R + 0.59 G + 0.11 B) x 0.55 + 110)), N rounding halves away from 0. */
juce::Image makeGreySprite (const juce::Image& image);

/** A copy with each channel moved from the luma (0.299, 0.587, 0.114) by the saturation
    factor and truncated into 0..255; 0 gives grey, 1 the same colours. Transparent pixels are
    copied as they are. */
juce::Image adjustImageSaturation (const juce::Image& image, float saturation);

/** The image scaled to the height, keeping its proportions (width at least 1), with the lowest
    resampling quality. */
juce::Image scaleToHeight (const juce::Image& image, int height);

/** The points of every fully opaque pixel, row by row. */
std::vector<juce::Point<int>> findOpaquePixels (const juce::Image& image);

} // namespace morva::game
