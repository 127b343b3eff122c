/*
 * Draws a list of short-lived game effects. Each entry is routed by its kind and animated by p,
 * the share of its life it has used. drawEffects walks the list in order, so later entries paint
 * over earlier ones. Each entry goes to a small painter that reads only that entry, plus, for the
 * texts, whether the list is snapped to the even grid. Colours are set per entry; stars restore
 * the opacity after themselves, and the loop restores it once more at the end.
 */
#include "EffectsPainter.h"

#include "PixelDrawing.h"
#include "PixelFonts.h"
#include "sprites/GameSprites.h"
#include "text/PixelText.h"

#include <cmath>

namespace morva::game
{
namespace
{
int nearest (float v) { return (int) std::nearbyint (v); }
// Rounds to the nearest even pixel: 5.0 gives 6 and 4.9 gives 4.
int snapEven (float v) { return (int) std::floor (v / 2.0f + 0.5f) * 2; }

/** Texts are drawn in their own colour, so their fading goes into that colour's alpha. */
juce::uint32 faded (juce::uint32 colour, float opacity)
{
    return juce::Colour (colour).withMultipliedAlpha (juce::jlimit (0.0f, 1.0f, opacity)).getARGB();
}

void drawStar (juce::Graphics& g, const GameEffect& e, const GameSprites& sprites)
{
    // Time since the star's delay ran out; nothing is drawn before that, or when the delay reaches
    // the life.
    const float u = e.age - e.delay;
    const float span = e.life - e.delay;
    if (u < 0.0f || span <= 0.0f)
        return;
    const auto image = sprites.star (e.variant);
    if (! image.isValid())
        return;

    const float q = u / span;
    // Full brightness for the first 0.12 s, then a fast flicker between 0.72 and 1, offset per
    // star by its phase.
    const float twinkle = u < 0.12f ? 1.0f : 0.72f + 0.28f * std::sin (30.0f * u + e.phase);
    // Shrinks from 28 px to 15 px over its span (0.55 x 28 = 15.4).
    const int size = nearest ((1.0f - 0.45f * q) * 28.0f);
    // Moves at its velocity and sinks by 30 u squared, so the drift turns into a fall.
    const float cx = e.x + e.vx * u, cy = e.y + e.vy * u + 30.0f * u * u;

    // Fades as 1 - q squared: it stays bright for most of its span and drops off at the end.
    g.setOpacity (juce::jlimit (0.0f, 1.0f, (1.0f - q * q) * twinkle));
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    drawImageScaled (g, image, nearest (cx - (float) size / 2.0f), nearest (cy - (float) size / 2.0f), size, size);
    g.setOpacity (1.0f);
}

void drawRisingText (juce::Graphics& g, const GameEffect& e, float p, bool snapped)
{
    const auto text = juce::String::fromUTF8 (e.text.c_str());
    const auto colour = faded (e.colour, 1.0f - p);
    const float y = e.y - 16.0f * p;
    // Snapped texts are centred by hand: 8 px per character less 2 gives the width, and the left
    // edge and baseline go on the even grid.
    if (snapped)
        drawTinyText (g, text, snapEven (e.x - (float) (text.length() * 8 - 2) / 2.0f), snapEven (y), colour, alignLeft);
    else
        drawTinyText (g, text, (int) e.x, (int) y, colour, alignCentre);
}

void drawCross (juce::Graphics& g, const GameEffect& e, float p)
{
    g.setColour (juce::Colour (faded (0xffdd2222, 1.0f - p)));
    // The cross grows from 8 px to 42 px wide as it fades, drawn as two 4 px bars crossing at the
    // entry's point.
    const int w = nearest (34.0f * p + 8.0f);
    g.fillRect (nearest (e.x - (float) w / 2.0f), nearest (e.y - 2.0f), w, 4);
    g.fillRect (nearest (e.x - 2.0f), nearest (e.y - (float) w / 2.0f), 4, w);
}

void drawTimeText (juce::Graphics& g, const GameEffect& e, float p, bool snapped)
{
    const auto text = juce::String::fromUTF8 (e.text.c_str());
    const auto colour = faded (0xff1a9e46, 1.0f - p);
    // Always centred at the top middle, rising 10 px from y 36, whatever position the entry holds.
    const float y = 36.0f - 10.0f * p;
    if (snapped)
        drawSmallTextCentred (g, text, 160, snapEven (y), colour, 0);
    else
        drawSmallText (g, text, 160, (int) y, 2, colour, alignCentre, 0);
}

void drawBanner (juce::Graphics& g, const GameEffect& e, float p, bool snapped)
{
    const auto text = juce::String::fromUTF8 (e.text.c_str());
    // Full colour for 70 % of its life, then fading to nothing over the last 30 %; variant 1 picks
    // the second colour.
    const auto colour = faded (e.variant == 1 ? 0xff30b8c8 : 0xffe07818, p <= 0.7f ? 1.0f : (1.0f - p) / 0.3f);
    if (snapped)
        drawSmallTextCentred (g, text, 160, 168, colour, 0);
    else
        drawSmallText (g, text, 160, e.y > 0.0f ? (int) e.y : 168, 2, colour, alignCentre, 0);
}

/** Blinks at 8 Hz in the last fifth of its life; kept on screen. */
void drawPopup (juce::Graphics& g, const GameEffect& e, float p, const EffectsLook& look)
{
    // Past 80 % of its life, odd sixteenths of a second are skipped, which gives the 8 Hz blink.
    if (p >= 0.8f && ((int) (e.age * 16.0f)) % 2 != 0)
        return;

    // Held 4 px inside the screen; a text too wide for that at double size is drawn at its
    // own size, so it never runs off the screen.
    const auto text = juce::String::fromUTF8 (e.text.c_str());
    // 312 is the screen's 320 less the 4 px kept on each side.
    const int scale = getPixelTextWidth (look.font, text, 2) <= 312 ? 2 : 1;
    const int half = getPixelTextWidth (look.font, text, scale) / 2;
    int x = snapEven (e.x);
    if (x < half + 4)
        x = half + 4;
    else if (x > 316 - half)
        x = 316 - half;
    // In fever the popup ignores its own colour and turns near-white.
    drawPixelText (g, look.font, text, x, snapEven (e.y - 12.0f * p), look.fever ? 0xfff2f2f2 : e.colour, scale);
}
} // namespace

void drawEffects (juce::Graphics& g, const std::vector<GameEffect>& effects, bool snapped, const EffectsLook& look)
{
    for (const auto& e : effects)
    {
        // An entry with no life counts as finished (p = 1), so it draws fully faded and never
        // divides by zero.
        const float p = e.life > 0.0f ? e.age / e.life : 1.0f;
        switch (e.kind)
        {
            case GameEffect::particle: drawStar (g, e, look.sprites); break;
            case GameEffect::risingText: drawRisingText (g, e, p, snapped); break;
            case GameEffect::puff: drawCross (g, e, p); break; // the red cross of a miss
            case GameEffect::timePopup: drawTimeText (g, e, p, snapped); break;
            case GameEffect::banner: drawBanner (g, e, p, snapped); break;
            case GameEffect::popupText: drawPopup (g, e, p, look); break;
            default: break;
        }
    }
    g.setOpacity (1.0f);
}

} // namespace morva::game
