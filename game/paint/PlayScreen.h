#pragma once

#include "GameState.h"
#include "ScreenInk.h"

#include <juce_graphics/juce_graphics.h>

/*  The board while a stage runs: the deal and play screen, layer by layer from the FEVER band
    at the back to the score footer at the front, and the frozen board of the time-up screen.
*/

namespace morva::game
{

void drawPlayScreen (juce::Graphics& g, const GameView& view, const ScreenInk& ink);
void drawTimeUpScreen (juce::Graphics& g, const GameView& view, const ScreenInk& ink);

/** The play clock's text: the time taken up to tenths, one decimal, four characters. */
juce::String formatClockText (float seconds);

/** A stack's picture on the ground, in the air or just landed. */
juce::Image getStackImage (const GameView& view, const PosStack& stack);

/** A stack of more than 16 is drawn as a King of its box size, shining once its reach is
    full. */
void drawBigStack (juce::Graphics& g, const GameView& view, const PosStack& stack, float y);

/** The black bar under a stack, at alpha 0.14. */
void drawStackShadowBar (juce::Graphics& g, float x, float y, int boxSize);

/** The clock at the top: the stage's allowance in the deal, else the time left; green while
    time was just given back, red from 5.05 s down; outlined in the paper colour. */
void drawPlayClock (juce::Graphics& g, const GameView& view, const ScreenInk& ink);

} // namespace morva::game
