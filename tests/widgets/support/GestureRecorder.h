#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <string>
#include <vector>

namespace morva::test
{
/** Records what a host hears of one parameter: gesture starts '[', value changes 'v' and
    gesture ends ']', in order. */
class GestureRecorder : private juce::AudioProcessorParameter::Listener
{
public:
    explicit GestureRecorder (juce::AudioProcessorParameter& p)
        : parameter (p)
    {
        parameter.addListener (this);
    }

    ~GestureRecorder() override { parameter.removeListener (this); }

    std::string sequence;
    std::vector<float> values;

    void clear()
    {
        sequence.clear();
        values.clear();
    }

    /** One gesture holding at least one value change, and nothing outside it. */
    bool isOneGestureWithValues() const
    {
        return sequence.size() >= 3 && sequence.front() == '[' && sequence.back() == ']'
               && sequence.find_first_not_of ('v', 1) == sequence.size() - 1;
    }

private:
    void parameterValueChanged (int, float newValue) override
    {
        sequence += 'v';
        values.push_back (newValue);
    }

    void parameterGestureChanged (int, bool starting) override { sequence += starting ? '[' : ']'; }

    juce::AudioProcessorParameter& parameter;
};
} // namespace morva::test
