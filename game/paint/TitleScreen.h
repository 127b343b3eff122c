#pragma once

#include "GameState.h"
#include "ScreenInk.h"

#include <juce_graphics/juce_graphics.h>

/*  The screens before play: the title with its rising logo, its items, best score and
    trophy; the start screen; the stage intro with its title card and the friends flying to
    their grid.
*/

namespace morva::game
{

void drawTitleScreen (juce::Graphics& g, const GameView& view, const ScreenInk& ink);
/** The title's MEMORIES row: a line lower once the game has progress (CONTINUE above it). */
inline int getTitleStartButtonY (bool hasProgress) noexcept { return hasProgress ? 328 : 300; }
void drawStartScreen (juce::Graphics& g, const GameView& view, const ScreenInk& ink);
void drawStageIntro (juce::Graphics& g, const GameView& view, const ScreenInk& ink);

} // namespace morva::game
