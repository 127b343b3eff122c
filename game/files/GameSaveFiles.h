#pragma once

#include "SaveFileFormats.h"
#include "core/PlayState.h"

#include <juce_core/juce_core.h>

#include <optional>

namespace morva::game
{

/** The game's files in its data folder: where each lives, reading them and writing them back.
    A reader that finds nothing usable gives the default. Every file is read bounded: at most
    its first maxFileBytes, and only as far as it is UTF-8 text without a NUL; what parses there
    is kept. A file that was not read whole (longer than the bound, not UTF-8, a NUL in it, a
    folder in its place, one that cannot be opened) is damaged: the player's progress may lie
    in what was not read, so before a new file is written there the damaged one is set aside
    whole under the name + asideSuffix (an earlier copy there gives way), never written over.
    A writer replaces the whole file through a temporary file beside it, so a reader sees the
    old content or the new, never a mix; a failed write leaves the old file as it was.

    Two games may run at once (two plug-in instances): before a record that grows over time is
    written (best score, stars, story progress, tallies, times, ranks) the file is read again
    and merged with it, so neither game takes back what the other saved.

    Without a folder nothing is read or written; while writes are not allowed (an isolated or
    suspended game) nothing is written. */
class GameSaveFiles
{
public:
    static constexpr const char* hiScoreFileName = "bimsy_hiscore.txt";
    static constexpr const char* volumeFileName = "bimsy_volume.txt";
    static constexpr const char* starsFileName = "bimsy_stars.txt";
    static constexpr const char* stars2FileName = "bimsy_stars2.txt";
    static constexpr const char* crownFileName = "bimsy_crown.txt";
    static constexpr const char* storyFileName = "bimsy_hime.txt";
    static constexpr const char* legacyStoryFileName = "bimsy_hime10.txt";
    static constexpr const char* rescueFileName = "bimsy_rescue.txt";
    static constexpr const char* timesFileName = "bimsy_times.txt";
    static constexpr const char* rankFileName = "bimsy_rank.txt";

    /** The most of a game file read. */
    static constexpr int maxFileBytes = 64 * 1024;
    /** A damaged file is kept beside the new one under its name with this ending. */
    static constexpr const char* asideSuffix = ".damaged";

    /** What a game file gave. */
    struct FileText
    {
        enum class State
        {
            missing, ///< nothing at the path
            whole,   ///< read whole: it may be replaced
            damaged  ///< read in part or not at all: it is set aside before it is replaced
        };
        juce::String text; ///< what could be read
        State state = State::missing;
    };

    GameSaveFiles (juce::File folder, bool writesAllowed);

    const juce::File& getFolder() const noexcept { return folder; }
    /** The file of that name in the folder; an empty File without a folder. */
    juce::File getFile (const char* name) const;

    void setWritesAllowed (bool allowed) noexcept { writesAllowed = allowed; }
    bool areWritesAllowed() const noexcept { return writesAllowed; }

    /** What a file holds as far as it can be read: its first maxFileBytes, up to the first
        byte that is not UTF-8 text or is a NUL (a UTF-8 byte-order mark is skipped). With
        wholeLines, a file read in part keeps only the lines that ended before the cut, so a
        number cut in two is never taken for a smaller one. */
    static FileText readFile (const juce::File& file, bool wholeLines);
    /** A file's text when it was read whole. */
    static std::optional<juce::String> readText (const juce::File& file);

    //==============================================================================
    // Reading, each file on its own.

    /** The best score in a hi-score file: the trimmed text as a 64-bit decimal, negative values
        as 0; 0 when the file is missing or unreadable. */
    static std::int64_t readHiScore (const juce::File& file);
    std::int64_t loadHiScore() const;
    savefile::RankRecord loadRank() const;
    bool hasCrown() const;
    /** The story's progress; a missing file with the older marker file beside it means the
        first story scene was seen. */
    savefile::StoryProgress loadStoryProgress() const;
    /** Lap 1 or 2; only the first lap's file can be in the old scale. */
    savefile::StarsText loadStars (int lap) const;
    savefile::BestTimes loadBestTimes() const;
    savefile::VolumeLevels loadVolume() const;
    /** Nothing when the file is missing (the tallies are then rebuilt from the stars). */
    std::optional<savefile::Tallies> loadRescue() const;

    //==============================================================================
    // Writing; each returns true when the file now holds the record.

    bool saveHiScore (std::int64_t hiScore) const;
    bool saveVolume (int musicLevel, bool musicOff, int effectsLevel, bool effectsOff) const;
    bool saveStars (int lap, const savefile::LapStars& stars) const;
    bool saveCrown() const;
    bool saveStoryProgress (const savefile::StoryProgress& progress) const;
    bool saveRescue (const savefile::Tallies& tallies) const;
    bool saveBestTimes (const savefile::BestTimes& times) const;
    bool saveRank (const savefile::RankRecord& record) const;

private:
    /** What can be read of the file; nothing when it is missing. */
    std::optional<juce::String> read (const char* name, bool wholeLines = true) const;
    /** A damaged file is moved aside first; when that fails nothing is written. */
    bool write (const char* name, const juce::String& text) const;

    juce::File folder;
    bool writesAllowed;
};

} // namespace morva::game
