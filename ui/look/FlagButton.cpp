/*
 * Paints a tour language button as centred text on the settings panel, with a translucent
 * control-face plate on hover or press. The text colour is moved in lightness until it reaches
 * controlTextContrast on the face as actually shown.
 */
#include "FlagButton.h"

#include "ColourFunctions.h"
#include "TextFunctions.h"
#include "ThemePalette.h"

namespace morva
{
FlagButton::FlagButton (const juce::String& labelToShow)
    : juce::Button ({}),
      label (labelToShow)
{
}

FlagButton::~FlagButton() = default;

void FlagButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    auto textColour = ThemePalette::textPrimary;
    // The button lies on the settings page's panel.
    auto face = ThemePalette::dialogBackground;

    if (shouldDrawButtonAsHighlighted || shouldDrawButtonAsDown)
    {
        g.setColour (ThemePalette::controlFace.withAlpha ((juce::uint8) 217));
        g.fillRoundedRectangle (getLocalBounds().toFloat().reduced (1.0f), 5.0f);
        // The face is tracked through the same overlay that is painted, so the contrast is
        // measured on the real blend.
        face = face.overlaidWith (ThemePalette::controlFace.withAlpha ((juce::uint8) 217));

        if (shouldDrawButtonAsHighlighted)
            textColour = ThemePalette::highlightUsesLcdText ? ThemePalette::lcdText : ThemePalette::accent;
    }

    g.setColour (withReadableLightness (textColour, face, face, controlTextContrast));
    g.setFont (look::sansFont (15.0f));
    g.drawText (label, getLocalBounds(), juce::Justification::centred, true);
}
} // namespace morva
