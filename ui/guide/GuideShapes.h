#pragma once

#include <juce_graphics/juce_graphics.h>

/*  The small pictures of the guidance drawn as vector shapes, so they look the same on every
    system (no colour-emoji font is needed): the pointing hand of the tour's finger and of the
    mission's pointer, the flame of the mission texts and the pen of the comment toggle.
*/
namespace morva::guide::shapes
{
enum class HandDirection
{
    up,
    right
};

/** A hand with its index finger stretched out, fitted into the box (kept in proportion, centred,
    the finger's tip on the box's edge it points to): filled, with a dark outline. */
void drawPointingHand (juce::Graphics&, juce::Rectangle<float> box, HandDirection, juce::Colour fill, juce::Colour outline);

/** The hand's outline as a path in a box (for hit tests and bounds checks). */
juce::Path pointingHandPath (juce::Rectangle<float> box, HandDirection);

/** A flame standing in the box: an orange-to-red outer tongue around a yellow core. */
void drawFlame (juce::Graphics&, juce::Rectangle<float> box);

/** A pen writing a short stroke, in one colour, fitted into the box. */
void drawPen (juce::Graphics&, juce::Rectangle<float> box, juce::Colour);
} // namespace morva::guide::shapes
