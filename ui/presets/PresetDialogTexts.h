#pragma once

#include "PresetFile.h"

#include <juce_core/juce_core.h>

/** The preset box's dialogs and messages in the editor's language (0..4: ja, en, ko, zh, es), kept
    with the editor's other interface texts. */
namespace morva::presetDialogText
{
/** A text by its key below "preset." ("save.title", "cancel", ...). */
juce::String text (const char* key, int language);

/** The overwrite question for a name (trimmed), between typographic quotes. */
juce::String overwriteQuestion (const juce::String& trimmedName, int language);

/** The reason a save gave (one of savePresetFile's error texts), in the language. */
juce::String saveFailure (const juce::String& saveError, int language);

/** Why a dropped file was not loaded, short enough for the preset box. */
juce::String dropRefused (PresetProblem, int language);
} // namespace morva::presetDialogText
