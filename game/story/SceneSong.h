#pragma once

#include "SceneNotes.h"

#include <vector>

/*  A scene's song: the song= lines of its pages parsed into notes in eighth notes, the part
    each page sings, after which note each character shows, and the notes queued on the chip.
    Tokens are a note name with its octave and an optional length ("C5", "c#4:2", "Bb3:3") or
    a rest ("R", "r:2"); anything else is skipped and takes no time.
*/

namespace morva::game
{

struct StoryScene;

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

/** The song of the scene that plays and the page it is on: the script page this page shows,
    the song's notes and where each page's part begins, this page's notes and when its
    characters show, the song's clock and its origin on the high-resolution clock, and the
    song time kept while the pause menu shows. Only its own methods change it, at the page
    layout's and the scene player's request. The default is "no song". */
class SceneSong
{
public:
    /** The script page this page shows; -1 for done, answer and ask pages. */
    void setPageSong (int scriptPage) noexcept { page = scriptPage; }
    /** Whether this page is sung. */
    void setSinging (bool sung) noexcept { sungPage = sung; }

    /** A song running from an earlier page goes on over this one. */
    bool isInsideRunningSong() const noexcept;
    /** The song that begins on this page: parsed from its song line on, its clock 0.96 s
        before song time 0. True when it has notes and is to be queued. */
    bool startSong (const StoryScene& scene, double hiResMs);
    /** The part of the song this page sings, and after which note each character shows. */
    void timeSungPage (const juce::StringArray& pageLines, int language);

    /** Seconds of song time at a high-resolution reading; negative before the song begins. */
    float getSongSeconds (double hiResMs) const noexcept { return (float) ((hiResMs - origin) / 1000.0); }
    /** The song's clock follows the high-resolution clock. */
    void follow (double hiResMs) noexcept { clock = getSongSeconds (hiResMs); }
    /** The characters of this page shown once the notes begun by now have sounded. */
    int countShownChars() const noexcept;
    /** This page's part is over. */
    bool isPagePartOver() const noexcept { return ! (clock < partEnd); }
    /** The song has a part for the page after this one. */
    bool goesOnOverNextPage() const noexcept;
    /** The song is over: what follows is spoken. */
    void endSong() noexcept { active = false; }

    /** The song's time is kept while the pause menu shows, and taken up again when it closes
        (no time passes for the song). */
    void holdSong (double hiResMs) noexcept { pausedSeconds = getSongSeconds (hiResMs); }
    void resumeSong (double hiResMs) noexcept { origin = hiResMs - 1000.0 * (double) pausedSeconds; }

    int pageSong() const noexcept { return page; }           ///< the song line of this page; -1 none
    bool songActive() const noexcept { return active; }     ///< a scene song runs
    bool singing() const noexcept { return sungPage; }      ///< this page is sung
    float songClock() const noexcept { return clock; }
    double clockOrigin() const noexcept { return origin; }  ///< high-resolution ms at song time 0
    int songFirstPage() const noexcept { return firstPage; }
    /** Eighth notes from song time 0, their lengths, their MIDI keys. */
    const std::vector<int>& noteStarts() const noexcept { return starts; }
    const std::vector<int>& noteLengths() const noexcept { return lengths; }
    const std::vector<int>& noteKeys() const noexcept { return keys; }
    /** Where each page's part begins, then where the last ends. */
    const std::vector<int>& songPageMarks() const noexcept { return pageMarks; }
    /** Song seconds at which this page's notes begin, and at which its part ends. */
    const std::vector<float>& noteTimes() const noexcept { return times; }
    float songEnd() const noexcept { return partEnd; }
    /** Characters shown once each note of this page has begun. */
    const std::vector<int>& revealCounts() const noexcept { return reveals; }

private:
    int page = -1;
    std::vector<int> starts, lengths, keys;
    std::vector<int> pageMarks;
    int firstPage = -1;
    std::vector<int> reveals;
    std::vector<float> times;
    float partEnd = 0.0f;
    float clock = 0.0f;
    double origin = 0.0;
    bool active = false;
    bool sungPage = false;
    float pausedSeconds = 0.0f;
};

/** The notes of the song on pulse voice 0 that have not ended by `fromSongTime`, timed so
    that song time fromSongTime sounds `delay` seconds from now; a note already begun keeps
    only its rest. */
SceneNotes makeSceneSongNotes (const SceneSong& song, double fromSongTime, double delay);

/** The beat loop's origin for a song queued so: delay - fromSongTime - 1.92 s from now, eight
    eighth notes before song time 0. */
double getSongBeatOrigin (double fromSongTime, double delay) noexcept;

} // namespace morva::game
