#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/*  A stereo memory slot button, drawn as an LCD toggle by LookAndFeelRack (component ID
    "lcdbutton"). It never toggles itself; the owner lights it. The editor knows it as
    MORVAEditor::MemButton.

    A right-button press goes to onRightPress alone: the button shows no press and no click
    follows, even when the pointer moves before the release. Other presses behave as the
    framework's button press; a completed click calls onSlotClick, a double-click onDoubleClick.
    The callbacks read the modifier keys themselves where they need them.
*/
class MemButton : public juce::ToggleButton
{
public:
    MemButton();
    ~MemButton() override;

    std::function<void()> onSlotClick;
    std::function<void()> onRightPress;
    std::function<void()> onDoubleClick;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;

protected:
    using juce::ToggleButton::clicked;
    void clicked (const juce::ModifierKeys& modifiers) override;

private:
    /** The current press is a right-button one, which the button itself ignores. */
    bool rightPressHeld = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MemButton)
};
