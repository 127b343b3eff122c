#pragma once

#include <juce_graphics/juce_graphics.h>

/*  The game's fade to black, as an 8-bit console does it: a colour is snapped to the nearest
    colour of a 64-colour console palette (four brightness rows of sixteen) and moved down
    that many rows; four rows down, or a colour that is nearly black already, is black. The
    fade thus steps through three coarse levels and shifts hues as the console's palette does.
*/

namespace morva::game
{

/** The colour faded by a level: unchanged (alpha too) at level 0 or below, opaque black at 4
    or above or for colours whose brightest channel is below 0.1; otherwise the nearest palette
    entry (ties to the lower index) that many rows darker, opaque. Message thread only: the
    nearest-entry results are kept for the life of the process. */
juce::uint32 paletteShade (juce::uint32 argb, int level);

/** A new image of the same size and format with every pixel faded: four-channel pixels read
    as they are stored, three-channel pixels as opaque, single-channel pixels as grey; the
    alpha is taken as opaque before fading and the results are opaque. */
juce::Image makePaletteFadedCopy (const juce::Image& source, int level);

/** Draws the faded copy of the source over the context at the origin, unscaled; nothing at
    level 0 or below or when the clip is empty. */
void drawPaletteFaded (juce::Graphics& g, const juce::Image& source, int level);

} // namespace morva::game
