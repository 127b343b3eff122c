/*
 * Builds each sound of the ending celebration and the colour-restore show as a new list of chip
 * notes from fixed frequency tables, using makeSceneTone and makeSceneNoise. The count tick and
 * the arrival tone take their pitch from their arguments, and the ending arpeggio shifts its whole
 * table by k major thirds.
 */
#include "ShowNotes.h"

#include <algorithm>
#include <cmath>

namespace morva::game
{
namespace
{
// Makes a tone that starts at `from`, then gives its event `to` as the glide target; all other
// fields come from makeSceneTone as for any tone.
SceneNote glide (int voice, double from, double to, double delay, double length, float volume)
{
    auto n = makeSceneTone (voice, from, delay, length, volume, 0.5f, true);
    n.event.glideFrequency = to;
    return n;
}
} // namespace

SceneNotes makeEndingChime()
{
    static constexpr double hz[] { 2093.0, 2637.0, 3136.0, 4186.0 };
    SceneNotes notes;
    // Each note starts 0.05 s after the one before it; only the fourth and highest note holds for
    // 0.6 s instead of 0.06 s.
    for (int i = 0; i < 4; ++i)
        notes.push_back (makeSceneTone (pulse1, hz[i], 0.05 * i, i < 3 ? 0.06 : 0.6, 0.07f, 0.125f));
    notes.push_back (makeSceneTone (pulse0, 6279.0, 0.2, 0.45, 0.03f, 0.125f));
    notes.push_back (makeSceneNoise (0.0, 0.3, 0.06f, 0.9f));
    return notes;
}

SceneNotes makeEndingArpeggio (int k)
{
    static constexpr double hz[] { 493.88, 622.25, 739.99, 987.77, 1244.51, 1479.98 };
    // Each step of k raises every note four semitones: k = 1 multiplies by 2^(1/3), about 1.26.
    // The volume also drops 0.008 per step, so k = 2 plays at 0.034.
    const double shift = std::pow (2.0, 4.0 * k / 12.0);
    SceneNotes notes;
    for (int i = 0; i < 6; ++i)
        notes.push_back (makeSceneTone (triangle, hz[i] * shift, 0.07 * i, 0.3, 0.05f - 0.008f * (float) k, 0.5f));
    return notes;
}

SceneNotes makeEndingBlip()
{
    return { makeSceneTone (pulse0, 1760.0, 0.0, 0.025, 0.05f, 0.125f), makeSceneTone (pulse0, 2637.0, 0.03, 0.03, 0.04f, 0.125f) };
}

SceneNotes makeEndingBurst()
{
    return { glide (triangle, 392.0, 1568.0, 0.0, 0.16, 0.08f), makeSceneTone (triangle, 1568.0, 0.16, 0.22, 0.07f, 0.5f),
             makeSceneTone (pulse1, 3136.0, 0.16, 0.1, 0.03f, 0.125f) };
}

SceneNotes makeEndingHits()
{
    SceneNotes notes;
    for (int i = 0; i < 5; ++i)
        notes.push_back (makeSceneNoise (0.02 + 0.05 * i, 0.06, 0.02f - 0.003f * (float) i, 2.0f + 0.5f * (float) i, true));
    return notes;
}

SceneNotes makeRestoreOpening()
{
    return { makeSceneNoise (0.0, 0.05, 0.1f, 3.0f), makeSceneTone (triangle, 82.41, 0.0, 0.14, 0.1f, 0.5f) };
}

SceneNotes makeRestoreCountTick (int n)
{
    // Medal n becomes step n - 1, and n below 1 counts as 1. Each run of 255 steps climbs 1.5
    // octaves from 880 Hz, and each completed run adds a quarter octave, up to two runs. So n =
    // 256 gives 880 · 2^0.25, about 1046.5 Hz.
    const int step = std::max (n, 1) - 1;
    const int pass = std::clamp (step / 255, 0, 2);
    const double octaves = (double) (step % 255) / 255.0 * 1.5 + 0.25 * pass;
    return { makeSceneTone (pulse0, 880.0 * std::pow (2.0, octaves), 0.0, 0.03, 0.04f, 0.25f) };
}

SceneNotes makeRestoreSlide()
{
    return { glide (triangle, 220.0, 880.0, 0.0, 0.3, 0.08f) };
}

SceneNotes makeRestoreBurst()
{
    return { makeSceneTone (triangle, 55.0, 0.0, 0.5, 0.16f, 0.5f), makeSceneNoise (0.0, 0.7, 0.12f, 0.35f),
             makeSceneNoise (0.0, 0.12, 0.1f, 2.5f) };
}

SceneNotes makeRestoreArrivalTone (int i, int n)
{
    // Spreads i = 0 .. n - 1 evenly over two octaves from 523.25 Hz, so the last arrival plays
    // 2093 Hz; with one arrival the divisor is 1 and the tone stays at the base.
    const double rise = 2.0 * i / std::max (n - 1, 1);
    return { makeSceneTone (pulse1, 523.25 * std::pow (2.0, rise), 0.0, 0.05, 0.05f, 0.125f) };
}

SceneNotes makeRestoreChime()
{
    static constexpr double hz[] { 1046.5, 1318.5, 1568.0, 2093.0 };
    SceneNotes notes;
    for (int i = 0; i < 4; ++i)
        notes.push_back (makeSceneTone (pulse1, hz[i], 0.04 * i, i < 3 ? 0.05 : 0.4, 0.07f, 0.125f));
    notes.push_back (makeSceneTone (pulse0, 2637.0, 0.12, 0.36, 0.04f, 0.25f));
    return notes;
}

} // namespace morva::game
