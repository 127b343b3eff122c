#pragma once

#include "AutoLamp.h"
#include "LampGlow.h"
#include "UnitRow.h"
#include "ValueLCD.h"

#include <juce_audio_processors/juce_audio_processors.h>

class MORVAProcessor;

/** The trim unit: its gain knob and readout, the AUTO TRIM lamp (lit in SMART mode, where the
    automatic trim sets the gain), the LCD with the trim in use and the input peak meter. */
class TrimRow : public UnitRow
{
public:
    TrimRow (juce::Component& editor, MORVAProcessor&, EditorParameters&, const RowFolding&, const UnitHeaders&);

    juce::Slider& getKnob() noexcept { return knob; }
    ValueLCD& getReadout() noexcept { return readout; }
    AutoLamp& getLamp() noexcept { return lamp; }
    /** The input peak meter, eased, dB. */
    float getInputMeterDb() const noexcept { return inputMeterDb; }

    /** The lamp's click: every mode but SMART (STRICT included) goes to SMART; SMART goes to OFF. */
    void toggleTrimMode();

    /** The refresh tick's steps: the lamp glows with the input while SMART runs; the input meter
        eases toward the input peak. */
    void tickLamp();
    void tickInputMeter();

private:
    void placeControls() override;
    void dimControls (float unitAlpha) override;
    void paintContent (juce::Graphics&) const override;

    MORVAProcessor& processor;
    juce::Slider knob;
    ValueLCD readout;
    AutoLamp lamp;
    LampGlow glow;
    float inputMeterDb = -60.0f;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;
};
