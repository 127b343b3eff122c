/*
 * Paints the colour-restore show on top of a frame that already holds the play screen, with every
 * layer keyed to the show timer t in seconds. drawColourRestore calls the layer helpers in a fixed
 * order, so later layers cover earlier ones: the darkened board and sparkles, the bars and medals,
 * the counter, a brief white fill, the heroine's window, the replay mark and a final palette fade.
 * The helpers only read the ColourRestoreState, the play pieces, the sprites and the glyphs.
 * Positions pass through snapEven, so everything lands on the 2-pixel grid.
 */
#include "ColourRestorePainter.h"

#include "PaletteFade.h"
#include "PixelDrawing.h"
#include "PixelFonts.h"
#include "RoundButton.h"
#include "TimeCurves.h"
#include "sprites/GameSprites.h"
#include "story/ColourRestoreShow.h"
#include "story/GameStory.h"
#include "text/PixelText.h"
#include "text/UiText.h"

#include <array>
#include <cmath>

namespace morva::game
{
namespace
{
constexpr float pi = 3.14159265f;
constexpr juce::uint32 white = 0xfffcfcfc, light = 0xfff7f7f7;
constexpr std::array<int, 6> smallSpin { 0, 1, 2, 3, 2, 1 };
constexpr std::array<int, 9> bigSpin { 0, 1, 2, 3, 4, 3, 2, 1, 0 };
constexpr std::array<juce::uint32, 4> counterFlash { 0xfff8f8f8, 0xfff8b800, 0xfff87800, 0xfff7b5f7 };

int snapEven (float v) noexcept
{
    return 2 * (int) std::floor (v / 2.0f + 0.5f);
}

// Wraps any n, negative ones included, into 0..6: n = -1 gives ((-1 % 7) + 7) % 7 = 6.
juce::uint32 rainbow (int n) noexcept
{
    return rainbowColours[(size_t) (((n % 7) + 7) % 7)];
}

// Leaves g's colour set to `colour`, so callers that go on to draw sprites reset it to black.
void block (juce::Graphics& g, juce::uint32 colour, int x, int y)
{
    g.setColour (juce::Colour (colour));
    g.fillRect (x, y, 2, 2);
}

/** A plus of 2 x 2 pixels: the centre, then `arm` pixels 2, 4 ... px out on each side. */
void drawPlus (juce::Graphics& g, int x, int y, int arm)
{
    block (g, white, x, y);
    // With arm 0 the loop does nothing and only the centre cell is drawn.
    for (int i = 1; i <= arm; ++i)
    {
        block (g, white, x - 2 * i, y);
        block (g, white, x + 2 * i, y);
        block (g, white, x, y - 2 * i);
        block (g, white, x, y + 2 * i);
    }
}

void drawDarkBoard (juce::Graphics& g, const juce::Image& frame, float t)
{
    if (t < 0.3f || t >= 5.7f)
        return;
    // The fade level rises one step every 0.1 s after 0.3 s and stops at 3: t = 0.42 gives 1 + 1 =
    // 2, and t = 0.62 gives 4, clamped to 3.
    drawPaletteFaded (g, frame, std::clamp (1 + (int) std::floor ((t - 0.3f) / 0.1f), 1, 3));
}

void drawPieceSparkles (juce::Graphics& g, const GameView& view, const ColourRestoreState& show)
{
    for (const auto& arrival : show.arrivals)
    {
        // b is the sparkle's age: each sparkle starts 0.3 s after its arrival and lasts 0.36 s.
        const float b = show.timer - arrival.time - 0.3f;
        if (b < 0.0f || b >= 0.36f)
            continue;
        const auto& pieces = view.play.pieces;
        const auto piece = std::find_if (pieces.begin(), pieces.end(), [&arrival] (const Piece& p) { return p.id == arrival.pieceId; });
        // An arrival whose piece id is not among the play pieces draws nothing; the sparkle sits 8
        // px right of and 30 px above the piece, raised by its current hop.
        if (piece != pieces.end())
            drawPixelSparkle (g, snapEven (piece->x + 8.0f), snapEven (piece->y - 30.0f) - getColourRestoreHop (show, piece->id), b);
    }
}

void drawRainbowRings (juce::Graphics& g, float t)
{
    // u is the ring radius, growing 110 px per second from t = 5.85 until it reaches 420.
    const float u = (t - 5.85f) * 110.0f;
    if (u <= 0.0f || u >= 420.0f)
        return;
    for (int j = 0; j < 2; ++j)
    {
        // The second ring trails 4 px inside the first, and a ring is skipped until its radius
        // reaches 2.
        const float c = u - 4.0f * (float) j;
        if (c < 2.0f)
            continue;
        // Roughly one cell per 2 px of circumference (2 * pi * c / 2), with at least 12 cells.
        const int n = std::max (12, (int) std::floor (c * pi));
        for (int k = 0; k < n; ++k)
        {
            const float a = 2.0f * pi * (float) k / (float) n;
            // Each ring is split into 14 colour bands, the second ring is shifted by one colour,
            // and the bands rotate one colour every 1/20 s.
            block (g, rainbow (j + (int) std::floor (14.0f * (float) k / (float) n) + (int) std::floor (20.0f * t)),
                   snapEven (std::cos (a) * c + 160.0f), snapEven (std::sin (a) * c + 280.0f));
        }
    }
}

void drawSparks (juce::Graphics& g, const ColourRestoreState& show)
{
    // Sparks younger than 60% of their life always show; older ones show only on odd 1/20-s steps.
    const bool blinkOn = (int) std::floor (20.0f * show.timer) % 2 != 0;
    for (const auto& p : show.sparks)
        if (p.age <= 0.6f * p.life || blinkOn)
            block (g, rainbow ((int) p.colour), snapEven (p.x), snapEven (p.y));
}

void drawLetterbox (juce::Graphics& g, float t)
{
    float o = 0.0f;
    // o eases the bars in over 0.4 s from t = 0.1, holds at 1, then eases them out over 0.4 s from
    // 5.85.
    if (t >= 0.1f && t < 5.85f)
        o = std::min ((t - 0.1f) / 0.4f, 1.0f);
    else if (t >= 5.85f)
        o = std::max (1.0f - (t - 5.85f) / 0.4f, 0.0f);
    if (o <= 0.0f)
        return;
    g.setColour (juce::Colours::black);
    // The bars grow in 8-px steps, the top one up to 136 px and the bottom one up to 56 px: o =
    // 0.5 gives 8 * ceil(8.5) = 72 on top and 8 * ceil(3.5) = 32 below.
    g.fillRect (0, 0, 320, std::min (8 * (int) std::ceil (17.0f * o), 136));
    const int bottom = std::min (8 * (int) std::ceil (7.0f * o), 56);
    g.fillRect (0, 480 - bottom, 320, bottom);
}

void drawSpirals (juce::Graphics& g, const GameSprites& sprites, float t)
{
    if (t < 1.0f || t >= 4.0f)
        return;
    const int turn = (int) std::floor (20.0f * t);
    g.setColour (juce::Colours::black);
    // Three streams of 255 small medals, one per big medal, make the 765 of the show.
    for (int d = 0; d < 3; ++d)
        for (int e = 0; e < 255; ++e)
        {
            // Medal e of stream d sets off at 1 + 0.8 * (d + e / 255) and flies for 0.6 s, so f is
            // its progress.
            const float f = (t - (1.0f + 0.8f * ((float) d + (float) e / 255.0f))) / 0.6f;
            // Start times rise with e, so once one medal has not started, none of the later ones
            // in the stream have either.
            if (f < 0.0f)
                break;
            if (f >= 1.0f)
                continue;
            const float rest = 1.0f - f;
            const float spread = 0.618034f * (float) e;
            // The radius shrinks to 0 as rest^1.5; the fractional part of 0.618034 * e gives each
            // medal its own start radius between 220 and 280.
            const float r = std::sqrt (rest) * rest * (220.0f + 60.0f * (spread - std::floor (spread)));
            const float a = 2.39996f * (float) e + 2.1f * (float) d + 2.8f * f;
            // The spin frames cycle through smallSpin, one step every 1/20 s, offset by e so that
            // neighbouring medals differ.
            const auto image = sprites.spinFrame (smallSpin[(size_t) ((e + turn) % 6)]);
            if (! image.isValid())
                continue;
            const float w = (float) image.getWidth();
            g.drawImageAt (image, snapEven (std::cos (a) * r + 92.0f + 68.0f * (float) d - w / 2.0f), snapEven (std::sin (a) * r + 249.0f));
        }
}

void drawBigMedal (juce::Graphics& g, const GameSprites& sprites, int j, float t)
{
    // Big medal j sits at x 92, 160 or 228.
    float x = 92.0f + 68.0f * (float) j;
    int y = 256;
    if (t >= 5.4f)
    {
        // From t = 5.4 the medals move in over 0.3 s toward x 160 and 24 px lower, eased by the
        // square of the progress.
        const float m = std::pow (std::clamp ((t - 5.4f) / 0.3f, 0.0f, 1.0f), 2.0f);
        x = (float) snapEven (x + (160.0f - x) * m);
        y = snapEven (256.0f + 24.0f * m);
    }
    const int cx = (int) x;
    // A medal is full at 2.4, 3.2 or 4.0 s for j = 0, 1 or 2.
    const float full = 1.6f + 0.8f * (float) (j + 1);
    const auto gold = sprites.medal (GameSprites::medalGold);
    g.setColour (juce::Colours::black);
    if (t < full)
    {
        drawImageScaled (g, sprites.medal (GameSprites::medalEmpty), cx - 28, y - 28, 56, 56);
        // Medal j fills while the count goes from 255 * j to 255 * j + 255; a is the number of
        // rows of the 28-row gold sprite that show, drawn at double size from the bottom. For
        // example, s = 128 gives a = 14, so the bottom 28 of the 56 px are gold.
        const int s = getRestoreMedalCount (t) - 255 * j;
        const int a = s >= 0 ? std::min (s, 255) * 28 / 255 : 0;
        if (a >= 1 && gold.isValid())
            g.drawImage (gold, cx - 28, y + 28 - 2 * a, 56, 2 * a, 0, 28 - a, 28, a);
    }
    else if (t < full + 0.12f)
    {
        // For 0.12 s after filling, the gold medal pops at 84 px.
        drawImageScaled (g, gold, cx - 42, y - 42, 84, 84);
    }
    else
    {
        const float e = t - full - 0.12f;
        // After the pop it spins through bigSpin, at 0.04 s a step over 0.36 s, and then rests on
        // frame 5.
        const int step = e < 0.36f ? bigSpin[(size_t) std::clamp ((int) std::floor (e / 0.04f), 0, 8)] : 0;
        const auto frame = sprites.spinFrame (5 + step);
        if (frame.isValid())
            g.drawImageAt (frame, snapEven ((float) cx - (float) frame.getWidth() / 2.0f), y - 28);
    }
}

void drawGlint (juce::Graphics& g, const GameSprites& sprites, float t)
{
    const auto gold = sprites.medal (GameSprites::medalGold);
    if (t < 4.7f || t >= 5.1f || ! gold.isValid())
        return;
    // r0 sweeps from -8 to 124 over the 0.4 s glint, so a diagonal band crosses the medals.
    const int r0 = (int) std::floor ((t - 4.7f) / 0.4f * 132.0f) - 8;
    for (int k = 0; k < 3; ++k)
        for (int r = 0; r < gold.getHeight(); ++r)
            for (int l = 0; l < gold.getWidth(); ++l)
            {
                // The band is 4 source pixels wide; it is offset 34 source pixels per medal (68
                // screen px at double size), so one diagonal line crosses all three. Only opaque
                // gold pixels turn white.
                const int band = l + 34 * k - r - r0 + 27;
                if (band >= 0 && band <= 3 && gold.getPixelAt (l, r).getAlpha() >= 128)
                    block (g, white, 68 * k + 2 * l + 64, 2 * r + 228);
            }
}

void drawStarSparkles (juce::Graphics& g, float t)
{
    static constexpr std::array<int, 5> small { 0, 1, 2, 1, 0 };
    static constexpr std::array<int, 6> big { 1, 3, 5, 3, 1, 0 };
    for (int k = 0; k < 3; ++k)
    {
        // The three small pluses start 0.09 s apart and grow and shrink their arm 0, 1, 2, 1, 0 at
        // 0.072 s a step.
        const float e = t - (4.92f + 0.09f * (float) k);
        if (e >= 0.0f && e < 0.36f)
            drawPlus (g, 108 + 68 * k, 238, small[(size_t) std::clamp ((int) std::floor (e / 0.072f), 0, 4)]);
    }
    const float e = t - 5.1f;
    // The single big plus runs from 5.1 until the medals start gathering at 5.4, with its arm
    // going 1, 3, 5, 3, 1, 0 at 0.07 s a step.
    if (t >= 5.1f && t < 5.4f && e < 0.42f)
        drawPlus (g, 146, 236, big[(size_t) std::clamp ((int) std::floor (e / 0.07f), 0, 5)]);
}

void drawBigMedals (juce::Graphics& g, const GameSprites& sprites, float t)
{
    if (t < 0.7f || t >= 5.7f)
        return;
    for (int j = 0; j < 3; ++j)
        if (t >= 0.7f + 0.1f * (float) j)
            drawBigMedal (g, sprites, j, t);
    drawGlint (g, sprites, t);
    drawStarSparkles (g, t);
}

void drawCounter (juce::Graphics& g, const ColourRestoreState& show)
{
    const float t = show.timer;
    if (t < 1.0f || t >= 5.4f)
        return;
    const juce::String text (show.countShown);
    const int n = text.length();
    // Centres an 18-px icon area plus 12 px per digit on the 2-pixel grid: 765 has n = 3, giving
    // (160 - 27) / 2 = 66.5, floored to 66 and doubled to 132.
    const int left = (int) std::floor ((160.0f - (float) (12 * n + 18) / 2.0f) / 2.0f) * 2;
    drawMedalIcon (g, left, 300);
    const bool flashing = t >= 4.2f;
    // From 4.2 s the digits cycle through counterFlash every 0.1 s.
    drawSmallText (g, text, left + 20, 300, 2, flashing ? counterFlash[(size_t) ((int) std::floor (10.0f * t) % 4)] : light,
                   alignLeft, 0);
    if (flashing)
    {
        drawPixelSparkle (g, left - 8, 296, t - 4.2f);
        // The second sparkle runs 2.22 s ahead in phase of the first, so the two do not pulse
        // together.
        drawPixelSparkle (g, left + 24 + 12 * n, 312, t - 4.2f + 2.4f - 0.18f);
    }
}

void drawPageText (juce::Graphics& g, const GameView& view, const ColourRestoreState& show, int top)
{
    const auto& lines = show.pageLines;
    // A first line starting with the given opening mark makes the later lines indent from x 40 to
    // x 60.
    const bool quoted = ! lines.isEmpty() && lines[0].startsWith (juce::String::fromUTF8 ("\xe3\x80\x8c"));
    int left = (int) show.typedChars;
    for (int j = 0; j < lines.size() && left > 0; ++j)
    {
        const auto shown = lines[j].substring (0, left);
        left -= lines[j].length();
        const int x = j > 0 && quoted ? 60 : 40;
        // drawPixelText takes a centre, so half the width is added for the line to start at x.
        drawPixelText (g, view.glyphs, shown, x + getPixelTextWidth (view.glyphs, shown, 2) / 2, top + 52 + 40 * j, light, 2);
    }
}

void drawWindow (juce::Graphics& g, const GameView& view, const ColourRestoreState& show)
{
    // A negative windowTime means the window has not been called.
    if (show.windowTime < 0.0f)
        return;
    const float t = show.timer;
    // Each line takes 40 px, and the window grows upward from a fixed bottom at 408.
    const int h = show.maxLines * 40, top = 408 - h;
    const float sinceCall = t - show.windowTime;
    // The heroine blinks at 30 Hz for 0.3 s after the call and then stays; once the window closes,
    // she blinks for 0.3 s and is then gone.
    bool heroine = sinceCall >= 0.3f || (int) std::floor (sinceCall * 30.0f) % 2 == 0;
    if (show.windowCloseTime >= 0.0f)
    {
        const float sinceClose = t - show.windowCloseTime;
        heroine = sinceClose < 0.3f && (int) std::floor (sinceClose * 30.0f) % 2 == 0;
    }
    const float clock = view.play.gameClock;
    g.setColour (juce::Colours::black);
    if (heroine)
        drawImageScaled (g, view.sprites.heroine ((int) std::floor (2.5f * clock) % 2), 144, top - 36, 32, 32);

    const int step = show.windowStep;
    bool full = step == 2;
    if (step == 1 || step == 3)
    {
        // In step 1 the black panel shows for the first 1/30 s and then the full frame; in step 3
        // the order is reversed. Any other step except 2 shows neither.
        full = (step == 1) != (show.windowStepTime < 1.0f / 30.0f);
        if (! full)
        {
            g.setColour (juce::Colours::black);
            g.fillRect (44, top + 8, 232, std::max (h + 48, 0));
        }
    }
    if (! full)
        return;
    g.setColour (juce::Colours::black);
    drawBubbleFrame (g, view.sprites.bubble(), 36, top, 248, h + 64, true);
    // Only step 2 draws the name, the text and the cursor.
    if (step != 2)
        return;

    const auto name = getUiText (0, view.language);
    drawPixelText (g, view.glyphs, name, 80 + getPixelTextWidth (view.glyphs, name, 2) / 2, top + 12, light, 2);
    drawPageText (g, view, show, top);
    // Once all characters are typed, the mark blinks every 0.267 s below the last line, kept
    // inside the window.
    if (show.typedChars >= (float) show.totalChars && (int) std::floor (show.pageTime / 0.267f) % 2 == 0)
        drawChibiPos (g, view.sprites.smallMarkCells(), 144, std::min (h + top + 42, 40 * show.pageLines.size() + top + 60), light, light,
                      -1.0f, 0);
}

int getLeadFadeLevel (const ColourRestoreState& show)
{
    const float t = show.timer;
    // During the lead-in before t = -1.2 the fade drops one level per 0.1 s from 4: t = -1.45
    // gives 3, and t = -1.25 gives 1.
    if (t < -1.2f)
        return std::clamp (4 - (int) std::floor ((t + 1.6f) / 0.1f), 1, 4);
    // While closing, the fade rises from 1 to 4, one level per 0.1 s after endTime; 0 means no
    // fade.
    if (show.closing)
        return std::clamp (1 + (int) std::floor ((t - show.endTime) / 0.1f), 1, 4);
    return 0;
}
} // namespace

void drawColourRestore (juce::Graphics& g, const juce::Image& frame, const GameView& view)
{
    const auto& show = view.story.getColourRestore();
    if (! show.active)
        return;
    const float t = show.timer;
    const auto& sprites = view.sprites;

    drawDarkBoard (g, frame, t);
    drawPieceSparkles (g, view, show);
    drawRainbowRings (g, t);
    drawSparks (g, show);
    drawLetterbox (g, t);
    drawSpirals (g, sprites, t);
    drawBigMedals (g, sprites, t);
    drawCounter (g, show);
    // The white fill covers every layer drawn so far, while the window, drawn after it, stays
    // visible.
    if (t >= 5.7f && t < 5.767f)
        g.fillAll (juce::Colours::white);
    drawWindow (g, view, show);

    // The replay mark shows at the top right only after the lead-in and before closing.
    if (show.replay && ! show.closing && t >= -1.2f && sprites.smallMarkWhite().isValid())
    {
        const float clock = view.play.gameClock;
        drawChibiPos (g, sprites.smallMarkCells(), 294, 10 - idleHopOffset (clock), light, light, clock, 0);
    }
    // The lead fade goes last so that it dims the whole frame, the show included.
    if (const int level = getLeadFadeLevel (show); level > 0)
        drawPaletteFaded (g, frame, level);
    g.setColour (juce::Colours::black);
}

} // namespace morva::game
