#pragma once

#include "SaveFileFormats.h"
#include "core/PlayState.h"

#include <juce_core/juce_core.h>

#include <optional>

namespace morva::game
{

/** The game's files in its data folder: where each lives, reading them and writing them back.
    A reader that finds nothing usable gives the default; every file is read bounded (a file
    larger than maxFileBytes counts as unreadable). A writer replaces the whole file through a
    temporary file beside it, so a reader sees the old content or the new, never a mix; a
    failed write leaves the old file as it was.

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

    /** The largest game file read. */
    static constexpr int maxFileBytes = 64 * 1024;

    GameSaveFiles (juce::File folder, bool writesAllowed);

    const juce::File& getFolder() const noexcept { return folder; }
    /** The file of that name in the folder; an empty File without a folder. */
    juce::File getFile (const char* name) const;

    void setWritesAllowed (bool allowed) noexcept { writesAllowed = allowed; }
    bool areWritesAllowed() const noexcept { return writesAllowed; }

    /** A file's whole text when it exists as a file, can be read and is not over maxFileBytes. */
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
    std::optional<juce::String> read (const char* name) const;
    bool write (const char* name, const juce::String& text) const;

    juce::File folder;
    bool writesAllowed;
};

} // namespace morva::game
