#pragma once

#include "GameState.h"

#include <juce_graphics/juce_graphics.h>

/*  The colour-restore show over the play screen: the board darkening, black bars closing in,
    the 765 medals spiralling into three big medals that fill with gold while a counter counts
    them, the big medals popping, spinning, glinting and gathering into a burst of rainbow
    rings, the friends' sparkles as their colours come back, and the heroine's pages in a black
    window. Drawn from the show's record after the play screen's own layers.
*/

namespace morva::game
{

/** The show over the frame painted so far (`frame` is the image `g` draws into: the board
    darkens through faded copies of it). Leaves the colour opaque black. */
void drawColourRestore (juce::Graphics& g, const juce::Image& frame, const GameView& view);

} // namespace morva::game
