#pragma once

#include "GameState.h"
#include "ScreenInk.h"
#include "core/StageCode.h"

#include <juce_graphics/juce_graphics.h>

/*  The end of a stage: the board frozen under "CLEAR!", then the results panel with its medals,
    bonus lines, total, record and rank, the count of POS stacks, the buttons, and after the
    time ran out "GAME OVER" and the stage code to continue from later.
*/

namespace morva::game
{

/** The tops of the stage code panel's two lines, drawn in the glyph font at scale 2 centred
    on x 160: their kana ink rows 170..189 and 196..215, between the heroine and the code. */
inline constexpr int stageCodeLineTops[2] { 166, 192 };

/** The clear and results screens (their tail, the effects and the lesson, follows). */
void drawClearAndResults (juce::Graphics& g, const juce::Image& frame, const GameView& view, const ScreenInk& ink);

/** The code the results show: after a game over the stage itself and the score it began with,
    after a clear the next stage (at most 256) and the score. */
StageCode getResultsStageCode (const PlayState& play, const PhaseState& phases) noexcept;

} // namespace morva::game
