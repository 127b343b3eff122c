/*
 * Paints the round AUTO lamp: the button, inset by one pixel, hands its state to drawAutoLamp,
 * which layers a gradient bezel with two rings, a shaded core and a white specular spot, every
 * colour scaled by one opacity.
 */
#include "AutoLamp.h"

#include "ThemePalette.h"

AutoLamp::AutoLamp()
    : juce::Button ("auto")
{
    setClickingTogglesState (false);
}

AutoLamp::~AutoLamp() = default;

void AutoLamp::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool)
{
    const auto bounds = getLocalBounds().toFloat();
    // Insets one pixel on each side; width and height are clamped at zero for buttons under 2
    // pixels.
    const juce::Rectangle<float> inner (bounds.getX() + 1.0f, bounds.getY() + 1.0f,
                                        juce::jmax (0.0f, bounds.getWidth() - 2.0f),
                                        juce::jmax (0.0f, bounds.getHeight() - 2.0f));

    drawAutoLamp (g, inner, active, level, shouldDrawButtonAsHighlighted,
                  ThemePalette::lampGlint, ThemePalette::lampOnDeep, ThemePalette::lampOn, 1.0f);
}

void drawAutoLamp (juce::Graphics& g, juce::Rectangle<float> bounds, bool lit, float level, bool hover,
                   juce::Colour glint, juce::Colour deep, juce::Colour bright, float opacity)
{
    // Negative opacity counts as 0; faded multiplies each colour's own alpha by it, capped at 255.
    const float fade = juce::jmax (0.0f, opacity);
    const auto faded = [fade] (juce::Colour c)
    {
        return c.withAlpha ((juce::uint8) juce::jmin (255, juce::roundToInt ((float) c.getAlpha() * fade)));
    };

    const float cx = bounds.getCentreX(), cy = bounds.getCentreY();
    // Bezel radius is 55 % of half the shorter side: 20 by 30 bounds give r = 5.5, the ink ring
    // 7.1 pixels out and the core r2 = 3.41.
    const float r = 0.55f * 0.5f * juce::jmin (bounds.getWidth(), bounds.getHeight());
    const auto circle = [cx, cy] (float radius)
    {
        return juce::Rectangle<float> (cx - radius, cy - radius, 2.0f * radius, 2.0f * radius);
    };

    // Bezel with its dark ring and the outer ink ring.
    g.setGradientFill (juce::ColourGradient (faded (ThemePalette::lampBezelLight), cx, cy - r,
                                             faded (ThemePalette::lampBezelDark), cx, cy + r, false));
    g.fillEllipse (circle (r));
    g.setColour (faded (juce::Colours::black.withAlpha ((juce::uint8) 217)));
    g.drawEllipse (circle (r), 1.0f);
    g.setColour (faded (ThemePalette::plateInk.withAlpha ((juce::uint8) 191)));
    g.drawEllipse (circle (r + 1.6f), 1.1f);

    // Core.
    const float r2 = 0.62f * r;
    juce::Colour core, shine;

    if (lit)
    {
        // Lit, the core never sits below 55 % of the way to bright: level 0 gives p = 0.55, level
        // 1 gives the bright colour itself.
        const float p = 0.55f + 0.45f * juce::jlimit (0.0f, 1.0f, level);
        core = deep.interpolatedWith (bright, p);
        shine = glint.interpolatedWith (juce::Colours::white, 0.4f * p);
    }
    else
    {
        core = ThemePalette::lampOff.interpolatedWith (deep, 0.1f);
        shine = ThemePalette::lampOffGlint.interpolatedWith (glint, 0.1f);
    }

    // Radial gradient from the shine, offset up and left of centre, out to the core colour.
    g.setGradientFill (juce::ColourGradient (faded (shine), cx - 0.35f * r2, cy - 0.45f * r2,
                                             faded (core), cx + 0.7f * r2, cy + 0.9f * r2, true));
    g.fillEllipse (circle (r2));
    g.setColour (faded (juce::Colours::black.withAlpha ((juce::uint8) 128)));
    g.drawEllipse (circle (r2), 0.8f);

    // Specular spot.
    const float spotAlpha = lit ? 0.75f : (hover ? 0.4f : 0.3f);
    const float spotW = 0.7f * r2, spotH = 0.45f * r2;
    g.setColour (faded (juce::Colours::white.withAlpha (spotAlpha)));
    g.fillEllipse (cx - 0.55f * r2 - 0.5f * spotW, cy - 0.65f * r2 - 0.5f * spotH, spotW, spotH);
}
