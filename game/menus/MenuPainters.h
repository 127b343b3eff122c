#pragma once

#include "GameState.h"
#include "menus/PauseMenu.h"
#include "menus/RankingView.h"

#include <juce_graphics/juce_graphics.h>

namespace morva::game
{

class GameSprites;

/** Hundredths of a second as seconds and two-digit hundredths, held to 0..999.99 s
    (5 gives "0.05", 12345 "123.45"). */
juce::String formatRecordTime (std::int64_t hundredths);

/** The time-attack result panel over the ranking view: the run's time counting up, the best,
    a new record and the rank, or where time ran out; the cast's parade and the two buttons. */
void drawTimeAttackResult (juce::Graphics& g, const RankingViewState& view, const PlayState& play,
                           std::int64_t bestTimeAttack, const GameSprites& sprites);

/** The pause menu's layer: the board dimmed (hidden during a time attack), "PAUSE" and the
    buttons, the resume button pointed at. hiResMs drives the pointer's bob. */
void drawPauseMenu (juce::Graphics& g, const std::vector<MenuButton>& buttons, int pressedId, bool timeAttack, double hiResMs);

/** The title's trophy: 14 x 13 cells of 2 x 2 pixels from the bounds' top left and its
    twinkle at sparkleTime. */
void drawTrophy (juce::Graphics& g, juce::Rectangle<int> bounds, float sparkleTime);
/** Where the title shows the trophy: below MEMORIES when the title lists it, lower still once
    the story or the first lap has begun. */
juce::Rectangle<int> getTrophyBounds (bool withMemories, bool progress);

} // namespace morva::game
