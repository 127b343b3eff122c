/*
 * Paints the story cast: the name card of one member, a single scaled sprite, the one- or
 * two-member line-up of a scene, and the gather scene of slots with entrances, hops, speaker
 * marker, whistle and paper planes. Everything reads clocks from ScenePlayState and the look, and
 * changes no state. Positions are snapped to even pixels. The layout assumes a scene 320 pixels
 * wide, as the centring and the plane culling show.
 */
#include "CastPainter.h"

#include "PixelDrawing.h"
#include "core/CastNames.h"
#include "sprites/GameSprites.h"
#include "story/SceneCast.h"
#include "text/PixelText.h"
#include "text/UiText.h"

#include <algorithm>
#include <cmath>

namespace morva::game
{
namespace
{
constexpr juce::uint32 light = 0xfff7f7f7, grey = 0xffbcbcbc;
constexpr float pi = 3.14159265358979f;

int even (float v) noexcept
{
    // Truncates toward zero and clears the low bit: 7.9 becomes 6 and -3 becomes -2, keeping
    // sprites on a 2-pixel grid.
    return ((int) v / 2) * 2;
}

void drawMember (juce::Graphics& g, const CastLook& look, int kind, int direction, int frame, int left, int top, int size)
{
    g.setColour (juce::Colours::black);
    drawSprite (g, look.sprites.castFrame (kind, std::clamp (direction, 0, 3), frame), (float) even ((float) left),
                (float) even ((float) top), size);
}

void fillBlock (juce::Graphics& g, int x, int y, int w, int h, juce::uint32 colour)
{
    g.setColour (juce::Colour (colour));
    g.fillRect (even ((float) x), even ((float) y), w, h);
}

bool isTyping (const CastLook& look, const ScenePlayState& s) noexcept
{
    return s.step == 3 && ! look.pageComplete;
}

/** The speaker's hop at the start of each page, and at each note while a song plays. */
bool isSpeakerHopping (const ScenePlayState& s) noexcept
{
    // The speaker hops for the first 0.16 s of each page from step 3, and for 0.1 s after each
    // note time of an active song.
    if (s.step >= 3 && s.pageClock < 0.16f)
        return true;
    const auto& song = s.song;
    if (! song.songActive())
        return false;
    for (float start : song.noteTimes())
        if (song.songClock() >= start && song.songClock() < start + 0.1f)
            return true;
    return false;
}

/** A "♪" rising beside the singer for 0.4 s after each note, left and right in turn. */
void drawSongNotes (juce::Graphics& g, const CastLook& look, const ScenePlayState& s, int singerX)
{
    const auto& song = s.song;
    if (! song.songActive() || ! song.singing())
        return;
    const auto& noteTimes = song.noteTimes();
    int n = -1;
    // Finds the last note already reached, without assuming the times are sorted.
    for (int i = 0; i < (int) noteTimes.size(); ++i)
        if (noteTimes[(size_t) i] <= song.songClock())
            n = i;
    if (n < 0)
        return;
    const float t = song.songClock() - noteTimes[(size_t) n];
    if (t >= 0.4f)
        return;
    static const juce::String note = juce::String::charToString ((juce::juce_wchar) 0x266A);
    // Even notes appear to the singer's left and odd ones to the right. Each rises from y 40 to y
    // 24 over its 0.4 s.
    const int left = singerX + (n % 2 == 0 ? -34 : 26);
    const int width = getPixelTextWidth (look.glyphs, note, 2);
    drawPixelText (g, look.glyphs, note, left + width / 2, even (40.0f - 40.0f * t), light, 2);
}

void drawEnteringPuffs (juce::Graphics& g, const CastSlot& slot, const CastPose& pose)
{
    const int x = (int) pose.x, y = (int) pose.y;
    if (slot.castKind == 0) // rumbo
    {
        for (int i = 0; i < 3; ++i)
        {
            // Three puffs share a 0.39 s cycle, offset by a third of it, each rising 20 px. At
            // clock 0.2 the first puff is about halfway up.
            const float p = std::fmod (slot.entranceClock + 0.13f * (float) i, 0.39f) / 0.39f;
            fillBlock (g, x - 6 + 6 * i, (int) ((float) (y - 66) - 20.0f * p), 4, 4, light);
        }
    }
    else if (slot.castKind == 2) // mossa leaves dust behind her
    {
        // Direction 3 counts as facing right, so the dust trails on the left.
        const bool right = pose.direction == 3;
        for (int i = 0; i < 3; ++i)
            fillBlock (g, right ? x - 44 - 8 * i : x + 34 + 8 * i, y - 4 - 2 * i, 4, 4, grey);
    }
}

void drawSpeakerMarker (juce::Graphics& g, int x, int top)
{
    // Rows 14, 10, 6 and 2 px wide, each 2 px lower and centred on x, form a small downward
    // triangle above the speaker.
    for (int k = 0; k < 4; ++k)
        fillBlock (g, x - 7 + 2 * k, top + 2 * k, 14 - 4 * k, 2, light);
}

void drawWhistle (juce::Graphics& g, float clock, const CastPose& pose)
{
    for (int i = 0; i < 3; ++i)
    {
        // Three whistle notes start 0.15 s apart, rise 50 px a second, and are each drawn as a
        // zigzag of four 4 x 2 blocks.
        const float t = clock - 0.15f * (float) i;
        if (t < 0.0f)
            continue;
        const int x0 = (int) pose.x + 6 * i + 22;
        const int y0 = (int) (pose.y - 40.0f - 50.0f * t);
        for (int b = 0; b < 4; ++b)
            fillBlock (g, x0 + 4 * b, y0 + (b % 2) * 2, 4, 2, light);
    }
}

void drawPlanes (juce::Graphics& g, float clock, const CastPose& pose)
{
    struct Velocity
    {
        float x, y;
    };
    static constexpr Velocity velocities[] { { 150, -120 }, { 210, -40 }, { 120, -200 }, { -150, -110 }, { -210, -50 }, { -120, -190 } };
    for (int i = 0; i < 6; ++i)
    {
        // Six planes launch 0.09 s apart, each with its own velocity. The 60·l² term bends each
        // path downward. A plane is skipped once it leaves x -20..340 or goes above y -20.
        const float l = clock - 0.09f * (float) i;
        if (l < 0.0f)
            continue;
        const auto v = velocities[i];
        const float x = pose.x + v.x * l;
        const float y = pose.y - 72.0f + v.y * l + 60.0f * l * l;
        if (x >= -20.0f && x <= 340.0f && y >= -20.0f)
            drawPaperPlane (g, (int) x, (int) y, v.x > 0.0f);
    }
}

bool hasArrived (const CastSlot& slot) noexcept
{
    // The floor of 0.05 s means a zero entrance time still counts as entering for 0.05 s.
    return slot.entranceClock >= std::max (slot.entranceSeconds, 0.05f);
}

int gatherLift (const ScenePlayState& s, int slotIndex, const CastPose& pose, bool speaker)
{
    int lift = pose.lift;
    if (! hasArrived (s.cast.slot (slotIndex)))
        return lift;
    if (s.cast.hopClock() >= 0.0f)
    {
        // A wave of hops from left to right.
        const int home = getSlotHome (slotIndex).x;
        // Each 72 px of home x past 52 delays the hop by 0.06 s; home x 196, for example, starts
        // 0.12 s late. Each hop is a 0.36 s half-sine peaking at 12 px.
        const float h = s.cast.hopClock() - 0.06f * (float) ((home - 52) / 72);
        if (h > 0.0f && h < 0.36f)
            lift = even (12.0f * std::sin (pi * h / 0.36f));
    }
    if (speaker && s.step >= 3 && s.pageClock < 0.16f)
        lift = std::max (lift, 4);
    return lift;
}
} // namespace

int getTalkFrame (float playClock) noexcept
{
    // Alternates every 220 ms: a playClock of 0.3 gives frame 1 and 0.5 gives frame 0.
    return ((int) (playClock * 1000.0f / 220.0f)) % 2;
}

void drawCastNameCard (juce::Graphics& g, const CastLook& look, const ScenePlayState& s, const juce::String& sceneId,
                       int kind, bool showName)
{
    const auto name = juce::String::fromUTF8 (getCastDisplayName (kind));
    // The name uses scale 6 if it fits in 300 px and scale 4 otherwise; the smaller text sits
    // lower.
    const int scale = getPixelTextWidth (look.glyphs, name, 6, GlyphChoice::builtInOnly) <= 300 ? 6 : 4;
    if (s.stepClock >= 0.3f || showName)
    {
        const int width = getPixelTextWidth (look.glyphs, name, scale, GlyphChoice::builtInOnly);
        const int left = even ((float) (320 - width) / 2.0f);
        drawPixelText (g, look.glyphs, name, left + width / 2, scale == 6 ? 110 : 122, light, scale, GlyphChoice::builtInOnly);
        if (sceneId.startsWith ("again_"))
            drawPixelText (g, look.glyphs, getUiText (48, look.language), 160, scale == 6 ? 76 : 88, light, 2);
    }
    if (s.stepClock < 0.5f)
        return;
    // The member pops in with the card's thud.
    const bool pop = s.stepClock < 0.62f;
    // The mouth stays shut until 0.8 s. The pop frame is 160 px and the rest frame 128 px; both
    // are centred on x 160 with their bottom at 364.
    const int frame = s.stepClock < 0.8f ? 0 : getTalkFrame (look.playClock);
    drawMember (g, look, kind, 0, frame, pop ? 80 : 96, pop ? 204 : 236, pop ? 160 : 128);
}

void drawCastSprite (juce::Graphics& g, const CastLook& look, int kind, int units, int bottomY)
{
    // Each unit is 16 px, centred on x 160 with its bottom at bottomY.
    drawMember (g, look, kind, 0, getTalkFrame (look.playClock), 160 - 8 * units, bottomY - 16 * units, 16 * units);
}

void drawSceneCast (juce::Graphics& g, const CastLook& look, const ScenePlayState& s, bool visible)
{
    if (! visible || s.cast.mainCast() < 0)
        return;
    const bool duo = s.cast.partnerCast() >= 0;
    if (s.step == 0)
    {
        const float d = s.stepClock;
        // An ease-out over the first second. The members end at centres 96 or 160 (main) and 224
        // (partner), matching the line-up of later steps; the walk frame flips every 0.12 s.
        const float f = 1.0f - std::pow (1.0f - std::clamp (d, 0.0f, 1.0f), 2.0f);
        const int frame = ((int) (d / 0.12f)) % 2;
        const float mainX = duo ? 136.0f * f - 40.0f : 200.0f * f - 40.0f;
        drawMember (g, look, s.cast.mainCast(), 3, frame, (int) mainX - 32, 48, 64);
        if (duo)
            drawMember (g, look, s.cast.partnerCast(), 2, frame, (int) (360.0f - 136.0f * f) - 32, 48, 64);
        return;
    }

    const int speaker = s.cast.speakingCast();
    const bool talking = isTyping (look, s) || s.song.songActive();
    struct Member
    {
        int kind, x;
    };
    const Member members[] { { s.cast.mainCast(), duo ? 96 : 160 }, { s.cast.partnerCast(), 224 } };
    for (const auto& m : members)
    {
        if (m.kind < 0)
            continue;
        const bool isSpeaker = m.kind == speaker;
        // Everyone hops 4 px at the start of step 1; the speaker also hops by isSpeakerHopping.
        int lift = s.step == 1 && s.stepClock < 0.16f ? 4 : 0;
        if (isSpeaker && isSpeakerHopping (s))
            lift = 4;
        drawMember (g, look, m.kind, 0, isSpeaker && talking ? getTalkFrame (look.playClock) : 0, m.x - 32, 48 - lift, 64);
    }
    drawSongNotes (g, look, s, duo && speaker == s.cast.partnerCast() ? 224 : duo ? 96 : 160);
}

void drawGatherCast (juce::Graphics& g, const CastLook& look, const ScenePlayState& s, bool visible)
{
    if (! visible)
        return;
    std::vector<int> order;
    for (int i = 0; i < s.cast.slotCount(); ++i)
        if (s.cast.slot (i).present)
            order.push_back (i);
    // Slots whose home is lower are drawn later so that nearer members overlap farther ones;
    // stable_sort keeps index order among equal rows.
    std::stable_sort (order.begin(), order.end(), [] (int a, int b) { return getSlotHome (a).y < getSlotHome (b).y; });

    const int speaker = s.cast.speakingCast();
    for (int i : order)
    {
        const auto& slot = s.cast.slot (i);
        const auto pose = s.cast.getGatherSlotPosition (i);
        const bool arrived = hasArrived (slot);
        const bool isSpeaker = slot.castKind == speaker;
        const int lift = gatherLift (s, i, pose, isSpeaker);
        const int frame = arrived && isSpeaker && isTyping (look, s) ? getTalkFrame (look.playClock) : pose.frame;
        const int x = (int) pose.x, y = (int) pose.y;
        drawMember (g, look, slot.castKind, pose.direction, frame, x - 32, y - lift - 64, 64);

        if (! arrived)
            drawEnteringPuffs (g, slot, pose);
        // Kind 2 holds a paper plane once the planes clock has started, while she is entering or
        // speaking.
        if (slot.castKind == 2 && s.cast.planesClock() >= 0.0f && (! arrived || isSpeaker))
            drawPaperPlane (g, x - 8, y - lift - 44, pose.direction != 2);
        if (s.step == 3 && arrived && isSpeaker)
            drawSpeakerMarker (g, x, y - lift - 76);
    }

    const auto& cast = s.cast;
    if (cast.whistleClock() >= 0.0f && cast.whistleClock() < 0.9f && cast.whistleSlot() >= 0)
        drawWhistle (g, cast.whistleClock(), cast.getGatherSlotPosition (cast.whistleSlot()));
    if (cast.planesClock() >= 0.0f && cast.planesClock() < 1.4f && cast.planesSlot() >= 0)
        drawPlanes (g, cast.planesClock(), cast.getGatherSlotPosition (cast.planesSlot()));
    // Leaves the colour black for whatever is drawn next.
    g.setColour (juce::Colours::black);
}

void drawPaperPlane (juce::Graphics& g, int x, int y, bool facingRight)
{
    // '#' cells are light and '+' cells grey; the columns are mirrored when the plane faces left.
    static constexpr const char* rows[5] { "#.......", "###.....", "#####+..", "########", "..++++.." };
    for (int r = 0; r < 5; ++r)
        for (int k = 0; k < 8; ++k)
        {
            const char cell = rows[r][facingRight ? k : 7 - k];
            if (cell != '.')
                fillBlock (g, x + 2 * k, y + 2 * r, 2, 2, cell == '#' ? light : grey);
        }
    g.setColour (juce::Colours::black);
}

} // namespace morva::game
