#pragma once

#include "AirBandButton.h"
#include "AutoLamp.h"
#include "LampGlow.h"
#include "SpectrumDisplay.h"
#include "UnitRow.h"
#include "ValueLCD.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

class MORVAProcessor;

/** The tone stage: the spectrum display with its nodes, the low cut and air band switches and
    knobs with their readouts, and the AUTO EQ lamp. While AUTO EQ listens, the knobs and readouts
    show what it found; its lamp, or grabbing a knob or a node, commits the result. */
class ToneRow : public UnitRow
{
public:
    /** resultCommitted: an AUTO EQ result has just been written (its undo step stays open a
        little for what follows). */
    ToneRow (juce::Component& editor, MORVAProcessor&, EditorParameters&, const RowFolding&, const UnitHeaders&,
             std::function<void()> resultCommitted);

    SpectrumDisplay& getSpectrum() noexcept { return spectrum; }
    juce::Slider& getFrequencyKnob() noexcept { return frequencyKnob; }
    juce::Slider& getAirGainKnob() noexcept { return airGainKnob; }
    ValueLCD& getFrequencyReadout() noexcept { return frequencyReadout; }
    ValueLCD& getAirGainReadout() noexcept { return airGainReadout; }
    AirBandButton& getAirBandButton() noexcept { return airBandButton; }
    juce::TextButton& getLowCutButton() noexcept { return lowCutButton; }
    AutoLamp& getLamp() noexcept { return lamp; }

    /** Writes what AUTO EQ found (low cut, Vuvir Ede, air band), each as a gesture, and ends it;
        an arming that no audio block has taken yet is withdrawn instead. */
    void commitAutoEqResult();

    /** The refresh tick's steps. The air caption turns to HI CUT with a negative gain, animated
        only while it can be seen. */
    void tickAirCaption (bool editorShowing);
    /** Preset locks, band listen following the Vuvir Ede, and both sample rings into the
        spectrum. */
    void tickSpectrum();
    /** The AUTO EQ lamp glows against a running level shared with the compressor's lamp; while
        it runs, the knobs show the result. */
    void tickLamp (float levelAverage);

private:
    void placeControls() override;
    void dimControls (float unitAlpha) override;
    void paintContent (juce::Graphics&) const override;
    /** Grabbing a knob or a node while AUTO EQ runs commits its result first. */
    void takeOverAutoEq (bool airOnly);

    MORVAProcessor& processor;
    std::function<void()> resultCommitted;

    SpectrumDisplay spectrum;
    juce::Slider frequencyKnob, airGainKnob;
    juce::TextButton lowCutButton;
    AirBandButton airBandButton;
    ValueLCD frequencyReadout, airGainReadout;
    AutoLamp lamp;
    LampGlow glow;

    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;
    std::unique_ptr<ButtonAttachment> lowCutAttachment, airAttachment;
    std::unique_ptr<SliderAttachment> frequencyAttachment, airGainAttachment;
};
