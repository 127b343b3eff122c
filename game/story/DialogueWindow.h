#pragma once

#include "StoryRecords.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace morva::game
{

/** The top y of the playing scene's dialogue window: 328 for a gathering (its low two-line
    window); 128 unless the done pages show over the map after the roulette; then 210, or 8
    when the window would cover the map cell of the stage the roulette opened (cells are the
    map picture's opaque pixels in row order, each 14 pixels tall on the map). */
int getDialogueWindowY (const ScenePlayState& play, const std::vector<juce::Point<int>>& mapCells);

} // namespace morva::game
