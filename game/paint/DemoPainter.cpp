/*
 * Paints one frame of a demo scene from a DemoLook. drawDemoScene fills the paper colour, then
 * draws these layers in order: fever band, target row, board, clock, the time demo's pause screen
 * and pointer, effects, the chain demo's REACH text, stars, hands, caption bubble and heroine, so
 * that later layers cover earlier ones. Everything drawn follows from the demo clock t and the
 * play clock look.clock. In scene-player steps 6 and 8, the demo's endClock is added to t for
 * captions, the heroine and the clock's green flash. Most helpers end by setting the colour back
 * to black, so each layer starts from the same colour.
 */
#include "DemoPainter.h"

#include "DemoGeometry.h"
#include "EffectsPainter.h"
#include "PixelDrawing.h"
#include "PixelFonts.h"
#include "RoundButton.h"
#include "TimeCurves.h"
#include "lessons/LessonGuide.h"
#include "sprites/GameSprites.h"
#include "story/DemoTimeline.h"
#include "text/PixelText.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace morva::game
{
namespace
{
constexpr float pi = 3.14159265f;
constexpr juce::uint32 darkInk = 0xfff2f2f2, lightInk = 0xff111111, handBlue = 0xff2060dc, kingOrange = 0xffe07818;
// The order of piece kinds across the target row of the chain and time demos; the King demo uses
// 0..7.
constexpr int chainOrder[] { 2, 3, 1, 4, 6, 7, 5 };
constexpr int kingOrder[] { 0, 1, 2, 3, 4, 5, 6, 7 };
// Indexed by each star's colour, clamped to 0..5.
constexpr std::array<juce::uint32, 6> starColours { 0xffe7005b, 0xfff8b800, 0xff00ab00, 0xff0078f8, 0xff9878f8, 0xfff87800 };

enum Kind : int
{
    stack = 1,
    chain = 2,
    king = 3,
    timeKind = 4
};

/** How many of the marks have passed at t, and the time of the latest (-1 none). */
int countPassed (std::initializer_list<float> marks, float t, float& latest) noexcept
{
    int n = 0;
    latest = -1.0f;
    for (float m : marks)
        if (t >= m)
        {
            ++n;
            latest = m;
        }
    return n;
}

void fillBlack (juce::Graphics& g)
{
    g.setColour (juce::Colours::black);
}

void drawFeverBand (juce::Graphics& g, const DemoLook& look, float t)
{
    const int kind = look.demo.demoKind;
    if (! isDemoFeverTime (kind, t))
        return;
    // The band shrinks from the right as the fever runs out; its colours cycle every 2 s.
    float w = kind == chain ? (10.0f - (t - 6.75f)) * 32.0f : (t >= 2.3f ? (8.3f - t) * 320.0f / 6.0f : 320.0f);
    const int width = std::clamp (snapEven (w), 0, 320);
    for (int i = 0; i < 7; ++i)
    {
        float hue = look.clock * 0.5f + (float) i / 7.0f;
        hue -= std::floor (hue);
        g.setColour (juce::Colour::fromHSV (hue, 0.62f, 1.0f, (float) 0xd9 / 255.0f));
        // Stripe edges are snapped from width * i / 7, so neighbouring stripes share an edge and
        // leave no gap.
        const int from = snapEven ((float) (width * i) / 7.0f), to = snapEven ((float) (width * (i + 1)) / 7.0f);
        g.fillRect (from, 0, to - from, 130);
    }
    fillBlack (g);
}

void drawTargetRowOfKind (juce::Graphics& g, const DemoLook& look, float t)
{
    const int kind = look.demo.demoKind;
    float latest = -1.0f;
    if (kind == chain && t >= 2.3f)
    {
        // first counts the tokens already taken from the row, and latest drives the slide-in.
        // Frames show from 2.7 until the last take.
        const int first = countPassed ({ 3.2f, 3.6f, 4.0f, 4.4f, 4.8f }, t, latest);
        drawDemoTargetRow (g, look, chainOrder, 7, first, latest, t >= 2.7f && t < 4.8f ? 1 : 0, handBlue, 7);
    }
    else if (kind == timeKind && t >= 2.3f)
    {
        const int first = countPassed ({ 3.4f, 4.4f, 5.4f, 6.4f }, t, latest);
        drawDemoTargetRow (g, look, chainOrder, 7, first, latest, t >= 2.7f && t < 6.4f ? 1 : 0, handBlue, 7);
    }
    else if (kind == king && t >= 9.6f && t < 14.41f)
    {
        int first = 0;
        // Eight tokens pop 0.08 s apart from 13.3. At t = 13.45 two have popped, so first = 2 and
        // pop = 13.38. After 13.86 all eight are gone and the row draws nothing.
        for (int k = 0; k < 8; ++k)
            first += t >= 13.3f + 0.08f * (float) k ? 1 : 0;
        const float pop = first > 0 ? 13.3f + 0.08f * (float) (first - 1) : -1.0f;
        drawDemoTargetRow (g, look, kingOrder, 8, first, pop, kingDemoLetterCount (t), kingOrange, 8);
    }
    fillBlack (g);
}

void drawBoard (juce::Graphics& g, const DemoLook& look, float t)
{
    switch (look.demo.demoKind)
    {
        case stack: drawStackDemo (g, look, t); break;
        case chain: drawChainDemo (g, look, t); break;
        case timeKind: drawTimeDemoPieces (g, look, t); break;
        // The King demo and any unknown kind fall here.
        default: drawKingDemo (g, look, t); break;
    }
}

void drawClock (juce::Graphics& g, const DemoLook& look, float t, juce::uint32 ink, juce::uint32 outline)
{
    const auto& s = look.demo;
    if (t < 2.3f)
        return;
    if (s.demoKind == chain)
    {
        // Real speed until the star falls, 0.6 speed while it falls, stopped by the fever.
        float j = std::min (t, 6.75f);
        if (j > 4.8f)
            j = (j - 4.8f) * 0.6f + 4.8f;
        drawSmallTextCentred (g, formatDemoClock (std::ceil ((20.0f - (j - 2.3f)) * 10.0f) / 10.0f), 160, 16, ink, outline);
        return;
    }
    if (s.demoKind != timeKind)
        return;
    // From 10.1 the clock follows tryWaitClock instead of t. It counts down at half speed from 10.
    const float m = t < 10.1f ? t : 10.1f + s.tryWaitClock;
    float gain = 0.0f;
    // Gains add up, so past 6.4 the clock has 5.4 back. At t = 5.0: 10 - 1.35 + 0.9 = 9.55, shown
    // as 9.6, and never below 3.
    for (auto [from, add] : { std::pair { 4.4f, 0.9f }, std::pair { 5.4f, 1.8f }, std::pair { 6.4f, 2.7f } })
        gain += t >= from ? add : 0.0f;
    const float k = std::max (10.0f - (m - 2.3f) * 0.5f + gain, 3.0f);
    const auto text = formatDemoClock (std::ceil (k * 10.0f) / 10.0f);

    const float h = t + (look.state.step == 6 || look.state.step == 8 ? s.endClock : 0.0f);
    bool green = false;
    // The text is green for 0.6 s after each gain.
    for (float from : { 4.4f, 5.4f, 6.4f })
        green = green || (h >= from && h < from + 0.6f);
    const int n = text.length();
    // The text is centred by its width, taken as 12 px a character less 2.
    drawSmallText (g, text, snapEven (160.0f - (float) (12 * n - 2) / 2.0f), 16, 2, green ? 0xff1a9e46 : ink, alignLeft, outline);
}

void drawPauseScreen (juce::Graphics& g, const DemoLook& look)
{
    g.setColour (juce::Colour (0x8c000000));
    // Dims everything but the strip from x 128 to 192 and y 6 to 40, where the clock is drawn.
    for (auto r : { juce::Rectangle<int> (0, 0, 320, 6), { 0, 40, 320, 440 }, { 0, 6, 128, 34 }, { 192, 6, 128, 34 } })
        g.fillRect (r);
    drawSmallText (g, "PAUSE", 160, 232, 2, darkInk, alignCentre, 0);
    const RoundButtonLook buttons { &look.sprites.smallMarkCells(), look.clock };
    drawRoundButton (g, 0, 80, 330, false, true, 14, buttons);
    drawRoundButton (g, 1, 160, 330, false, true, 14, buttons);
    drawRoundButton (g, 4, 240, 330, false, true, 14, buttons);
    // The arrow's frame alternates each half second of play clock.
    drawDownArrowMarker (g, 240, 286, 1 - (int) (look.clock * 2.0f) % 2);
    fillBlack (g);
}

void drawStars (juce::Graphics& g, const DemoState& s)
{
    for (const auto& star : s.demoStars)
    {
        g.setColour (juce::Colour (starColours[(size_t) std::clamp (star.colour, 0, 5)]));
        // Each star sways up to 6 px either side with its angle.
        g.fillRect (snapEven (star.x + 6.0f * std::sin (star.angle)), snapEven (star.y), star.size, star.size);
    }
    fillBlack (g);
}

bool isLumoVisible (const DemoLook& look, float t)
{
    const auto& s = look.demo;
    // Hidden while the try flash runs. After the try, in step 8, it blinks for the first 0.3 s of
    // endClock. In step 7 it blinks for the first 0.3 s. In step 6 it blinks for 0.5 s and is then
    // gone.
    if (s.demoKind == timeKind && s.tryFlashClock >= 0.0f)
        return false;
    if (s.demoKind == timeKind && s.tryDone && look.state.step == 8 && s.endClock < 0.3f)
        return (int) (s.endClock * 30.0f) % 2 == 0;
    if (look.state.step == 7)
        return ! (t < 0.3f && (int) (t * 30.0f) % 2 != 0);
    if (look.state.step == 6)
        return look.state.stepClock < 0.5f && (int) (look.state.stepClock * 30.0f) % 2 == 0;
    return true;
}

void drawLumo (juce::Graphics& g, const DemoLook& look, float t)
{
    const auto& s = look.demo;
    if (! isLumoVisible (look, t))
        return;
    const auto at = getDemoLumoPosition (s, t + (look.state.step == 6 || look.state.step == 8 ? s.endClock : 0.0f));
    fillBlack (g);
    // The heroine's frame changes every 0.4 s of play clock.
    drawSprite (g, look.sprites.heroine ((int) (look.clock * 2.5f) % 2), (float) at.x, (float) at.y, 32);
}

juce::Point<float> lumoSpot (int placement, int captionWidth)
{
    switch (placement)
    {
        case 1: return { 16.0f, 50.0f };
        case 2: return { 16.0f, 426.0f };
        case 3: return { 16.0f, 150.0f };
        // Every spot is 36 px left of and 10 px below its bubble's top-left corner; for placement
        // 2 this holds for a one-line bubble.
        default: return { (float) (((284 - captionWidth) / 2) & ~1), 206.0f };
    }
}

/** The bubble without lines (a squash or a collapse), or with them. */
void drawBubble (juce::Graphics& g, const DemoLook& look, juce::Rectangle<int> box, bool dark)
{
    // A dark scene gets no frame; callers still draw the lines over it.
    if (dark)
        return;
    g.setColour (juce::Colour (0xff007800));
    drawBubbleFrame (g, look.sprites.bubble(), box.getX(), box.getY(), box.getWidth(), box.getHeight(), true);
    fillBlack (g);
}

void drawCaptionLines (juce::Graphics& g, const DemoLook& look, const SceneCaption& caption, juce::Rectangle<int> box)
{
    for (int k = 0; k < caption.lines.size(); ++k)
    {
        const auto& line = caption.lines[k];
        const int width = getPixelTextWidth (look.glyphs, line, 2);
        // Lines start at box x + 4, the left edge x(0) that getDemoMenuLayout measures from; the
        // centre is passed.
        drawPixelText (g, look.glyphs, line, box.getX() + 4 + width / 2, box.getY() + 12 + 40 * k, 0xfff7f7f7, 2);
    }
    fillBlack (g);
}

void drawMenuMarker (juce::Graphics& g, const DemoLook& look)
{
    const auto& s = look.demo;
    const auto menu = getDemoMenuLayout (look.glyphs, s);
    int x = -1;
    // Choice 1 shows a steady marker at the second word. Choice -1 blinks one at the first word
    // every 0.267 s of endClock. Any other choice shows none.
    if (s.menuChoice == 1)
        x = menu.marker2X;
    else if (s.menuChoice == -1 && (int) (s.endClock / 0.267f) % 2 == 0)
        x = menu.marker1X;
    if (x >= 0)
        drawChibiPos (g, look.sprites.smallMarkCells(), x, menu.rowY + 8, 0xfff7f7f7, 0xff000000, -1.0f, 0);
}

bool opens (const SceneCaption& c) noexcept
{
    // A caption opens a bubble only when it has lines and does not merely move.
    return ! c.lines.isEmpty() && ! c.moveOnly;
}
} // namespace

//==============================================================================
bool isDemoDark (const DemoState& s) noexcept
{
    // Dark when demoBg is 2, or when it is 0 and the fever is running.
    return s.demoBg == 2 || (s.demoBg == 0 && isDemoFeverTime (s.demoKind, s.demoClock));
}

juce::String formatDemoClock (float value)
{
    // One decimal, padded on the left to 4 characters, so 9.6 becomes " 9.6" and keeps the width
    // of 16.4.
    return juce::String (value, 1).paddedLeft (' ', 4);
}

void drawDemoScene (juce::Graphics& g, const DemoLook& look)
{
    const auto& s = look.demo;
    const float t = s.demoClock;
    const bool dark = isDemoDark (s);
    const juce::uint32 paper = dark ? 0xff000000 : 0xffffffff, ink = dark ? darkInk : lightInk;
    g.fillAll (juce::Colour (paper));
    drawFeverBand (g, look, t);
    drawTargetRowOfKind (g, look, t);
    drawBoard (g, look, t);
    fillBlack (g);
    drawClock (g, look, t, ink, paper);
    if (s.demoKind == timeKind && s.tryPressed)
        drawPauseScreen (g, look);
    if (s.demoKind == timeKind && t >= DemoTimeline::tryFrom)
    {
        LessonGuide::drawPausePointer (g, look.clock, ! s.tryPressed);
        fillBlack (g);
    }
    drawEffects (g, s.demoEffects, true, EffectsLook { look.sprites, look.glyphs, dark });
    // Blinks on and off every eighth of a second of play clock.
    if (s.demoKind == chain && t >= 4.4f && t < 4.8f && (int) (look.clock * 8.0f) % 2 == 0)
        drawSmallText (g, "REACH!", 160, 146, 3, kingOrange, alignCentre, 0);
    drawStars (g, s);
    drawDemoPointers (g, look, t);
    drawDemoCaptions (g, look);
    drawLumo (g, look, t);
    fillBlack (g);
}

void drawDemoTargetRow (juce::Graphics& g, const DemoLook& look, const int* order, int count, int first, float popTime,
                        int frameCount, juce::uint32 frameColour, int shown)
{
    // Nothing is drawn once every token has been taken.
    if (first >= count)
        return;
    const float clock = look.clock, t = look.demo.demoClock;
    // After a pop, the following tokens start 26 px to the right and slide home over 0.12 s.
    const float slide = popTime >= 0.0f ? std::max (0.0f, 1.0f - (t - popTime) / 0.12f) : 0.0f;
    const bool framesOn = frameCount >= 1 && (int) (clock * 8.0f) % 2 == 0;
    const int frame = (int) (clock * 1000.0f / 220.0f) % 2;

    auto token = [&] (int position, int kind, int left, int top, int size) {
        fillBlack (g);
        drawSprite (g, look.sprites.castFrame (kind, 0, frame), (float) left, (float) top, std::max (size, 2));
        if (framesOn && position < frameCount)
        {
            g.setColour (juce::Colour (frameColour));
            g.drawRect (left - 2, top - 2, size + 4, size + 4, 2);
        }
    };

    // The lead token pulses among 28, 32 and 36 px, centred on x 22, with its foot near y 44 and a
    // gentle bob.
    const int a = (32 + 4 * (int) std::nearbyint (std::sin (clock * 1000.0f / 130.0f))) & ~1;
    token (0, order[first], snapEven (22.0f - (float) a / 2.0f),
           snapEven (44.0f - (float) a + 2.0f * std::sin ((float) first * 1.7f + clock * 3.1f)), a);

    constexpr int baseSizes[] { 24, 20, 16 };
    // Every 0.3 s the bump moves to the next of tokens 1..3 and swells it by up to 6 px on a half
    // sine, kept even.
    const int bumped = (int) (clock / 0.3f) % 3 + 1;
    const int bump = (int) (6.0f * std::sin (pi * (clock / 0.3f - std::floor (clock / 0.3f)))) & ~1;
    float x = 26.0f * slide + 44.0f;
    for (int j = 1; j < shown && first + j < count; ++j)
    {
        const int u = baseSizes[std::min (j - 1, 2)];
        const int c = u + (j == bumped ? bump : 0);
        token (j, order[first + j], snapEven (x + 1.0f + (float) u / 2.0f - (float) c / 2.0f),
               snapEven (44.0f - (float) c + 2.0f * std::sin ((float) (j + first) * 1.7f + clock * 3.1f)), c);
        // The next token advances by the base size plus 3, so a swelling token grows about its
        // centre without moving its neighbours.
        x += (float) u + 3.0f;
    }
    fillBlack (g);
}

void drawDemoPointers (juce::Graphics& g, const DemoLook& look, float t)
{
    // Eleven rows of nine cells: 'o' cells are drawn in handBlue, the other non-'.' cells in
    // white, and '.' is left clear.
    static constexpr const char* hand[] { "..oo.....", "..ofo....", "..ofo....", "..ofo....", "..ofoooo.", "..offfffo",
                                          "ooofffffo", "offfffffo", ".offffffo", "..offffo.", "..ooooo.." };
    for (const auto& track : getDemoPointerTracks (look.demo.demoKind))
    {
        float px = 0.0f, py = 0.0f;
        if (! getTrackPosition (track, t, px, py))
            continue;
        bool pressed = false;
        for (const auto& [from, to] : track.presses)
            pressed = pressed || (t >= from && t < to);
        const int d = track.pixelSize;
        // A pressed hand sinks 4 px at pixel size 2 and 6 px otherwise.
        const int dy = pressed ? (d == 2 ? 4 : 6) : 0;
        for (int r = 0; r < 11; ++r)
            for (int c = 0; c < 9; ++c)
            {
                const char cell = hand[r][c];
                if (cell == '.')
                    continue;
                g.setColour (juce::Colour (cell == 'o' ? handBlue : 0xffffffff));
                // Column 3 sits on the track point; a mirrored hand flips about it.
                g.fillRect (snapEven (px) + d * (track.mirrored ? 3 - c : c - 3), snapEven (py) + d * r + dy, d, d);
            }
    }
    fillBlack (g);
}

void drawDemoCaptions (juce::Graphics& g, const DemoLook& look)
{
    const auto& s = look.demo;
    const auto& captions = s.captions;
    // No bubble shows while the time demo's try flash runs.
    if (captions.empty() || (s.demoKind == timeKind && s.tryFlashClock >= 0.0f))
        return;
    const bool dark = isDemoDark (s);
    auto boxOf = [&] (const SceneCaption& c) { return getCaptionBounds (look.glyphs, c, s.captionWidth); };

    if (look.state.step == 6)
    {
        // The bubble collapses as the scene closes.
        if (look.state.stepClock < 1.0f / 30.0f && captions.back().isEnd)
            drawBubble (g, look, boxOf (captions.back()).withHeight (32), dark);
        return;
    }
    // In step 8 the caption time keeps running on endClock.
    const float time = s.demoClock + (look.state.step == 8 ? s.endClock : 0.0f);
    const int active = getCaptionIndexAt (captions, time);
    if (active < 0)
        return;
    const int firstMove = getFirstMoveOnlyCaption (captions);
    // On a replay, the captions before the first move-only caption stay hidden. That move treats
    // the last caption as its predecessor, since the bubble still stands where the end caption
    // left it.
    if (s.replayed && active < firstMove)
        return;
    const auto& caption = captions[(size_t) active];
    const int previousIndex = s.replayed && active == firstMove ? (int) captions.size() - 1 : active - 1;
    const SceneCaption* previous = previousIndex >= 0 ? &captions[(size_t) previousIndex] : nullptr;
    const bool previousOpen = previous != nullptr && opens (*previous);
    const float e = time - caption.time;

    // A move-only or empty caption shows the previous bubble collapsed for one frame, then
    // nothing.
    if (! opens (caption))
    {
        if (e < 1.0f / 30.0f && previousOpen)
            drawBubble (g, look, boxOf (*previous).withHeight (32), dark);
        return;
    }
    const auto box = boxOf (caption);
    // When the new caption adds lines to the same placement with the old lines as its prefix, the
    // first frame is drawn halfway. Placement 1 going from one line (height 50) to two (height 90)
    // gives a bubble from 40 to 110, holding the old text.
    if (e < 1.0f / 30.0f && previousOpen && previous->placement == caption.placement
        && previous->lines.size() < caption.lines.size()
        && juce::StringArray (caption.lines.begin(), previous->lines.size()) == previous->lines)
    {
        // It grows out of the caption it extends.
        const auto was = boxOf (*previous);
        const int top = snapEven ((float) (box.getY() + was.getY()) / 2.0f);
        const int bottom = snapEven ((float) (box.getBottom() + was.getBottom()) / 2.0f);
        const auto halfway = juce::Rectangle<int> (box.getX(), top, snapEven ((float) (box.getWidth() + was.getWidth()) / 2.0f), bottom - top);
        drawBubble (g, look, halfway, dark);
        drawCaptionLines (g, look, *previous, halfway);
        return;
    }
    // A fresh bubble opens over two frames. It is first 32 px wider and 16 px shorter, then 16
    // wider and 8 shorter, and full size with text after that.
    if (e < 1.0f / 30.0f)
        return drawBubble (g, look, box.expanded (16, -8), dark);
    if (e < 2.0f / 30.0f)
        return drawBubble (g, look, box.expanded (8, -4), dark);
    drawBubble (g, look, box, dark);
    drawCaptionLines (g, look, caption, box);
    if (caption.isEnd && look.state.step == 8)
        drawMenuMarker (g, look);
}

juce::Point<int> getDemoLumoPosition (const DemoState& s, float t)
{
    const auto& captions = s.captions;
    const int active = getCaptionIndexAt (captions, t);
    const int firstMove = getFirstMoveOnlyCaption (captions);
    const int lastPlacement = captions.empty() ? 0 : captions.back().placement;
    int placement = active >= 0 ? captions[(size_t) active].placement : 0;
    // On a replay before the first move, the heroine stays at the last caption's spot.
    if (s.replayed && active < firstMove)
        placement = lastPlacement;
    auto spot = lumoSpot (placement, s.captionWidth);

    if (active >= 0 && captions[(size_t) active].moveOnly && t < captions[(size_t) active].time + 0.4f)
    {
        // She walks to the bubble's new place with a hop.
        const auto& move = captions[(size_t) active];
        const int from = s.replayed && active == firstMove ? lastPlacement : move.placementBefore;
        const auto a = lumoSpot (from, s.captionWidth);
        // The walk eases over 0.4 s on a smoothstep with an arc. At v = 0.5 she is halfway across
        // and lifted 24 px.
        const float v = std::clamp ((t - move.time) / 0.4f, 0.0f, 1.0f);
        const float k = (3.0f - 2.0f * v) * v * v;
        spot = a + (spot - a) * k;
        if (v > 0.0f && v < 1.0f)
            spot.y -= 24.0f * 4.0f * v * (1.0f - v);
    }

    // Hop times per demo kind. Each hop lasts 0.24 s and peaks 8 px up at its middle; kind 0 has
    // none.
    static const std::array<std::vector<float>, 5> hops { { {}, { 7.7f }, { 6.75f }, { 4.9f, 5.35f, 8.8f, 14.41f }, { 6.4f } } };
    for (float hopAt : hops[(size_t) std::clamp (s.demoKind, 0, 4)])
    {
        const float g = (t - hopAt) / 0.24f;
        if (g > 0.0f && g < 1.0f)
            spot.y -= 8.0f * 4.0f * g * (1.0f - g);
    }
    return { snapEven (spot.x), snapEven (spot.y) };
}

} // namespace morva::game
