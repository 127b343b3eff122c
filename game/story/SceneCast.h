#pragma once

#include "StoryRecords.h"

#include <array>

/*  The cast of a story scene: which of the eight friends a scene's chara= list puts on stage,
    where the members of a gathering stand and how each one makes its entrance. The painters
    draw what these answer; nothing here changes state but the cast set-up of a new scene.
*/

namespace morva::game
{

/** The kind 0..7 whose cast id equals the id (exactly), else -1. */
int findCastKind (const juce::String& id);

/** The scene's first chara as a cast kind; -1 for a demo, an empty list, or a list holding
    any id that is not a cast id (such a scene plays without cast). */
int getSceneMainCast (const StoryScene& scene);

/** How long a member's entrance in a gathering lasts, by its cast id. */
float getEntranceSeconds (const juce::String& castId);

/** Where the eight members of a gathering stand (feet): the front row centre-left,
    centre-right, left, right, then the back row in the same order. */
struct StagePlace
{
    int x = 0, y = 0;
};
inline constexpr std::array<StagePlace, 8> gatherPlaces { { { 124, 292 }, { 196, 292 }, { 52, 292 }, { 268, 292 },
                                                            { 124, 204 }, { 196, 204 }, { 52, 204 }, { 268, 204 } } };

/** Puts a new scene's cast on stage: the main member, a partner in a two-member scene (whose
    first page's speaker speaks first), a walk-in instead of the name card, and a gathering's
    slots for three or more (those listed in here= already standing, the others off stage until
    they first speak). */
void castScene (ScenePlayState& state, const StoryScene& scene);

/** A gathering member's pose now: feet at (x, y), raised by lift pixels. */
struct CastPose
{
    float x = 0.0f, y = 0.0f;
    int direction = 0; ///< 0 front, 1 back, 2 left, 3 right
    int frame = 0;
    int lift = 0;
};

/** The pose of slot i while it walks, runs, hops or leaps to its place, or stands there. */
CastPose getGatherSlotPosition (const ScenePlayState& state, int slot);

/** The place a slot stands on once it has arrived. */
StagePlace getSlotHome (int slot);

/** The slot holding a cast kind, or -1. */
int findSlotOfKind (const ScenePlayState& state, int kind);

} // namespace morva::game
