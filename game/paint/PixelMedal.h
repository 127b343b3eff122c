#pragma once

#include <juce_graphics/juce_graphics.h>

namespace morva::game
{

/** The 7 x 7 medal in 2 x 2 pixels from (x, y) made even (rounded down), every colour passed
    through the palette fade at `fadeLevel`. Leaves the colour opaque black. */
void drawPixelMedal (juce::Graphics& g, int x, int y, int fadeLevel);

} // namespace morva::game
