#pragma once

#include <juce_core/juce_core.h>

namespace morva
{

/** True when one of the dragged paths names a preset file (by its extension, in any case). */
bool isPresetDrag (const juce::StringArray& paths);

/** The preset file to take from a drop: the first path with the preset extension, when it is a
    plain file of at most the preset size limit; a file with no path otherwise. */
juce::File pickDroppedPreset (const juce::StringArray& paths);

/** Keeps a dropped preset in the User folder and returns the file to load. A file that already
    lies in the User folder is loaded where it is; a file whose name is taken there by the same
    content loads that copy; a name taken by other content (or by a folder) gets the next free
    name, "Lead(2).morvapreset". When the copy fails the dropped file is loaded where it is. */
juce::File keepDroppedPreset (const juce::File& dropped, const juce::File& userPresetFolder);

} // namespace morva
