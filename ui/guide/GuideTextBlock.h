#pragma once

#include <juce_graphics/juce_graphics.h>

/*  Blocks of guidance text: rewritten for Windows shortcuts, laid out top-left and wrapped by
    words in the editor's typeface, with extra line spacing. A 🔥 in the text is drawn as the
    flame shape in the space of one wide letter.
*/
namespace morva::guide
{
/** The text as the guidance shows it: shortcuts in their Windows form. */
juce::String guideDisplayText (const juce::String& text);

/** Draws the text in the area (nothing falls outside its width; lines below its bottom are
    still drawn). lineSpacingFactor 1 is the font's own spacing; 1.6 adds 0.6 font heights. */
void drawGuideText (juce::Graphics&, const juce::String& text, juce::Rectangle<float> area, float fontHeight,
                    juce::Colour, bool bold, float lineSpacingFactor);

/** The height the text takes when laid out at this width (unbounded height). */
float measureGuideText (const juce::String& text, float width, float fontHeight, float lineSpacingFactor, bool bold = false);

/** How many lines the text takes when laid out at this width. */
int countGuideTextLines (const juce::String& text, float width, float fontHeight, bool bold = false);

/** The largest font height from fontHeight down to minimumHeight (in half-pixel steps) at which
    the text stays on one line of this width; minimumHeight when none does. */
float oneLineFontHeight (const juce::String& text, float width, float fontHeight, float minimumHeight, bool bold = false);

/** Where the flames of a laid-out text stand, relative to the area's top left (for tests). */
std::vector<juce::Rectangle<float>> guideTextFlames (const juce::String& text, float width, float fontHeight, float lineSpacingFactor,
                                                     bool bold = false);
} // namespace morva::guide
