#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/*  A unit's power switch, drawn as a rocker by LookAndFeelRack. It never toggles itself: its
    state is whatever the owner mirrors from the unit's parameter. A click reaches the owner
    through onPowerClick one message later, so the handler runs after the framework has finished
    with the click and may safely rebuild or delete widgets.
*/
class PowerButton : public juce::ToggleButton
{
public:
    PowerButton();
    ~PowerButton() override;

    /** Called with the modifier keys held at the click; empty by default. */
    std::function<void (const juce::ModifierKeys&)> onPowerClick;

protected:
    using juce::ToggleButton::clicked;
    void clicked (const juce::ModifierKeys& modifiers) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PowerButton)
};
