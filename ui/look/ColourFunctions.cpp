/*
 * Stateless colour measures and the adjusters built on them. Luminance and contrast follow the
 * WCAG formulas. Each adjuster looks for the nearest colour that reaches a contrast target against
 * one or two backgrounds: ensureContrast steps the RGB channels towards black or white,
 * limitBrightness dims a foreground over bright backgrounds, and withReadableLightness bisects HSL
 * lightness. The first and last of these test candidates through meetsBoth and contrastRatio, and
 * nothing is kept between calls.
 */
#include "ColourFunctions.h"

#include "ThemePalette.h"

#include <cmath>

namespace
{
// Converts one 8-bit sRGB channel to linear light: 128 gives c = 0.502, then ((0.502 + 0.055) /
// 1.055)^2.4 ≈ 0.216.
float linearise (juce::uint8 value)
{
    const float c = (float) value / 255.0f;
    return c <= 0.03928f ? c / 12.92f : std::pow ((c + 0.055f) / 1.055f, 2.4f);
}

// The cast truncates towards zero, so 127.9 becomes 127, and the clamp lets steps past either end
// saturate at 0 or 255.
juce::uint8 truncChannel (float v)
{
    return (juce::uint8) juce::jlimit (0, 255, (int) v);
}

// With the same colour passed as both backgrounds, this is a single-background test.
bool meetsBoth (juce::Colour c, juce::Colour first, juce::Colour second, float ratio)
{
    return contrastRatio (c, first) >= ratio && contrastRatio (c, second) >= ratio;
}
} // namespace

float relativeLuminance (juce::Colour colour)
{
    return 0.2126f * linearise (colour.getRed())
         + 0.7152f * linearise (colour.getGreen())
         + 0.0722f * linearise (colour.getBlue());
}

// The argument order does not matter: white against black gives (1 + 0.05) / (0 + 0.05) = 21, and
// equal colours give 1.
float contrastRatio (juce::Colour a, juce::Colour b)
{
    const float la = relativeLuminance (a), lb = relativeLuminance (b);
    return (juce::jmax (la, lb) + 0.05f) / (juce::jmin (la, lb) + 0.05f);
}

// Reads 0..1 float channels and ignores alpha; the weights sum to 1, so white gives exactly 1.
float perceivedBrightness (juce::Colour colour)
{
    const float r = colour.getFloatRed(), g = colour.getFloatGreen(), b = colour.getFloatBlue();
    return std::sqrt (0.241f * r * r + 0.691f * g * g + 0.068f * b * b);
}

juce::Colour ensureContrast (juce::Colour colour, juce::Colour firstBackground,
                             juce::Colour secondBackground, float minimumRatio)
{
    if (meetsBoth (colour, firstBackground, secondBackground, minimumRatio))
        return colour;

    // Darkens when the two backgrounds average a luminance above 0.18, and lightens otherwise.
    const bool darken = relativeLuminance (firstBackground) + relativeLuminance (secondBackground) > 0.36f;

    for (int i = 1; i <= 24; ++i)
    {
        // Each step pulls the channels further: i = 1 keeps 0.893 of the distance, i = 24 keeps 1
        // / 3.88 ≈ 0.258, so a channel of 200 darkens to 51 at the last step.
        const float f = 1.0f / (1.0f + 0.12f * (float) i);
        auto step = [darken, f] (juce::uint8 v)
        {
            return darken ? truncChannel ((float) v * f)
                          : truncChannel (255.0f - (255.0f - (float) v) * f);
        };

        const auto candidate = juce::Colour (step (colour.getRed()), step (colour.getGreen()),
                                             step (colour.getBlue()), colour.getAlpha());

        if (meetsBoth (candidate, firstBackground, secondBackground, minimumRatio))
            return candidate;
    }

    // When no step reaches the ratio, the result is opaque black or white and the input alpha is
    // lost.
    return darken ? juce::Colours::black : juce::Colours::white;
}

juce::Colour limitBrightness (juce::Colour foreground, juce::Colour background)
{
    const float backgroundBrightness = perceivedBrightness (background);
    // Over darker backgrounds the foreground passes through untouched.
    if (backgroundBrightness < 0.55f)
        return foreground;

    if (ThemePalette::isLightTheme)
    {
        const float target = backgroundBrightness - 0.3f;
        auto result = foreground;

        // Each pass raises saturation by 5 % and lowers value by 10 %, for at most 10 passes
        // (value down to about 0.35 of its start), so the result can still sit above target; alpha
        // comes back as 1.
        for (int i = 0; i < 10 && perceivedBrightness (result) > target; ++i)
        {
            float h, s, v;
            result.getHSB (h, s, v);
            result = juce::Colour::fromHSV (h, juce::jmin (1.0f, s * 1.05f), v * 0.9f, 1.0f);
        }

        return result;
    }

    const float target = backgroundBrightness - 0.25f;
    const float foregroundBrightness = perceivedBrightness (foreground);

    if (foregroundBrightness <= target)
        return foreground;

    // Within the clamp, scale = target / brightness: on a background of 0.8 the target is 0.55,
    // and a foreground of 0.9 gives r = 0.636 and scale 0.611, which brings it to about 0.55. The
    // scale never drops below 0.25.
    const float r = juce::jlimit (0.0f, 3.0f, foregroundBrightness / juce::jmax (target, 0.05f) - 1.0f);
    const float scale = 1.0f / (1.0f + r);

    return juce::Colour (truncChannel ((float) foreground.getRed() * scale),
                         truncChannel ((float) foreground.getGreen() * scale),
                         truncChannel ((float) foreground.getBlue() * scale),
                         foreground.getAlpha());
}

juce::Colour withReadableLightness (juce::Colour text, juce::Colour face, juce::Colour otherFace, float minimumRatio)
{
    face = face.withAlpha (1.0f);
    otherFace = otherFace.withAlpha (1.0f);
    // The text is composited over each opaque face so that its alpha counts in the test.
    const auto shown = face.overlaidWith (text);
    const auto shownOnOther = otherFace.overlaidWith (text);
    if (contrastRatio (shown, face) >= minimumRatio && contrastRatio (shownOnOther, otherFace) >= minimumRatio)
        return text;

    const float hue = shown.getHue(), saturation = shown.getSaturationHSL(), lightness = shown.getLightness();
    auto at = [&] (float l) { return juce::Colour::fromHSL (hue, saturation, juce::jlimit (0.0f, 1.0f, l), 1.0f); };
    auto holds = [&] (float l) { return meetsBoth (at (l), face, otherFace, minimumRatio); };

    // Towards each end the colours that hold form one stretch that reaches that end: the
    // smallest move that holds is found by halving.
    float bestMove = 2.0f, bestLightness = lightness;
    for (const float end : { 0.0f, 1.0f })
    {
        if (! holds (end))
            continue;
        // to always stays on a lightness that holds and from on one that does not, so 24 halvings
        // leave to within about 1e-7 of the boundary on the holding side.
        float from = lightness, to = end;
        for (int i = 0; i < 24; ++i)
        {
            const float mid = 0.5f * (from + to);
            (holds (mid) ? to : from) = mid;
        }
        if (std::abs (to - lightness) < bestMove)
        {
            bestMove = std::abs (to - lightness);
            bestLightness = to;
        }
    }

    // bestMove is still 2 only when neither end holds; the choice then falls to black or white by
    // contrast with face alone.
    if (bestMove > 1.0f)
    {
        const bool darker = contrastRatio (juce::Colours::black, face) >= contrastRatio (juce::Colours::white, face);
        return darker ? juce::Colours::black : juce::Colours::white;
    }
    return at (bestLightness);
}
