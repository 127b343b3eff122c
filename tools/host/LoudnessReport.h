#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace morva::host
{

/** Integrated loudness (LUFS), sample peak and 4x true peak (dBFS), measured by libebur128. */
struct LoudnessReport
{
    double integratedLufs = -HUGE_VAL;
    double samplePeakDb = -HUGE_VAL;
    double truePeakDb = -HUGE_VAL;
};

LoudnessReport measureLoudness (const juce::AudioBuffer<float>& samples, double sampleRate);

juce::String describe (const LoudnessReport& report);

} // namespace morva::host
