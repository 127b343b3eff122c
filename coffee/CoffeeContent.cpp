#include "CoffeeContent.h"

#include "PreferenceFiles.h"
#include "TextFunctions.h"
#include "ThemePalette.h"

CoffeeContent::CoffeeContent()
{
    setLookAndFeel (&lookAndFeel);
    language = juce::jlimit (0, 4, loadLanguageIndex());
    setSize (contentWidth, contentHeight);
}

CoffeeContent::~CoffeeContent()
{
    setLookAndFeel (nullptr);
}

void CoffeeContent::paint (juce::Graphics& g)
{
    const bool japanese = language == 0;
    g.setColour (ThemePalette::textPrimary);
    g.setFont (morva::look::sansFont (17.0f, true));
    g.drawText (japanese ? juce::String::fromUTF8 ("おつかれさまです!") : juce::String ("Nice work so far!"),
                juce::Rectangle<int> (10, 16, getWidth() - 20, 26), juce::Justification::centred, true);
    g.setColour (ThemePalette::textPrimary.withMultipliedAlpha (0.8f));
    g.setFont (morva::look::sansFont (13.0f));
    g.drawText (japanese ? juce::String::fromUTF8 ("すこし、コーヒーブレイクしますか?") : juce::String ("Time for a coffee break?"),
                juce::Rectangle<int> (10, 48, getWidth() - 20, 22), juce::Justification::centred, true);
}

void chooseAndDismissCallout (CoffeeContent& content, int choice)
{
    if (! content.onChoice)
        return;

    // A copy: dismissing the box deletes the content, callback and all.
    const auto callback = content.onChoice;
    if (auto* box = content.findParentComponentOfClass<juce::CallOutBox>())
        box->dismiss();
    callback (choice != 0);
}
