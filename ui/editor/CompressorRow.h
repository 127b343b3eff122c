#pragma once

#include "AutoLamp.h"
#include "BandStrip.h"
#include "LampGlow.h"
#include "RackFader.h"
#include "ThresholdBar.h"
#include "UnitRow.h"
#include "ValueLCD.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

class MORVAProcessor;

/** The three-band compressor: the band strip with its crossovers, a threshold bar, gain knob and
    readout per band (dimmed while the band is muted), the DUZUR! depth fader and the AUTO DUZUR!
    lamp. While AUTO DUZUR! listens, the fader and knobs show its targets; its lamp, or grabbing
    the fader, commits them. */
class CompressorRow : public UnitRow
{
public:
    CompressorRow (juce::Component& editor, MORVAProcessor&, EditorParameters&, const RowFolding&, const UnitHeaders&);

    juce::Slider& getDepthFader() noexcept { return depthFader; }
    const juce::Slider& getDepthFader() const noexcept { return depthFader; }
    /** Band 0..2: low, mid, high. */
    juce::Slider& getGainKnob (int band) noexcept { return *gainKnobs[(size_t) band]; }
    ValueLCD& getGainReadout (int band) noexcept { return *gainReadouts[(size_t) band]; }
    ValueLCD& getDepthReadout() noexcept { return depthReadout; }
    ThresholdBar& getThresholdBar (int band) noexcept { return *bars[(size_t) band]; }
    BandStrip& getBandStrip() noexcept { return bandStrip; }
    AutoLamp& getLamp() noexcept { return lamp; }
    /** The slow running level of the limiter input that the AUTO lamps of the compressor and the
        tone stage glow against. */
    float getLampLevelAverage() const noexcept { return glow.getLevelAverage(); }

    /** Writes AUTO DUZUR!'s depth, band gains and crossovers, each as a gesture, and ends it; an
        arming that no audio block has taken yet is withdrawn instead. */
    void commitDuzurResult();

    /** The refresh tick's steps: band gain reduction, threshold bars and strip; muted bands look
        switched off; the AUTO DUZUR! lamp, unless the tour blinks it, with its targets on the
        controls while it runs. True when the flame overlay should be redrawn. */
    void tickBands();
    void tickMutedBands();
    bool tickLamp (bool tourBlinksLamp);

private:
    void placeControls() override;
    void dimControls (float unitAlpha) override;
    void paintContent (juce::Graphics&) const override;

    MORVAProcessor& processor;

    ThresholdBar lowBar, midBar, highBar;
    BandStrip bandStrip;
    juce::Slider highKnob, midKnob, lowKnob;
    RackFader depthFader;
    // A reset button that the rack never shows; the refresh tick fades it with the unit.
    juce::TextButton resetButton;
    ValueLCD depthReadout, lowReadout, midReadout, highReadout;
    AutoLamp lamp;
    LampGlow glow;
    std::array<float, 3> bandGainShown {};
    // The fader and knobs hold AUTO DUZUR!'s targets rather than the parameters.
    bool targetsShown = false;

    const std::array<ThresholdBar*, 3> bars { &lowBar, &midBar, &highBar };
    const std::array<juce::Slider*, 3> gainKnobs { &lowKnob, &midKnob, &highKnob };
    const std::array<ValueLCD*, 3> gainReadouts { &lowReadout, &midReadout, &highReadout };

    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    std::unique_ptr<SliderAttachment> depthAttachment, highAttachment, midAttachment, lowAttachment;
};
