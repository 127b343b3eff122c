/*
 * A full-size overlay that fades in from alpha 0 on a 16 ms timer and fades out through
 * beginClosing, from its close button or Escape. onClose runs once the fade-out has reached 0.
 */
#include "ShortcutOverlay.h"

#include "TextFunctions.h"

ShortcutOverlay::ShortcutOverlay()
{
    addAndMakeVisible (closeButton);
    closeButton.onClick = [this] { beginClosing(); };
    setWantsKeyboardFocus (true);
    setAlpha (0.0f);
    startTimer (16);
}

void ShortcutOverlay::beginClosing()
{
    // A second close request does not restart the fade or call onClose again.
    if (closing)
        return;
    closing = true;
    startTimer (16);
}

void ShortcutOverlay::timerCallback()
{
    // Steps of 0.12, clamped, so the fade takes 9 ticks each way (0.12 × 9 = 1.08 → 1).
    level = juce::jlimit (0.0f, 1.0f, level + (closing ? -0.12f : 0.12f));
    setAlpha (level);
    if (! closing && level >= 1.0f)
        stopTimer();
    else if (closing && level <= 0.0f)
    {
        stopTimer();
        if (onClose)
            onClose();
    }
}

bool ShortcutOverlay::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::escapeKey && ! key.getModifiers().isAnyModifierKeyDown() && ! closing)
        beginClosing();
    // Every key is consumed, so keys do not reach the editor behind the overlay while it has
    // focus.
    return true;
}

void ShortcutOverlay::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black.withAlpha (0.8f));
    g.setColour (juce::Colours::white);
    g.setFont (morva::look::sansFont (14.0f, true));
    g.drawText ("Esc", getLocalBounds(), juce::Justification::centred);
}

void ShortcutOverlay::resized()
{
    closeButton.setBounds (getWidth() - 110, 20, 90, 26);
}
