/*
 * Maps a scene's chara list to cast kinds and decides whether the scene has a two-member partner,
 * a walk-in, or a gathering of three to eight slots, then animates each gathering member's
 * entrance. castScene sets the state from a scene. setPageSpeaker, bringOnSpeaker and the start
 * methods for page effects are called page by page, and advance moves the entrance and effect
 * clocks each frame. getGatherSlotPosition turns a slot's clock into a pose by way of
 * getEntranceProgress. An entrance clock of 99 marks a member that is not moving, and
 * getEntranceProgress reads that as finished.
 */
#include "SceneCast.h"

#include "StoryRecords.h"
#include "core/CastNames.h"

#include <algorithm>
#include <cmath>

namespace morva::game
{
namespace
{
// The cast kinds that get their own entrance motion in entranceLift, runEase and
// getGatherSlotPosition.
constexpr int kindPidge = 1, kindMossa = 2, kindTesk = 3, kindVonny = 4, kindQuib = 5, kindZarra = 6;
constexpr float pi = 3.14159265358979f;

int evenTowardZero (float v) noexcept
{
    return ((int) v / 2) * 2;
}

// Trims the first speaker entry; gives -1 when there are no speakers or that id is not a cast id.
int firstPageSpeaker (const StoryScene& scene)
{
    return scene.speakers.isEmpty() ? -1 : findCastKind (scene.speakers[0].trim());
}

int entranceLift (int kind, float clock)
{
    // Tesk bobs between 2 and 0 every 0.2 s: clock 0.1 gives 0, so lift 2; clock 0.3 gives 1, so
    // lift 0.
    if (kind == kindTesk)
        return ((int) (clock / 0.2f)) % 2 == 0 ? 2 : 0;
    // Zarra hops on a half sine repeating every 0.24 s: clock 0.12 gives sin(pi/2), so lift 8, and
    // evenTowardZero keeps the lift even.
    if (kind == kindZarra)
        return evenTowardZero (8.0f * std::sin (pi * std::fmod (clock, 0.24f) / 0.24f));
    return 0;
}

// At w = 0.5, Pidge's linear run gives 0.5, the cubic ease-out gives 0.875 and the quadratic
// ease-out gives 0.75, so the eased kinds slow down near their place.
float runEase (int kind, float w)
{
    if (kind == kindPidge)
        return w;
    if (kind == kindMossa || kind == kindVonny)
        return 1.0f - std::pow (1.0f - w, 3.0f);
    return 1.0f - (1.0f - w) * (1.0f - w);
}
} // namespace

float getEntranceProgress (const CastSlot& slot) noexcept
{
    // The 0.05 s floor keeps the divisor above zero. For example, an entrance of 0.8 s with clock
    // 0.4 gives 0.5, and clock 99 clamps to 1.
    return std::clamp (slot.entranceClock / std::max (slot.entranceSeconds, 0.05f), 0.0f, 1.0f);
}

int findCastKind (const juce::String& id)
{
    for (int k = 0; k < castKindCount; ++k)
        if (id == castIds[(size_t) k])
            return k;
    return -1;
}

// A single unknown id in the list makes the whole scene play without cast; otherwise the result is
// the kind of the first entry.
int getSceneMainCast (const StoryScene& scene)
{
    if (scene.isDemo())
        return -1;
    const auto list = scene.getCharaList();
    if (list.isEmpty())
        return -1;
    for (const auto& id : list)
        if (findCastKind (id) < 0)
            return -1;
    return findCastKind (list[0]);
}

float getEntranceSeconds (const juce::String& castId)
{
    struct Entry
    {
        const char* id;
        float seconds;
    };
    static constexpr Entry table[] { { "mossa", 0.45f }, { "quib", 0.8f },  { "rumbo", 0.9f }, { "tesk", 0.8f },
                                     { "zarra", 0.96f }, { "pidge", 1.4f }, { "vonny", 0.55f } };
    for (const auto& e : table)
        if (castId == e.id)
            return e.seconds;
    // Any id not in the table, including an empty one, gets 0.7 s.
    return 0.7f;
}

StagePlace getSlotHome (int slot)
{
    // Any index maps to one of the eight places: -1 gives place 0 and 9 gives place 7.
    return gatherPlaces[(size_t) std::clamp (slot, 0, 7)];
}


//==============================================================================
void SceneCast::castScene (const StoryScene& scene)
{
    const auto list = scene.getCharaList();
    mainKind = getSceneMainCast (scene);
    // A partner exists only with exactly two entries, and the first page's speaker is taken only
    // when the partner's id is known.
    if (mainKind >= 0 && list.size() == 2)
    {
        partnerKind = findCastKind (list[1]);
        if (partnerKind >= 0)
            speaker = firstPageSpeaker (scene);
    }
    walking = mainKind >= 0 && (partnerKind >= 0 || scene.hasSong() || isLoreSceneId (scene.id));

    // A scene with fewer than three entries ends here. A gathering then overrides both the walk-in
    // and the partner.
    if (mainKind < 0 || list.size() < 3)
        return;
    gathering = true;
    walking = false;
    partnerKind = -1;
    // Holds at most eight slots; later list entries are ignored.
    memberCount = std::min (list.size(), 8);
    for (int i = 0; i < memberCount; ++i)
    {
        auto& slot = slots[(size_t) i];
        slot.castKind = findCastKind (list[i]);
        slot.entranceSeconds = getEntranceSeconds (list[i]);
        // Members named in here= start with clock 0 and run their entrance. The others get clock
        // 99 and stay off stage until bringOnSpeaker.
        slot.present = scene.here.contains (list[i]);
        slot.entranceClock = slot.present ? 0.0f : 99.0f;
    }
    speaker = firstPageSpeaker (scene);
}

void SceneCast::setPageSpeaker (const juce::String& castId)
{
    // A scene without a main member never has a page speaker.
    speaker = mainKind >= 0 ? findCastKind (castId) : -1;
}

int SceneCast::bringOnSpeaker() noexcept
{
    // Uses speakingCast, so a page that names no speaker brings on the main member's slot.
    const int slot = findSlotOfKind (speakingCast());
    if (slot < 0 || slots[(size_t) slot].present)
        return -1;
    auto& member = slots[(size_t) slot];
    member.present = true;
    member.entranceClock = 0.0f;
    return slot;
}

void SceneCast::startPlanes() noexcept
{
    // A clock of -1 means off; advance only runs clocks at 0 or above, so starting one here at 0
    // sets it going.
    planes = 0.0f;
    planesFrom = findSlotOfKind (speakingCast());
}

void SceneCast::startAllHop() noexcept
{
    hop = 0.0f;
}

void SceneCast::startWhistle() noexcept
{
    whistle = 0.0f;
    whistleFrom = findSlotOfKind (speakingCast());
}

void SceneCast::advance (float dt) noexcept
{
    // Outside a gathering neither entrances nor effect clocks move.
    if (! gathering)
        return;
    for (int i = 0; i < memberCount; ++i)
        if (auto& slot = slots[(size_t) i]; slot.present && slot.entranceClock < 99.0f)
            slot.entranceClock += dt;
    for (auto* clock : { &planes, &hop, &whistle })
        if (*clock >= 0.0f)
            *clock += dt;
}

void SceneCast::skipEntrances() noexcept
{
    for (auto& slot : slots)
        if (slot.present)
            slot.entranceClock = 99.0f;
}

void SceneCast::completeEntrances() noexcept
{
    for (auto& slot : slots)
        if (slot.present && slot.entranceClock < slot.entranceSeconds)
            slot.entranceClock = 99.0f;
}

int SceneCast::findSlotOfKind (int kind) const noexcept
{
    for (int i = 0; i < memberCount; ++i)
        if (slots[(size_t) i].castKind == kind)
            return i;
    return -1;
}

/** A present tesk that has finished her entrance, whom zarra leaps from; -1 when none. */
int SceneCast::findArrivedTesk (int except) const noexcept
{
    for (int i = 0; i < memberCount; ++i)
        if (i != except && slots[(size_t) i].present && slots[(size_t) i].castKind == kindTesk
            && getEntranceProgress (slots[(size_t) i]) >= 1.0f)
            return i;
    return -1;
}

CastPose SceneCast::getGatherSlotPosition (int slotIndex) const
{
    // The index is clamped, so out-of-range requests read slot 0 or slot 7.
    const auto& slot = slots[(size_t) std::clamp (slotIndex, 0, 7)];
    const auto home = getSlotHome (slotIndex);
    const float w = getEntranceProgress (slot);
    // An arrived member stands at its home facing front with no lift and frame 0.
    if (w >= 1.0f)
        return { (float) home.x, (float) home.y, 0, 0, 0 };

    const int kind = slot.castKind;
    const float clock = slot.entranceClock;
    CastPose pose;
    pose.lift = entranceLift (kind, clock);

    // Zarra leaps in an arc from an arrived Tesk's home, starting 10 px to its right. From
    // (124,292) to (196,292) at w = 0.5, x = 134 + 62 × 0.5 = 165 and y = 292 - 70 = 222.
    if (const int tesk = kind == kindZarra ? findArrivedTesk (slotIndex) : -1; tesk >= 0)
    {
        const auto from = getSlotHome (tesk);
        pose.x = (float) from.x + 10.0f + (float) (home.x - from.x - 10) * w;
        pose.y = (float) from.y + (float) (home.y - from.y) * w - 70.0f * std::sin (pi * w);
        pose.direction = home.x >= from.x ? 3 : 2;
        pose.frame = 0;
        return pose;
    }

    // Everyone else runs in from off screen on the near side of x = 160, facing the way they run.
    // For home x 52 with eased 0.75, x = -40 + 92 × 0.75 = 29.
    const float startX = home.x >= 160 ? 360.0f : -40.0f;
    pose.direction = home.x < 160 ? 3 : 2;
    pose.x = startX + ((float) home.x - startX) * runEase (kind, w);
    // Quib bobs up to 8 px, with two full cycles over the entrance.
    pose.y = (float) home.y - (kind == kindQuib ? 8.0f * std::sin (4.0f * pi * w) : 0.0f);
    // The walk frame alternates every 0.25 s for Pidge and every 0.1 s for the others.
    pose.frame = ((int) (clock / (kind == kindPidge ? 0.25f : 0.1f))) % 2;
    return pose;
}

} // namespace morva::game
