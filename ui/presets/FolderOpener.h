#pragma once

#include <juce_core/juce_core.h>

namespace morva
{

/** Shows a folder in the desktop's file browser (xdg-open). The path goes to the program as its
    one argument, never through a shell, so no character of it can change what runs. False when
    the folder does not exist or no process could be started. */
bool openInFileBrowser (const juce::File& folder);

} // namespace morva
