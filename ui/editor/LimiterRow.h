#pragma once

#include "AutoLamp.h"
#include "LampGlow.h"
#include "UnitRow.h"
#include "ValueLCD.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

class MORVAProcessor;

/** The true-peak limiter: gain and ceiling knobs with their readouts, the AUTO GAIN lamp (while it
    runs, the gain knob shows the drive it found), and the input, gain-reduction and output meters
    with their readouts; the reduction meter holds its deepest value for 36 ticks. A Ctrl drag on
    the output meter or its caption moves the ceiling, 0.02 dB a pixel. */
class LimiterRow : public UnitRow
{
public:
    /** Meter values the tour's demonstrations show instead of the programme's. */
    struct MeterValues
    {
        float inputDb, reductionDb, outputDb;
    };

    LimiterRow (juce::Component& editor, MORVAProcessor&, EditorParameters&, const RowFolding&, const UnitHeaders&);

    juce::Slider& getGainKnob() noexcept { return gainKnob; }
    juce::Slider& getCeilingKnob() noexcept { return ceilingKnob; }
    ValueLCD& getGainReadout() noexcept { return gainReadout; }
    ValueLCD& getCeilingReadout() noexcept { return ceilingReadout; }
    AutoLamp& getLamp() noexcept { return lamp; }

    /** The eased meters, dB: limiter input, gain reduction (0 or below), output. */
    float getInputMeterDb() const noexcept { return inputDb; }
    float getReductionMeterDb() const noexcept { return reductionDb; }
    float getOutputMeterDb() const noexcept { return outputDb; }
    /** The held deepest gain reduction, dB. */
    float getReductionHoldDb() const noexcept { return holdDb; }

    /** The gain-reduction meter and the output meter's caption, in design coordinates: targets
        of the hover help. */
    static juce::Rectangle<int> getReductionMeterArea() noexcept { return { 198, 744, 447, 20 }; }
    static juce::Rectangle<int> getOutputCaptionArea() noexcept { return { 156, 786, 36, 20 }; }

    /** The lamp's click: while AUTO GAIN runs, its drive is written (an undo step of its own)
        and it stops; else it starts. */
    void clickAutoGainLamp();

    /** A press at a design point on the output meter or its caption: true when it is there; with
        Ctrl (Cmd) it starts a ceiling drag from a window x. */
    bool pressCeiling (juce::Point<int> designPoint, int windowX, const juce::ModifierKeys&);
    void dragCeiling (int windowX);
    /** Ends the ceiling drag and its gesture, if one runs. */
    void endCeilingDrag();
    bool isDraggingCeiling() const noexcept { return ceilingDrag; }

    /** The refresh tick's steps. The lamp glows while AUTO GAIN runs, and the knob shows its
        drive: true when the flame overlay should be redrawn. The meters ease toward the
        programme (or show the tour's values), and the reduction hold follows; without the tour
        it also takes the limiter's deepest reduction of each new reading. */
    bool tickLamp();
    void tickMeters (const std::optional<MeterValues>& tourValues, bool tourRunning);

private:
    void placeControls() override;
    void dimControls (float unitAlpha) override;
    void paintContent (juce::Graphics&) const override;
    void paintReductionMeter (juce::Graphics&, juce::Rectangle<int> meter, bool on) const;

    MORVAProcessor& processor;
    juce::Slider gainKnob, ceilingKnob;
    ValueLCD gainReadout, ceilingReadout;
    AutoLamp lamp;
    LampGlow glow;

    float inputDb = -60.0f, reductionDb = 0.0f, outputDb = -60.0f, outputGainDb = 0.0f;
    float holdDb = 0.0f;
    int holdTicks = 0, readingsSeen = 0;

    bool ceilingDrag = false;
    int ceilingDragStartX = 0;
    float ceilingDragStartDb = -0.1f;

    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    std::unique_ptr<SliderAttachment> gainAttachment, ceilingAttachment;
};
