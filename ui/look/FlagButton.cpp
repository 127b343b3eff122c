#include "FlagButton.h"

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

    if (shouldDrawButtonAsHighlighted || shouldDrawButtonAsDown)
    {
        g.setColour (ThemePalette::controlFace.withAlpha ((juce::uint8) 217));
        g.fillRoundedRectangle (getLocalBounds().toFloat().reduced (1.0f), 5.0f);

        if (shouldDrawButtonAsHighlighted)
            textColour = ThemePalette::highlightUsesLcdText ? ThemePalette::lcdText : ThemePalette::accent;
    }

    g.setColour (textColour);
    g.setFont (look::sansFont (15.0f));
    g.drawText (label, getLocalBounds(), juce::Justification::centred, true);
}
} // namespace morva
