#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The rack's fader: a horizontal slider without a text box, drawn by LookAndFeelRack, which
    lays its values along the drawn scale. A press on the drawn cap picks the cap up without
    moving the value, and a drag then moves the value by the drawn scale from where the cap is
    shown; a press beside the cap, or anywhere on the scale where the look draws no cap (high in
    the range, where it has faded out), sets the value under the pointer. */
class RackFader : public juce::Slider
{
public:
    RackFader();

    void mouseDown (const juce::MouseEvent&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RackFader)
};
