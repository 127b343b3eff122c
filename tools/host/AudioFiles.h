#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace morva::host
{

struct LoadedAudio
{
    juce::AudioBuffer<float> samples;
    double sampleRate = 0.0;
};

/** Reads a whole audio file; false with a reason when it cannot. */
bool readAudioFile (const juce::File& file, LoadedAudio& out, juce::String& error);

/** Writes 32-bit float WAV, replacing the file through a temporary one. */
bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& samples, double sampleRate, juce::String& error);

/** A short demo programme: a few bars of drum-like hits, a bass line and a chord pad. */
juce::AudioBuffer<float> makeDemoSignal (double sampleRate, double seconds);

} // namespace morva::host
