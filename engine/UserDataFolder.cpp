/*
 * Builds the plug-in's folders from the user's Documents folder: the user data folder, its User
 * preset subfolder (created on demand), and a backup folder for each local date, kept beside the
 * data folder rather than inside it.
 */
#include "UserDataFolder.h"

namespace morva
{

juce::File getUserDataFolder()
{
    const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    if (documents.getFullPathName().isEmpty())
        return juce::File::getCurrentWorkingDirectory().getChildFile ("DRAVIK/MORVA ENCORE");

    return documents.getChildFile ("DRAVIK").getChildFile ("MORVA ENCORE");
}

juce::File getUserPresetFolder()
{
    auto folder = getUserDataFolder().getChildFile ("User");
    if (! folder.isDirectory())
        folder.createDirectory();
    return folder;
}

juce::File getPresetBackupFolder (juce::Time day)
{
    return getUserDataFolder().getParentDirectory()
        .getChildFile ("_backup")
        .getChildFile ("MORVA ENCORE")
        .getChildFile (day.formatted ("%Y-%m-%d"));
}

} // namespace morva
