#pragma once

#include "GameState.h"

#include <juce_graphics/juce_graphics.h>

/*  The ending celebration's 13 seconds over the stage picture: the map with each stage filled
    by its medals, a medal dropping onto the last stage, three rainbow rings spreading from it
    and giving the whole picture its colours, the figure coming alive, crouching and shooting
    up in a burst of particles, and the fade to black. The whole screen, from the celebration's
    record and the stored stars alone.
*/

namespace morva::game
{

/** The palette-fade level of the celebration at time t: black (4) until 0.6 s, clearing in
    0.1 s steps to 0 at 0.9 s, darkening again from 12.6 s to black at 12.9 s. */
int getCelebrationFadeLevel (float t) noexcept;

void drawEndingCelebration (juce::Graphics& g, const GameView& view);

} // namespace morva::game
