#include "GameSaveFiles.h"

#include "PreferenceFiles.h"

#include <algorithm>

namespace morva::game
{
using namespace savefile;

GameSaveFiles::GameSaveFiles (juce::File dataFolder, bool allowWrites)
    : folder (std::move (dataFolder)), writesAllowed (allowWrites)
{
}

juce::File GameSaveFiles::getFile (const char* name) const
{
    return folder == juce::File() ? juce::File() : folder.getChildFile (name);
}

std::optional<juce::String> GameSaveFiles::readText (const juce::File& file)
{
    if (file == juce::File() || ! file.existsAsFile())
        return std::nullopt;

    juce::FileInputStream in (file);
    if (! in.openedOk())
        return std::nullopt;

    juce::MemoryBlock bytes;
    // One byte over the limit tells an oversized file from one of exactly the limit.
    if (in.readIntoMemoryBlock (bytes, maxFileBytes + 1) > (size_t) maxFileBytes)
        return std::nullopt;
    return juce::String::createStringFromData (bytes.getData(), (int) bytes.getSize());
}

std::optional<juce::String> GameSaveFiles::read (const char* name) const
{
    return readText (getFile (name));
}

bool GameSaveFiles::write (const char* name, const juce::String& text) const
{
    const auto file = getFile (name);
    return writesAllowed && file != juce::File() && prefs::writePreferenceText (file, text);
}

//==============================================================================
std::int64_t GameSaveFiles::readHiScore (const juce::File& file)
{
    const auto text = readText (file);
    return text ? parseHiScore (*text) : 0;
}

std::int64_t GameSaveFiles::loadHiScore() const
{
    return readHiScore (getFile (hiScoreFileName));
}

RankRecord GameSaveFiles::loadRank() const
{
    const auto text = read (rankFileName);
    return text ? parseRank (*text) : RankRecord {};
}

bool GameSaveFiles::hasCrown() const
{
    const auto crown = getFile (crownFileName);
    return crown != juce::File() && crown.existsAsFile();
}

StoryProgress GameSaveFiles::loadStoryProgress() const
{
    if (const auto text = read (storyFileName))
        return parseStoryProgress (*text);

    StoryProgress progress;
    const auto story = getFile (storyFileName), legacy = getFile (legacyStoryFileName);
    // The older file marked only the first story scene as seen.
    if (story != juce::File() && ! story.exists() && legacy.existsAsFile())
        progress.seen.add ("story10");
    return progress;
}

StarsText GameSaveFiles::loadStars (int lap) const
{
    const auto text = read (lap == 2 ? stars2FileName : starsFileName);
    return text ? parseStars (*text, lap != 2) : StarsText {};
}

BestTimes GameSaveFiles::loadBestTimes() const
{
    const auto text = read (timesFileName);
    return text ? parseBestTimes (*text) : BestTimes {};
}

VolumeLevels GameSaveFiles::loadVolume() const
{
    const auto text = read (volumeFileName);
    return text ? parseVolume (*text) : VolumeLevels {};
}

std::optional<Tallies> GameSaveFiles::loadRescue() const
{
    const auto file = getFile (rescueFileName);
    if (file == juce::File() || ! file.existsAsFile())
        return std::nullopt;
    const auto text = readText (file);
    return text ? parseRescue (*text) : Tallies {};
}

//==============================================================================
bool GameSaveFiles::saveHiScore (std::int64_t hiScore) const
{
    // Another game may have set a better score meanwhile: the better of the two stays.
    return write (hiScoreFileName, formatHiScore (std::max (hiScore, loadHiScore())));
}

bool GameSaveFiles::saveVolume (int musicLevel, bool musicOff, int effectsLevel, bool effectsOff) const
{
    return write (volumeFileName, formatVolume (musicLevel, musicOff, effectsLevel, effectsOff));
}

bool GameSaveFiles::saveStars (int lap, const LapStars& stars) const
{
    const auto onDisk = loadStars (lap);
    return write (lap == 2 ? stars2FileName : starsFileName, formatStars (mergeStars (stars, onDisk.stars)));
}

bool GameSaveFiles::saveCrown() const
{
    return write (crownFileName, "1");
}

bool GameSaveFiles::saveStoryProgress (const StoryProgress& progress) const
{
    const auto text = read (storyFileName);
    const auto merged = text ? mergeStoryProgress (progress, parseStoryProgress (*text)) : progress;
    return write (storyFileName, formatStoryProgress (merged));
}

bool GameSaveFiles::saveRescue (const Tallies& tallies) const
{
    const auto onDisk = loadRescue();
    return write (rescueFileName, formatRescue (onDisk ? mergeTallies (tallies, *onDisk) : tallies));
}

bool GameSaveFiles::saveBestTimes (const BestTimes& times) const
{
    return write (timesFileName, formatBestTimes (mergeBestTimes (times, loadBestTimes())));
}

bool GameSaveFiles::saveRank (const RankRecord& record) const
{
    const auto text = read (rankFileName);
    return write (rankFileName, formatRank (text ? mergeRank (record, parseRank (*text)) : record));
}

} // namespace morva::game
