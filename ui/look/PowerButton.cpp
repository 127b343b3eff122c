#include "PowerButton.h"

PowerButton::PowerButton()
{
    setClickingTogglesState (false);
}

PowerButton::~PowerButton() = default;

void PowerButton::clicked (const juce::ModifierKeys& modifiers)
{
    if (! onPowerClick)
        return;

    // A click still queued when the button goes away is dropped.
    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<juce::Component> (this), modifiers]
    {
        if (auto* button = dynamic_cast<PowerButton*> (safe.getComponent()))
            if (button->onPowerClick)
                button->onPowerClick (modifiers);
    });
}
