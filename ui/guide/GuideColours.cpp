/*
 * Maps each guide colour role to a palette colour read at call time, so a theme change shows on
 * the next paint. The text roles pass through ensureContrast to hold 4.5:1 on the surface they are
 * drawn on, and the spotlight needs only 3:1 against the opaque form of the fixed dim.
 */
#include "GuideColours.h"

#include "ColourFunctions.h"
#include "ThemePalette.h"

namespace morva::guide::colours
{
namespace
{
constexpr float textContrast = 4.5f;
} // namespace

juce::Colour readableOn (juce::Colour colour, juce::Colour background)
{
    return ensureContrast (colour, background, background, textContrast);
}

juce::Colour chooseByBrightness (juce::Colour headingColour, juce::Colour alternative)
{
    // The brightness test picks the colour first; readableOn then adjusts only the one chosen.
    return perceivedBrightness (headingColour) >= 0.45f ? headingColour : alternative;
}

juce::Colour panel() { return ThemePalette::dialogBackground; }
juce::Colour frame() { return ThemePalette::guideMuted; }
juce::Colour heading() { return ThemePalette::textAccent; }
juce::Colour alternativeHeading() { return ThemePalette::lcdText; }
juce::Colour accent() { return ThemePalette::guideAccent; }
juce::Colour button() { return ThemePalette::controlFace; }
juce::Colour panelBorder() { return ThemePalette::plateInk; }
juce::Colour chip() { return ThemePalette::lcdBackground; }

juce::Colour readableHeading() { return readableOn (chooseByBrightness (heading(), alternativeHeading()), panel()); }
juce::Colour bodyText() { return readableOn (ThemePalette::textPrimary, panel()); }
juce::Colour commentText() { return readableOn (accent(), panel()); }
juce::Colour buttonText() { return readableOn (ThemePalette::dialogButtonText, panel()); }
juce::Colour headingLabel() { return readableOn (ThemePalette::textSecondary, panel()); }
juce::Colour title() { return readableOn (ThemePalette::textAccent, panel()); }

juce::Colour dim() { return juce::Colour (0xd8050506); }
// withAlpha (1.0f) measures against the dim's opaque colour rather than the translucent overlay.
juce::Colour spotlight() { return ensureContrast (accent(), dim().withAlpha (1.0f), dim().withAlpha (1.0f), 3.0f); }
juce::Colour cardTitle() { return readableOn (chooseByBrightness (heading(), alternativeHeading()), juce::Colours::black); }

juce::Colour chipText()
{
    // The alternative heading is limited against the chip before the 4.5:1 step.
    return readableOn (limitBrightness (alternativeHeading(), chip()), chip());
}

juce::Colour pageTitle()
{
    // Flat themes title pages with the header's top colour instead of the heading.
    const auto base = ThemePalette::flatStyle ? ThemePalette::panelGradientTop : heading();
    return ensureContrast (base, panel(), panel(), textContrast);
}

juce::Colour selectedToggleText()
{
    return readableOn (ThemePalette::highlightUsesLcdText ? alternativeHeading() : heading(), panel());
}
} // namespace morva::guide::colours
