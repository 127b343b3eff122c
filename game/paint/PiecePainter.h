#pragma once

#include "core/PlayRecords.h"
#include "story/StoryRecords.h"

#include <juce_graphics/juce_graphics.h>

namespace morva::game
{

class GameSprites;

/** How the board's pieces look this frame. */
struct PieceLook
{
    const GameSprites& sprites;
    float clock = 0.0f;                ///< the play clock
    bool fadedWorld = false;           ///< the world has lost its colours: faded sprites
    bool chainHoldsChasers = false;    ///< a live chain in play: the chasers shake on the spot
    const ColourRestoreState* restore = nullptr; ///< the colour-restore show, while it runs
};

/** One piece in its 32 x 32 square, its foot 8 pixels above the square's bottom and lifted by
    its height: a friend in its direction and frame (faded in a world without colours, its
    colours climbing back from the feet while the colour-restore show reaches it), or a chaser
    appearing, walking or catching, shaking while it struggles or a chain holds it. */
void drawPiece (juce::Graphics& g, const Piece& piece, const PieceLook& look);

/** A friend sprouting from the ground at progress t (0..1): the sprout opens, the friend rises
    between its two halves while they flicker, and the sprout closes; left and y place the
    32-pixel square, the foot line at y. */
void drawPieceSprout (juce::Graphics& g, const PieceLook& look, int kind, int left, int y, float t, bool allowFaded);

} // namespace morva::game
