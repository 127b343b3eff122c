#pragma once

#include "GameState.h"

#include <juce_graphics/juce_graphics.h>

namespace morva::game
{

/** Draws the whole game screen into the 320 x 480 frame image from the game's state. It reads
    the view and changes nothing, so the same state always gives the same picture.

    Its first form draws only the paper; the screens of each phase come on top of it. */
class ScreenPainter
{
public:
    static constexpr juce::uint32 paper = 0xffffffff, feverPaper = 0xff000000;

    static void render (juce::Image& frame, const GameView& view);
};

} // namespace morva::game
