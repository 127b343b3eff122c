#pragma once

#include "SceneNotes.h"

/*  The sounds of the ending celebration and the colour-restore show as lists of chip notes, so
    tests read exactly what would be queued.
*/

namespace morva::game
{

/** The chime when the medal lands on the last stage. */
SceneNotes makeEndingChime();
/** One rising arpeggio of six triangle notes, k = 0, 1, 2 a major third higher each. */
SceneNotes makeEndingArpeggio (int k);
/** Two short high blips. */
SceneNotes makeEndingBlip();
/** The picture bursts: a rising glide into a high note. */
SceneNotes makeEndingBurst();
/** Five noise hits, quieter and brighter one after another. */
SceneNotes makeEndingHits();

/** The colour-restore show opens: a noise hit over a low note. */
SceneNotes makeRestoreOpening();
/** The count's tick for medal n (1..765): it climbs an octave and a half per big medal. */
SceneNotes makeRestoreCountTick (int n);
/** A triangle gliding up two octaves before the burst. */
SceneNotes makeRestoreSlide();
/** The burst of the three big medals. */
SceneNotes makeRestoreBurst();
/** The tone of arrival i of n: the tones rise two octaves across the wave. */
SceneNotes makeRestoreArrivalTone (int i, int n);
/** The chime when every friend has its colours. */
SceneNotes makeRestoreChime();

} // namespace morva::game
