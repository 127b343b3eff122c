/*
 * Builds the story's sounds as fresh vectors of chip notes, each one made by makeSceneTone or
 * makeSceneNoise. Every note's delay counts in seconds from when the list is queued, so one list
 * plays as a single timed sequence. The cast arrival sounds are chosen by exact cast id. Nothing
 * is shared between calls.
 */
#include "SceneNotes.h"

#include <cmath>

namespace morva::game
{
// Sets only voice, delay, frequency, length, volume, duty and sustain; the glide fields and the
// noise rate keep ApuEvent's defaults unless the caller sets them afterwards.
SceneNote makeSceneTone (int voice, double frequency, double delay, double length, float volume, float duty, bool sustain)
{
    SceneNote n;
    n.voice = voice;
    n.delay = delay;
    n.event.frequency = frequency;
    n.event.length = length;
    n.event.volume = volume;
    n.event.duty = duty;
    n.event.sustain = sustain;
    return n;
}

SceneNote makeSceneNoise (double delay, double length, float volume, float rate, bool sustain)
{
    // Passes 440 Hz and duty 0.5 as fixed values and sets the noise rate afterwards.
    auto n = makeSceneTone (noise, 440.0, delay, length, volume, 0.5f, sustain);
    n.event.noiseRate = rate;
    return n;
}

double midiKeyFrequency (int key) noexcept
{
    // For example, key 69 gives 440, key 81 gives 880 and key 57 gives 220.
    return 440.0 * std::pow (2.0, (key - 69) / 12.0);
}

SceneNotes makeCardJingle()
{
    struct Note
    {
        int start, length;
        double hz;
    };
    // Starts and lengths count in eighth notes. Each length loses 0.01 s so that back-to-back
    // notes stay apart: {7, 2} gives delay 1.68 and length 0.47.
    static constexpr Note tune[] { { 1, 1, 622.25 }, { 2, 1, 830.61 }, { 3, 1, 1244.51 }, { 4, 1, 1108.73 },
                                   { 5, 1, 987.77 }, { 6, 1, 830.61 }, { 7, 2, 622.25 },  { 9, 1, 554.37 },
                                   { 10, 2, 739.99 }, { 12, 4, 622.25 } };
    SceneNotes notes;
    for (const auto& n : tune)
        notes.push_back (makeSceneTone (pulse0, n.hz, n.start * eighthNoteSeconds, n.length * eighthNoteSeconds - 0.01, 0.045f, 0.5f, true));

    // The bass changes every four eighths (0.96 s). Each note ends 0.01 s before the next begins,
    // and the pulse and triangle lines share the same timing.
    static constexpr double bassStarts[] { 0.0, 0.96, 1.92 };
    static constexpr double bassLengths[] { 0.95, 0.95, 1.91 };
    static constexpr double pulseBass[] { 246.94, 233.08, 369.99 };
    static constexpr double triangleBass[] { 207.65, 185.0, 164.81 };
    for (int i = 0; i < 3; ++i)
        notes.push_back (makeSceneTone (pulse1, pulseBass[i], bassStarts[i], bassLengths[i], 0.04f, 0.5f, true));
    for (int i = 0; i < 3; ++i)
        notes.push_back (makeSceneTone (triangle, triangleBass[i], bassStarts[i], bassLengths[i], 0.07f, 0.5f, true));
    // Six short noise ticks on eighths 4, 6, …, 14, which is delays 0.96 to 3.36 s.
    for (int eighth = 4; eighth <= 14; eighth += 2)
        notes.push_back (makeSceneNoise (eighth * eighthNoteSeconds, 0.06, 0.07f, 0.15f, false));
    return notes;
}

SceneNotes makeNameCardThud()
{
    return { makeSceneTone (triangle, 65.41, 0.0, 0.24, 0.16f, 0.5f, false), makeSceneNoise (0.0, 0.14, 0.1f, 0.22f, false) };
}

SceneNotes makeArrivalChime()
{
    // The second tone starts 0.07 s in, just after the first one's 0.06 s.
    return { makeSceneTone (pulse0, 1046.5, 0.0, 0.06, 0.045f, 0.25f, false), makeSceneTone (pulse0, 1568.0, 0.07, 0.09, 0.045f, 0.25f, false) };
}

SceneNotes makeArrivalSound (const juce::String& id)
{
    SceneNotes notes;
    if (id == "mossa")
    {
        auto slide = makeSceneTone (pulse1, 220.0, 0.0, 0.4, 0.045f, 0.25f, true);
        // The glide targets are 880 Hz and volume 0.
        slide.event.glideFrequency = 880.0;
        slide.event.glideVolume = 0.0f;
        notes.push_back (slide);
    }
    else if (id == "quib")
    {
        notes.push_back (makeSceneNoise (0.0, 0.05, 0.08f, 0.6f, false));
        notes.push_back (makeSceneTone (triangle, 196.0, 0.0, 0.08, 0.1f, 0.5f, false));
    }
    else if (id == "rumbo")
    {
        // Four noise bursts at 0, 0.2, 0.4 and 0.6 s.
        for (int i = 0; i < 4; ++i)
            notes.push_back (makeSceneNoise (0.2 * i, 0.1, 0.06f, 1.2f, false));
    }
    else if (id == "tesk")
    {
        for (int i = 0; i < 3; ++i)
            notes.push_back (makeSceneTone (pulse1, 330.0, 0.22 * i, 0.05, 0.035f, 0.5f, false));
    }
    else if (id == "zarra")
    {
        static constexpr double arpeggio[] { 523.25, 659.25, 783.99, 1046.5 };
        // Four rising tones 0.24 s apart, one on each eighth note.
        for (int i = 0; i < 4; ++i)
            notes.push_back (makeSceneTone (pulse1, arpeggio[i], 0.24 * i, 0.1, 0.04f, 0.25f, true));
    }
    else if (id == "pidge")
    {
        notes.push_back (makeSceneTone (pulse1, 392.0, 0.0, 0.3, 0.035f, 0.5f, true));
        notes.push_back (makeSceneTone (pulse1, 523.25, 0.32, 0.5, 0.035f, 0.5f, true));
    }
    else
    {
        for (int i = 0; i < 3; ++i)
            notes.push_back (makeSceneNoise (0.12 * i, 0.03, 0.05f, 2.0f, false));
    }
    return notes;
}

SceneNotes makePlanesSound()
{
    SceneNotes notes;
    // Six bursts 0.09 s apart whose rate climbs from 1.6 to 2.6.
    for (int k = 0; k < 6; ++k)
        notes.push_back (makeSceneNoise (0.09 * k, 0.1, 0.03f, 1.6f + 0.2f * (float) k, true));
    return notes;
}

SceneNotes makeAllHopFanfare()
{
    SceneNotes notes;
    static constexpr double rise[] { 523.25, 659.25, 783.99 };
    for (int i = 0; i < 3; ++i)
        notes.push_back (makeSceneTone (pulse0, rise[i], 0.12 * i, 0.11, 0.045f, 0.5f, true));
    // The top note enters at 0.36 s, after the rising tones at 0, 0.12 and 0.24 s, while the
    // triangle holds underneath for 0.96 s.
    notes.push_back (makeSceneTone (pulse0, 1046.5, 0.36, 0.6, 0.045f, 0.5f, true));
    notes.push_back (makeSceneTone (triangle, 130.81, 0.0, 0.96, 0.08f, 0.5f, true));
    return notes;
}

SceneNotes makeWhistleSound()
{
    SceneNotes notes;
    // Eight tones alternating between two pitches every 0.08 s, 0.64 s in all.
    for (int i = 0; i < 8; ++i)
        notes.push_back (makeSceneTone (pulse0, i % 2 == 0 ? 2217.5 : 2349.3, 0.08 * i, 0.08, 0.035f, 0.5f, true));
    return notes;
}

//==============================================================================
SceneNotes makeRouletteStepNote (int stepIndex)
{
    // Odd step numbers take the lower of the two pitches, so consecutive steps alternate.
    return { makeSceneTone (pulse0, stepIndex % 2 == 1 ? 988.0 : 1175.0, 0.0, 0.03, 0.05f, 0.25f, false) };
}

SceneNotes makeRouletteFanfare()
{
    SceneNotes notes;
    for (int i = 0; i < 3; ++i)
    {
        // Three pairs of tones 0.18 s apart, the second tone of each pair following 0.07 s after
        // the first.
        notes.push_back (makeSceneTone (pulse0, 1568.0, 0.18 * i, 0.06, 0.06f, 0.25f, true));
        notes.push_back (makeSceneTone (pulse0, 2093.0, 0.18 * i + 0.07, 0.08, 0.06f, 0.25f, true));
    }
    notes.push_back (makeSceneTone (triangle, 98.0, 0.0, 0.16, 0.1f, 0.5f, false));
    notes.push_back (makeSceneNoise (0.0, 0.1, 0.08f, 0.25f, false));
    return notes;
}

SceneNotes makePageFlipSound()
{
    auto slide = makeSceneTone (triangle, 1320.0, 0.0, 0.1, 0.05f, 0.5f, true);
    slide.event.glideFrequency = 660.0;
    // The short tone starts at 0.11 s, right after the 0.1 s slide.
    return { slide, makeSceneTone (pulse1, 1760.0, 0.11, 0.05, 0.04f, 0.125f, false) };
}

SceneNotes makeDemoTryNote()
{
    return { makeSceneTone (pulse0, 1760.0, 0.0, 0.045, 0.06f, 0.25f, false) };
}

} // namespace morva::game
