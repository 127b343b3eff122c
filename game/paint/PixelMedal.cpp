/*
 * Paints the 7 x 7 medal art as 2 x 2 blocks on the even pixel grid, skipping cells whose colour
 * is 0 and fading every other through paletteShade.
 */
#include "PixelMedal.h"

#include "PaletteFade.h"
#include "sprites/ShowSprites.h"

#include <cmath>

namespace morva::game
{

void drawPixelMedal (juce::Graphics& g, int x, int y, int fadeLevel)
{
    // floor rounds toward minus infinity, so x = -3 gives -4.
    x = (int) std::floor (x / 2.0) * 2;
    y = (int) std::floor (y / 2.0) * 2;
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 7; ++c)
            if (const auto colour = medalPixelColour (medalPixelArt[(size_t) r][c]); colour != 0)
            {
                g.setColour (juce::Colour (paletteShade (colour, fadeLevel)));
                g.fillRect (x + 2 * c, y + 2 * r, 2, 2);
            }
    g.setColour (juce::Colours::black);
}

} // namespace morva::game
