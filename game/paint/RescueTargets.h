#pragma once

#include "GameState.h"

#include <juce_graphics/juce_graphics.h>

namespace morva::game
{

/** The friends to save along the top of the play screen: a row of the next four (the first
    one big and bobbing, the row sliding in again each time it moves on, King frames round the
    ones a charging King will take) and a grid of all the others, which fly to their places at
    the start of the deal. summaryMode shows the grid alone, every friend in it. */
void drawRescueTargets (juce::Graphics& g, const GameView& view, bool summaryMode);

/** How much lower than 84 the big portrait of the next friend (size x size) starts, so that
    its figure's first row stays 4 pixels below the grid; never negative, always even. */
int getPortraitDropOffset (const GameView& view, int size);

/** The grid's layout for n shown friends: sprite size, spacing and friends per row. */
struct TargetGridClass
{
    int size = 4, spacing = 4, perRow = 78;
};
TargetGridClass getTargetGridClass (int shown) noexcept;

} // namespace morva::game
