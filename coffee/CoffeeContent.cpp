/*
 * Builds and paints the coffee-break question, and hands the chosen option to whoever set
 * onChoice. The buttons are flat and transparent, and they are laid out in one row at y 92. The
 * shogi button is hidden and left out of the row when no web view is available. Both the game and
 * shogi buttons go through chooseAndDismissCallout, while close only dismisses the call-out.
 */
#include "CoffeeContent.h"

#include "ThemePalette.h"

namespace
{
// Japanese literals hold multi-byte characters, so they are decoded as UTF-8; English literals are
// used as they stand.
juce::String text (bool japanese, const char* english, const char* japaneseText)
{
    return japanese ? juce::String::fromUTF8 (japaneseText) : juce::String (english);
}

// Walks up the parents to the nearest CallOutBox; content that is not inside one is left alone.
void dismissCallout (juce::Component& content)
{
    if (auto* box = content.findParentComponentOfClass<juce::CallOutBox>())
        box->dismiss();
}
} // namespace

CoffeeContent::CoffeeContent (int languageIndex, bool webViewAvailable) : japanese (languageIndex == 0)
{
    // Set before the buttons are added so they draw with it; the destructor clears it again before
    // the member it points to is destroyed.
    setLookAndFeel (&lookAndFeel);

    gameButton.setButtonText ("Bimsy");
    webViewButton.setButtonText (text (japanese, "SHOGI", "しょうぎ"));
    closeButton.setButtonText (text (japanese, "CLOSE", "とじる"));
    for (auto* b : { &gameButton, &webViewButton, &closeButton })
    {
        b->setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
        b->setColour (juce::TextButton::textColourOffId, ThemePalette::dialogButtonText);
        b->setWantsKeyboardFocus (false);
        addAndMakeVisible (*b);
    }
    // Without a web view, the shogi button stays hidden and the layout below uses two wider
    // buttons.
    webViewButton.setVisible (webViewAvailable);

    gameButton.onClick = [this] { chooseAndDismissCallout (*this, gameChoice); };
    webViewButton.onClick = [this] { chooseAndDismissCallout (*this, webViewChoice); };
    closeButton.onClick = [this] { dismissCallout (*this); };

    setSize (contentWidth, contentHeight);
    // Three buttons: each is 90 wide at x 14, 105 and 196, which leaves 14 pixels at each side of
    // the 300-wide content (196 + 90 = 286). Two buttons: each is 95 wide at x 50 and 155, which
    // leaves 50 pixels at each side (155 + 95 = 250).
    if (webViewAvailable)
    {
        gameButton.setBounds (14, 92, 90, 28);
        webViewButton.setBounds (105, 92, 90, 28);
        closeButton.setBounds (196, 92, 90, 28);
    }
    else
    {
        gameButton.setBounds (50, 92, 95, 28);
        closeButton.setBounds (155, 92, 95, 28);
    }
}

CoffeeContent::~CoffeeContent()
{
    setLookAndFeel (nullptr);
}

void CoffeeContent::paint (juce::Graphics& g)
{
    g.fillAll (ThemePalette::dialogBackground);

    g.setColour (ThemePalette::textPrimary);
    g.setFont (juce::Font (juce::FontOptions (14.0f, juce::Font::bold)));
    g.drawText (text (japanese, "Nice work so far!", "おつかれさまです!"), juce::Rectangle<int> (0, 20, getWidth(), 20),
                juce::Justification::centred, true);

    g.setColour (ThemePalette::textSecondary);
    g.setFont (juce::Font (juce::FontOptions (12.5f)));
    g.drawText (text (japanese, "Time for a coffee break?", "すこし、コーヒーブレイクしますか?"), juce::Rectangle<int> (0, 46, getWidth(), 18),
                juce::Justification::centred, true);
}

void chooseAndDismissCallout (CoffeeContent& content, int choice)
{
    // With no callback set, nothing happens, not even the dismissal; the close button dismisses
    // through dismissCallout directly instead.
    if (! content.onChoice)
        return;

    // A copy: the content goes with the box, callback and all.
    const auto callback = content.onChoice;
    dismissCallout (content);
    callback (choice);
}
