#pragma once

#include "story/StoryRecords.h"

#include <juce_graphics/juce_graphics.h>

/*  Where the nine players of the ending scene stand in a frame: their homes, the parade's
    route, and each slot's pose worked out from the scene clock and the scene's record alone,
    so the same clock always gives the same picture.
*/

namespace morva::game
{

/** A player's pose in one frame. */
struct EndingCastPose
{
    float x = 0.0f, y = 0.0f; ///< the feet's centre; larger y is nearer and drawn later
    float hop = 0.0f;         ///< height above the ground
    int facing = 0;           ///< 0 front, 1 back, 2 left, 3 right
    int frame = 0;            ///< 0 or 1
    bool visible = true;
};

/** A point of the parade's loop. */
struct EndingRoutePoint
{
    float x = 20.0f, y = 296.0f;
    int facing = 0;
    bool onRoute = false;
};

/** sin(t / duration x pi) x height while 0 <= t < duration, else 0. */
float sineHop (float t, float height, float duration) noexcept;
/** A slot's home at scene time T: the cast on a row at y 296 that splits into two groups from
    19.7 s; the heroine in the sky at (160, 96). */
juce::Point<float> getEndingSlotHome (int slot, float sceneTime) noexcept;
/** The parade's loop at t seconds into it: right along y 336, round the far end, back along
    y 360 and up to the start; off the route before 0.2 s and from 8.8 s. */
EndingRoutePoint getEndingRoutePoint (float t) noexcept;
/** The pose of a slot (0..7 cast, 8 the heroine) in the frame the record describes. */
EndingCastPose getEndingCastPose (const EndingSceneState& scene, int slot);
/** How far the stage picture has risen out of the ground, 0..1: from 1.3 s after the finale
    bar, over one second. */
float getEndingPictureRise (const EndingSceneState& scene) noexcept;
/** The cast id of a slot 0..7 ("kelp", "pidge" ...). */
const char* getEndingSlotId (int slot) noexcept;

} // namespace morva::game
