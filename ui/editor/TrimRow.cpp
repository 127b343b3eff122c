/*
 * Builds and paints the trim unit's row: a rotary gain knob bound to "trim_gain", its readout, a
 * lamp that switches "trim_mode", an LCD with the processor's published total trim, and a peak
 * meter. The constructor wires the controls into the editor. The refresh tick calls tickLamp and
 * tickInputMeter, which read atomics the processor publishes. paintContent then draws from those
 * atomics and from inputMeterDb, which tickInputMeter eases. Mode 0 is the one the lamp lights for
 * and the one a knob grab leaves.
 */
#include "TrimRow.h"

#include "ColourFunctions.h"
#include "EditorParameters.h"
#include "LayoutTable.h"
#include "MORVAProcessor.h"
#include "RackDrawing.h"
#include "TextFunctions.h"
#include "ThemePalette.h"
#include "UnitHeaders.h"

using namespace morva::rackdraw;
using morva::look::monoFont;
using morva::look::sansFont;

TrimRow::TrimRow (juce::Component& e, MORVAProcessor& p, EditorParameters& params, const RowFolding& f, const UnitHeaders& h)
    : UnitRow (e, params, f, h, { 0, "trim_on", "trimPowerLabel", 93, { 732, 68, 243, 129 } }),
      processor (p),
      readout (p, "trim_gain", " dB", false, "trim_on")
{
    // setUpKnob makes the knob rotary, hides its text box and adds it to the editor before the
    // attachment binds it.
    setUpKnob (knob);
    allowVelocityDrag (knob);
    editor.addAndMakeVisible (readout);
    // The attachment takes the knob's range and value from "trim_gain" and syncs both ways. It is
    // declared last in the class, so it is destroyed before the knob it listens to.
    attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (processor.parameters, "trim_gain", knob);

    editor.addAndMakeVisible (lamp);
    lamp.onClick = [this] { toggleTrimMode(); };
    // Grabbing the knob in SMART mode ends the automatic trim.
    knob.onDragStart = [this]
    {
        // Only mode 0 is left. In any other mode a drag changes just the gain and the mode stays
        // as it is.
        if (juce::roundToInt (parameters.raw ("trim_mode")) == 0)
            parameters.write ("trim_mode", 2.0f);
    };
    // Passing false turns off double-click reset, so a double-click does not jump the gain to 0
    // dB.
    knob.setDoubleClickReturnValue (false, 0.0);
}

void TrimRow::toggleTrimMode()
{
    // The raw float is rounded so a stored 1.9999 still counts as mode 2.
    const int mode = juce::roundToInt (parameters.raw ("trim_mode"));
    // Mode 0 goes to 2, and modes 1 and 2 go to 0. A click from any non-zero mode therefore lands
    // in 0.
    parameters.write ("trim_mode", mode != 0 ? 0.0f : 2.0f);
}

void TrimRow::placeControls()
{
    knob.setBounds (822, 97, 64, 64);
    // lampBeside puts a 26x26 lamp over the knob's lower-left corner: knob (822, 97, 64, 64) gives
    // (811, 143, 26, 26).
    lamp.setBounds (lampBeside (knob.getBounds()));
    readout.setBounds (798, 165, 110, 22);
}

void TrimRow::dimControls (float unitAlpha)
{
    // The casts give the braced list a single element type, since the three members are of
    // different classes.
    for (juce::Component* c : { static_cast<juce::Component*> (&knob), static_cast<juce::Component*> (&lamp),
                                static_cast<juce::Component*> (&readout) })
        setAlphaIfChanged (*c, unitAlpha);
}

void TrimRow::tickLamp()
{
    // The lamp is lit only when the unit is powered and the mode rounds to 0.
    const bool lit = parameters.isOn ("trim_on") && juce::roundToInt (parameters.raw ("trim_mode")) == 0;
    const float in = processor.published.inputPeakDb.load();
    glow.followLevel (in);
    glow.ease (lit, in, glow.getLevelAverage());
    glow.show (lamp, lit);
}

void TrimRow::tickInputMeter()
{
    // This is one-pole easing that covers 40% of the remaining gap per tick. From -60 toward a -10
    // dB peak the meter reads -40, then -28.
    inputMeterDb += (processor.published.inputPeakDb.load() - inputMeterDb) * 0.4f;
}

void TrimRow::paintContent (juce::Graphics& g) const
{
    const bool on = isOn();
    headers.paintTitle (g, 74, "TRIM");
    const auto lcd = morva::layout::rectOf ("trimLcdPanel").toFloat();
    g.setColour (ThemePalette::lcdBackground);
    g.fillRoundedRectangle (lcd, 4.0f);
    g.setColour (ThemePalette::lcdBorder);
    g.drawRoundedRectangle (lcd, 4.0f, 1.4f);

    const auto face = ThemePalette::lcdBackground;
    // When on, the text is lcdText at 85% alpha. When off, it is the dim text. Both are adjusted
    // for contrast against the LCD background.
    g.setColour (on ? withReadableLightness (alphaTimes (ThemePalette::lcdText, 0.85f), face, face, litControlTextContrast)
                    : withReadableLightness (ThemePalette::lcdTextDim, face, face, controlTextContrast));
    g.setFont (sansFont (10.5f, true));
    g.drawText ("AUTO PEAK CONTROL", lcd.withY (lcd.getY() + 7.0f).withHeight (12.0f), juce::Justification::centred, true);

    const float total = processor.published.trimTotalDb.load();
    // The value has one decimal and an explicit plus sign from zero up: 2.04 shows "+2.0 dB" and
    // -1.5 shows "-1.5 dB".
    const auto value = (total >= 0.0f ? "+" : "") + juce::String (total, 1) + " dB";
    const auto valueArea = lcd.withY (lcd.getY() + 20.0f).withHeight (40.0f);
    if (on)
    {
        // When on, the value is drawn first at 30 pt and quarter alpha, then at 28 pt on top,
        // which leaves a faint glow behind it.
        g.setColour (ThemePalette::lcdText.withAlpha (0.25f));
        g.setFont (monoFont (30.0f, true));
        g.drawText (value, valueArea, juce::Justification::centred, true);
        g.setColour (withReadableLightness (ThemePalette::lcdText, face, face, litControlTextContrast));
    }
    else
    {
        g.setColour (withReadableLightness (ThemePalette::lcdTextDim, face, face, controlTextContrast));
    }
    g.setFont (monoFont (28.0f, true));
    g.drawText (value, valueArea, juce::Justification::centred, true);

    const auto meter = morva::layout::rectOf ("trimPeakMeter");
    // PEAK turns to the alert colour only while the unit is on and the published trimFlash exceeds
    // 0.4.
    g.setColour (on && processor.published.trimFlash.load() > 0.4f ? ThemePalette::alertText : ThemePalette::textSecondary);
    g.setFont (sansFont (10.5f, true));
    g.drawText ("PEAK", juce::Rectangle<int> (meter.getX(), meter.getY() - 18, meter.getWidth(), 12), juce::Justification::centredLeft, true);
    // The fraction maps -30 dB to 0 and 0 dB to 1: -6 dB gives 0.8. The starting -60 gives -1.
    drawSegmentMeter (g, meter, (inputMeterDb + 30.0f) / 30.0f, on);
    // The scale spans the same -30..0 dB range as the fraction above, so the ticks line up with
    // the segments.
    drawMeterScale (g, meter, { -30, -20, -10, -6, -3, 0 }, -30.0f, 0.0f);
    // The label's off alpha, 0.45, matches the alpha followSwitch gives the controls when the unit
    // is off.
    drawSpacedLabel (g, morva::layout::rectOf ("trimLabel"), "TRIM", on ? 1.0f : 0.45f);
}
