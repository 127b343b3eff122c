#pragma once

#include "SaveFileFormats.h"
#include "core/PlayState.h"

#include <juce_core/juce_core.h>

#include <optional>

namespace morva::game
{

/** The game's files in its data folder: where each lives, reading them and writing them back.
    A reader that finds nothing usable gives the default. Every file is read bounded, at most
    its first maxFileBytes, and line by line (SaveFileFormats.h): a line that is not text or
    not understood is skipped and the rest is still read, and so is a line the game never writes
    so (a repeated key, a field too many, a blank at either end of a line or two together, a
    flag other than 0 or 1, a number with a leading zero or a sign the game does not write, a
    scene the story does not hold); a last line without the line end the game writes was cut short and is not taken. The one-value files (best score, stars, crown)
    are written without a line end, so their value is taken without one (unless the bound cut
    the file).

    A file from which anything was skipped, or that was not read whole (longer than the bound,
    a folder or other entry in its place, one that cannot be opened), may hold progress the
    game could not read: before a new file is written there the old one is set aside whole
    (DamagedCopies: a few numbered copies of each file, newest first), never written over;
    when it cannot be set aside nothing is written. A writer replaces the whole file through a
    temporary file beside it, so a reader sees the old content or the new, never a mix; a
    failed write leaves the old file as it was.

    Two games may run at once (two plug-in instances): before a record that grows over time is
    written (best score, stars, story progress, tallies, times, ranks) the file is read again
    and merged with it, so neither game takes back what the other saved. The merges only raise
    a record (the better score, stars and times of the two, the union of scenes and unlocks,
    the larger tallies), and a reader takes no value from a line it could not read whole, so
    whatever the game took from a damaged file never lowers a record on disk.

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

    /** What could be read of a game file. */
    struct FileText
    {
        enum class State
        {
            missing, ///< nothing at the path
            whole,   ///< a file read to its end
            partial  ///< longer than the bound, not a file, or not to be opened: read in part or not at all
        };
        juce::MemoryBlock bytes; ///< at most maxFileBytes, as they are in the file
        State state = State::missing;
    };

    /** storyNames tell the seen keys and scenes of the game's story; a story line naming
        another is no line the game wrote. Without them every name is taken. */
    GameSaveFiles (juce::File folder, bool writesAllowed, savefile::StoryNames storyNames = {});

    const juce::File& getFolder() const noexcept { return folder; }
    /** The file of that name in the folder; an empty File without a folder. */
    juce::File getFile (const char* name) const;

    void setWritesAllowed (bool allowed) noexcept { writesAllowed = allowed; }
    /** Once the game's scenes are loaded. */
    void setStoryNames (savefile::StoryNames names) { storyNames = std::move (names); }
    bool areWritesAllowed() const noexcept { return writesAllowed; }

    /** A file's first maxFileBytes. Only a regular file is opened (a pipe in the file's place
        would never end). */
    static FileText readFile (const juce::File& file);

    //==============================================================================
    // Reading, each file on its own.

    /** The best score in a hi-score file: its text as a 64-bit decimal, negative values
        as 0; 0 when the file is missing or holds no number. */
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
    /** A record as read from its file, and whether the file may be replaced as it is. */
    template <typename Record>
    struct OnDisk
    {
        Record record {};
        bool intact = true; ///< missing, or read whole with nothing skipped
    };

    /** A line file's lines; with nothing there no lines and intact. */
    static OnDisk<savefile::FileLines> readLines (const juce::File& path, bool lastLineNeedsEnd);
    /** The best score in a hi-score file wherever it lies: the one reader of that file. */
    static OnDisk<std::int64_t> hiScoreIn (const juce::File& path);
    OnDisk<std::int64_t> hiScoreOnDisk() const;
    OnDisk<savefile::RankRecord> rankOnDisk() const;
    OnDisk<savefile::StoryProgress> storyProgressOnDisk() const;
    OnDisk<savefile::StarsText> starsOnDisk (int lap) const;
    OnDisk<savefile::BestTimes> bestTimesOnDisk() const;
    OnDisk<savefile::VolumeLevels> volumeOnDisk() const;
    /** Nothing when the file is missing or is no file. */
    OnDisk<std::optional<savefile::Tallies>> rescueOnDisk() const;

    /** Replaces the file's content; a file that is not intact is set aside first, and when
        that fails nothing is written. */
    bool write (const char* name, const juce::String& text, bool intact) const;

    juce::File folder;
    bool writesAllowed;
    savefile::StoryNames storyNames;
};

} // namespace morva::game
