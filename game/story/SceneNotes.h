#pragma once

#include "apu/ApuEvent.h"

#include <juce_core/juce_core.h>

#include <vector>

/*  The story's own sounds as lists of chip notes: the card jingle, the name card's thud, the
    arrival chime and sounds of the cast, the page effects and the notes of a scene song. They
    are built as plain lists, so tests read exactly what would be queued; the overlay queues a
    list on its chip in one go, under the chip's lock.
*/

namespace morva::game
{

/** The chip's four voices, as the story's notes name them. */
enum SceneVoice
{
    pulse0,
    pulse1,
    triangle,
    noise
};

/** A prepared chip event on a voice (0, 1 pulse, 2 triangle, 3 noise), `delay` seconds from
    now; the chip adds its own 0.02 s lead and writes the start. */
struct SceneNote
{
    int voice = 0;
    ApuEvent event;
    double delay = 0.0;
};
using SceneNotes = std::vector<SceneNote>;

/** One tone (voice 0..2) or, on voice 3, one noise burst at rate 1: `length` seconds at `volume`,
    starting `delay` seconds from now; sustain holds its level instead of decaying. */
SceneNote makeSceneTone (int voice, double frequency, double delay, double length, float volume, float duty,
                         bool sustain = false);
/** One noise burst on voice 3 at a noise rate. */
SceneNote makeSceneNoise (double delay, double length, float volume, float rate, bool sustain = false);

/** 125 BPM: the story's musical time counts in eighth notes of 0.24 s. */
inline constexpr double eighthNoteSeconds = 0.24;

/** The card jingle of a scene that opens on the heroine's card (music). */
SceneNotes makeCardJingle();
/** The thud under the big name card, 0.5 s into it. */
SceneNotes makeNameCardThud();
/** The chime when a walk-in or a gathering has arrived. */
SceneNotes makeArrivalChime();
/** The sound of a gathering member walking on, by its cast id. */
SceneNotes makeArrivalSound (const juce::String& castId);
/** Page effects of a gathering: paper planes, everyone hops (music), a whistle. */
SceneNotes makePlanesSound();
SceneNotes makeAllHopFanfare();
SceneNotes makeWhistleSound();

/** The map's sounds: a roulette step (stepIndex: the step's number, odd ones lower), the
    fanfare when it settles, a page turn. */
SceneNotes makeRouletteStepNote (int stepIndex);
SceneNotes makeRouletteFanfare();
SceneNotes makePageFlipSound();
/** The time demo's note when the try tap has been seen through. */
SceneNotes makeDemoTryNote();

/** The frequency of a MIDI key: 440 x 2^((key - 69) / 12). */
double midiKeyFrequency (int key) noexcept;

} // namespace morva::game
