#include "SaveFileFormats.h"

#include "PreferenceFiles.h"
#include "core/CastNames.h"
#include "core/Rankings.h"

#include <algorithm>
#include <bitset>
#include <cstring>
#include <limits>

namespace morva::game::savefile
{

const std::array<const char*, ProgressRecords::castKinds> castIds = game::castIds;

size_t characterLength (const std::uint8_t* p, size_t remaining) noexcept
{
    const auto lead = p[0];
    if (lead == 0)
        return 0;
    if (lead < 0x80)
        return 1;
    // The smallest code point of each length keeps out over-long forms.
    size_t extra = 0;
    std::uint32_t cp = 0, least = 0;
    if (lead >= 0xc2 && lead <= 0xdf) { extra = 1; cp = lead & 0x1fu; least = 0x80; }
    else if (lead >= 0xe0 && lead <= 0xef) { extra = 2; cp = lead & 0x0fu; least = 0x800; }
    else if (lead >= 0xf0 && lead <= 0xf4) { extra = 3; cp = lead & 0x07u; least = 0x10000; }
    else return 0;
    if (extra >= remaining)
        return 0;
    for (size_t k = 1; k <= extra; ++k)
    {
        if ((p[k] & 0xc0) != 0x80)
            return 0;
        cp = (cp << 6) | (p[k] & 0x3fu);
    }
    if (cp < least || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff))
        return 0;
    return extra + 1;
}

namespace
{
bool isText (const std::uint8_t* p, size_t size) noexcept
{
    for (size_t i = 0; i < size;)
    {
        const auto n = characterLength (p + i, size - i);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

/** Where the text starts: after a UTF-8 byte-order mark, when there is one. */
size_t textStart (const std::uint8_t* p, size_t size) noexcept
{
    return size >= 3 && p[0] == 0xef && p[1] == 0xbb && p[2] == 0xbf ? 3 : 0;
}

int parseClamped (std::int64_t value, int lo, int hi)
{
    return (int) std::clamp<std::int64_t> (value, lo, hi);
}

/** A flag as the game writes it. */
bool isFlag (const juce::String& field)
{
    return field == "0" || field == "1";
}

/** Whether a line's blanks are the ones the game writes: one blank between two fields, none at
    either end and none doubled, and no other white space (a tab, a CR within the line). "2 80 "
    is "2 800" with a bit flipped; trimmed, it would read as a best time of 0.80 s. */
bool hasWrittenBlanks (const std::uint8_t* line, size_t length) noexcept
{
    for (size_t i = 0; i < length; ++i)
    {
        const auto b = line[i];
        const bool blank = b == ' ' || (b >= '\t' && b <= '\r');
        if (blank && (b != ' ' || i == 0 || i + 1 == length || line[i - 1] == ' '))
            return false;
    }
    return true;
}
} // namespace

FileLines splitFileLines (const void* data, size_t size, bool lastLineNeedsEnd)
{
    FileLines file;
    const auto* bytes = static_cast<const std::uint8_t*> (data);
    size_t start = textStart (bytes, size);
    while (start < size)
    {
        const auto* lf = static_cast<const std::uint8_t*> (std::memchr (bytes + start, '\n', size - start));
        const bool ended = lf != nullptr;
        size_t end = ended ? (size_t) (lf - bytes) : size;
        const size_t next = ended ? end + 1 : size;
        if (ended && end > start && bytes[end - 1] == '\r')
            --end;

        const auto* line = bytes + start;
        const auto length = end - start;
        start = next;
        const bool blank = std::all_of (line, line + length, [] (std::uint8_t b) { return b == ' ' || b == '\t' || b == '\r'; });
        if (blank)
            continue;
        if ((! ended && lastLineNeedsEnd) || ! isText (line, length) || ! hasWrittenBlanks (line, length))
            ++file.skipped;
        else
            file.lines.add (juce::String::fromUTF8 (reinterpret_cast<const char*> (line), (int) length));
    }
    return file;
}

juce::String decodeFileText (const void* data, size_t size)
{
    const auto* bytes = static_cast<const std::uint8_t*> (data);
    std::string text;
    text.reserve (size);
    for (size_t i = textStart (bytes, size); i < size;)
    {
        const auto n = characterLength (bytes + i, size - i);
        if (n == 0)
        {
            text += "\xef\xbf\xbd";
            ++i;
            continue;
        }
        text.append (reinterpret_cast<const char*> (bytes + i), n);
        i += n;
    }
    return juce::String::fromUTF8 (text.data(), (int) text.size());
}

juce::StringArray splitFields (const juce::String& line)
{
    juce::StringArray fields;
    int start = 0;
    for (int i = 0;; ++i)
    {
        if (i == line.length() || line[i] == ' ')
        {
            fields.add (line.substring (start, i));
            start = i + 1;
        }
        if (i == line.length())
            break;
    }
    return fields;
}

std::optional<std::int64_t> parseWholeNumber (const juce::String& field)
{
    auto digits = field.getCharPointer();
    if (*digits == '-' || *digits == '+')
        ++digits;
    if (digits.isEmpty() || ! juce::String (digits).containsOnly ("0123456789"))
        return std::nullopt;
    return prefs::parseLeadingInteger (field);
}

namespace
{
enum class Sign { never, mayBeNegative };

/** A number field in the one form the game writes it (juce::String of an integer): "0", or
    digits without a leading zero, after a minus only where the game may write a value below
    zero. Any other number is none the game wrote: "02 4567" is "12 4567" with a bit flipped,
    and taking it would put stage 12's time on stage 2. Beyond 64 bits it saturates. */
std::optional<std::int64_t> parseWrittenNumber (const juce::String& field, Sign sign)
{
    auto digits = field.getCharPointer();
    const bool negative = sign == Sign::mayBeNegative && *digits == '-';
    if (negative)
        ++digits;
    const juce::String rest (digits);
    if (rest.isEmpty() || ! rest.containsOnly ("0123456789") || (rest[0] == '0' && (rest.length() > 1 || negative)))
        return std::nullopt;
    return prefs::parseLeadingInteger (field);
}
} // namespace

juce::String joinLines (const juce::StringArray& lines)
{
    juce::String text;
    for (const auto& line : lines)
        text << line << "\r\n";
    return text;
}

//==============================================================================
Read<std::int64_t> parseHiScore (const FileLines& file)
{
    Read<std::int64_t> read { 0, file.skipped };
    bool found = false;
    for (const auto& line : file.lines)
    {
        const auto number = found ? std::nullopt : parseWholeNumber (line);
        if (! number)
        {
            ++read.skipped;
            continue;
        }
        read.record = std::max<std::int64_t> (0, *number);
        found = true;
    }
    return read;
}

juce::String formatHiScore (std::int64_t hiScore)
{
    return juce::String (std::max<std::int64_t> (0, hiScore));
}

//==============================================================================
Read<VolumeLevels> parseVolume (const FileLines& file)
{
    Read<VolumeLevels> read { {}, file.skipped };
    bool musicRead = false, effectsRead = false;
    for (const auto& line : file.lines)
    {
        const auto fields = splitFields (line);
        // "bgm 10 1": the off flag may be missing, but is a flag when it is there.
        const bool shaped = fields.size() == 2 || (fields.size() == 3 && isFlag (fields[2]));
        const auto level = shaped ? parseWholeNumber (fields[1]) : std::nullopt;
        if (level && fields[0] == "bgm" && ! musicRead)
        {
            read.record.music = parseClamped (*level, 1, 15);
            musicRead = true;
        }
        else if (level && fields[0] == "se" && ! effectsRead)
        {
            read.record.effects = parseClamped (*level, 1, 15);
            effectsRead = true;
        }
        else
        {
            ++read.skipped;
        }
    }
    return read;
}

juce::String formatVolume (int musicLevel, bool musicOff, int effectsLevel, bool effectsOff)
{
    return joinLines ({ "bgm " + juce::String (musicLevel) + (musicOff ? " 1" : " 0"),
                        "se " + juce::String (effectsLevel) + (effectsOff ? " 1" : " 0") });
}

//==============================================================================
StarsText parseStars (const juce::String& text, bool migrateLegacy)
{
    constexpr juce::juce_wchar unreadable = 0xfffd;
    StarsText result;
    const int length = text.length();
    const bool marked = length > starsPerFile && text[starsPerFile] == 'M';
    if (! marked && text.containsChar ('M'))
    {
        // The mark away from its place: a byte was lost or added before it, and each place
        // after that one holds the next stage's stars or the last one's. Which place it was
        // cannot be told, so none is taken: moved stars would give stages stars never earned,
        // which merging would keep.
        result.form = StarsForm::shifted;
        result.skipped = std::min (starsPerFile, length) + 1;
        return result;
    }
    for (int i = 0; i < std::min (starsPerFile, length); ++i)
    {
        const auto c = text[i];
        if (c == unreadable && ! marked)
        {
            // Without the mark in its place nothing shows that what follows is still where it
            // belongs (a byte lost or added shifts every later stage): the rest is not taken.
            result.skipped += std::min (starsPerFile, length) - i;
            break;
        }
        // Anything else is no count the game wrote: a bit flipped in a "1" gives a "9", in a
        // "2" an "r", and taking them for 3 would give stars never earned, which merging keeps.
        if (c >= '0' && c <= '3')
            result.stars[(size_t) i] = (std::int8_t) (c - '0');
        else
            ++result.skipped;
    }

    const bool allDigits = length == starsPerFile && text.containsOnly ("0123456789");
    if (marked)
        result.form = StarsForm::current;
    else if (allDigits && migrateLegacy)
        result.form = StarsForm::legacy;
    else
        result.form = StarsForm::other;
    // After the mark the game writes nothing; a line end there is still no damage (a file saved
    // again elsewhere), a blank is.
    if (result.form != StarsForm::current || ! text.substring (starsPerFile + 1).replace ("\r\n", "\n").containsOnly ("\n"))
        ++result.skipped;

    if (result.form == StarsForm::legacy)
        for (auto& s : result.stars)
            s = s == 2 ? 1 : s == 3 ? 2 : s;
    return result;
}

juce::String formatStars (const LapStars& stars)
{
    juce::String text;
    text.preallocateBytes (starsPerFile + 2);
    for (const auto s : stars)
        text << juce::String::charToString ((juce::juce_wchar) ('0' + std::clamp ((int) s, 0, 3)));
    return text + "M";
}

LapStars mergeStars (const LapStars& ours, const LapStars& theirs)
{
    LapStars merged {};
    for (size_t i = 0; i < merged.size(); ++i)
        merged[i] = std::max (ours[i], theirs[i]);
    return merged;
}

//==============================================================================
Read<StoryProgress> parseStoryProgress (const FileLines& file, const StoryNames& names)
{
    const auto known = [] (const std::function<bool (const juce::String&)>& isKnown, const juce::String& name)
    { return ! isKnown || isKnown (name); };

    Read<StoryProgress> read { {}, file.skipped };
    auto& progress = read.record;
    bool lastRead = false, runRead = false;
    for (const auto& line : file.lines)
    {
        // Each line the game writes once: a second one is no record of the game's, and a
        // name the story does not hold is none either (a flipped byte in "story10").
        bool taken = false;
        if (line.startsWith ("seen "))
        {
            const auto key = line.substring (5);
            taken = progress.seen.size() < StoryProgress::mostSeen && known (names.isSeenKey, key) && ! progress.seen.contains (key);
            if (taken)
                progress.seen.add (key);
        }
        else if (line.startsWith ("last "))
        {
            const auto id = line.substring (5);
            taken = ! lastRead && known (names.isScene, id);
            if (taken)
                progress.lastPooled = id;
            lastRead = lastRead || taken;
        }
        else if (const auto run = line.startsWith ("run ") ? parseWrittenNumber (line.substring (4), Sign::never) : std::nullopt)
        {
            taken = ! runRead;
            if (taken)
                progress.resumeStage = parseClamped (*run, 0, 2 * ProgressRecords::stagesPerLap);
            runRead = true;
        }
        else if (const auto stage = line.startsWith ("unlock ") ? parseWrittenNumber (line.substring (7), Sign::never) : std::nullopt;
                 stage && *stage >= 1 && *stage <= ProgressRecords::stagesPerLap)
        {
            taken = std::find (progress.unlocked.begin(), progress.unlocked.end(), (int) *stage) == progress.unlocked.end();
            if (taken)
                progress.unlocked.push_back ((int) *stage);
        }
        if (! taken)
            ++read.skipped;
    }
    return read;
}

juce::String formatStoryProgress (const StoryProgress& progress)
{
    juce::StringArray lines;
    for (const auto& id : progress.seen)
        lines.add ("seen " + id);
    for (const int stage : progress.unlocked)
        lines.add ("unlock " + juce::String (stage));
    if (progress.lastPooled.isNotEmpty())
        lines.add ("last " + progress.lastPooled);
    if (progress.resumeStage > 0)
        lines.add ("run " + juce::String (progress.resumeStage));
    return joinLines (lines);
}

StoryProgress mergeStoryProgress (const StoryProgress& ours, const StoryProgress& theirs)
{
    auto merged = ours;
    for (const auto& id : theirs.seen)
        if (merged.seen.size() < StoryProgress::mostSeen)
            merged.seen.addIfNotAlreadyThere (id);
    for (const int stage : theirs.unlocked)
        if (std::find (merged.unlocked.begin(), merged.unlocked.end(), stage) == merged.unlocked.end())
            merged.unlocked.push_back (stage);
    if (merged.lastPooled.isEmpty())
        merged.lastPooled = theirs.lastPooled;
    return merged;
}

//==============================================================================
Read<Tallies> parseRescue (const FileLines& file)
{
    Read<Tallies> read { {}, file.skipped };
    std::bitset<ProgressRecords::castKinds> kindsRead;
    for (const auto& line : file.lines)
    {
        const int blank = line.indexOfChar (' ');
        const auto key = blank < 0 ? line : line.substring (0, blank);
        const auto value = blank < 0 ? std::nullopt : parseWrittenNumber (line.substring (blank + 1), Sign::never);
        const auto kind = std::find_if (castIds.begin(), castIds.end(), [&] (const char* id) { return key == id; });
        if (! value || kind == castIds.end())
        {
            ++read.skipped;
            continue;
        }
        const auto k = (size_t) (kind - castIds.begin());
        const auto tally = std::max<std::int64_t> (0, *value);
        if (kindsRead[k])
        {
            // A kind written twice: the larger tally stands, as a merge would keep it.
            ++read.skipped;
            read.record[k] = std::max (read.record[k], tally);
            continue;
        }
        kindsRead.set (k);
        read.record[k] = tally;
    }
    return read;
}

juce::String formatRescue (const Tallies& tallies)
{
    juce::StringArray lines;
    for (size_t k = 0; k < castIds.size(); ++k)
        lines.add (juce::String (castIds[k]) + " " + juce::String (std::max<std::int64_t> (0, tallies[k])));
    return joinLines (lines);
}

Tallies mergeTallies (const Tallies& ours, const Tallies& theirs)
{
    Tallies merged {};
    for (size_t k = 0; k < merged.size(); ++k)
        merged[k] = std::max (ours[k], theirs[k]);
    return merged;
}

//==============================================================================
Read<BestTimes> parseBestTimes (const FileLines& file)
{
    Read<BestTimes> read { {}, file.skipped };
    std::bitset<stagesWithTimes> stagesRead;
    for (const auto& line : file.lines)
    {
        // Two fields exactly: "2 8 0" is a blank flipped into "2 800", not 0.08 s.
        const auto fields = splitFields (line);
        const auto stage = fields.size() == 2 ? parseWrittenNumber (fields[0], Sign::never) : std::nullopt;
        const auto time = fields.size() == 2 ? parseWrittenNumber (fields[1], Sign::never) : std::nullopt;
        if (! stage || ! time || *stage < 1 || *stage > stagesWithTimes || *time <= 0)
        {
            ++read.skipped;
            continue;
        }
        const auto i = (size_t) *stage - 1;
        const int hundredths = (int) std::min<std::int64_t> (*time, slowestTime);
        if (stagesRead[i])
        {
            // A stage written twice (the game writes each once): the faster time stands.
            ++read.skipped;
            read.record[i] = std::min (read.record[i], hundredths);
            continue;
        }
        stagesRead.set (i);
        read.record[i] = hundredths;
    }
    return read;
}

juce::String formatBestTimes (const BestTimes& times)
{
    juce::StringArray lines;
    for (size_t i = 0; i < times.size(); ++i)
        if (times[i] > 0)
            lines.add (juce::String ((int) i + 1) + " " + juce::String (std::min (times[i], slowestTime)));
    return joinLines (lines);
}

BestTimes mergeBestTimes (const BestTimes& ours, const BestTimes& theirs)
{
    BestTimes merged {};
    for (size_t i = 0; i < merged.size(); ++i)
        merged[i] = ours[i] <= 0 ? theirs[i] : theirs[i] <= 0 ? ours[i] : std::min (ours[i], theirs[i]);
    return merged;
}

//==============================================================================
namespace
{
constexpr int intMax = std::numeric_limits<int>::max();

/** The board a "wrtotal" or "wr" line names, or -1. */
int boardOf (const juce::String& field)
{
    const auto b = parseWrittenNumber (field, Sign::never);
    return b && (*b == 0 || *b == 1) ? (int) *b : -1;
}

/** A number field's place in its line, and whether the game may write a value below zero there. */
struct NumberAt
{
    int place;
    Sign sign = Sign::never;
};

/** The fields at these places as numbers; nothing when one is missing or is no number. */
template <size_t count>
std::optional<std::array<std::int64_t, count>> numbersAt (const juce::StringArray& f, const std::array<NumberAt, count>& places)
{
    std::array<std::int64_t, count> numbers {};
    for (size_t i = 0; i < count; ++i)
    {
        const auto n = places[i].place < f.size() ? parseWrittenNumber (f[places[i].place], places[i].sign) : std::nullopt;
        if (! n)
            return std::nullopt;
        numbers[i] = *n;
    }
    return numbers;
}

/** The keys of the rank file read so far: the game writes each once, a board's totals once. */
struct RankKeysRead
{
    bool name = false, timeAttack = false, opened = false;
    std::array<bool, 2> totals {};
};

/** "wrtotal b total received hasSelf selfRank selfValue"; false when it is not one, or the
    board's totals were read already. */
bool readBoardTotals (RankRecord& record, RankKeysRead& keys, const juce::StringArray& f)
{
    const int b = boardOf (f[1]);
    // The player's rank and value are written as the server sent them, whatever their sign.
    const auto n = numbersAt<4> (f, { { { 2 }, { 3 }, { 5, Sign::mayBeNegative }, { 6, Sign::mayBeNegative } } });
    if (b < 0 || ! n || f.size() != 7 || ! isFlag (f[4]) || keys.totals[(size_t) b])
        return false;
    keys.totals[(size_t) b] = true;
    auto& cache = record.boards[(size_t) b];
    cache.totalPlayers = parseClamped ((*n)[0], 0, intMax);
    cache.entriesReceived = parseClamped ((*n)[1], 0, intMax);
    cache.hasSelf = f[4] == "1";
    cache.selfRank = parseClamped ((*n)[2], 0, intMax);
    cache.selfValue = (*n)[3];
    cache.live = true;
    return true;
}

/** "wr b rank value packedName"; false when it is not one or the board is full. */
bool readBoardEntry (RankRecord& record, const juce::StringArray& f)
{
    const int b = boardOf (f[1]);
    // An entry's rank and value are written as the server sent them, whatever their sign.
    const auto n = numbersAt<3> (f, { { { 2, Sign::mayBeNegative }, { 3, Sign::mayBeNegative }, { 4 } } });
    if (b < 0 || ! n || f.size() != 5)
        return false;
    auto& entries = record.boards[(size_t) b].entries;
    if ((int) entries.size() >= WorldBoardCache::maxEntries)
        return false;
    entries.push_back ({ parseClamped ((*n)[0], 0, intMax), (*n)[1], (std::uint64_t) std::max<std::int64_t> (0, (*n)[2]) });
    return true;
}

/** One line of the rank file into the record; false when it is none the file holds as the game
    writes it. A repeated time attack or opened line still gives the better of the two. */
bool readRankLine (RankRecord& record, RankKeysRead& keys, const juce::StringArray& f)
{
    if (f.size() < 2)
        return false;
    if (f[0] == "wrtotal")
        return readBoardTotals (record, keys, f);
    if (f[0] == "wr")
        return readBoardEntry (record, f);
    if (f.size() != 2)
        return false;
    if (f[0] == "name")
    {
        if (keys.name)
            return false;
        record.ownName = sanitizeRankName (f[1].toStdString());
        keys.name = true;
    }
    else if (const auto ta = f[0] == "ta" ? parseWrittenNumber (f[1], Sign::never) : std::nullopt)
    {
        const auto time = std::max<std::int64_t> (0, *ta);
        if (keys.timeAttack)
        {
            // The faster stands; a time beats none.
            if (time > 0 && (record.bestTimeAttack <= 0 || time < record.bestTimeAttack))
                record.bestTimeAttack = time;
            return false;
        }
        record.bestTimeAttack = time;
        keys.timeAttack = true;
    }
    else if (f[0] == "opened" && isFlag (f[1]))
    {
        if (keys.opened)
        {
            record.opened = record.opened || f[1] == "1";
            return false;
        }
        record.opened = f[1] == "1";
        keys.opened = true;
    }
    else
    {
        return false;
    }
    return true;
}
} // namespace

Read<RankRecord> parseRank (const FileLines& file)
{
    Read<RankRecord> read { {}, file.skipped };
    RankKeysRead keys;
    for (const auto& line : file.lines)
        if (! readRankLine (read.record, keys, splitFields (line)))
            ++read.skipped;
    return read;
}

juce::String formatRank (const RankRecord& record)
{
    juce::StringArray lines;
    lines.add ("name " + (record.ownName.empty() ? juce::String ("-") : juce::String (record.ownName)));
    lines.add ("ta " + juce::String (std::max<std::int64_t> (0, record.bestTimeAttack)));
    lines.add (juce::String ("opened ") + (record.opened ? "1" : "0"));
    for (int b = 0; b < 2; ++b)
    {
        const auto& cache = record.boards[(size_t) b];
        if (! cache.live)
            continue;
        lines.add ("wrtotal " + juce::String (b) + " " + juce::String (cache.totalPlayers) + " "
                   + juce::String (cache.entriesReceived) + " " + (cache.hasSelf ? "1" : "0") + " "
                   + juce::String (cache.selfRank) + " " + juce::String (cache.selfValue));
        for (const auto& e : cache.entries)
            lines.add ("wr " + juce::String (b) + " " + juce::String (e.rank) + " " + juce::String (e.value) + " "
                       + juce::String ((juce::uint64) e.packedName));
    }
    return joinLines (lines);
}

RankRecord mergeRank (const RankRecord& ours, const RankRecord& theirs)
{
    auto merged = ours;
    if (merged.ownName.empty())
        merged.ownName = theirs.ownName;
    if (theirs.bestTimeAttack > 0 && (merged.bestTimeAttack <= 0 || theirs.bestTimeAttack < merged.bestTimeAttack))
        merged.bestTimeAttack = theirs.bestTimeAttack;
    merged.opened = ours.opened || theirs.opened;
    for (size_t b = 0; b < merged.boards.size(); ++b)
        if (! merged.boards[b].live)
            merged.boards[b] = theirs.boards[b];
    return merged;
}

} // namespace morva::game::savefile
