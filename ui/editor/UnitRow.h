#pragma once

#include "PowerButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

class EditorParameters;
class RowFolding;
class UnitHeaders;

/** What every unit row of the rack has: its row, its power switch (with the POWER label above it),
    its panel and plate, its content drawn where the folds put the row, and its controls dimmed
    while the unit is switched off. The row's own widgets are children of the editor, laid out in
    design coordinates; the editor's fold pass moves them with the row. */
class UnitRow
{
public:
    /** The look of a row: where its power switch and plate are, and the layout name of the
        POWER label. */
    struct Frame
    {
        int row;
        const char* powerId;
        const char* powerLabel;
        int powerY;
        juce::Rectangle<int> plate;
    };

    UnitRow (juce::Component& editor, EditorParameters&, const RowFolding&, const UnitHeaders&, const Frame&);
    virtual ~UnitRow() = default;

    int getRow() const noexcept { return frame.row; }
    const char* getPowerId() const noexcept { return frame.powerId; }
    PowerButton& getPowerButton() noexcept { return power; }
    /** The unit's switch is on. */
    bool isOn() const;

    /** Lays out the row's children in design coordinates. */
    void place();
    /** The refresh tick's steps for the switch: controls dimmed while off, the power button
        showing the parameter. */
    void followSwitch();

    /** Panel and plate, into the editor's background layer, while the row is shown. */
    void paintPanel (juce::Graphics& layer) const;
    /** The POWER label over the switch, while the row is shown. */
    void paintPowerLabel (juce::Graphics&) const;
    /** The row's own drawing, where the folds put it, while the row is shown. */
    void paint (juce::Graphics&) const;

protected:
    virtual void placeControls() = 0;
    /** Sets the controls' alpha for the unit's alpha: 1 on, 0.45 off. */
    virtual void dimControls (float unitAlpha) = 0;
    /** The row's drawing in design coordinates. */
    virtual void paintContent (juce::Graphics&) const = 0;

    /** A rotary knob: no text box, no popup, a child of the editor. */
    void setUpKnob (juce::Slider&);
    /** Ctrl-drags run in velocity mode. */
    static void allowVelocityDrag (juce::Slider&);
    /** The framework alpha, changed only when its 8-bit value differs. */
    static void setAlphaIfChanged (juce::Component&, float alpha);
    /** Shows a value on a knob without telling the host, when it moved by more than a tolerance,
        and repaints the knob's readout. */
    static void showOnKnob (juce::Slider&, float value, float tolerance, juce::Component& readout);
    /** The knob's own rectangle's lower left corner, where its AUTO lamp sits. */
    static juce::Rectangle<int> lampBeside (juce::Rectangle<int> knob);

    juce::Component& editor;
    EditorParameters& parameters;
    const RowFolding& folding;
    const UnitHeaders& headers;
    PowerButton power;

private:
    const Frame frame;
};
