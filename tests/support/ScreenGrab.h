#pragma once

#include <juce_graphics/juce_graphics.h>

namespace morva::test
{
/** What the X server shows in an area of the screen (the desktop of DISPLAY), as an image. Unlike
    painting a component, this sees a hosted plug-in's own window too. */
juce::Image grabScreen (juce::Rectangle<int> area);
} // namespace morva::test
