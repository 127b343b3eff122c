#include "GameSaveFiles.h"

#include "DamagedCopies.h"
#include "PreferenceFiles.h"

#include <algorithm>
#include <sys/stat.h>

namespace morva::game
{
using namespace savefile;

GameSaveFiles::GameSaveFiles (juce::File dataFolder, bool allowWrites, StoryNames names)
    : folder (std::move (dataFolder)), writesAllowed (allowWrites), storyNames (std::move (names))
{
}

juce::File GameSaveFiles::getFile (const char* name) const
{
    return folder == juce::File() ? juce::File() : folder.getChildFile (name);
}

GameSaveFiles::FileText GameSaveFiles::readFile (const juce::File& file)
{
    FileText result;
    if (file == juce::File() || ! file.exists())
        return result;
    result.state = FileText::State::partial;

    // A folder, a pipe or a device in the file's place is no game file: a pipe would keep the
    // reader waiting for ever.
    struct stat info;
    if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0 || ! S_ISREG (info.st_mode))
        return result;

    juce::FileInputStream in (file);
    if (! in.openedOk())
        return result;

    // One byte over the bound tells a file longer than it from one of exactly its size.
    const auto got = in.readIntoMemoryBlock (result.bytes, maxFileBytes + 1);
    if (got <= (size_t) maxFileBytes)
        result.state = FileText::State::whole;
    else
        result.bytes.setSize (maxFileBytes);
    return result;
}

//==============================================================================
GameSaveFiles::OnDisk<FileLines> GameSaveFiles::readLines (const juce::File& path, bool lastLineNeedsEnd)
{
    const auto file = readFile (path);
    // Where the bound cut the file, its last line read is cut too, even in a file of one value.
    const bool cut = file.state == FileText::State::partial;
    auto lines = splitFileLines (file.bytes.getData(), file.bytes.getSize(), lastLineNeedsEnd || cut);
    const bool intact = file.state != FileText::State::partial && lines.skipped == 0;
    return { std::move (lines), intact };
}

namespace
{
/** Whether a file may be replaced as it is: read whole, and nothing in it skipped. */
template <typename Record>
bool noneSkipped (const Read<Record>& read, bool readWhole)
{
    return readWhole && read.skipped == 0;
}
} // namespace

GameSaveFiles::OnDisk<std::int64_t> GameSaveFiles::hiScoreIn (const juce::File& path)
{
    // One value without a line end: a last line without one is whole here.
    const auto file = readLines (path, false);
    const auto read = parseHiScore (file.record);
    return { read.record, noneSkipped (read, file.intact) };
}

GameSaveFiles::OnDisk<std::int64_t> GameSaveFiles::hiScoreOnDisk() const
{
    return hiScoreIn (getFile (hiScoreFileName));
}

GameSaveFiles::OnDisk<RankRecord> GameSaveFiles::rankOnDisk() const
{
    const auto file = readLines (getFile (rankFileName), true);
    auto read = parseRank (file.record);
    return { std::move (read.record), noneSkipped (read, file.intact) };
}

GameSaveFiles::OnDisk<StoryProgress> GameSaveFiles::storyProgressOnDisk() const
{
    const auto file = readLines (getFile (storyFileName), true);
    auto read = parseStoryProgress (file.record, storyNames);
    return { std::move (read.record), noneSkipped (read, file.intact) };
}

GameSaveFiles::OnDisk<StarsText> GameSaveFiles::starsOnDisk (int lap) const
{
    // One run of 256 places and a mark, read by place rather than by line.
    const auto file = readFile (getFile (lap == 2 ? stars2FileName : starsFileName));
    if (file.state == FileText::State::missing)
        return {};
    const auto read = parseStars (decodeFileText (file.bytes.getData(), file.bytes.getSize()), lap != 2);
    const bool intact = file.state == FileText::State::whole && read.skipped == 0;
    return { read, intact };
}

GameSaveFiles::OnDisk<BestTimes> GameSaveFiles::bestTimesOnDisk() const
{
    const auto file = readLines (getFile (timesFileName), true);
    const auto read = parseBestTimes (file.record);
    return { read.record, noneSkipped (read, file.intact) };
}

GameSaveFiles::OnDisk<VolumeLevels> GameSaveFiles::volumeOnDisk() const
{
    const auto file = readLines (getFile (volumeFileName), true);
    const auto read = parseVolume (file.record);
    return { read.record, noneSkipped (read, file.intact) };
}

GameSaveFiles::OnDisk<std::optional<Tallies>> GameSaveFiles::rescueOnDisk() const
{
    // Only a file that is not there at all is rebuilt from the stars.
    const auto path = getFile (rescueFileName);
    if (path == juce::File() || ! path.existsAsFile())
    {
        // A folder in its place is kept before a file takes that place.
        const bool nothingThere = path == juce::File() || ! path.exists();
        return { std::nullopt, nothingThere };
    }
    const auto file = readLines (path, true);
    const auto read = parseRescue (file.record);
    return { read.record, noneSkipped (read, file.intact) };
}

//==============================================================================
bool GameSaveFiles::write (const char* name, const juce::String& text, bool intact) const
{
    const auto file = getFile (name);
    if (! writesAllowed || file == juce::File())
        return false;
    // Kept whole beside the new file: what could not be read may still be the player's.
    if (! intact && ! DamagedCopies (folder).setAside (file))
        return false;
    return prefs::writePreferenceText (file, text);
}

//==============================================================================
std::int64_t GameSaveFiles::readHiScore (const juce::File& file)
{
    return hiScoreIn (file).record;
}

std::int64_t GameSaveFiles::loadHiScore() const
{
    return hiScoreOnDisk().record;
}

RankRecord GameSaveFiles::loadRank() const
{
    return rankOnDisk().record;
}

bool GameSaveFiles::hasCrown() const
{
    const auto crown = getFile (crownFileName);
    return crown != juce::File() && crown.existsAsFile();
}

StoryProgress GameSaveFiles::loadStoryProgress() const
{
    const auto story = getFile (storyFileName), legacy = getFile (legacyStoryFileName);
    if (story == juce::File() || story.exists())
        return storyProgressOnDisk().record;

    // The older file marked only the first story scene as seen.
    StoryProgress progress;
    if (legacy.existsAsFile())
        progress.seen.add ("story10");
    return progress;
}

StarsText GameSaveFiles::loadStars (int lap) const
{
    return starsOnDisk (lap).record;
}

BestTimes GameSaveFiles::loadBestTimes() const
{
    return bestTimesOnDisk().record;
}

VolumeLevels GameSaveFiles::loadVolume() const
{
    return volumeOnDisk().record;
}

std::optional<Tallies> GameSaveFiles::loadRescue() const
{
    return rescueOnDisk().record;
}

//==============================================================================
bool GameSaveFiles::saveHiScore (std::int64_t hiScore) const
{
    // Another game may have set a better score meanwhile: the better of the two stays.
    const auto onDisk = hiScoreOnDisk();
    return write (hiScoreFileName, formatHiScore (std::max (hiScore, onDisk.record)), onDisk.intact);
}

bool GameSaveFiles::saveVolume (int musicLevel, bool musicOff, int effectsLevel, bool effectsOff) const
{
    return write (volumeFileName, formatVolume (musicLevel, musicOff, effectsLevel, effectsOff), volumeOnDisk().intact);
}

bool GameSaveFiles::saveStars (int lap, const LapStars& stars) const
{
    const auto onDisk = starsOnDisk (lap);
    return write (lap == 2 ? stars2FileName : starsFileName, formatStars (mergeStars (stars, onDisk.record.stars)),
                  onDisk.intact);
}

bool GameSaveFiles::saveCrown() const
{
    // Only the file's presence is read: whatever it holds, a file in its place is whole.
    const bool intact = readFile (getFile (crownFileName)).state != FileText::State::partial;
    return write (crownFileName, "1", intact);
}

bool GameSaveFiles::saveStoryProgress (const StoryProgress& progress) const
{
    const auto onDisk = storyProgressOnDisk();
    return write (storyFileName, formatStoryProgress (mergeStoryProgress (progress, onDisk.record)), onDisk.intact);
}

bool GameSaveFiles::saveRescue (const Tallies& tallies) const
{
    const auto onDisk = rescueOnDisk();
    return write (rescueFileName, formatRescue (onDisk.record ? mergeTallies (tallies, *onDisk.record) : tallies),
                  onDisk.intact);
}

bool GameSaveFiles::saveBestTimes (const BestTimes& times) const
{
    const auto onDisk = bestTimesOnDisk();
    return write (timesFileName, formatBestTimes (mergeBestTimes (times, onDisk.record)), onDisk.intact);
}

bool GameSaveFiles::saveRank (const RankRecord& record) const
{
    const auto onDisk = rankOnDisk();
    return write (rankFileName, formatRank (mergeRank (record, onDisk.record)), onDisk.intact);
}

} // namespace morva::game
