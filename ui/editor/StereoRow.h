#pragma once

#include "ScopeDisplay.h"
#include "StereoSlotMemories.h"
#include "UnitRow.h"
#include "ValueLCD.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

class EditorClock;
class MORVAProcessor;

/** The stereo stage, driven by voicing choices rather than knobs: THRU, MASTER and MONO, five
    voicings (VOX, LESS VOX, LEAD1, LEAD2, STRINGS) and a dial through all eight, each setting the
    mode, focus and width together; the scope of the stereo field; and, on the memory page, the
    slot memories. A voicing button is lit while the parameters are exactly its voicing. */
class StereoRow : public UnitRow
{
public:
    StereoRow (juce::Component& editor, MORVAProcessor&, EditorParameters&, const RowFolding&, const UnitHeaders&, const EditorClock&);

    ScopeDisplay& getScope() noexcept { return scope; }
    StereoSlotMemories& getMemories() noexcept { return memories; }
    juce::ToggleButton& getThruButton() noexcept { return thruButton; }
    juce::ToggleButton& getMasterButton() noexcept { return masterButton; }
    juce::ToggleButton& getMonoButton() noexcept { return monoButton; }
    /** The five voicing buttons: VOX, LESS VOX, LEAD1, LEAD2, STRINGS. */
    juce::ToggleButton& getVoicingButton (int i) noexcept { return voicingButtons[(size_t) i]; }
    juce::Slider& getDial() noexcept { return dial; }
    juce::Slider& getFocusKnob() noexcept { return focusKnob; }
    juce::Slider& getWidthKnob() noexcept { return widthKnob; }
    /** The LCD under the dial that names its voicing. */
    static juce::Rectangle<int> getVoicingNameArea() noexcept { return { 798, 627, 110, 20 }; }
    ValueLCD& getFocusReadout() noexcept { return focusReadout; }
    ValueLCD& getWidthReadout() noexcept { return widthReadout; }

    /** Choice 0..7: THRU, MASTER, MONO, VOX, LESS VOX, STRINGS, LEAD1, LEAD2; the three values as
        gestures, and the scope shows the voicing's shape. */
    void applyStereoMode (int choice);
    /** Focus, width and mode as they are (a slot recall, a voicing given back). */
    void applyStereoSettings (float focus, float width, int mode);
    /** Lights the button of the voicing the parameters hold and turns the dial to it. */
    void syncStereoButtons();
    /** The memory page shows the slot buttons in place of the voicing buttons. */
    void setMemoryPage (bool page);
    bool isMemoryPage() const noexcept { return memoryPage; }
    /** After a program change no voicing button is lit until the user picks one. */
    void awaitVoicingChoice() noexcept { syncPending = true; }

    /** The refresh tick's step: the scope takes the published stereo field. */
    void feedScope();

private:
    void placeControls() override;
    void dimControls (float unitAlpha) override;
    void paintContent (juce::Graphics&) const override;
    void addVoicingButtons();

    MORVAProcessor& processor;
    juce::Slider focusKnob, widthKnob;
    std::array<juce::ToggleButton, 5> voicingButtons;
    juce::Slider dial;
    bool dialSyncing = false;
    ScopeDisplay scope;
    juce::TextButton scopeClearButton;
    juce::ToggleButton monoButton, masterButton, thruButton;
    ValueLCD focusReadout, widthReadout;
    StereoSlotMemories memories;
    bool memoryPage = false;
    bool syncPending = false;

    std::unique_ptr<juce::ParameterAttachment> modeAttachment;
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    std::unique_ptr<SliderAttachment> focusAttachment, widthAttachment;
};
