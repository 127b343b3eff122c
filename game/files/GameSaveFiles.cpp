#include "GameSaveFiles.h"

#include "PreferenceFiles.h"

#include <algorithm>

namespace morva::game
{

GameSaveFiles::GameSaveFiles (juce::File dataFolder, bool allowWrites)
    : folder (std::move (dataFolder)), writesAllowed (allowWrites)
{
}

juce::File GameSaveFiles::getFile (const char* name) const
{
    return folder == juce::File() ? juce::File() : folder.getChildFile (name);
}

ProgressRecords GameSaveFiles::loadProgress() const
{
    ProgressRecords loaded;
    loaded.hiScore = readHiScore (getFile (hiScoreFileName));

    const auto crown = getFile (crownFileName);
    loaded.crownEarned = crown != juce::File() && crown.existsAsFile();
    return loaded;
}

bool GameSaveFiles::saveHiScore (std::int64_t hiScore) const
{
    if (! writesAllowed)
        return false;
    const auto file = getFile (hiScoreFileName);
    return file != juce::File() && prefs::writePreferenceText (file, juce::String (std::max<std::int64_t> (0, hiScore)));
}

std::int64_t GameSaveFiles::readHiScore (const juce::File& file)
{
    juce::String text;
    if (! prefs::readPreferenceText (file, text))
        return 0;
    return std::max<std::int64_t> (0, prefs::parseLeadingInteger (text));
}

} // namespace morva::game
