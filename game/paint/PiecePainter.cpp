/*
 * Draws board pieces and sprouting friends, choosing sprites from each piece's timers and state.
 * drawPiece picks a chaser frame (chaserImage) or a friend frame, faded or in full colour
 * (friendImage), shakes struggling chasers and hops friends whose colours are back. While the
 * colour-restore show runs, it overlays the full-colour sprite's bottom rows (restoredShare,
 * drawReveal). drawPieceSprout plays a three-phase sprout animation using clip regions. All sprite
 * drawing goes through drawImageScaled into 32 x 32 squares.
 */
#include "PiecePainter.h"

#include "PixelDrawing.h"
#include "sprites/GameSprites.h"
#include "story/ColourRestoreShow.h"

#include <algorithm>
#include <cmath>

namespace morva::game
{
namespace
{
int nearest (float v) noexcept
{
    return (int) std::nearbyint (v);
}

void drawScaled (juce::Graphics& g, const juce::Image& image, int x, int y, int w, int h)
{
    drawImageScaled (g, image, x, y, w, h);
}

// Appear frames advance every 0.19 s during the first 0.55 s (age 0.2 picks chaserStand1 + 1, age
// 0.5 picks + 2 as the cap). After that, a non-negative chaserStateTimer shows the attack frame;
// otherwise animFrame picks one of two walk frames.
juce::Image chaserImage (const Piece& p, const GameSprites& sprites)
{
    const float age = p.chaserAppearTimer;
    if (age < 0.55f)
        return sprites.chaserFrame (GameSprites::chaserStand1 + std::min ((int) (age / 0.19f), 2));
    if (p.chaserStateTimer >= 0.0f)
        return sprites.chaserFrame (GameSprites::chaserAttack);
    return sprites.chaserFrame (p.animFrame == 0 ? GameSprites::chaserWalk1 : GameSprites::chaserWalk2);
}

// Falls back to the full-colour frame when no valid faded frame exists.
juce::Image friendImage (const Piece& p, const PieceLook& look, bool faded)
{
    if (faded)
        if (auto image = look.sprites.fadedCastFrame (p.kind, p.facing, p.animFrame); image.isValid())
            return image;
    return look.sprites.castFrame (p.kind, p.facing, p.animFrame);
}

/** How far the colour-restore show has brought this friend's colours back: 0 none, 1 all. */
float restoredShare (const Piece& p, const PieceLook& look)
{
    const auto* show = look.restore;
    // Returns 0 when there is no show, the show is inactive or the world still has its colours.
    if (show == nullptr || ! show->active || ! look.fadedWorld)
        return 0.0f;
    const auto entry = std::find_if (show->arrivals.begin(), show->arrivals.end(),
                                     [&p] (const ColourRestoreArrival& r) { return r.pieceId == p.id; });
    // A friend that is not listed, is listed with a negative time, or has an arrival time still
    // ahead of the show's timer is left alone. After arrival the share rises linearly over 0.3 s,
    // so 0.15 s after arrival gives 0.5.
    if (entry == show->arrivals.end() || entry->time < 0.0f || entry->time > show->timer)
        return 0.0f;
    return std::min ((show->timer - entry->time) / 0.3f, 1.0f);
}

/** The bottom rows of the full-colour sprite over the faded one, with a bright edge above
    them. */
void drawReveal (juce::Graphics& g, const juce::Image& colour, int left, const Piece& p, int rows)
{
    // rows counts source rows shown from the bottom, each 2 target pixels tall; with rows 4 the
    // strip starts 24 pixels below the sprite's top and copies source rows 12..15.
    const int top = nearest (p.y - 24.0f - p.lift) + 32 - 2 * rows;
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.drawImage (colour, left, top, 32, 2 * rows, 0, 16 - rows, 16, rows);

    g.setColour (juce::Colour (0xfffcfcfc));
    // The edge uses source row 15 - rows, the row just above the strip, and is drawn 2 pixels
    // above the strip's top wherever that row's pixels are more than half opaque.
    const int edgeY = nearest (p.y - 24.0f - p.lift - 2.0f * (float) rows + 30.0f);
    for (int i = 0; i < 16; ++i)
        if (colour.getPixelAt (i, 15 - rows).getAlpha() > 127)
            g.fillRect (left + 2 * i, edgeY, 2, 2);
    g.setColour (juce::Colours::black);
}
} // namespace

void drawPiece (juce::Graphics& g, const Piece& piece, const PieceLook& look)
{
    const bool chaser = piece.isChaser;
    // Chasers never take part in the colour-restore show.
    const float restored = chaser ? 0.0f : restoredShare (piece, look);
    // A friend is drawn faded only while the world is faded and its colours are not fully back.
    const auto image = chaser ? chaserImage (piece, look.sprites) : friendImage (piece, look, look.fadedWorld && restored < 1.0f);

    int dx = 0;
    const bool struggling = piece.chaserState == 1 || look.chainHoldsChasers;
    // Once the appear animation is over, a struggling chaser flips between +2 and -2 pixels every
    // 45 ms of play clock; for example, clock 0.1 s gives tick 2, which is even, so the offset is
    // -2.
    if (chaser && piece.chaserAppearTimer > 0.55f && struggling)
        dx = ((int) (look.clock * 1000.0f / 45.0f) % 2 != 0) ? 2 : -2;

    // A friend whose colours have come back hops once.
    const int hop = restored >= 1.0f ? getColourRestoreHop (*look.restore, piece.id) : 0;
    g.setColour (juce::Colours::black);
    const int left = nearest (piece.x - 16.0f + (float) dx);
    drawScaled (g, image, left, nearest (piece.y - 24.0f - piece.lift) - hop, 32, 32);

    // The reveal shows between 1 and 15 of the 16 rows, so the partial state stays visible just
    // after arrival and just before the full-colour frame takes over; restored 0.5 shows 8 rows.
    if (restored > 0.0f && restored < 1.0f)
    {
        const auto colour = look.sprites.castFrame (piece.kind, piece.facing, piece.animFrame);
        if (colour.isValid())
            drawReveal (g, colour, left, piece, std::clamp ((int) (restored * 16.0f), 1, 15));
    }
}

void drawPieceSprout (juce::Graphics& g, const PieceLook& look, int kind, int left, int y, float t, bool allowFaded)
{
    const auto& sprites = look.sprites;
    g.setColour (juce::Colours::black);
    if (t < 0.5f)
    {
        drawScaled (g, sprites.sproutFrame (6 - std::min ((int) (14.0f * t), 6)), left, y - 16, 32, 32);
        return;
    }

    const float h = std::clamp ((t - 0.5f) / 0.35f, 0.0f, 1.0f);
    // Visible height grows from 6 to 32 pixels in even steps; h 0.5 gives 6 + 13 = 19, rounded
    // down to 18.
    const int shown = (6 + (int) (26.0f * h)) & ~1;
    const int tick = (int) (12.0f * look.clock);
    const bool flickering = t < 0.85f;
    const int a = flickering ? tick % 3 : 3 + std::min ((int) ((t - 0.85f) / 0.15f * 4.0f), 3);
    const int b = (tick + 1) % 3;

    const auto drawSproutClipped = [&] (juce::Rectangle<int> clip)
    {
        juce::Graphics::ScopedSaveState keep (g);
        g.reduceClipRegion (clip);
        drawScaled (g, sprites.sproutFrame (a), left, y - 16, 32, 32);
        if (flickering)
            drawScaled (g, sprites.sproutFrame (b), left, y - 16, 32, 32);
    };

    // Drawn in the order upper 24 rows of the sprout, friend, lower 8 rows of the sprout; each
    // slice restores the clip afterwards, so the friend appears between the two halves.
    drawSproutClipped ({ left, y - 16, 32, 24 });
    {
        juce::Graphics::ScopedSaveState keep (g);
        // The friend's top sits at the clip's top, so its top rows show as shown grows, and
        // nothing of it is drawn at or below y + 8.
        g.reduceClipRegion (left, y + 8 - shown, 32, shown);
        juce::Image figure;
        // Uses the faded frame only when the caller allows it and the world is faded, falling back
        // to full colour.
        if (allowFaded && look.fadedWorld)
            figure = sprites.fadedCastFrame (kind, 0, 0);
        if (! figure.isValid())
            figure = sprites.castFrame (kind, 0, 0);
        drawScaled (g, figure, left, y + 8 - shown, 32, 32);
    }
    drawSproutClipped ({ left, y + 8, 32, 8 });
}

} // namespace morva::game
