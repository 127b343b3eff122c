#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The look of the editor's small dialogs (the preset name dialog, the overwrite question, the
    failure box): the theme's dialog panel with its text and button colours, read when a dialog
    opens, and a warning sign in a column of its own beside the title and message, never over
    them. */
class DialogLook : public juce::LookAndFeel_V4
{
public:
    DialogLook();

    /** Takes the palette's colours as they are now; a dialog calls it as it opens. */
    void applyPaletteColours();

    /** Where the warning sign is drawn for a text area: inside the 80-pixel column that the
        window keeps free to the left of its text. */
    static juce::Rectangle<float> signArea (juce::Rectangle<int> textArea);
    /** The colours the dialog's painter uses, measured by the tests. */
    static juce::Colour panelColour();
    static juce::Colour textColour();
    static juce::Colour signColour();

    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea, juce::TextLayout&) override;
    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DialogLook)
};

/** An alert window drawn in DialogLook with the theme of the moment it opens. The look is
    shared by the open dialogs and goes with the last of them. */
class ThemedAlertWindow : public juce::AlertWindow
{
public:
    ThemedAlertWindow (const juce::String& title, const juce::String& message, juce::MessageBoxIconType,
                       juce::Component* associatedComponent);
    ~ThemedAlertWindow() override;

private:
    juce::SharedResourcePointer<DialogLook> look;
};
