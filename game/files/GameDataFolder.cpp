/*
 * Resolves the game data folder from a stored override path, falling back to the settings folder
 * when no override is set.
 */
#include "GameDataFolder.h"

#include "PreferenceFiles.h"

namespace morva
{
namespace
{
juce::String& gameDataFolderOverride()
{
    static juce::String path;
    return path;
}
} // namespace

juce::File getGameDataFolder()
{
    // An empty stored path means there is no override.
    if (const auto& path = gameDataFolderOverride(); path.isNotEmpty())
        return juce::File (path);
    return getSettingsFolder();
}

void setGameDataFolderOverride (const juce::File& folder)
{
    gameDataFolderOverride() = folder.getFullPathName();
}

} // namespace morva
