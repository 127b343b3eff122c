#pragma once

#include "GameState.h"

#include <juce_graphics/juce_graphics.h>

namespace morva::game
{

/** A score as the screens show it: whole points, never below 0, six digits at least
    (1234 gives "001234", longer numbers stay whole). */
juce::String formatScoreDigits (double value);

/** The score the footer shows now: the results' count, the score before the stage's bonuses
    while the stage clears, the rolling score in play, else the score. */
double getShownScore (const GameView& view);

/** The two lines at the bottom of the play screens: the score and the best score, or for a
    time trial or a time attack the time and the best time. Nothing in a lesson. */
void drawScoreFooter (juce::Graphics& g, const GameView& view);

/** The colour of rainbow stripe i at this clock: the stripes advance 20 steps a second. */
juce::uint32 rainbowColourAt (float clock, int i) noexcept;

/** Text in the pixel typeface (or the system's font without it) at half resolution, its
    edges cut hard and every pixel doubled, so it shows crisp at 20 or 40 pixels: size above
    15 draws it 40 high. Justified within the rectangle, with an ellipsis when too long. */
void drawCrispText (juce::Graphics& g, juce::Typeface::Ptr typeface, const juce::String& text, juce::Rectangle<int> area,
                    juce::uint32 colour, int size, juce::Justification justification);

} // namespace morva::game
