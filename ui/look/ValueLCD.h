#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class MORVAProcessor;

/*  The rack's small LCD readout of one parameter, with its unit ("-3.5 dB", "+12.0 %"). A
    vertical drag moves the parameter (200 pixels cover the range, 2000 with Ctrl); a
    double-click opens a field for typing a number. Every change reaches the host as a gesture,
    and a press that does not move at least 3 pixels sends nothing.

    It does not listen to its parameter: it reads the value when it paints, and the owner
    repaints it. An id that names no parameter gives an inert LCD that draws nothing.
*/
class ValueLCD : public juce::Component
{
public:
    /** Looks the parameter up once; powerParameterId names the unit switch that lights the
        readout (nullptr: always lit). Both ids must outlive the LCD (string literals do). */
    ValueLCD (MORVAProcessor& processor, const char* parameterId, const juce::String& unit,
              bool showPlus, const char* powerParameterId);
    ~ValueLCD() override;

    /** Optional live value shown in place of the parameter's (an AUTO value in force); a NaN
        result shows the parameter. */
    std::function<float()> valueSource;

    /** Forces the unlit look (a muted band); the owner repaints. */
    bool dim = false;

    /** The readout as painted now: empty without a parameter or while the field is open. */
    juce::String getDisplayText() const;
    /** Whether the readout is drawn lit now. */
    bool isLit() const;
    /** The open number field, or nullptr. */
    juce::TextEditor* getTextField() const noexcept { return editor.get(); }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    float currentPlainValue() const;
    void openEditor();
    void commitEdit();
    void closeEditor();

    MORVAProcessor* processor;
    juce::RangedAudioParameter* parameter = nullptr;
    juce::String unit;
    int decimals = 1;
    bool showPlus = false;
    const char* powerParameterId = nullptr;

    bool dragging = false;
    float lastDragY = 0.0f;
    float dragValue = 0.0f;

    std::unique_ptr<juce::TextEditor> editor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ValueLCD)
};
