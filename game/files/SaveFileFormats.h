#pragma once

#include "core/PlayState.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>

/*  The game files' texts: each file's content read into a record and written back, and how a
    record merges with what another game wrote in the meantime. Pure functions: no file is
    touched here (GameSaveFiles does that).

    Reading is forgiving and bounded: lines are trimmed, what is not understood is skipped,
    numbers are read as 64-bit decimals that saturate and are then clamped to their field.
    Writing gives CR LF line ends and plain ASCII. */

namespace morva::game::savefile
{

/** Lines of a text, each trimmed; CR LF and LF both end a line. */
juce::StringArray splitLines (const juce::String& text);
/** Fields of a line, split at every single blank (two blanks give an empty field). */
juce::StringArray splitFields (const juce::String& line);
/** A C-style decimal: blanks, a sign, digits up to the first other character; no digits give
    0; magnitudes beyond 64 bits saturate. */
std::int64_t parseNumber (const juce::String& text);
/** parseNumber clamped into lo..hi. */
int parseClamped (const juce::String& text, int lo, int hi);
/** Lines joined, each ended by CR LF. */
juce::String joinLines (const juce::StringArray& lines);

//==============================================================================
/** bimsy_hiscore.txt: one decimal, no line end; negative counts as 0. */
std::int64_t parseHiScore (const juce::String& text);
juce::String formatHiScore (std::int64_t hiScore);

//==============================================================================
/** bimsy_volume.txt: "bgm L off" and "se L off"; levels 1..15. */
struct VolumeLevels
{
    int music = 10, effects = 10;
};
VolumeLevels parseVolume (const juce::String& text);
juce::String formatVolume (int musicLevel, bool musicOff, int effectsLevel, bool effectsOff);

//==============================================================================
inline constexpr int starsPerFile = ProgressRecords::stagesPerLap;
using LapStars = std::array<std::int8_t, starsPerFile>;

/** What a star file held. */
enum class StarsForm
{
    missing, ///< no file, or none that could be read
    current, ///< 256 digits and the mark "M"
    legacy,  ///< exactly 256 digits without the mark: the old scale, migrated here
    other    ///< anything else (cut short, edited by hand): read as it stands
};

struct StarsText
{
    LapStars stars {};
    StarsForm form = StarsForm::missing;
};

/** The first 256 characters, each minus "0" and clamped to 0..3. A legacy file (exactly 256
    digits, no mark) is on the old scale: 2 becomes 1 and 3 becomes 2. The second lap's file
    is never legacy (migrateLegacy false). */
StarsText parseStars (const juce::String& text, bool migrateLegacy);
/** 256 digits and "M", no line end. */
juce::String formatStars (const LapStars& stars);
/** The better of each stage's two counts. */
LapStars mergeStars (const LapStars& ours, const LapStars& theirs);

//==============================================================================
/** bimsy_hime.txt: the story's progress. */
struct StoryProgress
{
    static constexpr int mostSeen = 2048; ///< a longer list in a file is cut

    juce::StringArray seen;    ///< no duplicates, in order
    std::vector<int> unlocked; ///< 1..256, no duplicates
    juce::String lastPooled;
    int resumeStage = 0;       ///< 0..512

    bool operator== (const StoryProgress&) const = default;
};
StoryProgress parseStoryProgress (const juce::String& text);
juce::String formatStoryProgress (const StoryProgress& progress);
/** Ours, with every seen scene and unlocked stage of theirs that ours lacks added after ours;
    the last pooled scene and the resume stage stay ours (the last pooled scene is theirs when
    ours is empty). */
StoryProgress mergeStoryProgress (const StoryProgress& ours, const StoryProgress& theirs);

//==============================================================================
using Tallies = std::array<std::int64_t, ProgressRecords::castKinds>;

/** The cast ids, in kind order: the rescue file's keys. */
extern const std::array<const char*, ProgressRecords::castKinds> castIds;

/** bimsy_rescue.txt: "id tally" per kind; negative tallies count as 0. */
Tallies parseRescue (const juce::String& text);
juce::String formatRescue (const Tallies& tallies);
Tallies mergeTallies (const Tallies& ours, const Tallies& theirs);

//==============================================================================
inline constexpr int stagesWithTimes = 2 * ProgressRecords::stagesPerLap;
inline constexpr int slowestTime = 99999;
using BestTimes = std::array<int, stagesWithTimes>;

/** bimsy_times.txt: "stage hundredths" for stages 1..512 with a time, capped at 99999. */
BestTimes parseBestTimes (const juce::String& text);
juce::String formatBestTimes (const BestTimes& times);
/** The faster of each stage's two times (a time beats none). */
BestTimes mergeBestTimes (const BestTimes& ours, const BestTimes& theirs);

//==============================================================================
/** bimsy_rank.txt: the player's name, best time attack, whether the ranking was opened and
    the cached world boards. */
struct RankRecord
{
    std::string ownName;
    std::int64_t bestTimeAttack = 0;
    bool opened = false;
    std::array<WorldBoardCache, 2> boards;
};
RankRecord parseRank (const juce::String& text);
juce::String formatRank (const RankRecord& record);
/** Ours, with the faster time attack of the two, opened when either was, and their name and
    boards where ours has none. */
RankRecord mergeRank (const RankRecord& ours, const RankRecord& theirs);

} // namespace morva::game::savefile
