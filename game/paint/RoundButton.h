#pragma once

#include <juce_graphics/juce_graphics.h>

namespace morva::game
{

/** A filled disc of radius big (2 x 2) pixels centred on (cx, cy) made even: 2 radius rows of
    2 pixels. Nothing for a radius of 0 or less. */
void fillPixelDisc (juce::Graphics& g, int cx, int cy, int radius, juce::uint32 colour);

/** A circular screen button with the icon of its kind (1 retry, 2 and 4 play, 3 map, 6 back,
    any other the map grid), pressed 2 pixels lower; light draws a light disc with a dark icon.
    Kind 5 (the friends) shows its disc without its marks. */
void drawRoundButton (juce::Graphics& g, int kind, int x, int y, bool pressed, bool light, int radius);

} // namespace morva::game
