#pragma once

#include <juce_core/juce_core.h>

namespace morva
{

/** The folder of the game's files: the override when one is set, else the plug-in's settings
    folder. Empty when neither exists (no home folder): the game then reads and writes no file,
    rather than scattering them into the host's working folder. Not created here; writers
    create it. Message thread only. */
juce::File getGameDataFolder();

/** Points getGameDataFolder somewhere else (tools, tests); an empty File removes the override.
    A relative path cannot be set. */
void setGameDataFolderOverride (const juce::File& folder);

} // namespace morva
