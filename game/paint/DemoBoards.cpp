/*
 * Draws the demo boards from the demo time t, each scene following hard-coded timetables of when
 * pieces sprout, get taken, are carried or hop. Shared helpers snap piece, sprout and POS stack
 * sprites to the 2-pixel grid and choose their frames. Carried items follow getDemoPointerPosition
 * for the demo's kind, so they stay under the pointer. Most helpers leave the colour black.
 */
#include "DemoBoards.h"

#include "DemoGeometry.h"
#include "KingPainter.h"
#include "PiecePainter.h"
#include "PixelDrawing.h"
#include "PixelFonts.h"
#include "sprites/GameSprites.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace morva::game
{
namespace
{
constexpr float pi = 3.14159265f;
constexpr juce::uint32 sparkOrange = 0xfff8b800, kingOrange = 0xffe07818;

/** A piece of a demo's table: its kind, where it stands and when it sprouts. */
struct DemoPiece
{
    int kind;
    float x, y, appear;
};

// Clamps v to 0..1 and returns 3v^2 - 2v^3: 0.5 gives 0.5, and 0.25 gives 0.15625.
float smoothstep (float v) noexcept
{
    v = std::clamp (v, 0.0f, 1.0f);
    return (3.0f - 2.0f * v) * v * v;
}

std::array<DemoPiece, 7> rowOfSeven (const std::array<float, 7>& xs, const std::array<float, 7>& ys)
{
    // Both tables use the same order of kinds and sprout 0.05 s apart from 2.3 s, so the seventh
    // appears at 2.6 s.
    constexpr std::array<int, 7> kinds { 2, 3, 1, 4, 6, 7, 5 };
    std::array<DemoPiece, 7> pieces {};
    for (size_t i = 0; i < 7; ++i)
        pieces[i] = { kinds[i], xs[i], ys[i], 2.3f + 0.05f * (float) i };
    return pieces;
}

const std::array<DemoPiece, 7>& chainPieces()
{
    // Built once on first use; the two tables differ only in where the fifth piece stands.
    static const auto pieces = rowOfSeven ({ 64, 192, 256, 128, 224, 96, 288 }, { 280, 216, 312, 344, 376, 216, 248 });
    return pieces;
}

const std::array<DemoPiece, 7>& timePieces()
{
    static const auto pieces = rowOfSeven ({ 64, 192, 256, 128, 160, 96, 288 }, { 280, 216, 312, 344, 280, 216, 248 });
    return pieces;
}

/** Seven pieces, the first ones taken at their times; `frame` gives each standing one's frame. */
template <typename FrameOf>
void drawTakenPieces (juce::Graphics& g, const DemoLook& look, float t, const std::array<DemoPiece, 7>& pieces,
                      std::initializer_list<float> takes, FrameOf frameOf)
{
    for (size_t i = 0; i < pieces.size(); ++i)
    {
        const auto& p = pieces[i];
        // Piece i is hidden before it appears and from takes[i] on; pieces beyond the end of takes
        // are never taken.
        if (t < p.appear || (i < takes.size() && t >= *(takes.begin() + i)))
            continue;
        if (t < p.appear + 0.5f)
            drawDemoSprout (g, look, p.kind, p.x, p.y, (t - p.appear) * 2.0f);
        else
            drawDemoPiece (g, look, p.kind, p.x, p.y, 0.0f, 0, frameOf ((int) i));
    }
}

/** A POS dropping in at start: its height and whether it shows its landing frame; false
    before it appears. */
bool kingDemoHop (float t, float start, float& height, bool& landing) noexcept
{
    const float w = t - start;
    if (w < 0.0f)
        return false;
    // The POS falls from 80 px as 80 - 280w^2 and reaches the ground at w = sqrt(80 / 280) =
    // 0.5345; the landing frame then holds for 0.09 s.
    height = w < 0.5345225f ? 80.0f - 280.0f * w * w : 0.0f;
    landing = w >= 0.5345225f && w < 0.62452245f;
    return true;
}

void drawKingHopPos (juce::Graphics& g, const DemoLook& look, float t, float x, float y, float start)
{
    float height = 0.0f;
    bool landing = false;
    if (kingDemoHop (t, start, height, landing))
        drawDemoPos (g, look, x, y, height, 32, landing);
}

struct CarriedPos
{
    bool carried = false;
    float x = 0.0f, y = 0.0f, lift = 0.0f;
    int size = 32;
};

CarriedPos kingDemoCarry (const DemoLook& look, float t)
{
    CarriedPos c;
    float px = 0.0f, py = 0.0f;
    // Carrying lasts from 3.6 to 5.55 s and needs a known pointer position.
    if (t < 3.6f || t >= 5.55f || ! getDemoPointerPosition (look.demo.demoKind, t, px, py))
        return c;
    // Over 0.2 s the POS moves from (64, 248) to 8 px above the pointer and rises 14 px.
    const float s = smoothstep ((t - 3.6f) / 0.2f);
    c.carried = true;
    c.x = 64.0f + (px - 64.0f) * s;
    c.y = 248.0f + (py - 8.0f - 248.0f) * s;
    c.lift = 14.0f * s;
    // It grows to 48 px at 4.9 s and to 64 px at 5.35 s, the times at which drawKingDemo stops
    // drawing the second and third POS.
    c.size = t < 4.9f ? 32 : (t < 5.35f ? 48 : 64);
    return c;
}

void drawKingFriends (juce::Graphics& g, const DemoLook& look, float t)
{
    constexpr std::array<float, 8> xs { 64, 160, 96, 224, 32, 192, 128, 288 };
    constexpr std::array<float, 8> ys { 248, 216, 312, 248, 280, 312, 376, 280 };
    constexpr float kingX = 276.0f, kingY = 376.0f;
    for (int i = 0; i < 8; ++i)
    {
        // The eight friends sprout 0.05 s apart from 9.6 s, then fly off 0.08 s apart from 13.3 s.
        const float appear = 9.6f + 0.05f * (float) i, taken = 13.3f + 0.08f * (float) i;
        const float x = xs[(size_t) i], y = ys[(size_t) i];
        if (t < appear)
            continue;
        if (t < taken)
        {
            if (t < appear + 0.5f)
                drawDemoSprout (g, look, i, x, y, (t - appear) * 2.0f);
            else
                drawDemoPiece (g, look, i, x, y, 0.0f, 0, 0);
            continue;
        }
        const float p = (t - taken) / 0.55f;
        if (p >= 1.0f)
            continue;
        // The path eases in by phase squared, so each friend speeds up toward the king at (276,
        // 376) and is gone after 0.55 s.
        auto along = [&] (float phase) { return juce::Point<float> (x + (kingX - x) * phase * phase, y + (kingY - y) * phase * phase); };
        g.setColour (juce::Colour (0xff40e0d0));
        for (float lag : { 0.07f, 0.14f })
        {
            // Two dots trail 0.07 and 0.14 behind in phase.
            const auto dot = along (std::max (0.0f, p - lag));
            g.fillRect (snapEven (dot.x - 1.0f), snapEven (dot.y - 1.0f), 3, 3);
        }
        g.setColour (juce::Colours::black);
        const auto at = along (p);
        drawSprite (g, look.sprites.castFrame (i, 0, (int) (look.clock * 12.0f) % 2), (float) snapEven (at.x - 16.0f),
                    (float) snapEven (at.y - 16.0f), 32);
    }
}

void drawKing (juce::Graphics& g, const DemoLook& look, float t)
{
    if (t < 8.3f)
        return;
    // w runs from 0 to 1 over the 0.5-s arrival.
    const float w = (t - 8.3f) * 2.0f;
    float x = 276.0f, y = 414.0f;
    if (t < 8.8f)
    {
        x = 164.0f + 112.0f * w * w;
        // The king arcs from (164, 308) to (276, 414), rising above the straight path: at w = 0.5
        // he is at (192, 294.5).
        y = 308.0f + 106.0f * w * w - 160.0f * w * (1.0f - w);
    }
    drawSnappedShadow (g, x, 414.0f, 42);
    // The king shakes 2 px, 10 times a second, from 10.9 s until the friends fly in.
    const int shake = t >= 10.9f && t < 13.3f ? 2 * ((int) (look.clock * 10.0f) % 2) : 0;
    const KingLook king { look.sprites, look.clock };
    const float kx = (float) (snapEven (x) + shake), ky = (float) snapEven (y);
    if (t >= 13.3f && t < 14.0f)
        drawKingFlash (g, king, kx, ky, 96, t - 13.3f);
    else
        drawKingPos (g, king, kx, ky, 96);

    if (t < 10.92f || t >= 13.3f)
        return;
    // The count goes up by one every 0.16 s to 8; the small epsilon keeps a time that falls
    // exactly on a step from rounding down to the previous count.
    const int n = std::min (8, 1 + (int) ((t - 10.92f + 0.0001f) / 0.16f));
    // Out of 18 rainbow rows, count n shows ceil(18n / 8), held below 18 until n = 8: n = 1 gives
    // 3 rows, and n = 4 gives 9.
    const int rows = n == 8 ? 18 : std::clamp ((18 * n + 7) / 8, 1, 17);
    drawKingRainbowRows (g, king, kx, ky, 96, rows, t, false);
    if (rows == 18)
        drawKingShine (g, king, kx, ky, 96, false);
    drawSmallText (g, juce::String (n), 276, 302, 2, kingOrange, alignCentre, 0);
    g.setColour (juce::Colours::black);
}
} // namespace

int snapEven (float v) noexcept
{
    // Rounds to the nearest even integer, with halves going up: 3 gives 4, and -3 gives -2.
    return 2 * (int) std::floor (v / 2.0f + 0.5f);
}

//==============================================================================
void drawDemoPiece (juce::Graphics& g, const DemoLook& look, int kind, float x, float y, float height, int facing, int frame)
{
    // Builds a temporary Piece with snapped position and lift, so that demo pieces go through the
    // same drawPiece as play pieces.
    Piece piece;
    piece.kind = kind;
    piece.x = (float) snapEven (x);
    piece.y = (float) snapEven (y);
    piece.lift = (float) snapEven (height);
    piece.facing = facing;
    piece.animFrame = frame;
    // Demo friends keep their colours even in a world that lost them.
    drawPiece (g, piece, PieceLook { look.sprites, look.clock, false });
}

void drawDemoSprout (juce::Graphics& g, const DemoLook& look, int kind, float x, float y, float progress)
{
    g.setColour (juce::Colours::black);
    // The sprout is given x 16 px left of the piece's centre.
    drawPieceSprout (g, PieceLook { look.sprites, look.clock, false }, kind, snapEven (x) - 16, snapEven (y), progress, false);
}

void drawDemoPos (juce::Graphics& g, const DemoLook& look, float x, float y, float height, int size, bool landing)
{
    // The shadow shows only above 2 px of height, and its size is 7/16 of the sprite (14 for 32).
    if (height > 2.0f)
        drawSnappedShadow (g, x, y, size * 7 / 16);
    // Above 4 px the POS uses the air frame; otherwise it uses the landing frame when flagged and
    // the ground frame when not.
    const int frame = height > 4.0f ? GameSprites::stackAir : (landing ? GameSprites::stackLand : GameSprites::stackGround);
    g.setColour (juce::Colours::black);
    drawSprite (g, look.sprites.stackFrame (frame), (float) snapEven (x - (float) size / 2.0f),
                (float) snapEven (y - height - 0.75f * (float) size), size);
}

void drawDemoHopPos (juce::Graphics& g, const DemoLook& look, float x, float y, float start, float hopSpeed, float rest)
{
    const auto& s = look.demo;
    const float t = s.demoClock;
    if (t < start)
        return;
    // 6 + 200f - 280f^2 reaches 0 at f = (200 + sqrt(46720)) / 560 = 0.7431.
    constexpr float landsAt = 0.7431216f;
    const float f = t - start;
    float h = 0.0f;
    bool landing = false;
    if (f < landsAt)
        h = 6.0f + 200.0f * f - 280.0f * f * f;
    else if (f < landsAt + 0.09f)
        landing = true;
    else if (look.state.step == 6 || look.state.step == 8)
    {
        // In the end menu it keeps hopping, a hop every period.
        const float period = hopSpeed / 280.0f + rest;
        // Each period is one hop's airtime, hopSpeed / 280, plus the rest: with a speed of 200 and
        // a rest of 1.2 s it is 1.914 s.
        const float o = std::fmod (s.endClock, period);
        if (o >= rest)
            h = (o - rest) * hopSpeed - 280.0f * (o - rest) * (o - rest);
        else
            landing = o < 0.09f && s.endClock >= period;
    }
    drawDemoPos (g, look, x, y, std::max (h, 0.0f), 32, landing);
}

void drawDemoCarry (juce::Graphics& g, const DemoLook& look, int kind, float x0, float y0, float start)
{
    const float t = look.demo.demoClock;
    // If the pointer position is not known, the defaults keep the target at (x0, y0) once the 8 px
    // is taken off.
    float hx = x0, hy = y0 + 8.0f;
    getDemoPointerPosition (look.demo.demoKind, t, hx, hy);
    const float s = smoothstep ((t - start) / 0.2f);
    const float x = x0 + (hx - x0) * s, y = y0 + (hy - 8.0f - y0) * s;
    drawSnappedShadow (g, x, y, 18);
    // The piece rises 14 px as it eases toward the pointer over 0.2 s; its frame flips every 0.2
    // s.
    drawDemoPiece (g, look, kind, x, y, 14.0f * s, 0, (int) ((t - start) / 0.2f) % 2);
}

void drawSparkRing (juce::Graphics& g, float clock, float x, float y, float size)
{
    const int step = (int) (clock * 5.0f);
    // The ring is hidden one 0.2-s step out of three.
    if (step % 3 == 0)
        return;
    g.setColour (juce::Colour (sparkOrange));
    const float cy = y - 0.35f * size;
    for (int i = 0; i < 8; ++i)
    {
        const float a = (float) i * 2.0f * pi / 8.0f + std::floor (clock * 5.0f) * 0.4f;
        // Eight 4 x 4 dots sit on an ellipse 0.72 * size wide and flattened to 0.7 of that,
        // centred 0.35 * size above y, and they rotate 0.4 rad a step.
        g.fillRect (snapEven (x + std::cos (a) * 0.72f * size) - 2, snapEven (cy + std::sin (a) * 0.72f * size * 0.7f) - 2, 4, 4);
    }
    g.setColour (juce::Colours::black);
}

void drawDragTrail (juce::Graphics& g, float clock, float toX, float toY, float fromX, float fromY, int id)
{
    const float dx = toX - fromX, dy = toY - fromY;
    const float length = std::sqrt (dx * dx + dy * dy);
    // Trails shorter than 8 px are not drawn.
    if (length < 8.0f)
        return;
    // The hue is offset by id, so the two trails differ, and it cycles 0.6 of the wheel a second.
    float hue = (float) id * 0.17f + clock * 0.6f;
    hue -= std::floor (hue);
    g.setColour (juce::Colour::fromHSV (hue, 0.75f, 1.0f, 1.0f));
    // The dots are 9 px apart and move 46 px a second from `from` toward `to`.
    for (float r = std::fmod (clock * 46.0f, 9.0f); r < length; r += 9.0f)
        g.fillRect (snapEven (fromX + dx * r / length - 1.0f), snapEven (fromY + dy * r / length - 1.0f), 3, 3);
    // A ring of eight dots blinks around the source every other 1/6 s.
    if ((int) (clock * 6.0f) % 2 == 0)
        for (int i = 0; i < 8; ++i)
        {
            const float a = (float) i * pi / 4.0f;
            g.fillRect (snapEven (fromX + 19.2f * std::cos (a) - 1.0f), snapEven (fromY - 9.6f + 13.44f * std::sin (a) - 1.0f), 3, 3);
        }
    g.setColour (juce::Colours::black);
}

//==============================================================================
void drawTimeDemoPieces (juce::Graphics& g, const DemoLook& look, float t)
{
    // The three pieces left step in place four times a second while the clock runs.
    const bool stepping = t >= 6.9f && ! look.demo.tryPressed;
    // Four pieces are taken one second apart from 3.4 s; among the three left, neighbours
    // alternate frames.
    drawTakenPieces (g, look, t, timePieces(), { 3.4f, 4.4f, 5.4f, 6.4f },
                     [&] (int i) { return stepping ? (i + (int) (4.0f * look.clock)) % 2 : 0; });
}

void drawChainDemo (juce::Graphics& g, const DemoLook& look, float t)
{
    // Five pieces are taken 0.4 s apart, and the star falls from the last take.
    drawTakenPieces (g, look, t, chainPieces(), { 3.2f, 3.6f, 4.0f, 4.4f, 4.8f }, [] (int) { return 0; });
    if (t < 4.8f || t >= 6.75f)
        return;
    // The star falls in slow motion and bounces once.
    constexpr float landsAt = 1.0350983f;
    // a is time at 0.6x speed; the star drops 300 - 280a^2 to land at a = sqrt(300 / 280) =
    // 1.0351.
    const float a = (t - 4.8f) * 0.6f;
    float e = 300.0f - 280.0f * a * a;
    if (a >= landsAt)
    {
        const float b = a - landsAt;
        // There is one bounce with upward speed 240, lasting 240 / 280 slow seconds; after it the
        // height stays at 0.
        e = std::max (0.0f, 240.0f * b - 280.0f * b * b);
    }
    const float x = 224.0f - 60.0f * a;
    drawSnappedShadow (g, x, 376.0f, 20);
    g.setColour (juce::Colours::black);
    drawSprite (g, look.sprites.star ((int) (look.clock * 6.0f) % 3), (float) snapEven (x - 24.0f), (float) snapEven (340.0f - e), 48);
}

void drawStackDemo (juce::Graphics& g, const DemoLook& look, float t)
{
    // Each POS hops in exactly when its piece is used: 7.7 s matches usedAt[1] and 9.35 s matches
    // usedAt[4].
    drawDemoHopPos (g, look, 212.0f, 244.0f, 7.7f, 200.0f, 1.2f);
    drawDemoHopPos (g, look, 182.0f, 342.0f, 9.35f, 230.0f, 1.7f);

    constexpr std::array<DemoPiece, 5> pieces { { { 2, 64, 248, 2.3f }, { 2, 224, 248, 2.35f }, { 1, 160, 184, 2.4f },
                                                  { 3, 96, 344, 2.45f }, { 3, 192, 344, 2.5f } } };
    // The third piece is never used, so it stays for the whole demo.
    constexpr std::array<float, 5> usedAt { 5.7f, 7.7f, 1.0e9f, 8.98f, 9.35f };
    for (size_t i = 0; i < pieces.size(); ++i)
    {
        const auto& p = pieces[i];
        if (t < p.appear || t >= usedAt[i])
            continue;
        if (t < p.appear + 0.5f)
        {
            drawDemoSprout (g, look, p.kind, p.x, p.y, (t - p.appear) * 2.0f);
            continue;
        }
        // The pair of one kind face each other and hop twice.
        int facing = 0, frame = 0;
        float height = 0.0f;
        if (i < 2 && t >= 3.0f && t < 3.9f)
        {
            facing = i == 0 ? 3 : 2;
            // There are two hops, starting at 3.1 and 3.5 s and each spanning 0.28 s.
            height = 8.0f * (hopCurve ((t - 3.1f) / 0.28f) + hopCurve ((t - 3.5f) / 0.28f));
            frame = height > 0.0f ? 1 : 0;
        }
        drawDemoPiece (g, look, p.kind, p.x, p.y, height, facing, frame);
    }
    // The first piece is carried until the first POS appears at 7.7 s, and the fourth until the
    // second POS appears at 9.35 s.
    if (t >= 5.7f && t < 7.7f)
        drawDemoCarry (g, look, 2, 64.0f, 248.0f, 5.7f);
    if (t >= 8.98f && t < 9.35f)
        drawDemoCarry (g, look, 3, 96.0f, 344.0f, 8.98f);
}

void drawKingDemo (juce::Graphics& g, const DemoLook& look, float t)
{
    const auto carry = kingDemoCarry (look, t);
    // The second POS slides in from 4.2 s and the third from 5.0 s, eased by squares, toward the
    // carried one.
    const float u = std::clamp ((t - 4.2f) / 0.7f, 0.0f, 1.0f), m = std::clamp ((t - 5.0f) / 0.35f, 0.0f, 1.0f);
    const juce::Point<float> second (192.0f - 22.0f * u * u, 248.0f - 2.0f * u * u), third (160.0f + 2.0f * m * m, 344.0f - 10.0f * m * m);
    if (t < 4.9f)
        drawKingHopPos (g, look, t, second.x, second.y, 2.38f);
    if (t < 5.35f)
        drawKingHopPos (g, look, t, third.x, third.y, 2.46f);

    if (t < 3.6f)
        drawKingHopPos (g, look, t, 64.0f, 248.0f, 2.3f);
    else if (! carry.carried && t < 8.3f)
    {
        // After 5.55 s the dropped 64-px POS settles from a 14-px lift over 0.2 s at (164, 308),
        // the spot the king starts from at 8.3 s.
        const float w = std::clamp ((t - 5.55f) / 0.2f, 0.0f, 1.0f);
        const float height = 14.0f * (1.0f - w) * (1.0f - w);
        drawDemoPos (g, look, 164.0f, 308.0f, height, 64, false);
        drawSparkRing (g, look.clock, 164.0f, 308.0f - height, 64.0f);
    }

    drawKing (g, look, t);
    drawKingFriends (g, look, t);

    if (! carry.carried)
        return;
    if (t >= 3.8f)
    {
        if (t < 4.9f)
            drawDragTrail (g, look.clock, carry.x, carry.y, second.x, second.y, 1);
        const float gap = third.getDistanceFrom ({ carry.x, carry.y });
        // The third POS's trail shows only once the carry is within 110 px of it or after 5.0 s.
        if (t < 5.35f && (t >= 5.0f || gap < 110.0f))
            drawDragTrail (g, look.clock, carry.x, carry.y, third.x, third.y, 2);
    }
    const float size = (float) carry.size;
    if (t >= 4.9f)
        drawSparkRing (g, look.clock, carry.x, carry.y - carry.lift, size);
    drawSnappedShadow (g, carry.x, carry.y, carry.size / 2);
    g.setColour (juce::Colours::black);
    // The held sprite is mirrored while left of centre.
    const auto held = look.sprites.stackFrame (carry.x < 160.0f ? GameSprites::stackHeldMirrored : GameSprites::stackHeld);
    drawSprite (g, held, (float) snapEven (carry.x - size / 2.0f), (float) snapEven (carry.y - carry.lift - 0.75f * size), carry.size);
}

} // namespace morva::game
