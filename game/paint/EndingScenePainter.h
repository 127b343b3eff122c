#pragma once

#include "EndingBackdrop.h"
#include "EndingCast.h"
#include "GameState.h"

/*  The ending dialogue scene's frame: the backdrop's layers, then the nine players from back
    to front with their props, the stage picture rising out of the ground in the finale, the
    kicked ball, the colour drops and the dialogue window; the buttons lie over it. Everything
    is read from the scene's record, so the same clock draws the same picture.
*/

namespace morva::game
{

/** The ending's painters' view of a game. */
EndingLook makeEndingLook (const GameView& view);

/** The whole scene, without its buttons. */
void drawEndingScene (juce::Graphics& g, const GameView& view);
/** The camera, the close mark, the shutter's flash and the "Saved" toast over the scene. */
void drawEndingButtons (juce::Graphics& g, const GameView& view);
/** The scene alone, enlarged three times with nearest-neighbour: a 960 x 1440 RGB picture. */
juce::Image renderEndingScreenshot (const GameView& view);

/** One player at its pose: its shadow, its sprite (grey until its colours are back, with the
    rainbow climbing it drop by drop) and the sparkles of its colours returning. */
void drawEndingCastMember (juce::Graphics& g, const EndingLook& look, int slot, const EndingCastPose& pose);
/** The stage picture rising (0..1) out of the ground line at y, centred on x, hop px up. */
void drawEndingPicture (juce::Graphics& g, const EndingLook& look, float x, float y, float hop, float rise, bool blinkAllowed);
/** quib's ball flying to the middle of the sky during the kick. */
void drawEndingKickedBall (juce::Graphics& g, const EndingLook& look);

} // namespace morva::game
