/*
 * Paints one frame of the ending scene from the scene record held in an EndingLook.
 * drawEndingScene lays the backdrop layers first, then the players sorted back to front with the
 * stage picture slipped in among them, then the ball, the colour drops and the text window. Every
 * position and colour comes from the scene clock and the times stored in the record: the finale,
 * the thank-you, the kick and each slot's colour return. The painters in this file keep no state
 * between frames. renderEndingScreenshot draws the same scene into an offscreen image and enlarges
 * it, and drawEndingButtons adds the overlay only while the scene is active.
 */
#include "EndingScenePainter.h"

#include "CastPainter.h"
#include "EndingProps.h"
#include "PixelDrawing.h"
#include "RoundButton.h"
#include "sprites/GameSprites.h"
#include "story/EndingScene.h"
#include "story/GameStory.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace morva::game
{
namespace
{
using S = EndingSceneState;
constexpr float pi = 3.14159265f;

// Seconds into the current 0.6 s beat, with beats counted from 5.3 s on the scene clock. For t =
// 6.2, b = 1.5 and the result is 0.3. Times before 5.3 still wrap into 0..0.6 because floor rounds
// down.
float beatInside (float t) noexcept
{
    const float b = (t - 5.3f) / 0.6f;
    return (b - std::floor (b)) * 0.6f;
}

// The largest even integer not above v, so negative values also go down: 5 gives 4, and -3 gives
// -4.
int evenDown (float v) noexcept
{
    return 2 * (int) std::floor (v / 2.0f);
}

// The heroine's sprite depends only on the frame; every other slot picks its art by the slot's
// kind, its facing and its frame, in colour or in grey.
juce::Image playerImage (const EndingLook& look, int slot, const EndingCastPose& pose, bool coloured)
{
    if (slot == S::heroineSlot)
        return coloured ? look.sprites.heroine (pose.frame) : look.sprites.greyHeroine (pose.frame);
    const int kind = getEndingSlotKind (slot);
    return coloured ? look.sprites.castFrame (kind, pose.facing, pose.frame)
                    : look.sprites.greyCastFrame (kind, pose.facing, pose.frame);
}

// Paints moving rainbow stripes over the bright pixels of the lowest m art rows of the coloured
// sprite, on top of the grey sprite, so the colour climbs the player drop by drop.
void drawRainbowFill (juce::Graphics& g, const EndingLook& look, int slot, const EndingCastPose& pose, int px, int top)
{
    const auto& s = look.scene;
    const float c = s.colourReturnTime[(size_t) slot];
    // Rows filled out of 16. All 16 are filled once a colour-return time is set, even before it is
    // reached. Otherwise it is drops landed times 16/5, rounded down, so 2 drops fill 6 rows and 5
    // drops fill 16.
    const int m = c > 0.0f ? 16 : (int) std::floor ((float) s.dropsLanded[(size_t) slot] * 16.0f / 5.0f);
    const auto colour = playerImage (look, slot, pose, true);
    if (m <= 0 || ! colour.isValid())
        return;
    const juce::Image::BitmapData pixels (colour, juce::Image::BitmapData::readOnly);
    const int turn = (int) std::floor (s.clock * 10.0f);
    for (int r = std::max (0, 16 - m); r < 16 && r < colour.getHeight(); ++r)
        for (int k = 0; k < 16 && k < colour.getWidth(); ++k)
        {
            const auto p = pixels.getPixelColour (k, r);
            // Skips transparent pixels and dark ones (brightest channel under 35%), so outlines
            // and shading stay grey.
            if (p.getAlpha() < 128 || std::max ({ p.getRed(), p.getGreen(), p.getBlue() }) < 0.35f * 255.0f)
                continue;
            g.setColour (juce::Colour (rainbowColour (15 - r - turn)));
            // Each art pixel becomes a 2 x 2 block, with the 16-pixel sprite centred on px.
            g.fillRect (px + 2 * k - 16, top + 2 * r, 2, 2);
        }
}

/** The picture's hop in the finale: it dances with the line-up. */
float pictureHop (const S& s, float rise)
{
    // Before the thank-you there is a hop on every beat for the first 2.4 s of the finale, then
    // two hops a beat until 3.6 s, then none while the picture shakes sideways. After the
    // thank-you it makes a 20 px arc every 0.6 s for 1.8 s, then a 12 px arc every 1.2 s. For t -
    // k = 0.81, u = 0.21 is the middle of the arc, giving the full 20. A picture that is not fully
    // risen never hops.
    const float t = s.clock, r = s.finaleTime, k = s.thankYouTime;
    if (rise < 1.0f)
        return 0.0f;
    if (k < 0.0f)
    {
        if (t - r >= 3.6f)
            return 0.0f;
        return t - r >= 2.4f ? sineHop (std::fmod (beatInside (t), 0.3f), 4.0f, 0.2f) : sineHop (beatInside (t), 6.0f, 0.3f);
    }
    if (t - k < 1.8f)
    {
        const float u = std::fmod (t - k, 0.6f);
        return u < 0.42f ? std::sin (u / 0.42f * pi) * 20.0f : 0.0f;
    }
    const float u = std::fmod (t - k - 1.8f, 1.2f);
    return u < 0.36f ? std::sin (u / 0.36f * pi) * 12.0f : 0.0f;
}

void drawPicturePass (juce::Graphics& g, const EndingLook& look)
{
    const auto& s = look.scene;
    const float r = s.finaleTime, t = s.clock;
    // Nothing is drawn before the finale starts or in its first 1.3 s.
    if (r < 0.0f || t - r < 1.3f)
        return;
    const float rise = getEndingPictureRise (s);
    float x = 160.0f;
    // From 3.6 s into the finale until the thank-you, a fully risen picture shakes between x 158
    // and 162, switching every 0.15 s.
    if (s.thankYouTime < 0.0f && t - r >= 3.6f && rise >= 1.0f)
        x = ((int) std::floor ((t - r - 2.4f) / 0.15f) & 1) != 0 ? 158.0f : 162.0f;
    // 316 is the ground line the picture rises out of, and drawPlayers uses the same value to
    // decide which players stand in front of it. Blinking is allowed only once the picture is
    // fully risen.
    drawEndingPicture (g, look, x, 316.0f, pictureHop (s, rise), rise, rise >= 1.0f);
}

// Two plus-shaped groups of art cells, centred on column 16 row 3 and on column 2 row 20;
// drawEndingPicture lets these cells flicker off.
bool isPictureSparkleCell (int j, int i) noexcept
{
    return (j == 16 && i >= 2 && i <= 4) || (i == 3 && j >= 15 && j <= 17) || (j == 2 && i >= 19 && i <= 21)
           || (i == 20 && j >= 1 && j <= 3);
}

void drawParadeLine (juce::Graphics& g, const EndingLook& look)
{
    // Seconds since the parade began; the line crosses the screen only between 5.0 and 8.9 s of
    // it.
    const float a = look.scene.clock - EndingScene::paradeTime;
    if (a < 5.0f || a >= 8.9f)
        return;
    const int step = (int) std::floor (10.0f * a);
    for (int k = 0; k < 4; ++k)
    {
        // Four figures 34 px apart enter from the right and move left at 180 px a second. At a = 6
        // the first stands at 340 - 180 + 34 = 194. Figures outside -20..340 are skipped.
        const float x = 340.0f - (a - 5.0f) * 180.0f + 34.0f * (float) (k + 1);
        if (x < -20.0f || x > 340.0f)
            continue;
        // The first three are small marks; the last is a stack sprite that switches between its
        // air and ground frames every 0.1 s.
        const auto image = k < 3 ? look.sprites.smallMark (k)
                                 : look.sprites.stackFrame ((step & 1) != 0 ? GameSprites::stackAir : GameSprites::stackGround);
        // Neighbours bob in opposite phase, each rising 2 px on alternate 0.1 s steps.
        const int bob = ((k + step) & 1) != 0 ? 2 : 0;
        drawSpriteShadow (g, (float) snapEven (x), 390.0f, 16);
        g.setColour (juce::Colours::black);
        drawSprite (g, image, (float) (snapEven (x) - 16), (float) (360 - bob), 32);
    }
}

void drawPaperPlanes (juce::Graphics& g, const EndingLook& look)
{
    const float a = look.scene.clock - EndingScene::paradeTime;
    // Three planes, launched 1.6, 4.4 and 7.2 s into the parade, each flying for 2.2 s.
    for (const float start : { 1.6f, 4.4f, 7.2f })
    {
        const float c = a - start;
        // Each plane flies left at 150 px a second from x 292, on a curve that rises and then
        // sinks; after 1 s it is at (142, 186).
        if (c >= 0.0f && c < 2.2f)
            drawPaperPlane (g, (int) (292.0f - 150.0f * c), (int) (256.0f - 90.0f * c + 20.0f * c * c), false);
    }
}

void drawHeroineTwinkles (juce::Graphics& g, const EndingLook& look, const EndingCastPose& pose)
{
    const float t = look.scene.clock;
    const int x = snapEven (pose.x), y = snapEven (pose.y - pose.hop);
    // Four sparkles at fixed offsets around the heroine's sprite. Their phases are 0.6 apart,
    // advance 1.4 times faster than the clock and wrap at 2.4.
    static constexpr juce::Point<int> offsets[4] { { -24, -30 }, { 22, -24 }, { -20, -16 }, { 26, -10 } };
    for (int k = 0; k < 4; ++k)
        drawPixelSparkle (g, x + offsets[k].x, y + offsets[k].y, std::fmod (0.6f * (float) k + 1.4f * t, 2.4f));
}

// Sorting by y paints the players further back (smaller y) first; the stable sort keeps slot order
// when two players share a y.
void drawPlayers (juce::Graphics& g, const EndingLook& look)
{
    const auto& s = look.scene;
    std::array<EndingCastPose, S::slotCount> poses;
    std::array<int, S::slotCount> order;
    for (int i = 0; i < S::slotCount; ++i)
        poses[(size_t) i] = getEndingCastPose (s, i);
    std::iota (order.begin(), order.end(), 0);
    std::stable_sort (order.begin(), order.end(), [&poses] (int a, int b) { return poses[(size_t) a].y < poses[(size_t) b].y; });

    bool pictureDrawn = false;
    for (const int slot : order)
    {
        const auto& pose = poses[(size_t) slot];
        if (! pose.visible)
            continue;
        // The stage picture is painted once, just before the first visible player standing below
        // its 316 ground line, so that player and every later one overlap it. When there is no
        // such player, the picture goes on top of all of them.
        if (pose.y > 316.0f && ! pictureDrawn)
        {
            drawPicturePass (g, look);
            pictureDrawn = true;
        }
        drawEndingCastMember (g, look, slot, pose);
        drawEndingCastProps (g, look, slot, pose);
        // The heroine twinkles from the light's return onward, while the page is at most the
        // dialogue state and she is not the one speaking.
        if (slot == S::heroineSlot && s.clock >= EndingScene::lightTime && s.pageState <= S::dialogue
            && s.speakerSlot != S::heroineSlot)
            drawHeroineTwinkles (g, look, pose);
    }
    if (! pictureDrawn)
        drawPicturePass (g, look);
}
} // namespace

EndingLook makeEndingLook (const GameView& view)
{
    return { view.story.getEndingScene(), view.sprites, view.glyphs, view.language, view.play.gameClock };
}

void drawEndingCastMember (juce::Graphics& g, const EndingLook& look, int slot, const EndingCastPose& pose)
{
    const auto& s = look.scene;
    // top places the bottom of the 32 px tall sprite at the snapped pose y, raised by the hop.
    const int px = snapEven (pose.x), top = snapEven (pose.y - pose.hop) - 32;
    const bool heroine = slot == S::heroineSlot;
    // The heroine gets no shadow while she stands at y 300 or above.
    if (! heroine || pose.y > 300.0f)
    {
        // The shadow narrows as the player hops, never below 8 and rounded down to a multiple of
        // 4. A hop of 5.5 gives 20 - 5 = 15, drawn 12 wide.
        const int width = std::max (20 - (int) std::floor (pose.hop), 8) / 4 * 4;
        drawSpriteShadow (g, (float) px, (float) (snapEven (pose.y) - 2), width);
    }
    const float c = s.colourReturnTime[(size_t) slot];
    // Colour shows only once the slot's return time is both set and reached; until then the grey
    // sprite gets the rainbow fill.
    const bool coloured = c > 0.0f && c <= s.clock;
    g.setColour (juce::Colours::black);
    drawSprite (g, playerImage (look, slot, pose, coloured), (float) (px - 16), (float) top, 32);
    if (coloured)
    {
        // Two sparkles appear for the first 0.6 s after the colours return. The second lags the
        // first by 0.12 s, and adding 2.4 keeps its argument positive.
        if (s.clock < c + 0.6f)
        {
            drawPixelSparkle (g, px - 12, top + 2, s.clock - c);
            drawPixelSparkle (g, px + 12, top + 10, s.clock - c - 0.12f + 2.4f);
        }
    }
    else
    {
        drawRainbowFill (g, look, slot, pose, px, top);
    }
    g.setColour (juce::Colours::black);
}

void drawEndingPicture (juce::Graphics& g, const EndingLook& look, float x, float y, float hop, float rise, bool blinkAllowed)
{
    const auto& picture = look.sprites.mapPiece();
    if (! picture.isValid())
        return;
    const float t = look.scene.clock;
    // gx and gy are the target in art pixels (half screen pixels), rounded.
    const int gy = (int) std::floor (y / 2.0f + 0.5f), gx = (int) std::floor (x / 2.0f + 0.5f);
    const int w = picture.getWidth();
    // The base row sits 26 art rows below the ground line at rise 0 and reaches the line at rise
    // 1; the hop lifts it by half its screen pixels. At rise 0.5 with no hop, base = gy + 13.
    const int base = (int) std::floor ((1.0f - rise) * 26.0f + 0.5f) + gy - (int) std::floor (hop / 2.0f + 0.5f);
    // The picture blinks during the last 0.15 s of every 2.6 s.
    const bool blink = blinkAllowed && std::fmod (t, 2.6f) > 2.45f;
    // left centres the picture on x, since w art pixels span 2w screen pixels; topY lies 48 screen
    // pixels above the base row.
    const int left = 2 * gx - w, topY = 2 * base - 48;

    const juce::Graphics::ScopedSaveState keep (g);
    // The clip hides whatever part of the picture is still below the ground line, which makes it
    // look as if it rises out of the ground. The saved state restores the clip afterwards.
    g.reduceClipRegion (0, 0, 320, 2 * gy);
    const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readOnly);
    // flicker steps by 2 every 0.15 s. Cells from column 10 onward add 1, so the two sparkle
    // groups hash differently and flicker independently.
    const auto flicker = (std::uint32_t) (2 * (int) std::floor (t / 0.15f));
    for (int i = 0; i < picture.getHeight(); ++i)
        for (int j = 0; j < w; ++j)
        {
            const auto p = pixels.getPixelColour (j, i);
            if (p.getAlpha() < 128)
                continue;
            if (isPictureSparkleCell (j, i))
            {
                const std::uint32_t o = 1401181143u + (flicker + (j >= 10 ? 1u : 0u)) * 0x9e3779b1u;
                // A group's cells are left out on any step whose hash has its two low bits clear.
                if (((o ^ (o >> 15)) & 3u) == 0)
                    continue;
            }
            const bool eye = blink && (j == 7 || j == 12) && (i == 15 || i == 16);
            // Opaque pixels are drawn fully opaque. During a blink, the eye cells in columns 7 and
            // 12, rows 15 and 16, take the blink colour.
            g.setColour (eye ? juce::Colour (0xff71d5d5) : p.withAlpha ((juce::uint8) 255));
            g.fillRect (left + 2 * j, topY + 2 * i, 2, 2);
        }
    // Art row 16 of those same two columns is then painted over in a second colour, since 2 * base
    // - 16 lies 32 screen pixels below topY.
    if (blink)
    {
        g.setColour (juce::Colour (0xff711874));
        g.fillRect (left + 14, 2 * base - 16, 2, 2);
        g.fillRect (left + 24, 2 * base - 16, 2, 2);
    }
}

void drawEndingKickedBall (juce::Graphics& g, const EndingLook& look)
{
    const float k = look.scene.kickTime;
    // The ball flies only during the first 0.55 s after the kick.
    if (k < 0.0f || k >= 0.55f)
        return;
    const auto quib = getEndingCastPose (look.scene, 6);
    // The ball starts 44 px above slot 6's feet, and d runs from 0 to 1 over the flight.
    const float bx = quib.x, by = quib.y - 44.0f, d = k / 0.55f;
    // x moves in a straight line to the middle, 160, while y eases out toward 70, fast at first:
    // at d = 0.5 it has covered three quarters of the way.
    const float x = bx + (160.0f - bx) * d, y = by + (70.0f - by) * (1.0f - (1.0f - d) * (1.0f - d));
    // A 4 x 4 art ball whose left edge sits 4 px left of x, after x is rounded down to even.
    static constexpr const char* ball[4] { ".##.", "####", "####", ".##." };
    g.setColour (juce::Colour (0xfff7f7f7));
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (ball[r][c] == '#')
                g.fillRect (evenDown (x) - 4 + 2 * c, evenDown (y) + 2 * r, 2, 2);
    g.setColour (juce::Colour (0xfff8b800));
    const int sx = snapEven (x), sy = snapEven (y);
    // Three trail pixels below the ball, the middle one stepping one art pixel to the left.
    g.fillRect (sx, sy + 10, 2, 2);
    g.fillRect (sx - 2, sy + 14, 2, 2);
    g.fillRect (sx, sy + 18, 2, 2);
}

void drawEndingScene (juce::Graphics& g, const GameView& view)
{
    const auto look = makeEndingLook (view);
    const auto& s = look.scene;
    // Low resampling keeps scaled sprites sharp-edged.
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    drawEndingSky (g, look);
    drawEndingFireworks (g, look);
    drawThankYouText (g, look);
    drawEndingGround (g, look);
    drawEndingHillCrowd (g, look);
    drawEndingFrontCrowd (g, look);
    // The parade line is drawn behind the players, and the paper planes fly over them.
    const bool parade = s.pageState == S::parade;
    if (parade)
        drawParadeLine (g, look);
    drawEndingRouteChibis (g, look);
    drawPlayers (g, look);
    if (parade)
        drawPaperPlanes (g, look);
    drawEndingKickedBall (g, look);
    drawEndingColourDrops (g, look);
    drawEndingTextWindow (g, look);
    // From the light's return until 5.367 s on the scene clock, the whole frame is white.
    if (s.clock >= EndingScene::lightTime && s.clock < 5.367f)
        g.fillAll (juce::Colours::white); // the light comes back in a flash
    g.setColour (juce::Colours::black);
}

void drawEndingButtons (juce::Graphics& g, const GameView& view)
{
    // Nothing is drawn outside the active scene; whether the close mark is ready comes from the
    // scene player.
    if (! view.story.getEndingScene().active)
        return;
    drawEndingOverlay (g, makeEndingLook (view), view.story.getEndingScenePlayer().isCloseReady());
}

juce::Image renderEndingScreenshot (const GameView& view)
{
    juce::Image screen (juce::Image::ARGB, 320, 480, true, juce::SoftwareImageType());
    {
        // The Graphics lives in its own block so that it is destroyed, and its drawing finished,
        // before the pixels are read below.
        juce::Graphics g (screen);
        drawEndingScene (g, view);
    }
    // Each screen pixel becomes a 3 x 3 block; the scene is opaque, so nothing of the alpha is lost.
    juce::Image big (juce::Image::RGB, 960, 1440, true, juce::SoftwareImageType());
    const juce::Image::BitmapData from (screen, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData to (big, juce::Image::BitmapData::writeOnly);
    // Integer division picks the source pixel for each 3 x 3 block; big pixels 3, 4 and 5 all read
    // pixel 1.
    for (int y = 0; y < 1440; ++y)
        for (int x = 0; x < 960; ++x)
            to.setPixelColour (x, y, from.getPixelColour (x / 3, y / 3));
    return big;
}

} // namespace morva::game
