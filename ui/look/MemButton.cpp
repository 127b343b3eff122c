/*
 * Routes right-button presses to onRightPress and keeps them from the inherited press handling, so
 * no down state or click follows; other presses take the toggle button's path, whose completed
 * click reaches onSlotClick.
 */
#include "MemButton.h"

#include <utility>

MemButton::MemButton()
{
    setClickingTogglesState (false);
}

MemButton::~MemButton() = default;

void MemButton::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
    {
        rightPressHeld = true;
        if (onRightPress)
            onRightPress();
        return;
    }

    rightPressHeld = false;
    juce::ToggleButton::mouseDown (e);
}

void MemButton::mouseDrag (const juce::MouseEvent& e)
{
    // The framework's drag would put the button down, and its release would then click.
    if (! rightPressHeld)
        juce::ToggleButton::mouseDrag (e);
}

void MemButton::mouseUp (const juce::MouseEvent& e)
{
    // Clears the flag and swallows a right press's release.
    if (std::exchange (rightPressHeld, false))
        return;

    juce::ToggleButton::mouseUp (e);
}

void MemButton::mouseDoubleClick (const juce::MouseEvent& e)
{
    // Right double-clicks reach no callback.
    if (e.mods.isRightButtonDown())
        return;

    if (onDoubleClick)
        onDoubleClick();
}

void MemButton::clicked (const juce::ModifierKeys&)
{
    if (onSlotClick)
        onSlotClick();
}
