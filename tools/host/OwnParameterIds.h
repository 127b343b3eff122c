#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace morva::host
{

/** The plug-in's own id of a parameter that the host holds (the id that --set takes and that
    the plug-in's state and presets use, "lim_ceil"): a VST3 host sees only the number the
    plug-in's wrapper makes of it, so each of the plug-in's ids is turned into that number the
    same way and matched. Empty for a parameter that the wrapper adds itself (its bypass). */
juce::String ownParameterId (const juce::AudioProcessorParameter& parameter);

} // namespace morva::host
