// The pop-ups the editor opens from its footer and the callbacks it hands them: the help
// overlay, the coffee-break question, and the credits page's theme, size and tour choices.
// Whatever outlives the call that made it holds a safe pointer to the editor.

#include "MORVAEditor.h"

#include "CoffeeContent.h"
#include "CoffeeServices.h"
#include "CoffeeWindow.h"
#include "EditorOverlays.h"
#include "PreferenceFiles.h"
#include "ThemePalette.h"

namespace
{
void styleDialogButton (juce::TextButton& button)
{
    button.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    button.setColour (juce::TextButton::textColourOffId, ThemePalette::dialogButtonText);
}
} // namespace

void MORVAEditor::openHelpOverlay()
{
    if (shortcutOverlay != nullptr)
        return;

    static const char* const closeTexts[] { "閉じる  (esc)", "CLOSE  (esc)", "닫기  (esc)", "关闭  (esc)", "CERRAR  (esc)" };

    auto overlay = std::make_unique<ShortcutOverlay>();
    auto* raw = overlay.get();
    overlay->closeButton.setButtonText (juce::String::fromUTF8 (closeTexts[juce::jlimit (0, 4, loadLanguageIndex())]));
    styleDialogButton (overlay->closeButton);
    overlay->closeButton.onClick = [raw]
    {
        if (! raw->closing)
            raw->beginClosing();
    };

    // The overlay calls this from its own timer: its deletion waits for that call to return.
    juce::Component::SafePointer<MORVAEditor> safe (this);
    overlay->onClose = [safe]
    {
        juce::MessageManager::callAsync ([safe]
        {
            if (safe == nullptr)
                return;
            safe->shortcutOverlay.reset();
            safe->repaint();
        });
    };

    shortcutOverlay = std::move (overlay);
    addAndMakeVisible (*shortcutOverlay);
    shortcutOverlay->setBounds (0, 0, getWidth(), getHeight());
    shortcutOverlay->toFront (true);
    if (shortcutOverlay->isShowing())
        shortcutOverlay->grabKeyboardFocus();
}

void MORVAEditor::showCoffeeDialog()
{
    auto content = std::make_unique<CoffeeContent> (loadLanguageIndex(), morva::isWebViewAvailable());

    // The window opens after the call-out has gone, and not at all once the editor has.
    juce::Component::SafePointer<MORVAEditor> safe (this);
    content->onChoice = [safe] (int choice)
    {
        juce::MessageManager::callAsync ([safe, choice]
        {
            if (safe != nullptr)
                safe->openCoffeeWindow (choice == CoffeeContent::webViewChoice);
        });
    };

    juce::CallOutBox::launchAsynchronously (std::move (content), getCoffeeButtonBounds(), this);
}

void MORVAEditor::raiseCoffeeWindow()
{
    if (coffeeWindow == nullptr)
        return;
    if (auto* window = coffeeWindow->getBareWindow())
    {
        window->setMinimised (false);
        window->toFront (true);
    }
}

//==============================================================================
void MORVAEditor::creditThemeChanged()
{
    rackLookAndFeel.applyPaletteColours();
    sendLookAndFeelChange();
    resized();
    repaint();
}

void MORVAEditor::creditSizeChanged()
{
    // The page stays open while the window grows or shrinks under the pointer.
    creditKeepUntilMs = clock.wallMs() + 1500;
    zoom.reloadStoredScale();
}

void MORVAEditor::creditTutorialRequested()
{
    juce::Component::SafePointer<MORVAEditor> safe (this);
    juce::MessageManager::callAsync ([safe]
    {
        if (safe != nullptr)
            safe->startTutorial (false);
    });
}
