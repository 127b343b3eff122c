#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace morva
{

/** The air band's frequency range: logarithmic over 20 Hz..20 kHz, snapping to whole hertz
    with halves going up. */
juce::NormalisableRange<float> makeAirFrequencyRange();

/** A linear range whose middle position lands on centre. */
juce::NormalisableRange<float> makeCentredRange (float min, float max, float step, float centre);

/** A parameter's value text for hosts: the number alone (the unit is the parameter's label),
    rounded to a number of decimals, a value that rounds to zero reading "0" rather than "-0". */
juce::String valueText (float value, int decimals);

/** The decimals a step shows: as many as it has ("0.1": 1, "0.01": 2, "1": 0). */
int decimalsOfStep (float step);

/** The output gain's value text: "-inf" at the bottom of its range, else one decimal, with
    its unit in the label only. */
juce::String outGainText (float valueDb);

/** The output gain read from text: "-inf" is the bottom of the range, anything else a number. */
float outGainFromText (const juce::String& text);

} // namespace morva
