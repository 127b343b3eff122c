#pragma once

#include "GameState.h"

#include <juce_graphics/juce_graphics.h>

namespace morva::game
{

/** Draws the whole game screen of one frame into the 320 x 480 frame image from the game's
    state: the paper (black while FEVER runs), the screen of the phase (title, start, stage
    intro, deal and play, time up, clear and results), then over the play screens the effects
    list and the lesson's layer. It reads the view and changes nothing, so the same state
    always gives the same picture. The menu layers go over it afterwards.

    The ending celebration and the ending scene take the screen while they run; until their
    painters exist they show the paper. */
class ScreenPainter
{
public:
    static constexpr juce::uint32 paper = 0xffffffff, feverPaper = 0xff000000;

    static void render (juce::Image& frame, const GameView& view);
};

} // namespace morva::game
