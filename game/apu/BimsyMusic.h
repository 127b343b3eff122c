#pragma once

// The game's music, compiled at build time from the scores in assets/music/ (see
// tools/music/compile_music.py for their notation). The generated source defines these.

#include "SongNote.h"

namespace morva::music
{

inline constexpr int mainSongTracks = 6;
inline constexpr int sceneSongTracks = 4;

/** The two songs the chip plays. */
struct SongBook
{
    /** Main song: lead, second voice, bass, drums, break fill, fever voice. */
    TrackTable main[mainSongTracks];
    /** Scene song: lead, second voice, bass, drums. */
    TrackTable scene[sceneSongTracks];
};

/** The game's own songs, from main_song.txt and scene_song.txt. */
extern const SongBook storedSongs;

/** The beat loop's melodic tables, Hz per 32 steps (0 rests), for voices 0 (tune),
    1 (broken chords) and 2 (bass) of each variant. */
enum class BeatVariant
{
    normal,
    drive,
    fever,
    result
};
inline constexpr int beatSteps = 32;
extern const double beatTables[4][3][beatSteps];

inline const double* beatTable (BeatVariant variant, int voice) noexcept
{
    return beatTables[static_cast<int> (variant)][voice];
}

/** What a note of the King-show jingle is, for restarting the jingle part-way. */
enum class JingleRole
{
    table,  ///< a note of the tune, bass, phrase or echo tables, or the closing sweep
    single, ///< a lone music note
    accent, ///< a lone effects note, dropped once the restart point is past its start
    glide,  ///< an effects slide
    hit     ///< a noise hit
};

struct JingleEvent
{
    int voice = 0;
    double start = 0.0, length = 0.0; ///< seconds from the jingle's start
    double frequency = 440.0;
    float volume = 0.0f, duty = 0.5f, noiseRate = 1.0f;
    bool sustain = false;
    double glideFrequency = 0.0;
    float glideVolume = -1.0f;
    bool music = false; ///< queued under the music tag
    JingleRole role = JingleRole::table;
};

/** The Super King POS show's jingle, in start order. */
extern const JingleEvent kingShowJingle[];
extern const int kingShowJingleCount;

} // namespace morva::music
