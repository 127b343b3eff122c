/*
 * Works out where each ending-scene player stands and how it moves in one frame, using only the
 * scene record and its clock. getEndingCastPose starts a slot at its home, or the heroine at her
 * sky point. It then applies stages in a fixed order, and each later stage overwrites only the
 * fields it sets: the fade-in blink, the colour-return hop, the lights-up bounce, the parade
 * routines, and on the text pages the dialogue, finale and thank-you moves. Timing rests on a 0.6
 * s beat counted from EndingScene::lightTime and on the page times the record keeps.
 */
#include "EndingCast.h"

#include "core/CastNames.h"
#include "story/EndingScene.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace morva::game
{
namespace
{
using S = EndingSceneState;
constexpr float pi = 3.14159265f;
// The speaking spot. Speakers walk here from their homes, and whoever stands here when the finale
// starts walks to the line from here.
constexpr juce::Point<float> spot { 160.0f, 316.0f };

float clamp01 (float v) noexcept
{
    return std::clamp (v, 0.0f, 1.0f);
}

// Smoothstep of u clamped to 0..1: flat at both ends, and 0.5 at u = 0.5, since (3 - 1) x 0.25 =
// 0.5.
float smooth (float u) noexcept
{
    u = clamp01 (u);
    return (3.0f - 2.0f * u) * u * u;
}

bool isOdd (int n) noexcept
{
    return (n & 1) != 0;
}

int oddFrame (float v) noexcept
{
    return isOdd ((int) std::floor (v)) ? 1 : 0;
}

/** The beat of the song: its number and the time inside it. */
struct Beat
{
    int number;
    float inside;
};

Beat beatAt (float t) noexcept
{
    const float b = (t - EndingScene::lightTime) / 0.6f;
    const float j = std::floor (b);
    return { (int) j, (b - j) * 0.6f };
}

// The heroine always bobs 4 px at 2.4 rad/s. From paradeTime on she also sways 36 px either side
// of x 160 at 0.9 rad/s.
juce::Point<float> heroineSkyPoint (float t) noexcept
{
    const float sway = t >= EndingScene::paradeTime ? std::sin ((t - EndingScene::paradeTime) * 0.9f) * 36.0f : 0.0f;
    return { 160.0f + sway, 96.0f + std::sin (t * 2.4f) * 4.0f };
}

// Talking means the typing delay has run out and the text is not yet fully typed. It drives the
// mouth frame.
bool isTalking (const S& s) noexcept
{
    return s.typeDelay <= 0.0f && ! s.isTypingDone();
}

// Each cast member has its own routine keyed on g, the seconds since paradeTime. Ids not matched
// here keep the pose set before.
void paradePose (const S& s, int slot, EndingCastPose& p)
{
    const float t = s.clock, g = t - EndingScene::paradeTime;
    const auto beat = beatAt (t);
    const auto id = getEndingSlotId (slot);
    const auto is = [id] (const char* name) { return std::strcmp (id, name) == 0; };

    if (is ("kelp"))
    {
        // Kelp walks the loop while the route reports onRoute, stepping every 0.3 s with a 2 px
        // lift on frame 1. Off the loop it hops in place to the beat.
        const auto r = getEndingRoutePoint (g);
        if (r.onRoute)
        {
            p.x = r.x;
            p.y = r.y;
            p.facing = r.facing;
            p.frame = oddFrame (g / 0.3f);
            p.hop = 2.0f * (float) p.frame;
        }
        else
        {
            p.hop = sineHop (beat.inside, 4.0f, 0.2f);
            p.frame = isOdd (beat.number) ? 1 : 0;
        }
    }
    else if (is ("zarra"))
    {
        p.hop = sineHop (beat.inside, 8.0f, 0.3f);
        p.frame = p.hop > 2.0f ? 1 : 0;
    }
    else if (is ("tesk"))
    {
        // m restarts every 1.2 s from 0.3 s into the parade, so each 0.24 s hop and its frame 1
        // fall at the start of the cycle. Before 0.3 s the max holds m at 0, which gives frame 1
        // with no lift.
        const float m = std::fmod (std::max (g - 0.3f, 0.0f), 1.2f);
        p.hop = sineHop (m, 6.0f, 0.24f);
        p.frame = m < 0.24f ? 1 : 0;
    }
    else if (is ("quib"))
    {
        p.hop = sineHop (beat.inside, 2.0f, 0.14f);
        // From 8.6 s to 9.0 s a single 12 px, 0.4 s hop replaces the small beat hop.
        if (g >= 8.6f && g < 9.0f)
        {
            p.hop = sineHop (g - 8.6f, 12.0f, 0.4f);
            p.frame = 1; // the kick
        }
    }
    else if (is ("mossa"))
    {
        struct Key
        {
            float t, x, y;
        };
        // Keyframes of time, x and y. The run goes from (180, 296) down to x 340, across to x -20
        // past the left edge, back to 340, and up to the start by 4.5 s.
        static constexpr Key keys[] { { 0.3f, 180, 296 }, { 0.7f, 340, 392 }, { 2.3f, -20, 392 }, { 3.9f, 340, 392 }, { 4.5f, 180, 296 } };
        if (g >= 0.3f && g < 4.5f)
        {
            for (size_t k = 0; k + 1 < std::size (keys); ++k)
                if (g < keys[k + 1].t)
                {
                    // Linear interpolation between the keys around g. At g = 1.5, between keys 0.7
                    // and 2.3, a = 0.5 and x = 340 + (-360 x 0.5) = 160.
                    const float a = (g - keys[k].t) / (keys[k + 1].t - keys[k].t);
                    p.x = keys[k].x + (keys[k + 1].x - keys[k].x) * a;
                    p.y = keys[k].y + (keys[k + 1].y - keys[k].y) * a;
                    p.facing = keys[k + 1].x > keys[k].x ? 3 : 2;
                    break;
                }
            p.frame = oddFrame (g / 0.06f);
        }
        else
        {
            p.hop = sineHop (beat.inside, 4.0f, 0.24f);
        }
    }
    else if (is ("rumbo"))
    {
        // Rumbo moves only from 4.6 s to 9.4 s. It goes down to (340, 392) in 0.4 s, walks left at
        // 180 px/s for 3 s, then climbs from x -20 towards (220, 296) over 1.4 s.
        if (g >= 4.6f && g < 9.4f)
        {
            if (g < 5.0f)
            {
                const float a = (g - 4.6f) / 0.4f;
                p.facing = 3;
                p.x = 220.0f + 120.0f * a;
                p.y = 296.0f + 96.0f * a;
            }
            else if (g < 8.0f)
            {
                p.facing = 2;
                p.x = 340.0f - (g - 5.0f) * 180.0f;
                p.y = 392.0f;
            }
            else
            {
                const float a = (g - 8.0f) / 1.4f;
                p.facing = 3;
                p.x = -20.0f + 240.0f * a;
                p.y = 392.0f - 96.0f * a;
            }
            p.frame = oddFrame (g / 0.1f);
            p.hop = 2.0f * (float) p.frame;
        }
    }
}

void heroineOnPages (const S& s, EndingCastPose& p)
{
    const bool speaking = s.speakerSlot == S::heroineSlot;
    // On finale pages a silent heroine is still placed: since is 0 and k is 1, so she stands on
    // the spot.
    if (! speaking && s.pageState == S::dialogue)
        return;
    const float t = s.clock;
    const float since = speaking ? s.speakerTime : 0.0f;
    const float u = speaking ? clamp01 (since / 0.8f) : 1.0f;
    const float k = speaking ? smooth (u) : 1.0f;
    // Taking the sky point at t - since pins the glide's start to where she was when her turn
    // began, so the path does not follow the ongoing sway.
    const auto sky = heroineSkyPoint (t - since);
    p.x = sky.x + (spot.x - sky.x) * k;
    p.y = sky.y + (spot.y - sky.y) * k;
    if (u >= 1.0f && speaking)
    {
        if (s.pageTime < 0.16f)
            p.hop = 4.0f;
        if (isTalking (s))
            p.frame = oddFrame (t * 1000.0f / 220.0f);
    }
    const float r = s.finaleTime;
    if (s.pageState < S::finaleBar || r < 0.0f)
        return;
    // o ramps from 0 to 1 between 0.7 s and 1.2 s after the finale. Its smoothstep times 54 lifts
    // her 54 px, and once fully risen she bobs 2 px.
    const float o = clamp01 ((t - r - 0.7f) * 2.0f);
    const float bob = o >= 1.0f ? std::sin ((t - r) * 2.4f) * 2.0f : 0.0f;
    p.y -= (3.0f - 2.0f * o) * o * o * 54.0f + bob;
    // Once the thank-you has begun, the shuffle and beat hops stop and thankYouHops sets the hop.
    if (s.thankYouTime >= 0.0f)
        return;
    // From 3.6 s she shifts 2 px sideways every 0.15 s, in the same phase as the even slots in
    // castOnFinale.
    if (t - r >= 3.6f)
        p.x += isOdd ((int) std::floor ((t - r - 2.4f) / 0.15f)) ? 2.0f : -2.0f;
    if (t - r >= 0.7f && t - r < 2.4f)
    {
        p.hop = sineHop (beatAt (t).inside, 6.0f, 0.3f);
        p.frame = p.hop > 2.0f ? 1 : 0;
    }
}

// Only one case applies per frame, in this order: the speaker, the speaker walking home, the
// regroup shuffle, sleeping pidge, the cheer, then beat hops.
void castOnDialogue (const S& s, int slot, juce::Point<float> home, EndingCastPose& p)
{
    const float t = s.clock;
    const auto beat = beatAt (t);
    if (slot == s.speakerSlot)
    {
        // The speaker walks from home to the spot over 0.45 s, hopping every 0.22 s. It faces
        // front when its home x is within 1 px of the spot's x.
        const float since = s.speakerTime, w = clamp01 (since / 0.45f), k = smooth (w);
        p.x = home.x + (spot.x - home.x) * k;
        p.y = home.y + (spot.y - home.y) * k;
        if (w < 1.0f)
        {
            p.hop = sineHop (std::fmod (since, 0.22f), 6.0f, 0.22f);
            p.frame = 1;
            p.facing = home.x + 1.0f < spot.x ? 3 : home.x - 1.0f > spot.x ? 2 : 0;
            return;
        }
        // A 4 px lift during the first 0.16 s of each page marks the new line.
        if (s.pageTime < 0.16f)
            p.hop = 4.0f;
        if (isTalking (s))
            p.frame = oddFrame (t * 1000.0f / 220.0f);
        // A negative singTime means no song. For 2.1 s from singTime the speaker hops every 0.3 s
        // until 1.2 s, then gives one last 0.24 s hop.
        const float sing = s.singTime;
        if (sing >= 0.0f && t >= sing && t < sing + 2.1f)
        {
            const float d = t - sing;
            p.hop = sineHop (d < 1.2f ? std::fmod (d, 0.3f) : d - 1.2f, 6.0f, 0.24f);
            p.frame = oddFrame (d / 0.3f);
        }
        return;
    }
    // The previous speaker walks back over the same 0.45 s; its timer counts from the handover.
    if (slot == s.previousSpeakerSlot && s.previousSpeakerTime < 0.45f)
    {
        const float b = s.previousSpeakerTime, k = smooth (b / 0.45f);
        p.x = spot.x + (home.x - spot.x) * k;
        p.y = spot.y + (home.y - spot.y) * k;
        p.hop = sineHop (std::fmod (b, 0.22f), 6.0f, 0.22f);
        p.frame = 1;
        p.facing = home.x > spot.x ? 3 : 2;
        return;
    }
    const float regroup = t - EndingScene::dialogueTime;
    // For half a second after dialogueTime the cast shuffles while getEndingSlotHome splits the
    // row. Slots 0 and 7 are skipped because their x does not move: slot 0 goes from 20 to 20, and
    // slot 7 from 20 + 280 = 300 to 204 + 96 = 300.
    if (regroup >= 0.0f && regroup < 0.5f && slot != 0 && slot != 7)
    {
        p.hop = sineHop (std::fmod (regroup, 0.22f), 4.0f, 0.22f);
        p.frame = 1;
        p.facing = slot >= 4 ? 3 : 2;
        return;
    }
    const auto id = getEndingSlotId (slot);
    if (std::strcmp (id, "pidge") == 0 && ! s.hasSpoken[(size_t) slot])
        return; // asleep until he has had his say
    // The others cheer for 0.36 s once the speaker reaches the spot. That takes 0.8 s for the
    // heroine's glide and 0.45 s for a cast walk.
    const float arrives = s.speakerSlot == S::heroineSlot ? 0.8f : 0.45f;
    const float cheer = s.speakerTime - arrives;
    if (s.speakerSlot >= 0 && cheer >= 0.0f && cheer < 0.36f)
    {
        p.hop = sineHop (cheer, 10.0f, 0.36f);
        p.frame = 1;
        return;
    }
    // Otherwise zarra hops on every beat and the rest on alternate beats. Adding the slot to the
    // beat number puts neighbouring slots out of step.
    if (std::strcmp (id, "zarra") == 0)
        p.hop = sineHop (beat.inside, 8.0f, 0.26f);
    else if (! isOdd (beat.number + slot))
        p.hop = sineHop (beat.inside, 6.0f, 0.26f);
    p.frame = p.hop > 2.0f ? 1 : 0;
}

void castOnFinale (const S& s, int slot, juce::Point<float> home, EndingCastPose& p)
{
    const float t = s.clock;
    // d is the time since the finale began, or 0 if there is no finale yet.
    const float d = s.finaleTime >= 0.0f ? t - s.finaleTime : 0.0f;
    // Whoever stood on the spot when the finale came walks to the line from there.
    const bool onSpot = slot == s.speakerSlot
                        || (slot == s.previousSpeakerSlot && s.previousSpeakerTime <= d + 0.02f);
    const auto from = onSpot ? spot : home;
    // The line spaces slots 32 px apart from x 32 and skips one place after slot 3. Slot 3 stands
    // at 128 and slot 4 at 192, which leaves the spot's x of 160 empty.
    const juce::Point<float> to { 32.0f + 32.0f * (float) (slot + (slot > 3 ? 1 : 0)), 316.0f };
    const float v = clamp01 (d / 0.7f), k = smooth (v);
    p.x = from.x + (to.x - from.x) * k;
    p.y = from.y + (to.y - from.y) * k;
    if (v < 1.0f)
    {
        p.hop = sineHop (std::fmod (d, 0.22f), 6.0f, 0.22f);
        p.frame = 1;
        p.facing = to.x > from.x + 1.0f ? 3 : to.x < from.x - 1.0f ? 2 : 0;
        return;
    }
    // During the thank-you each player keeps its place on the line and thankYouHops sets the hop.
    if (s.thankYouTime >= 0.0f)
        return;
    const auto beat = beatAt (t);
    // After arriving, players make big beat hops until 2.4 s. From then until 3.6 s, fmod by 0.3
    // gives two small hops per beat. After that comes a 2 px shuffle every 0.15 s, with odd and
    // even slots in opposite phase.
    if (d < 2.4f)
    {
        p.hop = sineHop (beat.inside, 8.0f, 0.3f);
        p.frame = p.hop > 2.0f ? 1 : 0;
    }
    else if (d < 3.6f)
    {
        p.hop = sineHop (std::fmod (beat.inside, 0.3f), 4.0f, 0.2f);
    }
    else
    {
        const int n = (int) std::floor ((d - 2.4f) / 0.15f);
        p.frame = isOdd (n) ? 1 : 0;
        p.x += isOdd (n) != isOdd (slot) ? 2.0f : -2.0f;
    }
}

void thankYouHops (const S& s, int slot, EndingCastPose& p)
{
    // For 1.8 s everyone jumps 20 px together every 0.6 s. After that each slot makes 12 px hops
    // every 1.2 s, with odd slots 0.6 s off the even ones.
    const float m = s.clock - s.thankYouTime;
    p.facing = 0;
    if (m < 1.8f)
        p.hop = sineHop (std::fmod (m, 0.6f), 20.0f, 0.42f);
    else
        p.hop = sineHop (std::fmod (m - 1.8f + (isOdd (slot) ? 0.6f : 0.0f), 1.2f), 12.0f, 0.36f);
    p.frame = p.hop > 2.0f ? 1 : 0;
}
} // namespace

const char* getEndingSlotId (int slot) noexcept
{
    return castIds[(size_t) getEndingSlotKind (slot)];
}

float sineHop (float t, float height, float duration) noexcept
{
    return t >= 0.0f && t < duration ? std::sin (t / duration * pi) * height : 0.0f;
}

// Slots at or above heroineSlot share the sky point. The others start 40 px apart from x 20 and
// slide, over the half second from dialogueTime, to 32 px spacing: slots 0 to 3 from x 20 and
// slots 4 to 7 from x 204. For example, slot 5 goes from 220 to 236.
juce::Point<float> getEndingSlotHome (int slot, float sceneTime) noexcept
{
    if (slot >= S::heroineSlot)
        return { 160.0f, 96.0f };
    const float start = 20.0f + 40.0f * (float) slot;
    const float target = slot <= 3 ? 20.0f + 32.0f * (float) slot : 204.0f + 32.0f * (float) (slot - 4);
    return { start + (target - start) * clamp01 ((sceneTime - EndingScene::dialogueTime) * 2.0f), 296.0f };
}

EndingRoutePoint getEndingRoutePoint (float t) noexcept
{
    EndingRoutePoint r;
    // Outside 0.2 to 8.8 s the default start point is returned with onRoute false.
    if (t < 0.2f || t >= 8.8f)
        return r;
    r.onRoute = true;
    if (t < 0.6f)
    {
        // The route has five legs: 0.4 s down-right to (40, 336); 3.6 s right to x 270; a 0.6 s
        // turn that bulges 22 px right while dropping to y 360; 3.4 s back to x 40; and 0.6 s up
        // to (20, 296).
        const float a = (t - 0.2f) / 0.4f;
        r = { 20.0f + 20.0f * a, 296.0f + 40.0f * a, 3, true };
    }
    else if (t < 4.2f)
    {
        r = { 40.0f + (t - 0.6f) / 3.6f * 230.0f, 336.0f, 3, true };
    }
    else if (t < 4.8f)
    {
        const float b = (t - 4.2f) / 0.6f;
        // During the turn the walker faces right for b below 0.35, front up to 0.65, then left.
        r = { 270.0f + std::sin (b * pi) * 22.0f, 336.0f + 24.0f * b, b < 0.35f ? 3 : b < 0.65f ? 0 : 2, true };
    }
    else if (t < 8.2f)
    {
        r = { 270.0f - (t - 4.8f) / 3.4f * 230.0f, 360.0f, 2, true };
    }
    else
    {
        const float a = (t - 8.2f) / 0.6f;
        r = { 40.0f - 20.0f * a, 360.0f - 64.0f * a, 2, true };
    }
    return r;
}

EndingCastPose getEndingCastPose (const EndingSceneState& s, int slot)
{
    const float t = s.clock;
    const bool heroine = slot == S::heroineSlot;
    const auto home = getEndingSlotHome (slot, t);
    EndingCastPose p;
    p.x = home.x;
    p.y = home.y;

    if (heroine)
    {
        const auto sky = heroineSkyPoint (t);
        p.x = sky.x;
        p.y = sky.y;
    }
    // Each slot is hidden for the first 0.6 s, then blinks until 0.9 s by showing only on odd 1/30
    // s steps. At t = 0.62, floor(18.6) = 18 is even, so the slot is hidden.
    if (t < 0.6f || (t < 0.9f && ! isOdd ((int) std::floor (t * 30.0f))))
        p.visible = false;
    // The clamp keeps the heroine's slot and any other slot value inside colourReturnTime.
    const float c = s.colourReturnTime[(size_t) std::clamp (slot, 0, S::slotCount - 1)];
    // Before the lights come up, a slot whose colour has returned (time above 0) makes one 8 px,
    // 0.3 s hop at that moment.
    if (t < EndingScene::lightTime && c > 0.0f)
        p.hop = sineHop (t - c, 8.0f, 0.3f);
    if (t >= EndingScene::lightTime && s.pageState <= S::lightsUp)
    {
        // During lights-up everyone bounces on the 0.6 s beat, each slot 0.03 s after the one
        // before, so the row ripples. Odd beats reach 10 px and even beats 18 px.
        const float h = t - EndingScene::lightTime - 0.03f * (float) slot;
        const float n = std::floor (h / 0.6f);
        p.hop = sineHop (h - 0.6f * n, isOdd ((int) n) ? 10.0f : 18.0f, 0.36f);
        p.frame = p.hop > 2.0f ? 1 : 0;
    }
    if (s.pageState == S::parade && ! heroine)
        paradePose (s, slot, p);
    // Any page state above dialogue is treated as a finale page for the cast.
    if (s.pageState >= S::dialogue)
    {
        if (heroine)
            heroineOnPages (s, p);
        else if (s.pageState == S::dialogue)
            castOnDialogue (s, slot, home, p);
        else
            castOnFinale (s, slot, home, p);
        if (s.thankYouTime >= 0.0f)
            thankYouHops (s, slot, p);
    }
    return p;
}

float getEndingPictureRise (const EndingSceneState& s) noexcept
{
    if (s.finaleTime < 0.0f)
        return 0.0f;
    return clamp01 (s.clock - s.finaleTime - 1.3f);
}

} // namespace morva::game
