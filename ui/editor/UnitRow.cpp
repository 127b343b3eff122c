/*
 * Base of each unit's row. It owns the power button and calls the subclass hooks placeControls and
 * dimControls from place and followSwitch. paintPanel, paintPowerLabel and paint draw nothing for
 * a row not shown. Otherwise they move the drawing up by the folded height above the row, so
 * everything is drawn in unfolded design coordinates.
 */
#include "UnitRow.h"

#include "EditorParameters.h"
#include "LayoutTable.h"
#include "RackDrawing.h"
#include "RackRows.h"
#include "RowFolding.h"
#include "TextFunctions.h"
#include "ThemePalette.h"

UnitRow::UnitRow (juce::Component& e, EditorParameters& p, const RowFolding& f, const UnitHeaders& h, const Frame& look)
    : editor (e), parameters (p), folding (f), headers (h), frame (look)
{
    editor.addAndMakeVisible (power);
    // The initial state comes from the parameter without notification, so no click handler runs.
    power.setToggleState (parameters.isOn (frame.powerId), juce::dontSendNotification);
}

bool UnitRow::isOn() const
{
    return parameters.isOn (frame.powerId);
}

void UnitRow::place()
{
    // The power button is at a fixed x and 58x96 at the row's y, before the subclass places its
    // own controls.
    power.setBounds (28, frame.powerY, 58, 96);
    placeControls();
}

void UnitRow::followSwitch()
{
    // Controls are dimmed to 0.45 alpha while the unit is off.
    dimControls (isOn() ? 1.0f : 0.45f);
    power.setToggleState (isOn(), juce::dontSendNotification);
}

void UnitRow::paintPanel (juce::Graphics& layer) const
{
    if (! folding.isShown (frame.row))
        return;
    juce::Graphics::ScopedSaveState state (layer);
    // This offset lets unfolded design coordinates draw in the row's folded position.
    layer.addTransform (juce::AffineTransform::translation (0.0f, (float) -folding.getFoldedHeightAbove (frame.row)));
    morva::rackdraw::drawRowPanel (layer, rackRowRect (frame.row), isOn());
    morva::rackdraw::drawPlate (layer, frame.plate);
}

void UnitRow::paintPowerLabel (juce::Graphics& g) const
{
    if (! folding.isShown (frame.row))
        return;
    juce::Graphics::ScopedSaveState state (g);
    g.addTransform (juce::AffineTransform::translation (0.0f, (float) -folding.getFoldedHeightAbove (frame.row)));
    g.setColour (ThemePalette::textSecondary);
    g.setFont (morva::look::sansFont (10.0f, true));
    g.drawText (spaceLetters ("POWER"), morva::layout::rectOf (frame.powerLabel), juce::Justification::centred, true);
}

void UnitRow::paint (juce::Graphics& g) const
{
    if (! folding.isShown (frame.row))
        return;
    juce::Graphics::ScopedSaveState state (g);
    g.addTransform (juce::AffineTransform::translation (0.0f, (float) -folding.getFoldedHeightAbove (frame.row)));
    paintContent (g);
}

//==============================================================================
void UnitRow::setUpKnob (juce::Slider& knob)
{
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // The value popup is turned off.
    knob.setPopupDisplayEnabled (false, false, &editor, 2000);
    editor.addAndMakeVisible (knob);
}

void UnitRow::allowVelocityDrag (juce::Slider& s)
{
    // Holding Ctrl switches the drag to velocity mode, with sensitivity 0.22 and threshold 1.
    s.setVelocityModeParameters (0.22, 1, 0.0, true, juce::ModifierKeys::ctrlModifier);
}

void UnitRow::setAlphaIfChanged (juce::Component& c, float alpha)
{
    // Alphas are compared at 8-bit steps, so tiny differences cause no setAlpha call.
    if (juce::roundToInt (c.getAlpha() * 255.0f) != juce::roundToInt (alpha * 255.0f))
        c.setAlpha (alpha);
}

void UnitRow::showOnKnob (juce::Slider& knob, float value, float tolerance, juce::Component& readout)
{
    // The knob moves only when it is off by more than the tolerance. dontSendNotification keeps
    // Slider listeners from being called, and the readout is repainted by hand instead.
    if (std::abs ((float) knob.getValue() - value) > tolerance)
    {
        knob.setValue (value, juce::dontSendNotification);
        readout.repaint();
    }
}

juce::Rectangle<int> UnitRow::lampBeside (juce::Rectangle<int> knob)
{
    // The lamp overlaps the knob's lower-left corner: it starts 11 px left of the knob and 18 px
    // above its bottom.
    return { knob.getX() - 11, knob.getBottom() - 18, 26, 26 };
}
