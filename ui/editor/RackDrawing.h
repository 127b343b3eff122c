#pragma once

#include <juce_graphics/juce_graphics.h>

#include <initializer_list>

/** The drawing primitives of the rack, in design coordinates, coloured from the theme palette.
    They keep no state: grain and the like come from generators seeded by position, so every
    repaint draws the same pixels. */
namespace morva::rackdraw
{
/** A colour's own alpha times f (nearest, capped at 255). */
juce::Colour alphaTimes (juce::Colour c, float f);

void drawGrainLines (juce::Graphics& g, juce::Rectangle<float> area, bool strong);
void drawScrew (juce::Graphics& g, float cx, float cy);
void drawRowPanel (juce::Graphics& g, juce::Rectangle<int> row, bool unitOn);
void drawPlate (juce::Graphics& g, juce::Rectangle<int> plate);
void drawSegmentMeter (juce::Graphics& g, juce::Rectangle<int> meter, float level, bool lit);
void drawMeterScale (juce::Graphics& g, juce::Rectangle<int> meter, std::initializer_list<int> ticks, float low, float high);
void drawSpacedLabel (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& text, float alphaFactor);
void drawMeterCaption (juce::Graphics& g, juce::Rectangle<int> meter, const juce::String& text);
/** A value with one decimal and " dB" ("-inf dB" at -59 and below), right-aligned. */
void drawDbReadout (juce::Graphics& g, juce::Rectangle<int> area, float valueDb, bool unitOn);

/** The two ends of a row panel's fill, as drawRowPanel leaves them under the row's content. */
std::pair<juce::Colour, juce::Colour> rowPanelFaces (bool unitOn);
juce::String dbReadoutText (float valueDb);
} // namespace morva::rackdraw
