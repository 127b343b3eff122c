#pragma once

#include "core/PlayState.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

/*  The game files' texts: each file's content read into a record and written back, and how a
    record merges with what another game wrote in the meantime. Pure functions: no file is
    touched here (GameSaveFiles does that).

    Reading is bounded and goes line by line: a line that is not UTF-8 text, or that the file's
    reader does not understand, is skipped and the lines after it are still read; a line is
    taken whole or not at all, so a number cut short or hit by a stray byte is never taken for
    another. A line that parses is still skipped when the game never writes it so: its key
    repeats an earlier line's (then the better of the two records stands: a flipped digit may
    have moved a record onto another's key), it carries more fields than its format has (a
    blank flipped into a number splits it), or its value is none the game writes (a flag
    other than 0 or 1, a scene the story does not hold). Each reader counts what it skipped: a
    file from which something was skipped may hold records the game could not read, and is
    kept before it is written over. A line is taken only with its blanks as the game writes
    them, one between two fields (a blank at either end or two together is a digit or a letter
    flipped, or a line edited); numbers are 64-bit decimals that saturate and are then clamped
    to their field. Writing gives CR LF line ends and plain
    ASCII. */

namespace morva::game::savefile
{

/** A file's lines as they can be read. */
struct FileLines
{
    juce::StringArray lines; ///< every line that is whole text, without its line end
    int skipped = 0;         ///< lines left out: not UTF-8 text (a NUL counts as none), cut short, or with blanks the game never writes
};

/** The lines of a file's bytes. LF ends a line (a CR before it is part of the end: the game
    writes CR LF, a file edited elsewhere may have LF alone); a UTF-8 byte-order mark at the
    start is left out. With lastLineNeedsEnd a non-blank last line without its line end was cut
    short (the game ends every line it writes) and is left out; the files of one value are
    written without one and pass false. A line with a blank at either end, two blanks together
    or other white space within it (a tab, a CR) is none the game wrote and is left out; a line
    of blanks alone holds nothing and is passed over. */
FileLines splitFileLines (const void* bytes, size_t size, bool lastLineNeedsEnd);
/** The length of the UTF-8 character at p (1..4 bytes), or 0 when the bytes there are no text:
    a NUL, a stray or missing continuation byte, an over-long form, a surrogate or a value past
    U+10FFFF, or a character cut by the end. */
size_t characterLength (const std::uint8_t* p, size_t remaining) noexcept;
/** The bytes as text, each byte that is not part of UTF-8 text (or is a NUL) standing as one
    U+FFFD, so that what follows keeps its place; a byte-order mark at the start is left out. */
juce::String decodeFileText (const void* bytes, size_t size);

/** Fields of a line, split at every single blank (two blanks give an empty field). */
juce::StringArray splitFields (const juce::String& line);
/** A field that is a number and nothing else (an optional sign and digits; beyond 64 bits it
    saturates); nothing for anything else, so "45x7" is not read as 45. */
std::optional<std::int64_t> parseWholeNumber (const juce::String& field);
/** Lines joined, each ended by CR LF. */
juce::String joinLines (const juce::StringArray& lines);

/** A record read from a file, and how much of the file it left out. */
template <typename Record>
struct Read
{
    Record record {};
    int skipped = 0; ///< lines (or star places) that were not taken as the game writes them
};

//==============================================================================
/** bimsy_hiscore.txt: one decimal, no line end; negative counts as 0. The first line that is
    a number gives the score; any other line is skipped. */
Read<std::int64_t> parseHiScore (const FileLines& file);
juce::String formatHiScore (std::int64_t hiScore);

//==============================================================================
/** bimsy_volume.txt: "bgm L off" and "se L off"; levels 1..15. The off flag (0 or 1) is never
    read back, and a line without it is taken; where a key repeats, the first line stands. */
struct VolumeLevels
{
    int music = 10, effects = 10;
};
Read<VolumeLevels> parseVolume (const FileLines& file);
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
    other,   ///< anything else (cut short, edited by hand): read as it stands
    shifted  ///< a mark away from its place: bytes lost or added before it, nothing taken
};

struct StarsText
{
    LapStars stars {};
    StarsForm form = StarsForm::missing;
    /** Places that were not a digit 0..3, plus one when the file is not in the current form
        or holds anything but line ends after its mark. A legacy file counts too: a current file cut
        just before its mark looks the same, and it is rewritten in the new scale at once. */
    int skipped = 0;
};

/** The first 256 characters, each a digit 0..3 that is the stage's stars; any other character
    is skipped and its stage has none. A legacy file (exactly 256 digits, no mark) is on the old
    scale: 2 becomes 1 and 3 becomes 2. The second lap's file is never legacy (migrateLegacy
    false). After a place that could not be read (U+FFFD, see decodeFileText) the places are
    read only when the mark stands where the game writes it, which shows that each place still
    belongs to its stage. A mark elsewhere shows that bytes were lost or added before it: no
    place is known to be its stage's any more, and nothing is taken. */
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
/** The names the story file may hold: the keys the game puts in its seen list and the ids of
    its scenes (the last pooled scene). One left empty takes every name. */
struct StoryNames
{
    std::function<bool (const juce::String&)> isSeenKey, isScene;
};
/** Each seen key and unlocked stage once; where "last" or "run" repeats, the first stands. */
Read<StoryProgress> parseStoryProgress (const FileLines& file, const StoryNames& names);
juce::String formatStoryProgress (const StoryProgress& progress);
/** Ours, with every seen scene and unlocked stage of theirs that ours lacks added after ours;
    the last pooled scene and the resume stage stay ours (the last pooled scene is theirs when
    ours is empty). */
StoryProgress mergeStoryProgress (const StoryProgress& ours, const StoryProgress& theirs);

//==============================================================================
using Tallies = std::array<std::int64_t, ProgressRecords::castKinds>;

/** The cast ids, in kind order: the rescue file's keys. */
extern const std::array<const char*, ProgressRecords::castKinds> castIds;

/** bimsy_rescue.txt: "id tally" per kind; negative tallies count as 0; where a kind repeats,
    the larger tally stands. */
Read<Tallies> parseRescue (const FileLines& file);
juce::String formatRescue (const Tallies& tallies);
Tallies mergeTallies (const Tallies& ours, const Tallies& theirs);

//==============================================================================
inline constexpr int stagesWithTimes = 2 * ProgressRecords::stagesPerLap;
inline constexpr int slowestTime = 99999;
using BestTimes = std::array<int, stagesWithTimes>;

/** bimsy_times.txt: "stage hundredths" for stages 1..512 with a time, capped at 99999; where a
    stage repeats, the faster time stands. */
Read<BestTimes> parseBestTimes (const FileLines& file);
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
/** Where a key repeats, the faster time attack and opened stand, and the first name and board
    totals; the "wr" lines are a board's entries and follow one another. */
Read<RankRecord> parseRank (const FileLines& file);
juce::String formatRank (const RankRecord& record);
/** Ours, with the faster time attack of the two, opened when either was, and their name and
    boards where ours has none. */
RankRecord mergeRank (const RankRecord& ours, const RankRecord& theirs);

} // namespace morva::game::savefile
