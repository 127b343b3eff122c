#pragma once

#include "SceneNotes.h"
#include "StoryRecords.h"

/*  A scene's song: the song= lines of its pages parsed into notes in eighth notes, the part
    each page sings, after which note each character shows, and the notes queued on the chip.
    Tokens are a note name with its octave and an optional length ("C5", "c#4:2", "Bb3:3") or
    a rest ("R", "r:2"); anything else is skipped and takes no time.
*/

namespace morva::game
{

/** A song parsed from the song= lines of consecutive sung pages. */
struct ParsedSong
{
    std::vector<int> starts, lengths, keys; ///< eighth notes from song time 0; MIDI keys (C4 = 60)
    std::vector<int> pageMarks;             ///< where each page's part begins, then where the last ends
};

/** Parses the song of consecutive sung pages from `firstPage` on (up to the first page
    without a song line). */
ParsedSong parseSceneSong (const StoryScene& scene, int firstPage);

/** One song token appended to a song at position p (eighth notes): a note or a rest moves p
    by its length; a token that is neither changes nothing. */
void appendSongToken (ParsedSong& song, int& position, const juce::String& token);

/** After which note each character of a sung page shows: Japanese by syllables (a small kana
    or a joining sign belongs to the syllable before it), other languages spread evenly; the
    last note always shows the whole page. One entry per note. */
std::vector<int> computeRevealCounts (const juce::StringArray& pageLines, int language, int noteCount);

/** The notes of the state's song on pulse voice 0 that have not ended by `fromSongTime`,
    timed so that song time fromSongTime sounds `delay` seconds from now; a note already
    begun keeps only its rest. */
SceneNotes makeSceneSongNotes (const ScenePlayState& state, double fromSongTime, double delay);

/** The beat loop's origin for a song queued so: delay - fromSongTime - 1.92 s from now, eight
    eighth notes before song time 0. */
double getSongBeatOrigin (double fromSongTime, double delay) noexcept;

} // namespace morva::game
