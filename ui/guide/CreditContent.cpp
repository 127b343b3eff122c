#include "CreditContent.h"

#include "TextFunctions.h"
#include "ThemePalette.h"

CreditContent::CreditContent()
{
    tutorialButton.setButtonText ("HOW TO MORVA");
    tutorialButton.setWantsKeyboardFocus (false);
    tutorialButton.onClick = [this]
    {
        if (onTutorial)
            onTutorial();
    };
    addAndMakeVisible (tutorialButton);
    setWantsKeyboardFocus (true);
    setSize (240, 96);
}

CreditContent::~CreditContent() = default;

void CreditContent::setPage (int pageIndex)
{
    page = pageIndex;
    repaint();

    juce::Component::SafePointer<CreditContent> safe (this);
    juce::MessageManager::callAsync ([safe]
    {
        if (safe != nullptr && safe->isShowing())
            safe->grabKeyboardFocus();
    });
}

void CreditContent::paint (juce::Graphics& g)
{
    g.setColour (ThemePalette::textPrimary);
    g.setFont (morva::look::sansFont (14.0f, true));
    g.drawText ("MORVA ENCORE  v1.28.30", getLocalBounds().removeFromTop (34), juce::Justification::centred, true);
    g.setColour (ThemePalette::textSecondary);
    g.setFont (morva::look::sansFont (11.0f, true));
    g.drawText ("DRAVIK", getLocalBounds().withTrimmedTop (30).removeFromTop (18), juce::Justification::centred, true);
}

void CreditContent::resized()
{
    tutorialButton.setBounds (getWidth() / 2 - 60, getHeight() - 36, 120, 26);
}
