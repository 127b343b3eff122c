#include "GameSaveFiles.h"

#include "PreferenceFiles.h"

#include <algorithm>
#include <cstdio>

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

namespace
{
/** The length of the longest start of the bytes that is UTF-8 text without a NUL, in whole
    characters (a character cut by the end is left out). */
size_t lengthOfText (const std::uint8_t* bytes, size_t size) noexcept
{
    size_t i = 0;
    while (i < size)
    {
        const auto lead = bytes[i];
        if (lead == 0)
            return i;
        if (lead < 0x80)
        {
            ++i;
            continue;
        }
        // The smallest code point of each length keeps out over-long forms; surrogates and
        // values past U+10FFFF are no text either.
        int extra = 0;
        std::uint32_t cp = 0, least = 0;
        if (lead >= 0xc2 && lead <= 0xdf) { extra = 1; cp = lead & 0x1fu; least = 0x80; }
        else if (lead >= 0xe0 && lead <= 0xef) { extra = 2; cp = lead & 0x0fu; least = 0x800; }
        else if (lead >= 0xf0 && lead <= 0xf4) { extra = 3; cp = lead & 0x07u; least = 0x10000; }
        else return i;
        if (i + (size_t) extra >= size)
            return i;
        for (int k = 1; k <= extra; ++k)
        {
            const auto b = bytes[i + (size_t) k];
            if ((b & 0xc0) != 0x80)
                return i;
            cp = (cp << 6) | (b & 0x3fu);
        }
        if (cp < least || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff))
            return i;
        i += (size_t) extra + 1;
    }
    return i;
}
} // namespace

GameSaveFiles::FileText GameSaveFiles::readFile (const juce::File& file, bool wholeLines)
{
    FileText result;
    if (file == juce::File() || ! file.exists())
        return result;
    result.state = FileText::State::damaged;
    if (! file.existsAsFile())
        return result; // a folder (or anything else) in the file's place

    juce::FileInputStream in (file);
    if (! in.openedOk())
        return result;

    // One byte over the bound tells a file longer than it from one of exactly its size.
    juce::MemoryBlock block;
    const auto got = in.readIntoMemoryBlock (block, maxFileBytes + 1);
    const auto* bytes = static_cast<const std::uint8_t*> (block.getData());
    size_t size = std::min (got, (size_t) maxFileBytes);
    const bool cutByBound = got > (size_t) maxFileBytes;

    size_t start = 0;
    if (size >= 3 && bytes[0] == 0xef && bytes[1] == 0xbb && bytes[2] == 0xbf)
        start = 3;
    const auto length = lengthOfText (bytes + start, size - start);
    const bool whole = ! cutByBound && start + length == size;
    size_t kept = length;
    if (! whole && wholeLines)
        while (kept > 0 && bytes[start + kept - 1] != '\n' && bytes[start + kept - 1] != '\r')
            --kept;

    result.text = juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes + start), (int) kept);
    result.state = whole ? FileText::State::whole : FileText::State::damaged;
    return result;
}

std::optional<juce::String> GameSaveFiles::readText (const juce::File& file)
{
    auto read = readFile (file, false);
    if (read.state != FileText::State::whole)
        return std::nullopt;
    return std::move (read.text);
}

std::optional<juce::String> GameSaveFiles::read (const char* name, bool wholeLines) const
{
    auto read = readFile (getFile (name), wholeLines);
    if (read.state == FileText::State::missing)
        return std::nullopt;
    return std::move (read.text);
}

bool GameSaveFiles::write (const char* name, const juce::String& text) const
{
    const auto file = getFile (name);
    if (! writesAllowed || file == juce::File())
        return false;

    if (readFile (file, false).state == FileText::State::damaged)
    {
        // Kept whole beside the new file: what could not be read may still be the player's.
        const auto aside = file.getSiblingFile (file.getFileName() + asideSuffix);
        if (aside.isDirectory())
            aside.deleteRecursively();
        else
            aside.deleteFile();
        if (::rename (file.getFullPathName().toRawUTF8(), aside.getFullPathName().toRawUTF8()) != 0)
            return false;
    }
    return prefs::writePreferenceText (file, text);
}

//==============================================================================
std::int64_t GameSaveFiles::readHiScore (const juce::File& file)
{
    return parseHiScore (readFile (file, false).text);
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
    const auto text = read (lap == 2 ? stars2FileName : starsFileName, false);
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
    // Only a file that is not there at all is rebuilt from the stars.
    const auto file = getFile (rescueFileName);
    if (file == juce::File() || ! file.existsAsFile())
        return std::nullopt;
    return parseRescue (readFile (file, true).text);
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
