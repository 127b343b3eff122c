/*
 * Draws the King sprite and its effects at whole-pixel scales. placeKing turns a size into a scale
 * from 2 to 12, centres the 16-wide sprite on x and stands it on getKingBaseY. Every painter of
 * the King's own sprite starts from it, so the effects line up with the sprite pixel for pixel.
 * The effects walk the sprite's opaque pixels and refill each one as a square of scale size. The
 * suction particles are different: each takes its path from a hash that changes with every 0.6 s
 * cycle.
 */
#include "KingPainter.h"

#include "PixelDrawing.h"
#include "RoundButton.h"
#include "core/BoardGeometry.h"
#include "core/GameNumbers.h"
#include "sprites/GameSprites.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace morva::game
{
namespace
{
// Rounds to the nearest even integer: 5 gives 6, and 3 gives 4.
int snap (float v) noexcept
{
    return (int) std::floor (v / 2.0f + 0.5f) * 2;
}

/** Where the scaled sprite lies, and its picture. */
struct KingSprite
{
    juce::Image image;
    // height is counted in art rows and is 0 when the picture is missing; left and top are in
    // screen pixels.
    int scale = 2, left = 0, top = 0, height = 0;
};

KingSprite placeKing (const KingLook& look, float x, float y, int size)
{
    KingSprite k;
    // The two frames alternate every 0.4 s of the play clock.
    k.image = look.sprites.kingFrame ((int) (look.clock * 2.5f) % 2 == 1);
    k.scale = getKingPixelScale (size);
    k.height = k.image.isValid() ? k.image.getHeight() : 0;
    // The sprite is 16 art pixels wide, so starting 8 * scale left of the snapped x centres it;
    // top stands its full height on the base line.
    k.left = snap (x) - 8 * k.scale;
    k.top = getKingBaseY (y, k.scale) - k.scale * k.height;
    return k;
}

/** Every opaque pixel of the sprite, with its colour, in rows. */
template <typename Visit>
void forEachOpaquePixel (const juce::Image& image, Visit&& visit)
{
    // Any non-zero alpha counts as opaque.
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    for (int i = 0; i < data.height; ++i)
        for (int j = 0; j < data.width; ++j)
            if (const auto c = data.getPixelColour (j, i); c.getAlpha() != 0)
                visit (j, i, c);
}

juce::uint32 flashColour (int step, juce::Colour pixel) noexcept
{
    static constexpr juce::uint32 palette[4][3] { { 0xff506018, 0xff803010, 0xffc09838 },
                                                  { 0xff307018, 0xfff8f8f8, 0xffc09830 },
                                                  { 0xff803010, 0xfff8f8f8, 0xffc09830 },
                                                  { 0xff000000, 0xffe8c8c0, 0xff604810 } };
    const int r = pixel.getRed(), gr = pixel.getGreen();
    // Pixels fall into three kinds: green above 160 with red under 96, red above 192 with green
    // under 128, or anything else. The palette row step % 4 gives each kind its colour.
    const int kind = gr > 160 && r < 96 ? 0 : r > 192 && gr < 128 ? 1 : 2;
    return palette[step % 4][kind];
}

/** The candidates' scale steps by level: 2, 4, 6, 8. */
int levelScale (int count) noexcept
{
    return 2 * (getKingLevel (count) + 1);
}

void shownPosition (const KingPos& k, float& x, float& y) noexcept
{
    x = k.x;
    y = k.y;
    // While hopping (hopT not negative), the position eases from hopFrom by b squared and rises on
    // an arc of 160 b (1 - b). The arc is highest at b = 0.5, 40 px above the straight path.
    if (k.hopT >= 0.0f)
    {
        const float b = k.hopT;
        x = k.hopFromX + (k.x - k.hopFromX) * b * b;
        y = k.hopFromY + (k.y - k.hopFromY) * b * b - 160.0f * b * (1.0f - b);
    }
}
} // namespace

int getKingPixelScale (int size) noexcept
{
    // A King 64 wide gets scale 4, 96 gets 6, and 160 gets 10.
    return std::clamp ((size + 8) / 16, 2, 12);
}

int getKingBaseY (float y, int scale) noexcept
{
    return snap (y) + 4 * std::min (scale, 9);
}

bool isKingPosFull (const KingPos& king) noexcept
{
    return king.exists && ! king.gulped && king.reach >= 256.0f;
}

int getKingSize (const KingPos& king) noexcept
{
    return getKingWidth (king.count);
}

int getKingGaugeRows (const GameView& view) noexcept
{
    return getGaugeSegments (view.play.chargeCount, view.facts.openTargets);
}

void drawKingPos (juce::Graphics& g, const KingLook& look, float x, float y, int size)
{
    const auto k = placeKing (look, x, y, size);
    g.setColour (juce::Colours::black);
    // The colour is set to black before the early return, so it ends black either way; an empty
    // clip skips the scaling work.
    if (! k.image.isValid() || g.isClipEmpty())
        return;
    drawImageScaled (g, k.image, k.left, k.top, 16 * k.scale, k.scale * k.height);
}

void drawKingRainbowRows (juce::Graphics& g, const KingLook& look, float x, float y, int size, int rows, float time, bool fast)
{
    const auto k = placeKing (look, x, y, size);
    if (rows < 1 || ! k.image.isValid())
        return;
    // m counts stripe steps: at time 0.5 that is 3 steps slow or 6 fast.
    const int m = (int) ((fast ? 12.0f : 6.0f) * time);
    const int h = k.height;
    forEachOpaquePixel (k.image, [&] (int j, int i, juce::Colour c) {
        // Only the lowest rows art rows are striped, and only pixels whose brightest channel is at
        // least 75%.
        if (i < std::max (0, h - rows))
            return;
        if ((float) std::max ({ c.getRed(), c.getGreen(), c.getBlue() }) / 255.0f < 0.75f)
            return;
        // The stripe index rises by one per row upward and falls by one per step, so each colour
        // climbs one row every step.
        g.setColour (juce::Colour (rainbowColour (h - i - m - 1)));
        g.fillRect (k.left + k.scale * j, k.top + k.scale * i, k.scale, k.scale);
    });
    g.setColour (juce::Colours::black);
}

void drawKingFlash (juce::Graphics& g, const KingLook& look, float x, float y, int size, float t)
{
    const auto k = placeKing (look, x, y, size);
    if (! k.image.isValid())
        return;
    const float u = std::max (t, 0.0f);
    // Steps 0 to 9 come over the first 0.5 s, then one more each 0.1 s from 10: t = 0.62 gives 10
    // + 1 = 11, palette row 3. A negative t counts as 0.
    const int step = u < 0.5f ? (int) (u / 0.05f) : 10 + (int) ((u - 0.5f) / 0.1f);
    forEachOpaquePixel (k.image, [&] (int j, int i, juce::Colour c) {
        g.setColour (juce::Colour (flashColour (step, c)));
        g.fillRect (k.left + k.scale * j, k.top + k.scale * i, k.scale, k.scale);
    });
    g.setColour (juce::Colours::black);
}

void drawKingShine (juce::Graphics& g, const KingLook& look, float x, float y, int size, bool shineOn)
{
    const auto k = placeKing (look, x, y, size);
    if (! k.image.isValid())
        return;
    constexpr int w = 16;
    const float clock = look.clock;
    // The band runs only in the first 0.45 s of each 1.6 s cycle; the sparkles below are drawn
    // either way.
    if (const float p = std::fmod (clock, 1.6f); shineOn && p < 0.45f)
    {
        // front sweeps from 0 to width + height + 7. The 7-wide diagonal band, where j + i + 7 -
        // front is 0..6, enters at the top-left corner and has left the bottom-right corner by the
        // end.
        const int front = (int) ((float) (w + k.height + 7) * p / 0.45f);
        forEachOpaquePixel (k.image, [&] (int j, int i, juce::Colour) {
            const int band = j + i + 7 - front;
            if (band < 0 || band >= 7)
                return;
            g.setColour (juce::Colour (rainbowColour (band)).withAlpha ((juce::uint8) 0xd9));
            g.fillRect (k.left + k.scale * j, k.top + k.scale * i, k.scale, k.scale);
        });
    }

    // Four sparkle spots, placed as fractions of the sprite's width and height, with phases 0.55
    // apart.
    static constexpr float xs[4] { 0.1f, 0.92f, 0.2f, 0.85f }, ys[4] { 0.2f, 0.38f, 0.78f, 0.9f };
    for (int i = 0; i < 4; ++i)
        drawPixelSparkle (g, snap ((float) k.left + (float) (k.scale * w) * xs[i]), snap ((float) k.top + (float) (k.scale * k.height) * ys[i]),
                          clock * 1.6f + 0.55f * (float) i);
    g.setColour (juce::Colours::black);
}

void drawKingSuction (juce::Graphics& g, const std::vector<Piece>& pieces, float x, float y, int size, int fillRows,
                      float progress, bool extra, float time)
{
    // Nothing is drawn unless 1 to 17 rows are filled.
    if (fillRows < 1 || fillRows > 17)
        return;
    const int f = getKingPixelScale (size);
    const int cx = snap (x);
    // ty is the top of the filled rows: the base line minus fillRows rows at scale f.
    const int ty = snap (y) + 4 * std::min (f, 9) - f * fillRows;
    // There are 8 particles, up to 24 more by progress and 8 more with extra, capped at 40;
    // progress 0.5 with extra gives 28.
    const int count = std::min (40, 8 * (extra ? 1 : 0) + (int) (24.0f * std::clamp (progress, 0.0f, 1.0f)) + 8);

    for (int i = 0; i < count; ++i)
    {
        // Each particle runs a 0.6 s cycle, staggered by the fractional part of i times 0.618034.
        // cycle counts the laps, and w is the progress within the current lap.
        const double v = std::fmod ((double) i * 0.618034, 1.0) + (double) time / 0.6;
        const double cycle = std::floor (v);
        const double w = v - cycle;
        const auto a = (std::uint32_t) (std::int64_t) cycle;

        // The hash mixes the particle index with its lap, so each lap picks a new source, target
        // offset and colour.
        std::uint32_t h = ((std::uint32_t) i * 0x9E3779B1u) ^ (a * 0x85EBCA77u);
        h = ((h >> 15) ^ h) * 0x85EBCA77u;
        h ^= h >> 13;

        // A friend on the board is the source; with none (an empty list too) an arc above the King.
        double sx = 0.0, sy = 0.0;
        const Piece* source = pieces.empty() ? nullptr : &pieces[h % (std::uint32_t) pieces.size()];
        if (source != nullptr && source->alive && source->entered && ! source->held && ! source->merged && ! source->away
            && source->appearTimer <= 0.0f)
        {
            sx = source->x;
            sy = source->y - source->lift - 10.0f;
        }
        else
        {
            // The fallback source lies on an arc running from straight above the King to its left
            // side: the angle is from a half to just under a whole pi, and the radius is 60 to 149
            // px.
            const double angle = ((double) ((h >> 8) % 1000) * 0.0005 + 0.5) * std::numbers::pi;
            const double radius = (double) ((h >> 18) % 90) + 60.0;
            sx = cx + std::cos (angle) * radius;
            sy = ty - std::sin (angle) * radius;
        }
        // The target x is jittered by -3 to 3 scale steps around the centre.
        const double tx = cx + (double) ((int) ((h / 16) % 7) - 3) * f, tyy = ty;

        g.setColour (juce::Colour (rainbowColour ((int) ((a + (std::uint32_t) i) % 7))));
        // Each particle is three dots, the trailing ones 0.06 and 0.12 behind. They move by p
        // squared, so they speed up as they reach the King.
        for (const double back : { 0.0, 0.06, 0.12 })
        {
            const double p = std::max (0.0, w - back);
            g.fillRect (snap ((float) (sx + (tx - sx) * p * p)), snap ((float) (sy + (tyy - sy) * p * p)), 2, 2);
        }
    }
    g.setColour (juce::Colours::black);
}

void drawKingFlipFrame (juce::Graphics& g, const KingLook& look, int index, float x, float y, int size)
{
    const auto image = look.sprites.stackFlipFrame (index);
    g.setColour (juce::Colours::black);
    if (! image.isValid() || g.isClipEmpty())
        return;
    const int f = getKingPixelScale (size);
    // The frame is drawn 16 by 16 art pixels, centred on x and standing on the same base line as
    // the King.
    drawImageScaled (g, image, snap (x) - 8 * f, snap (y) + 4 * std::min (f, 9) - 16 * f, 16 * f, 16 * f);
}

void drawKingCandidates (juce::Graphics& g, const GameView& view)
{
    const auto& play = view.play;
    const auto& queue = play.kingQueue;
    const KingLook look { view.sprites, play.gameClock };
    // With no King on the board, the first candidate is limited only by the largest scale, 12.
    const int kingScale = play.kingPos.exists ? getKingPixelScale (getKingSize (play.kingPos)) : 12;

    // Each is drawn no bigger than the smallest of those in front of it (nearer the King).
    std::vector<int> scales (queue.size());
    int smallest = kingScale;
    for (size_t i = 0; i < queue.size(); ++i)
        scales[i] = smallest = std::min (smallest, levelScale (queue[i].count));

    // The shine band stops while the King is held or has any charge.
    const bool shineOn = ! play.kingHeld && play.chargeCount <= 0;
    // Candidates are drawn from the back of the queue forward, so nearer ones overlap those
    // behind.
    for (auto i = (int) queue.size() - 1; i >= 0; --i)
    {
        const auto& c = queue[(size_t) i];
        const int a = scales[(size_t) i];
        float x = 0.0f, y = 0.0f;
        shownPosition (c, x, y);

        g.setColour (juce::Colour (0x24000000));
        // A faint shadow, 7 scale steps wide, follows the shown x but stays on the candidate's
        // resting y while it hops.
        g.fillRect ((int) std::nearbyint (x - 3.5f * (float) a), (int) std::nearbyint (c.y + 2.0f), 7 * a, 4);
        // Passing 16 * a as the size gives back scale a, since (16a + 8) / 16 = a.
        drawKingPos (g, look, x, y, 16 * a);
        if (isKingPosFull (c) && c.hopT < 0.0f)
            drawKingShine (g, look, x, y, 16 * a, shineOn);
    }
}

void drawKingPosOnBoard (juce::Graphics& g, const GameView& view)
{
    const auto& king = view.play.kingPos;
    if (! king.exists)
        return;
    const KingLook look { view.sprites, view.play.gameClock };
    const int s = getKingSize (king);
    const float flash = view.king.kingPulseTimer;
    // The flash lasts the first 0.7 s of the pulse; a negative timer means no flash.
    const bool flashing = flash >= 0.0f && flash <= 0.7f;
    // The shadow is 7/16 of the size: 56 px for a King 128 wide.
    drawSpriteShadow (g, king.x, king.y, s * 7 / 16);
    if (flashing)
        drawKingFlash (g, look, king.x, king.y, s, flash);
    else
        drawKingPos (g, look, king.x, king.y, s);
    // The shine waits until the flash is over.
    if (! flashing && isKingPosFull (king))
        drawKingShine (g, look, king.x, king.y, s, true);
}

} // namespace morva::game
