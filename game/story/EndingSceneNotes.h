#pragma once

#include "SceneNotes.h"

#include <array>

/*  The sounds of the ending scene as lists of chip notes, so tests read exactly what would be
    queued. Everything but the sung thank-you is an effect.
*/

namespace morva::game
{

/** A colour drop lands: a short blip that climbs a quarter tone with every drop so far. */
SceneNotes makeEndingDropTick (int dropCount);
/** A player's colours come back: three quick high notes. */
SceneNotes makeColourReturnChime();
/** 1.3 s after the finale bar: a rising glide and a high blip. */
SceneNotes makeEndingSting();
/** A firework bursts: a noise pop, or for the big one a low boom under a long dark noise. */
SceneNotes makeEndingBoom (bool big);
/** A rocket goes up: six soft noise steps climbing in rate. */
SceneNotes makeRocketLaunch();
/** The camera's shutter: two short noise clicks. */
SceneNotes makeShutterSound();

/** The five sung notes of the thank-you word and when they begin. */
struct EndingSong
{
    float firstNoteTime = 0.0f; ///< scene time of the first note
    std::array<int, 5> keys {}; ///< MIDI keys
    SceneNotes notes;           ///< music
};

/** The chord of the ending song at song time p (seconds from the song's start): 0 for bars 0
    and 1, then the song's sixteen-bar round. Chords 0..4 are B, A, E, G sharp minor and
    F sharp. */
int getEndingChordAt (float songTime) noexcept;
/** The pitch classes of a chord 0..4. */
std::array<int, 3> getEndingChordNotes (int chord) noexcept;
/** The thank-you sung from scene time T: on the next 0.6 s beat at least 0.05 s ahead (never
    the last beat of a bar), a, c, c, a, b with a the first chord's note nearest key 75, c the
    next of its notes above, b the next note of the chord 1.2 s later below a. */
EndingSong makeEndingSong (float sceneTime);

} // namespace morva::game
