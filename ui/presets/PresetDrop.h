#pragma once

#include <juce_core/juce_core.h>

namespace morva
{

/** True when one of the dragged paths names a preset file (by its extension, in any case). */
bool isPresetDrag (const juce::StringArray& paths);

/** The path to take from a drop: the first one with the preset extension, whatever it names
    (or no longer names); empty when none has it. */
juce::String pickDroppedPreset (const juce::StringArray& paths);

/** Keeps a dropped preset, whose bytes were read from it, in the User folder and returns the
    file that names it. A file that already lies in the User folder stays where it is; a file
    whose name is taken there by the same content is that copy; a name taken by other content
    (or by a folder) gets the next free name, "Lead(2).morvapreset". When the copy cannot be
    written the dropped file names the preset. */
juce::File keepDroppedPreset (const juce::File& dropped, const juce::MemoryBlock& bytes, const juce::File& userPresetFolder);

} // namespace morva
