#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace morva::game
{

/** The stored story script of a game language: "hime_scenes_txt" for Japanese (the base),
    "hime_scenes_" + code + "_txt" for the others. Out-of-range languages are clamped. */
juce::String storedScriptName (int language);

/** The stored bytes of a named resource as UTF-8 text; nothing when no resource has that name,
    an empty text when it holds no bytes. */
std::optional<juce::String> readStoredText (const juce::String& resourceName);

} // namespace morva::game
