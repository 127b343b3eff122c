/*
 * Animates the Super King POS show as a pure function of t, the seconds since the show began.
 * getBonusWalkerPose maps t onto one of six stages for each of two walkers (rise in, shrink, hop
 * home, jump, pop up, fly off); it returns false during gaps. drawSuperBonusShow lays the frame
 * down in order on white paper: the rescue targets and play clock, the King and walkers (only the
 * first time since the title), then the sparks and the bonus word, then the walkers again when
 * they must stand in front, and last the count-up line. Everything moving is rounded to even
 * pixels to keep the 2-pixel grid.
 */
#include "SuperBonusPainter.h"

#include "CountUpLine.h"
#include "KingPainter.h"
#include "PixelDrawing.h"
#include "PlayScreen.h"
#include "RescueTargets.h"
#include "RoundButton.h"
#include "sprites/GameSprites.h"
#include "text/BonusText.h"
#include "text/UiText.h"

#include <array>
#include <cmath>

namespace morva::game
{
namespace
{
constexpr float pi = 3.14159265f;

int even (float v) noexcept
{
    // Rounds to the nearest even pixel, with halves going up: 4.9 gives 4, while 5.0 and 3.0 give
    // 6 and 4.
    return 2 * (int) std::floor (v / 2.0f + 0.5f);
}

/** Ease-out with an overshoot. */
float backOut (float p) noexcept
{
    // Back-out easing: p = 0 gives 0 and p = 1 gives 1, and in between it overshoots, so p = 0.8
    // gives about 1.047.
    const float q = p - 1.0f;
    return 1.0f + 2.70158f * q * q * q + 1.70158f * q * q;
}

struct WalkerPlan
{
    // a is the side sign (+1 for the right walker, −1 for the left) that mirrors every x offset
    // from the centre at 160. start and popUp are times in seconds, and home, popX and exitX are x
    // positions.
    float a, home, start, popUp, popX, exitX;
};
constexpr std::array<WalkerPlan, 2> walkers { { { 1.0f, 228.0f, 0.4f, 5.6f, 272.0f, -192.0f },
                                                { -1.0f, 92.0f, 0.8f, 5.8f, 48.0f, 512.0f } } };

void riseIn (const WalkerPlan& w, float t, BonusWalkerPose& pose)
{
    // Over 0.16 s from its start, the walker slides from x 160 + 228a (388 or −68, off screen) to
    // 160 + 100a, and from y 480 up to 350, with an overshoot.
    const float p = std::clamp ((t - w.start) / 0.16f, 0.0f, 1.0f), q = backOut (p);
    const float from = 160.0f + 228.0f * w.a, to = 160.0f + 100.0f * w.a;
    pose.x = from + (to - from) * q;
    pose.y = 480.0f - 130.0f * q;
    pose.size = 14;
    pose.peek = true;
    pose.angle = (int) (w.a * 45.0f);
    // After landing and until 1.12 s, the tilt steps among 40, 45 and 50 degrees as the rounded
    // sine returns −1, 0 or 1.
    if (p >= 1.0f && t < 1.12f)
        pose.angle = (int) (w.a * (45.0f + 5.0f * std::nearbyint (std::sin ((t - w.start) * 4.0f * pi))));
    if (t >= 1.12f && t < 1.2f)
        pose.y += 12.0f;
    // A 12-pixel dip until 1.2 s is followed by a 70-pixel arc that lands back exactly at 1.6,
    // when shrinkDown takes over.
    if (t >= 1.2f)
    {
        pose.y -= 70.0f * std::sin ((t - 1.2f) / 0.4f * pi);
        pose.airFrame = true;
    }
}

void shrinkDown (const WalkerPlan& w, float t, BonusWalkerPose& pose)
{
    static constexpr std::array<int, 7> sizes { 14, 12, 10, 8, 6, 4, 2 }, angles { 45, 45, 30, 30, 15, 0, 0 };
    // g runs from 0 to 1 over 1.6..2.0 s and picks one of seven steps, shrinking the walker from
    // 14 to 2. The peek sprite is dropped below size 10.
    const float g = (t - 1.6f) / 0.4f;
    const auto i = (size_t) std::clamp ((int) (7.0f * g), 0, 6);
    pose.size = sizes[i];
    pose.angle = (int) (w.a * (float) angles[i]);
    pose.peek = pose.size > 9;
    pose.groundY = 416.0f;
    const float m = 1.0f - (1.0f - g) * (1.0f - g);
    const float from = 160.0f + 100.0f * w.a, to = 160.0f + 120.0f * w.a;
    pose.x = from + (to - from) * m;
    // The base y eases from 350 to 400 under a 60-pixel arc, with an extra 8-pixel crouch during
    // the first 0.06 s.
    pose.y = 350.0f + 50.0f * m - 60.0f * std::sin (g * pi) + (t < 1.66f ? 8.0f : 0.0f);
    pose.airFrame = true;
}

void hopHome (const WalkerPlan& w, float t, BonusWalkerPose& pose)
{
    // Three 0.4-second hops from x 160 + 120a to home, climbing from y 400 to 284 in thirds. For
    // walker 0 the stops are x 280, 262.7, 245.3, 228. Each hop has a 0.04 s crouch, 0.3 s in the
    // air, and then a rest on the landing point.
    const int n = std::clamp ((int) ((t - 2.0f) / 0.4f), 0, 2);
    const float d = t - 2.0f - 0.4f * (float) n;
    const float xs = 160.0f + 120.0f * w.a;
    const auto at = [&] (int k) { return juce::Point<float> (xs + (w.home - xs) * (float) k / 3.0f, 400.0f - 116.0f * (float) k / 3.0f); };
    const auto from = at (n), to = at (n + 1);
    float ground = to.y;
    if (d < 0.04f)
    {
        pose.x = from.x;
        pose.y = from.y + 2.0f;
        ground = from.y;
        // Later hops keep the dust of the previous landing, which began at 2.0 + 0.4n − 0.06. Only
        // the first hop starts fresh dust at 2.0.
        pose.puffTime = n == 0 ? 2.0f : 2.0f + 0.4f * (float) n - 0.06f;
    }
    else if (d < 0.34f)
    {
        const float p = (d - 0.04f) / 0.3f;
        pose.x = from.x + (to.x - from.x) * p;
        ground = from.y + (to.y - from.y) * p;
        pose.y = ground - 22.0f * std::sin (p * pi);
        pose.airFrame = true;
    }
    else
    {
        pose.x = to.x;
        pose.y = to.y;
        pose.puffTime = 2.34f + 0.4f * (float) n;
    }
    // The shadow and puffs sit 16 pixels below the ground point, which follows the straight line
    // between stops while in the air.
    pose.groundY = ground + 16.0f;
}

void jumpAtHome (const WalkerPlan& w, float t, BonusWalkerPose& pose)
{
    pose.x = w.home;
    pose.y = 284.0f;
    // Until 3.26 s the walker crouches at home. Its puff time of 3.14 is the third hop's landing
    // (2.0 + 0.8 + 0.34).
    if (t < 3.26f)
    {
        pose.y = 288.0f;
        pose.puffTime = 3.14f;
        return;
    }
    if (t < 3.76f)
    {
        // Up with an ease-out, a moment at the top, back down as it fell.
        float o = 1.0f;
        if (t < 3.4f)
        {
            // The jump toward x 160 + 36a rises 70 pixels with ease-out over 0.14 s, holds until
            // 3.46, and falls with ease-in over 0.3 s. Tilt steps through 0, 15 and 30 degrees
            // across the half second.
            const float l = (t - 3.26f) / 0.14f;
            o = 1.0f - (1.0f - l) * (1.0f - l);
        }
        else if (t >= 3.46f)
        {
            const float l = (t - 3.46f) / 0.3f;
            o = 1.0f - l * l;
        }
        const float l = (t - 3.26f) / 0.5f;
        pose.x = w.home + (160.0f + 36.0f * w.a - w.home) * o;
        pose.y = 284.0f - 70.0f * o;
        pose.angle = (int) (w.a * 15.0f * (float) std::clamp ((int) (2.0f * l + 0.5f), 0, 2));
        pose.airFrame = true;
        return;
    }
    // A fresh landing puff starts at 3.76, and one small 10-pixel hop follows between 4.0 and 4.2.
    pose.puffTime = 3.76f;
    if (t >= 4.0f && t < 4.2f)
    {
        pose.y -= 10.0f * std::sin ((t - 4.0f) / 0.2f * pi);
        pose.airFrame = true;
    }
}

void popUp (const WalkerPlan& w, float t, BonusWalkerPose& pose)
{
    pose.x = w.popX;
    pose.groundY = 234.0f;
    const float o = std::clamp ((t - w.popUp) / 0.16f, 0.0f, 1.0f);
    // Pops up from y 250 to 218 with overshoot over 0.16 s after its own popUp time. It then hops
    // twice, at 6.0 and 6.2.
    pose.y = 218.0f + 32.0f * (1.0f - backOut (o));
    pose.airFrame = o < 1.0f;
    for (const float hop : { 6.0f, 6.2f })
        if (t >= hop && t < hop + 0.16f)
        {
            pose.y -= 10.0f * std::sin ((t - hop) / 0.16f * pi);
            pose.airFrame = true;
        }
}

void flyOff (const WalkerPlan& w, float t, BonusWalkerPose& pose)
{
    // o reaches 1 at 7.2, exactly when getBonusWalkerPose stops. r = o² speeds up both the move
    // toward exitX and the 454-pixel drop after a 30-pixel rise, while size grows from 2 to 16.
    const float o = (t - 6.4f) / 0.8f, r = o * o;
    pose.x = w.popX + (w.exitX - w.popX) * r;
    pose.y = 218.0f - 30.0f * std::sin (std::min (2.0f * o, 1.0f) * pi / 2.0f) * (1.0f - r) + 454.0f * r;
    pose.size = 2 * (int) std::nearbyint (7.0f * r) + 2;
    pose.angle = (int) (-15.0f * w.a * (float) std::clamp ((int) (4.0f * o), 0, 3));
    pose.peek = pose.size >= 10;
    pose.airFrame = true;
}

void drawTurned (juce::Graphics& g, const GameSprites& sprites, int sprite, float x, float y, int scale, int angle)
{
    const auto image = sprites.turnedSprite (sprite, scale, angle);
    if (! image.isValid())
        return;
    const int side = image.getWidth();
    g.setColour (juce::Colours::black);
    // The turned sprite is drawn at double size, centred on the even-rounded point. An invalid
    // image draws nothing.
    g.drawImage (image, even (x) - side, even (y) - side, 2 * side, 2 * side, 0, 0, side, side);
}

void drawWalker (juce::Graphics& g, const GameSprites& sprites, int walker, const BonusWalkerPose& pose)
{
    // Walker 1 always uses the heroine's two frames. Walker 0 uses the peek sprite only at full
    // size 14, otherwise its air or ground frame.
    int sprite = GameSprites::turnedPosGround;
    if (walker == 1)
        sprite = pose.airFrame ? GameSprites::turnedHeroine2 : GameSprites::turnedHeroine1;
    else if (pose.peek && pose.size >= 14)
        sprite = GameSprites::turnedPeek;
    else if (pose.airFrame)
        sprite = GameSprites::turnedPosAir;
    drawTurned (g, sprites, sprite, pose.x, pose.y, pose.size, pose.angle);
}

void drawDustPuffs (juce::Graphics& g, const GameSprites& sprites, float x, float y, float age)
{
    if (age < 0.0f || age >= 0.3f)
        return;
    // A puff lasts 0.3 s over six frames, drawn as a pair placed 28 pixels apart around the point.
    const int f = std::clamp ((int) (age / 0.3f * 6.0f), 0, 5);
    g.setColour (juce::Colours::black);
    drawSprite (g, sprites.dustFrame (f, true), x - 30.0f, y - 24.0f, 32);
    drawSprite (g, sprites.dustFrame (f, false), x - 2.0f, y - 24.0f, 32);
}

void drawBonusKing (juce::Graphics& g, const GameView& view, float t)
{
    const auto image = view.sprites.kingFrame ((int) (2.5f * view.play.gameClock) % 2 != 0);
    // The King's frame toggles every 0.4 s of gameClock. He is drawn only between 1.84 and 7.9 s.
    if (t < 1.84f || t >= 7.9f || ! image.isValid())
        return;
    float foot = 300.0f;
    int row = 6;
    const auto squash = [&] (float from)
    {
        if (t < from || t >= from + 0.18f)
            return false;
        static constexpr std::array<int, 3> heights { 2, 10, 4 };
        // For 0.18 s after each landing (2.0, 3.4, 7.3), the top rows squash through heights 2, 10
        // and 4. Row height 6 is the resting shape.
        row = heights[(size_t) std::clamp ((int) ((t - from) / 0.06f), 0, 2)];
        return true;
    };
    if (t < 2.0f)
    {
        const float d = (t - 1.84f) / 0.16f;
        // He falls from y −20 at 1.84 s to the floor at 300 at 2.0 s.
        foot = 320.0f * d * d - 20.0f;
    }
    else if (squash (2.0f) || squash (3.4f) || squash (7.3f))
        foot = 300.0f;
    else if (t >= 6.84f && t < 7.3f)
        foot = 300.0f - 64.0f * std::sin ((t - 6.84f) / 0.46f * pi);
    else if (t >= 7.48f)
    {
        const float e = (t - 7.48f) / 0.42f;
        foot = 300.0f - 480.0f * e * e;
    }

    if (t < 7.48f)
        drawSpriteShadow (g, 160.0f, 300.0f, 40);
    juce::Graphics::ScopedSaveState keep (g);
    if (t >= 4.8f && t < 6.4f)
        g.reduceClipRegion (0, 0, 320, 234); // behind the word
    const int f = even (foot);
    g.setColour (juce::Colours::black);
    // The 11 lower source rows are drawn at 6 times scale. Then each of the 9 upper rows is
    // stacked above them at the current row height, so a squash stretches only the head. The shine
    // is drawn only at rest height.
    g.drawImage (image, 112, f - 66, 96, 66, 0, 9, 16, 11);
    for (int r = 8; r >= 0; --r)
        g.drawImage (image, 112, f - 66 - row * (9 - r), 96, row, 0, r, 16, 1);
    if (row == 6)
        drawKingShine (g, { view.sprites, view.play.gameClock }, 160.0f, (float) (f - 24), 96, true);
}

void drawSparks (juce::Graphics& g, const GameView& view)
{
    // The blink phase flips every 0.05 s.
    const bool blinkOn = (int) (view.play.gameClock * 20.0f) % 2 != 0;
    for (const auto& s : view.king.bonusSparks)
    {
        const int x = even (s.x), y = even (s.y);
        // A negative colour marks a fixed gold plus, 20 pixels across, that neither ages nor
        // blinks.
        if (s.colour < 0)
        {
            g.setColour (juce::Colour (0xfff8b800));
            g.fillRect (x - 10, y - 2, 20, 4);
            g.fillRect (x - 2, y - 10, 4, 20);
            continue;
        }
        const float f = s.age / s.life;
        // In the last 30 % of its life a spark shows only on alternate blink phases. It is 4 x 4
        // for the first 55 % and 2 x 2 after. The colour index is capped at 6.
        if (f > 0.7f && ! blinkOn)
            continue;
        g.setColour (juce::Colour (rainbowColours[(size_t) std::min (s.colour, 6)]));
        if (f < 0.55f)
            g.fillRect (x - 2, y - 2, 4, 4);
        else
            g.fillRect (x, y, 2, 2);
    }
    g.setColour (juce::Colours::black);
}

void drawBonusText (juce::Graphics& g, const BonusTextLayout& layout, int y, int w, int h, int mode, float shine, float time)
{
    static constexpr std::array<juce::uint32, 5> wordColours { 0xffe7005b, 0xfff87800, 0xff00ab00, 0xff0078f8, 0xff9878f8 };
    // Centres the layout's span from minX to maxX at cell width w on x 160, rounded to even.
    const int left = (160 - w * (layout.minX + layout.maxX + 1) / 2) & ~1;
    const int walk = (int) (-5.0f * time);
    for (const auto& dot : layout.dots)
    {
        // Mode 2 gives each character one of five colours. The cycle walks with time, and the
        // double modulo keeps the index non-negative.
        juce::uint32 colour = mode == 0 ? 0xff111111 : mode == 1 ? 0xfff87800 : wordColours[(size_t) (((2 * dot.charIndex - walk) % 5 + 5) % 5)];
        const float band = (float) (dot.x + dot.y) - shine;
        // A 3-cell-wide white band runs along the diagonal x + y. The −99 sentinel from the caller
        // disables it.
        if (shine > -7.5f && band >= 0.0f && band < 3.0f)
            colour = 0xfff8f8f8;
        g.setColour (juce::Colour (colour));
        g.fillRect (left + w * dot.x, y + h * dot.y, w, h);
    }
    g.setColour (juce::Colours::black);
}

/** The word's cell width and top before it lands. */
void wordFlight (float t, bool seenBefore, int& cellWidth, float& top)
{
    // Seen before: the word falls on its own from −50 to 261 over 4.3..4.8 s. Otherwise it climbs
    // at cell widths 2 and then 4, eases up to 96, and falls to 261 by 4.8 s.
    cellWidth = 6;
    if (seenBefore && t < 4.8f)
    {
        const float p = std::clamp ((t - 4.3f) * 2.0f, 0.0f, 1.0f);
        top = 311.0f * p * p - 50.0f;
    }
    else if (t < 3.84f)
    {
        cellWidth = 2;
        top = 206.0f - (t - 3.6f) / 0.24f * 40.0f;
    }
    else if (t < 4.04f)
    {
        cellWidth = 4;
        top = 166.0f - (t - 3.84f) / 0.2f * 50.0f;
    }
    else if (t < 4.3f)
        top = 116.0f - 20.0f * std::sin ((t - 4.04f) / 0.26f * pi / 2.0f);
    else if (t < 4.8f)
    {
        const float v = (t - 4.3f) * 2.0f;
        top = 96.0f + 165.0f * v * v;
    }
    else
        top = 261.0f;
}

void drawWord (juce::Graphics& g, const GameView& view, const BonusTextLayout& layout, float t, bool seenBefore)
{
    if (t < 3.6f || t >= 6.4f)
        return;
    int b = 6;
    float o = 0.0f;
    wordFlight (t, seenBefore, b, o);
    int height = b, y = 0;
    // On landing, cell heights 4, 8 and then 6 each last 0.06 s. The y values are picked so that
    // the word's height range stays on about the same floor line.
    if (t >= 4.8f && t < 4.86f)
        height = 4, y = 246;
    else if (t >= 4.86f && t < 4.92f)
        height = 8, y = 198;
    else if (t >= 4.92f)
        height = 6, y = 222;
    else
        y = (int) (o - 6.5f * (float) b) & ~1;

    if (t < 4.04f)
        for (int i = 1; i <= 3; ++i)
        {
            // Before 4.04 s, three 4-pixel dots trail below the word, with alpha 75 %, 50 % and 25
            // %.
            g.setColour (juce::Colour (0xf8b800u | ((juce::uint32) std::lround ((1.0 - 0.25 * i) * 255.0) << 24)));
            g.fillRect (158, y + 13 * b + 6 * i + 4, 4, 4);
        }
    const int mode = t < 4.8f ? 0 : t < 5.6f ? 1 : 2;
    // From 5.2 to 5.6 s the shine moves from −7 to maxX + 15, so the band fully crosses the word.
    const float shine = t >= 5.2f && t < 5.6f ? (float) (layout.maxX + 22) * (t - 5.2f) / 0.4f - 7.0f : -99.0f;
    drawBonusText (g, layout, y, b, height, mode, shine, t);

    if (t >= 5.6f)
    {
        // From 5.6 s, three sparkles sit at 13, 25 and 47 forty-eighths of the way along the word,
        // each in a different twinkle phase.
        drawPixelSparkle (g, getBonusTextX (layout, 13), 234, 1.6f * t);
        drawPixelSparkle (g, getBonusTextX (layout, 25), 254, 1.6f * t + 0.5f);
        drawPixelSparkle (g, getBonusTextX (layout, 47), 234, 1.6f * t + 1.0f);
    }
    if (t >= 4.8f && t < 4.96f)
    {
        // For 0.16 s after landing, dust puffs appear at both ends of the landed word on the floor
        // at 300.
        const int left = (160 - (6 * layout.maxX + 6 * layout.minX + 6) / 2) & ~1;
        drawDustPuffs (g, view.sprites, (float) (left + 8), 300.0f, t - 4.8f);
        drawDustPuffs (g, view.sprites, (float) (left + 6 * layout.maxX - 8), 300.0f, t - 4.8f);
    }
}
} // namespace

bool getBonusWalkerPose (int walker, float t, BonusWalkerPose& pose) noexcept
{
    // Any walker index is clamped to 0 or 1, and the pose is reset so that fields a stage does not
    // set keep their defaults. False before the walker's start, between 4.8 and its popUp, and
    // from 7.2 on.
    const auto& w = walkers[(size_t) std::clamp (walker, 0, 1)];
    pose = {};
    if (t < w.start || (t >= 4.8f && t < w.popUp) || t >= 7.2f)
        return false;
    if (t < 1.6f)
        riseIn (w, t, pose);
    else if (t < 2.0f)
        shrinkDown (w, t, pose);
    else if (t < 3.2f)
        hopHome (w, t, pose);
    else if (t < 4.8f)
        jumpAtHome (w, t, pose);
    else if (t < 6.4f)
        popUp (w, t, pose);
    else
        flyOff (w, t, pose);
    return true;
}

int getBonusTextX (const BonusTextLayout& layout, int n) noexcept
{
    const int width = layout.maxX - layout.minX + 1;
    const int left = (160 - (6 * layout.maxX + 6 * layout.minX + 6) / 2) & ~1;
    // n counts forty-eighths of the width. With minX 0, maxX 39 and n 24, the result is left + 6 ×
    // 20 rounded to even.
    return even ((float) (left + 6 * (n * width / 48) + 6 * layout.minX));
}

void drawSuperBonusShow (juce::Graphics& g, const GameView& view, float t)
{
    const auto& play = view.play;
    const auto& sprites = view.sprites;
    g.fillAll (juce::Colours::white);
    drawRescueTargets (g, view, false);
    // The clock always uses the white-paper colours, since the show paints its own white
    // background whatever the FEVER state.
    drawPlayClock (g, view, { 0xffffffff, 0xff111111, 0xffdd2222 });

    // A player who has seen the show since the title gets the word alone.
    const bool seenBefore = view.king.superShowRepeat;
    std::array<BonusWalkerPose, 2> poses;
    std::array<bool, 2> shown { false, false };
    // When seenBefore is true no pose is computed, shown stays false, and both later walker passes
    // draw nothing.
    if (! seenBefore)
    {
        for (int w = 0; w < 2; ++w)
            shown[(size_t) w] = getBonusWalkerPose (w, t, poses[(size_t) w]);
        drawBonusKing (g, view, t);
    }

    // From 2.0 to 4.8 s walkers go under the sparks and word, along with their shadows and puffs.
    // Outside that window they are drawn after the word so they stand in front.
    if (t >= 2.0f && t < 4.8f)
        for (int w = 0; w < 2; ++w)
        {
            if (! shown[(size_t) w])
                continue;
            const auto& pose = poses[(size_t) w];
            drawSpriteShadow (g, (float) even (pose.x), (float) even (pose.groundY), 12);
            drawWalker (g, sprites, w, pose);
            if (pose.puffTime >= 0.0f)
                drawDustPuffs (g, sprites, (float) even (pose.x), (float) even (pose.groundY), t - pose.puffTime);
        }
    drawSparks (g, view);

    const auto layout = makeBonusTextLayout (view.glyphs, getUiText (14, view.language));
    drawWord (g, view, layout, t, seenBefore);

    const bool risingBehindWord = t >= 5.6f && t < 6.4f;
    if (risingBehindWord || t < 2.0f || t >= 6.4f)
    {
        juce::Graphics::ScopedSaveState keep (g);
        // While rising from 5.6 to 6.4 s, the walkers are cut off below y 234, so they appear to
        // come up from behind the landed word.
        if (risingBehindWord)
            g.reduceClipRegion (0, 0, 320, 234);
        for (int w = 0; w < 2; ++w)
            if (shown[(size_t) w])
                drawWalker (g, sprites, w, poses[(size_t) w]);
    }

    // The count-up line takes the same t as the rest of the show, with its own timing points after
    // the King leaves.
    drawCountUpLine (g, view.glyphs, getUiText (15, view.language), 300000, t, { 7.7f, 7.9f, 9.5f }, 200, 6, 0xff111111,
                     play.gameClock);
    g.setColour (juce::Colours::black);
}

} // namespace morva::game
