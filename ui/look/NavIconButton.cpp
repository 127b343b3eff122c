/*
 * Paints a tour button as a rounded face with an arrow or cross, inset by glowMargin, and lets
 * only that face take the mouse. The owner-set pulse, glow and flash fields are read at paint time
 * to widen the face, stack glow rings, draw a fading flash ring and whiten the face. Disabled
 * buttons skip every ring and draw a faint face and icon.
 */
#include "NavIconButton.h"

#include "ThemePalette.h"

namespace morva
{
NavIconButton::NavIconButton (int kindToUse)
    : juce::Button ({}),
      kind (kindToUse)
{
}

NavIconButton::~NavIconButton() = default;

bool NavIconButton::hitTest (int x, int y)
{
    // Only the face inside the margin takes the mouse: a 60-pixel-wide button answers for x 14 to
    // 45. The jmax makes the area empty when a side is under 28 pixels.
    return x >= glowMargin && y >= glowMargin
           && x < juce::jmax (glowMargin, getWidth() - glowMargin)
           && y < juce::jmax (glowMargin, getHeight() - glowMargin);
}

void NavIconButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const bool enabled = isEnabled();
    const float margin = (float) glowMargin;

    // A pressed face grows outward to within 1.5 pixels of the margin.
    const float inset = shouldDrawButtonAsDown ? 1.5f : 4.0f;
    juce::Rectangle<float> box (margin + inset, margin + inset,
                                juce::jmax (0.0f, juce::jmax (0.0f, (float) getWidth() - 2.0f * margin) - 2.0f * inset),
                                juce::jmax (0.0f, juce::jmax (0.0f, (float) getHeight() - 2.0f * margin) - 2.0f * inset));

    float iconScale = 1.0f, iconAlpha = 0.8f;
    if (! enabled)
    {
        iconScale = shouldDrawButtonAsDown ? 1.18f : 1.0f;
        iconAlpha = 0.28f;
    }
    else if (shouldDrawButtonAsDown)
    {
        iconScale = 1.18f;
        iconAlpha = 1.0f;
    }
    else if (shouldDrawButtonAsHighlighted)
    {
        iconAlpha = 0.95f;
    }

    const auto accent = [] (float alpha)
    {
        return ThemePalette::guideAccent.withAlpha (juce::jlimit (0.0f, 1.0f, alpha));
    };
    const auto expanded = [] (juce::Rectangle<float> r, float amount)
    {
        return juce::Rectangle<float> (r.getX() - amount, r.getY() - amount,
                                       juce::jmax (0.0f, r.getWidth() + 2.0f * amount),
                                       juce::jmax (0.0f, r.getHeight() + 2.0f * amount));
    };

    if (enabled && glow > 0.01f)
    {
        // k is the glow scaled by the breathing phase: glow 1 at pulse 0 gives 0.5, so the face
        // grows 4.34 pixels each side and the icon scale rises by 0.15.
        const float k = glow * (0.5f + 0.5f * pulse);
        box = expanded (box, k * margin * 0.62f);
        iconScale += 0.3f * k;

        // Rings 2.6 pixels apart, each farther one fainter by 1/n, drawn outermost first.
        for (int n = 5; n >= 1; --n)
        {
            g.setColour (accent (0.2f * glow * (0.5f + 0.5f * pulse) / (float) n));
            g.drawRoundedRectangle (expanded (box, 2.6f * (float) n), 7.0f, 2.0f);
        }
    }

    if (enabled && flash > 0.01f)
    {
        g.setColour (accent (0.55f * flash * flash));
        // At flash 1 the ring sits on the face, 2.6 pixels thick at alpha 0.55; at 0.5 it lies
        // 8.75 pixels out at alpha 0.14.
        g.drawRoundedRectangle (expanded (box, (1.0f - flash) * margin * 1.25f), 8.0f, 1.0f + 1.6f * flash);
    }

    if (enabled && kind == kindNext)
    {
        // The next button breathes with these rings even when glow is 0.
        for (int n = 3; n >= 1; --n)
        {
            g.setColour (accent (0.13f * pulse / (float) n));
            g.drawRoundedRectangle (expanded (box, 2.2f * (float) n), 6.0f, 2.0f);
        }
    }

    // Face, brightened toward white by the glow.
    const float glowAmount = enabled ? glow : 0.0f;
    const auto brighten = [glowAmount] (juce::uint8 c)
    {
        // Divides each channel's distance from 255 by 1 + 0.34 glow: a channel of 100 at glow 1
        // becomes 139.
        return (juce::uint8) juce::jlimit (0, 255, juce::roundToInt (255.0f - (255.0f - (float) c) / (1.0f + 0.34f * glowAmount)));
    };
    const auto face = ThemePalette::controlFace;
    g.setColour (juce::Colour (brighten (face.getRed()), brighten (face.getGreen()), brighten (face.getBlue()))
                     .withAlpha (enabled ? 0.95f : 0.38f));
    g.fillRoundedRectangle (box, 5.0f);

    g.setColour (ThemePalette::guideMuted.withAlpha (juce::jmin (1.0f, (0.55f + 0.45f * glowAmount) * iconAlpha)));
    g.drawRoundedRectangle (box, 5.0f, 1.2f + 0.8f * glowAmount);

    // Icon.
    const float cx = box.getCentreX(), cy = box.getCentreY();
    // Half the icon's size, 5 pixels before scaling.
    const float s = 5.0f * iconScale;
    g.setColour (accent (iconAlpha));

    if (kind == kindClose)
    {
        g.drawLine (cx - s, cy - s, cx + s, cy + s, 1.8f);
        g.drawLine (cx + s, cy - s, cx - s, cy + s, 1.8f);
    }
    else
    {
        juce::Path triangle;
        // Next and back share one triangle mirrored about the centre.
        if (kind == kindNext)
            triangle.addTriangle (cx - 0.7f * s, cy - s, cx - 0.7f * s, cy + s, cx + 0.9f * s, cy);
        else
            triangle.addTriangle (cx + 0.7f * s, cy - s, cx + 0.7f * s, cy + s, cx - 0.9f * s, cy);
        g.fillPath (triangle);
    }
}
} // namespace morva
