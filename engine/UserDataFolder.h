#pragma once

#include <juce_core/juce_core.h>

namespace morva
{

/** The user data folder: Documents/DRAVIK/MORVA ENCORE. When no Documents folder can be found
    the path is relative ("DRAVIK/MORVA ENCORE"). */
juce::File getUserDataFolder();

/** The folder of user presets inside the user data folder; created when missing. */
juce::File getUserPresetFolder();

/** Where the day's backup of the user presets goes: beside the user data folder, in
    _backup/MORVA ENCORE/<local date as YYYY-MM-DD>. */
juce::File getPresetBackupFolder (juce::Time day);

} // namespace morva
