#pragma once

#include "core/PlayState.h"

#include <juce_core/juce_core.h>

namespace morva::game
{

/** The game's files in its data folder: where each lives, reading them into the progress
    records and writing them back. A reader that finds nothing usable leaves the default; a
    writer replaces the whole file through a temporary file, so a reader sees the old content
    or the new, never a mix.

    Without a folder nothing is read or written; while writes are not allowed (an isolated or
    suspended game) nothing is written. */
class GameSaveFiles
{
public:
    static constexpr const char* hiScoreFileName = "bimsy_hiscore.txt";
    static constexpr const char* crownFileName = "bimsy_crown.txt";

    GameSaveFiles (juce::File folder, bool writesAllowed);

    const juce::File& getFolder() const noexcept { return folder; }
    /** The file of that name in the folder; an empty File without a folder. */
    juce::File getFile (const char* name) const;

    void setWritesAllowed (bool allowed) noexcept { writesAllowed = allowed; }
    bool areWritesAllowed() const noexcept { return writesAllowed; }

    /** The progress the files hold: the best score and the crown. */
    ProgressRecords loadProgress() const;

    /** Writes the best score as decimal text without a line end. False when nothing was
        written. */
    bool saveHiScore (std::int64_t hiScore) const;

    /** The best score in a hi-score file: the trimmed text read as a decimal integer, negative
        values as 0; 0 when the file is missing or unreadable. */
    static std::int64_t readHiScore (const juce::File& file);

private:
    juce::File folder;
    bool writesAllowed;
};

} // namespace morva::game
