#pragma once

#include "GameState.h"

#include <juce_graphics/juce_graphics.h>

/*  The Super King POS show: on a white screen the big pos and the heroine bounce in from the
    sides, the King drops from the sky, the word "GREAT!!" flies up and lands, fireworks burst,
    the word explodes into sparks, the walkers leave, the King flies away, and the bonus line
    counts up to 300,000. Drawn from the show's time and the play state (its sparks).
*/

namespace morva::game
{

/** Where a walker of the show is and how it looks at a show time. */
struct BonusWalkerPose
{
    float x = 0.0f, y = 0.0f;
    float groundY = 300.0f;  ///< where its shadow lies
    int size = 2;            ///< screen pixels per sprite pixel
    int angle = 0;           ///< degrees
    bool airFrame = false;
    bool peek = false;
    float puffTime = -1.0f;  ///< show time a landing puff began; -1 none
};

/** Walker 0, the big pos (from the right, from 0.4 s), and walker 1, the heroine (from the left,
    from 0.8 s): false while the walker is not on the screen. */
bool getBonusWalkerPose (int walker, float t, BonusWalkerPose& pose) noexcept;

/** The x of n/48 of the big word's width when drawn in 6-pixel cells. */
int getBonusTextX (const BonusTextLayout& layout, int n) noexcept;

/** The whole show at show time t. Leaves the colour opaque black. */
void drawSuperBonusShow (juce::Graphics& g, const GameView& view, float t);

} // namespace morva::game
