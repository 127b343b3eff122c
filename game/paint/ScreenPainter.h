#pragma once

#include "GameState.h"

#include <juce_graphics/juce_graphics.h>

namespace morva::game
{

/** Draws the whole game screen into the 320 x 480 frame image from the game's state. It reads
    the view and changes nothing, so the same state always gives the same picture.

    For now it draws the paper (black while the fever runs) and the effects list; the screens
    of each phase come between the two. */
class ScreenPainter
{
public:
    static constexpr juce::uint32 paper = 0xffffffff, feverPaper = 0xff000000;

    static void render (juce::Image& frame, const GameView& view);
};

} // namespace morva::game
