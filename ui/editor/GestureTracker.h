#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

class MORVAProcessor;

/** Knows which of a processor's parameters are inside a change gesture right now (a knob being
    dragged or wheeled, an LCD drag), so that a write made while one is open can join it instead
    of nesting a second gesture that would end the first for the host. */
class GestureTracker : private juce::AudioProcessorParameter::Listener
{
public:
    explicit GestureTracker (MORVAProcessor& processor);
    ~GestureTracker() override;

    bool isOpen (const juce::AudioProcessorParameter& parameter) const noexcept;

private:
    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;

    juce::AudioProcessor& processor;
    int numParameters;
    std::unique_ptr<std::atomic<int>[]> openGestures;

    JUCE_DECLARE_NON_COPYABLE (GestureTracker)
};
