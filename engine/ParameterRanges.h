#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace morva
{

/** The air band's frequency range: logarithmic over 20 Hz..20 kHz, snapping to whole hertz
    with halves going up. */
juce::NormalisableRange<float> makeAirFrequencyRange();

/** A linear range whose middle position lands on centre. */
juce::NormalisableRange<float> makeCentredRange (float min, float max, float step, float centre);

/** The output gain's value text: "-inf" at the bottom of its range, else one decimal and " dB". */
juce::String outGainText (float valueDb);

} // namespace morva
