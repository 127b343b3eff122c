#pragma once

#include <juce_core/juce_core.h>

#include <array>

/*  The cast of a story scene: which of the eight friends a scene's chara= list puts on stage,
    who speaks a page, where the members of a gathering stand, how each one makes its entrance
    and the page effects they play. `SceneCast` alone changes it, at the scene player's and the
    page layout's request; the painters read it.
*/

namespace morva::game
{

struct StoryScene;

/** A member of a gathering's cast and the place it stands on. */
struct CastSlot
{
    int castKind = -1;
    bool present = false;          ///< standing on stage (or walking on)
    float entranceClock = 99.0f;   ///< seconds since its entrance began; 99: not moving
    float entranceSeconds = 0.7f;  ///< how long its entrance lasts
};

/** How far a member's entrance has come, 0..1; an entrance lasts at least 0.05 s. */
float getEntranceProgress (const CastSlot& slot) noexcept;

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

/** The place a slot stands on once it has arrived. */
StagePlace getSlotHome (int slot);

/** A gathering member's pose now: feet at (x, y), raised by lift pixels. */
struct CastPose
{
    float x = 0.0f, y = 0.0f;
    int direction = 0; ///< 0 front, 1 back, 2 left, 3 right
    int frame = 0;
    int lift = 0;
};

/** The cast of the scene that plays: its main member and partner, the page's speaker, a
    walk-in, a gathering's slots with their entrances, and the page effects (paper planes, the
    wave of hops, the whistle) with their clocks. The default is "no cast". */
class SceneCast
{
public:
    /** Puts a new scene's cast on stage: the main member, a partner in a two-member scene
        (whose first page's speaker speaks first), a walk-in instead of the name card, and a
        gathering's slots for three or more (those listed in here= already standing, the
        others off stage until they first speak). */
    void castScene (const StoryScene& scene);

    /** A script page's speaker by its cast id; a scene without cast has none. */
    void setPageSpeaker (const juce::String& castId);
    /** Done, answer and ask pages have no speaker. */
    void clearSpeaker() noexcept { speaker = -1; }

    /** A gathering's speaker who is not on stage yet walks on: the slot whose entrance
        began, or -1 when the speaker stands already or has no slot. */
    int bringOnSpeaker() noexcept;
    /** The page effects of a gathering, thrown, hopped or whistled by the speaker's slot. */
    void startPlanes() noexcept;
    void startAllHop() noexcept;
    void startWhistle() noexcept;

    /** One frame of a gathering: the entrances under way and the page effects run on. */
    void advance (float dt) noexcept;
    /** The entrance is skipped: every member on stage stands still at its place. */
    void skipEntrances() noexcept;
    /** A page shown in full at once: the members still on their way are there. */
    void completeEntrances() noexcept;

    int mainCast() const noexcept { return mainKind; }
    int partnerCast() const noexcept { return partnerKind; } ///< -1 unless a two-member scene
    int speakerCast() const noexcept { return speaker; }      ///< the page's own speaker, -1 none
    /** The speaker, or the main member when the page names none. */
    int speakingCast() const noexcept { return speaker >= 0 ? speaker : mainKind; }
    bool walkIn() const noexcept { return walking; }          ///< the cast walks in instead of the big name card
    bool gather() const noexcept { return gathering; }        ///< three or more charas: the low two-line window

    int slotCount() const noexcept { return memberCount; }
    const CastSlot& slot (int index) const noexcept { return slots[(size_t) index]; }
    /** The slot holding a cast kind, or -1. */
    int findSlotOfKind (int kind) const noexcept;
    /** The pose of slot i while it walks, runs, hops or leaps to its place, or stands there. */
    CastPose getGatherSlotPosition (int slot) const;

    /** The page effects' clocks, -1 while off, and the slots they come from. */
    float planesClock() const noexcept { return planes; }
    float hopClock() const noexcept { return hop; }
    float whistleClock() const noexcept { return whistle; }
    int planesSlot() const noexcept { return planesFrom; }
    int whistleSlot() const noexcept { return whistleFrom; }

private:
    int findArrivedTesk (int except) const noexcept;

    int mainKind = -1;
    int partnerKind = -1;
    int speaker = -1;
    bool walking = false;
    bool gathering = false;
    std::array<CastSlot, 8> slots {};
    int memberCount = 0;
    float planes = -1.0f, hop = -1.0f, whistle = -1.0f;
    int whistleFrom = -1, planesFrom = -1;
};

} // namespace morva::game
