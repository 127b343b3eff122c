#include "SaveFileFormats.h"

#include "PreferenceFiles.h"
#include "core/CastNames.h"
#include "core/Rankings.h"

#include <algorithm>
#include <limits>

namespace morva::game::savefile
{

const std::array<const char*, ProgressRecords::castKinds> castIds = game::castIds;

juce::StringArray splitLines (const juce::String& text)
{
    juce::StringArray lines;
    lines.addLines (text);
    for (auto& line : lines)
        line = line.trim();
    return lines;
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

std::int64_t parseNumber (const juce::String& text)
{
    return prefs::parseLeadingInteger (text);
}

int parseClamped (const juce::String& text, int lo, int hi)
{
    return (int) std::clamp<std::int64_t> (parseNumber (text), lo, hi);
}

juce::String joinLines (const juce::StringArray& lines)
{
    juce::String text;
    for (const auto& line : lines)
        text << line << "\r\n";
    return text;
}

//==============================================================================
std::int64_t parseHiScore (const juce::String& text)
{
    return std::max<std::int64_t> (0, parseNumber (text.trim()));
}

juce::String formatHiScore (std::int64_t hiScore)
{
    return juce::String (std::max<std::int64_t> (0, hiScore));
}

//==============================================================================
VolumeLevels parseVolume (const juce::String& text)
{
    VolumeLevels levels;
    for (const auto& line : splitLines (text))
    {
        const auto fields = splitFields (line);
        if (fields.size() < 2)
            continue;
        if (fields[0] == "bgm")
            levels.music = parseClamped (fields[1], 1, 15);
        else if (fields[0] == "se")
            levels.effects = parseClamped (fields[1], 1, 15);
    }
    return levels;
}

juce::String formatVolume (int musicLevel, bool musicOff, int effectsLevel, bool effectsOff)
{
    return joinLines ({ "bgm " + juce::String (musicLevel) + (musicOff ? " 1" : " 0"),
                        "se " + juce::String (effectsLevel) + (effectsOff ? " 1" : " 0") });
}

//==============================================================================
StarsText parseStars (const juce::String& text, bool migrateLegacy)
{
    StarsText result;
    const int length = text.length();
    for (int i = 0; i < std::min (starsPerFile, length); ++i)
        result.stars[(size_t) i] = (std::int8_t) std::clamp ((int) text[i] - (int) '0', 0, 3);

    const bool marked = length > starsPerFile && text[starsPerFile] == 'M';
    const bool allDigits = length == starsPerFile && text.containsOnly ("0123456789");
    if (marked)
        result.form = StarsForm::current;
    else if (allDigits && migrateLegacy)
        result.form = StarsForm::legacy;
    else
        result.form = StarsForm::other;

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
StoryProgress parseStoryProgress (const juce::String& text)
{
    StoryProgress progress;
    for (const auto& line : splitLines (text))
    {
        if (line.startsWith ("seen "))
        {
            const auto id = line.substring (5).trim();
            if (progress.seen.size() < StoryProgress::mostSeen)
                progress.seen.addIfNotAlreadyThere (id);
        }
        else if (line.startsWith ("last "))
        {
            progress.lastPooled = line.substring (5).trim();
        }
        else if (line.startsWith ("run "))
        {
            progress.resumeStage = parseClamped (line.substring (4), 0, 2 * ProgressRecords::stagesPerLap);
        }
        else if (line.startsWith ("unlock "))
        {
            const auto stage = parseNumber (line.substring (7));
            if (stage >= 1 && stage <= ProgressRecords::stagesPerLap
                && std::find (progress.unlocked.begin(), progress.unlocked.end(), (int) stage) == progress.unlocked.end())
                progress.unlocked.push_back ((int) stage);
        }
    }
    return progress;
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
Tallies parseRescue (const juce::String& text)
{
    Tallies tallies {};
    juce::StringArray lines;
    lines.addLines (text);
    for (const auto& line : lines)
    {
        const int blank = line.indexOfChar (' ');
        const auto key = (blank < 0 ? line : line.substring (0, blank)).trim();
        const auto value = blank < 0 ? juce::String() : line.substring (blank + 1).trim();
        for (size_t k = 0; k < castIds.size(); ++k)
            if (key == castIds[k])
                tallies[k] = std::max<std::int64_t> (0, parseNumber (value));
    }
    return tallies;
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
BestTimes parseBestTimes (const juce::String& text)
{
    BestTimes times {};
    for (const auto& line : splitLines (text))
    {
        const auto fields = splitFields (line);
        if (fields.size() < 2)
            continue;
        const auto stage = parseNumber (fields[0]);
        const auto time = parseNumber (fields[1]);
        if (stage >= 1 && stage <= stagesWithTimes && time > 0)
            times[(size_t) stage - 1] = (int) std::min<std::int64_t> (time, slowestTime);
    }
    return times;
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
    const auto b = parseNumber (field);
    return b == 0 || b == 1 ? (int) b : -1;
}

void readBoardTotals (RankRecord& record, const juce::StringArray& f)
{
    const int b = boardOf (f[1]);
    if (b < 0)
        return;
    auto& cache = record.boards[(size_t) b];
    cache.totalPlayers = parseClamped (f[2], 0, intMax);
    cache.entriesReceived = parseClamped (f[3], 0, intMax);
    cache.hasSelf = f[4] == "1";
    cache.selfRank = parseClamped (f[5], 0, intMax);
    cache.selfValue = parseNumber (f[6]);
    cache.live = true;
}

void readBoardEntry (RankRecord& record, const juce::StringArray& f)
{
    const int b = boardOf (f[1]);
    if (b < 0)
        return;
    auto& entries = record.boards[(size_t) b].entries;
    if ((int) entries.size() >= WorldBoardCache::maxEntries)
        return;
    entries.push_back ({ parseClamped (f[2], 0, intMax), parseNumber (f[3]),
                         (std::uint64_t) std::max<std::int64_t> (0, parseNumber (f[4])) });
}
} // namespace

RankRecord parseRank (const juce::String& text)
{
    RankRecord record;
    for (const auto& line : splitLines (text))
    {
        const auto f = splitFields (line);
        if (f.size() < 2)
            continue;
        if (f[0] == "name")
            record.ownName = sanitizeRankName (f[1].toStdString());
        else if (f[0] == "ta")
            record.bestTimeAttack = std::max<std::int64_t> (0, parseNumber (f[1]));
        else if (f[0] == "opened")
            record.opened = f[1] == "1";
        else if (f[0] == "wrtotal" && f.size() >= 7)
            readBoardTotals (record, f);
        else if (f[0] == "wr" && f.size() >= 5)
            readBoardEntry (record, f);
    }
    return record;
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
