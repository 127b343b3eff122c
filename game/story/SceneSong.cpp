/*
 * Turns a scene's song= lines into notes counted in eighth notes, and times one sung page of them
 * against the high-resolution clock. parseSceneSong feeds each token to appendSongToken, which
 * advances a shared position, and marks where each page's part begins. SceneSong::startSong keeps
 * that result and sets the clock origin. timeSungPage then picks the current page's notes and asks
 * computeRevealCounts after which note each character shows. countShownChars reads those counts
 * while follow advances the clock, and makeSceneSongNotes turns the stored notes into chip notes
 * from any song time.
 */
#include "SceneSong.h"

#include "SceneScript.h"
#include "StoryRecords.h"

#include <algorithm>
#include <cmath>

namespace morva::game
{
namespace
{
juce::juce_wchar charAt (const juce::String& s, int i) noexcept
{
    // Past the end gives 0, so the character after a one-letter name reads as neither a sign nor a
    // digit.
    return i < s.length() ? s[i] : 0;
}

int semitoneOfLetter (juce::juce_wchar upper) noexcept
{
    // Semitones above C for the letters A to G. Callers pass only an uppercase A..G.
    static constexpr int semitones[] { 9, 11, 0, 2, 4, 5, 7 }; // A .. G
    return semitones[upper - 'A'];
}

bool isSmallKana (juce::juce_wchar c) noexcept
{
    static const juce::String smallKana (juce::CharPointer_UTF8 (
        "\xe3\x81\x81\xe3\x81\x83\xe3\x81\x85\xe3\x81\x87\xe3\x81\x89\xe3\x82\x83\xe3\x82\x85\xe3\x82\x87\xe3\x82\x8e"
        "\xe3\x82\xa1\xe3\x82\xa3\xe3\x82\xa5\xe3\x82\xa7\xe3\x82\xa9\xe3\x83\xa3\xe3\x83\xa5\xe3\x83\xa7\xe3\x83\xae"));
    return smallKana.containsChar (c);
}

bool isJoiningSign (juce::juce_wchar c) noexcept
{
    // An ideographic space, a space, the ideographic comma and full stop, the exclamation and
    // question marks both wide and narrow, the note sign, the corner quotes and the ellipsis.
    static const juce::String joining (juce::CharPointer_UTF8 (
        "\xe3\x80\x80 \xe3\x80\x81\xe3\x80\x82\xef\xbc\x81\xef\xbc\x9f!?\xe2\x99\xaa\xe3\x80\x8c\xe3\x80\x8d\xe2\x80\xa6"));
    return joining.containsChar (c);
}

std::vector<int> japaneseSyllableEnds (const juce::StringArray& lines)
{
    std::vector<int> syllables;
    // count runs over all lines as one text. Each syllable's entry is the count up to its last
    // joined character. Example: a syllable followed by two joining characters gives one entry, 3,
    // and joining characters before any syllable add none.
    int count = 0;
    for (const auto& line : lines)
        for (auto p = line.getCharPointer(); ! p.isEmpty(); ++p)
        {
            ++count;
            const auto c = *p;
            if (! isSmallKana (c) && ! isJoiningSign (c))
                syllables.push_back (count);
            else if (! syllables.empty())
                syllables.back() = count;
        }
    return syllables;
}

int countCodePoints (const juce::StringArray& lines)
{
    int n = 0;
    for (const auto& line : lines)
        n += line.length();
    return n;
}
} // namespace

void appendSongToken (ParsedSong& song, int& position, const juce::String& token)
{
    const auto t = token.trim();
    if (t.isEmpty())
        return;
    const int colon = t.indexOfChar (':');
    // A missing or non-positive length gives 1. Example: C5 and C5:0 last one eighth note, and
    // C5:3 lasts three.
    const int length = colon < 0 ? 1 : std::max (1, parseScriptInteger (t.substring (colon + 1)));
    const auto name = (colon < 0 ? t : t.substring (0, colon)).trim();
    if (name.isEmpty())
        return;

    const auto letter = juce::CharacterFunctions::toUpperCase (name[0]);
    if (letter >= 'A' && letter <= 'G')
    {
        int key = semitoneOfLetter (letter);
        int digitsAt = 1;
        if (charAt (name, 1) == '#')
            ++key, digitsAt = 2;
        else if (charAt (name, 1) == 'b')
            --key, digitsAt = 2;
        // A name without an octave digit is skipped and takes no time.
        if (! juce::CharacterFunctions::isDigit (charAt (name, digitsAt)))
            return;
        // Example: c#4 gives 0 + 1 + 48 + 12 = 61, and A4 gives 9 + 48 + 12 = 69.
        key += 12 * parseScriptInteger (name.substring (digitsAt)) + 12;
        song.starts.push_back (position);
        song.lengths.push_back (length);
        song.keys.push_back (key);
        position += length;
    }
    else if (name.length() == 1 && letter == 'R')
    {
        // Only R or r alone is a rest. It adds time but no note, which delays the next note's
        // start.
        position += length;
    }
}

ParsedSong parseSceneSong (const StoryScene& scene, int firstPage)
{
    ParsedSong song;
    int position = 0;
    // Stops at the first page without a song line. A negative firstPage starts at page 0.
    for (int i = std::max (0, firstPage); i < scene.pages.size() && i < scene.songs.size() && scene.songs[i].isNotEmpty(); ++i)
    {
        song.pageMarks.push_back (position);
        juce::StringArray tokens;
        tokens.addTokens (scene.songs[i], " \t\r\n", {});
        for (const auto& token : tokens)
            appendSongToken (song, position, token);
    }
    // The closing mark is always added, so pageMarks holds one more entry than there are sung
    // pages.
    song.pageMarks.push_back (position);
    return song;
}

std::vector<int> computeRevealCounts (const juce::StringArray& lines, int language, int noteCount)
{
    std::vector<int> counts;
    if (noteCount <= 0)
        return counts;
    const int chars = countCodePoints (lines);
    // Language 0 is the first of languageCodes, the Japanese base.
    if (language == 0)
    {
        const auto syllables = japaneseSyllableEnds (lines);
        // Note i shows through syllable i. Notes beyond the syllables keep the last one, and the
        // last note shows every character.
        for (int i = 0; i < noteCount; ++i)
            counts.push_back (i == noteCount - 1 || syllables.empty() ? chars
                                                                      : syllables[(size_t) std::min (i, (int) syllables.size() - 1)]);
        return counts;
    }
    // Example: 10 characters over 3 notes gives 3, 7, 10 (3.33 and 6.67 rounded to nearest).
    for (int i = 1; i <= noteCount; ++i)
        counts.push_back (i == noteCount ? chars : (int) std::nearbyint ((float) (i * chars) / (float) noteCount));
    return counts;
}

SceneNotes makeSceneSongNotes (const SceneSong& song, double from, double delay)
{
    SceneNotes notes;
    const auto& starts = song.noteStarts();
    const auto& lengths = song.noteLengths();
    const auto& keys = song.noteKeys();
    const size_t n = std::min ({ starts.size(), lengths.size(), keys.size() });
    for (size_t i = 0; i < n; ++i)
    {
        const double start = eighthNoteSeconds * starts[i];
        // Each note sounds 0.03 s shorter than its length. A note ending at or before from is
        // dropped.
        const double duration = eighthNoteSeconds * lengths[i] - 0.03;
        if (from >= start + duration)
            continue;
        SceneNote note;
        note.voice = 0;
        // Example: with from 1.0 and delay 0.5, a note at 0.8 s starts after 0.5 s and loses 0.2 s
        // of length. A note at 1.4 s starts after 0.9 s.
        note.delay = std::max (from, start) - from + delay;
        note.event.frequency = midiKeyFrequency (keys[i]);
        note.event.volume = 0.05f;
        note.event.duty = 0.25f;
        note.event.sustain = true;
        note.event.length = from > start ? duration - (from - start) : duration;
        notes.push_back (note);
    }
    return notes;
}

double getSongBeatOrigin (double fromSongTime, double delay) noexcept
{
    return delay - fromSongTime - 8.0 * eighthNoteSeconds;
}

//==============================================================================
bool SceneSong::isInsideRunningSong() const noexcept
{
    // Example: with firstPage 2 and four marks (three parts), pages 2 to 4 are inside the song.
    return active && firstPage >= 0 && page >= firstPage && page - firstPage + 1 < (int) pageMarks.size();
}

bool SceneSong::startSong (const StoryScene& scene, double hiResMs)
{
    // The current page becomes the song's first page. The clock starts at -0.96 s, so no
    // characters show before notes begin.
    auto song = parseSceneSong (scene, page);
    starts = std::move (song.starts);
    lengths = std::move (song.lengths);
    keys = std::move (song.keys);
    pageMarks = std::move (song.pageMarks);
    firstPage = page;
    active = ! starts.empty();
    clock = -0.96f;
    // With the chip's own 0.02 s lead, song time 0 sounds 0.98 s after the page began.
    origin = hiResMs + 980.0;
    return active;
}

void SceneSong::timeSungPage (const juce::StringArray& pageLines, int language)
{
    // j counts pages from the song's first page. Only notes starting in [m0, m1) belong to this
    // page, kept in song seconds.
    const int j = page - firstPage;
    const int m0 = pageMarks[(size_t) j], m1 = pageMarks[(size_t) j + 1];
    times.clear();
    for (int start : starts)
        if (start >= m0 && start < m1)
            times.push_back ((float) (eighthNoteSeconds * start));
    partEnd = (float) (eighthNoteSeconds * m1);
    reveals = computeRevealCounts (pageLines, language, (int) times.size());
}

int SceneSong::countShownChars() const noexcept
{
    // upper_bound counts the notes begun at or before the clock. With none begun, nothing shows;
    // otherwise the count is the last begun note's reveal.
    const auto started = std::upper_bound (times.begin(), times.end(), clock) - times.begin();
    return started > 0 && (size_t) started <= reveals.size() ? reveals[(size_t) started - 1] : 0;
}

bool SceneSong::goesOnOverNextPage() const noexcept
{
    // Example: firstPage 2, page 3 and four marks give 3 - 2 + 2 = 3 < 4, so page 4 still has a
    // part.
    return page - firstPage + 2 < (int) pageMarks.size();
}

} // namespace morva::game
