/*
 * Builds the ending scene's sounds as lists of chip notes and works out the sung thank-you: its
 * start is put on the song's 0.6 s beat grid, and its keys are picked from the chords that
 * getEndingChordAt and getEndingChordNotes give for that time. The song grid starts at scene time
 * 5.3 s, with 2.4 s bars of four beats.
 */
#include "EndingSceneNotes.h"

#include <cmath>

namespace morva::game
{
namespace
{
constexpr float songStart = 5.3f, beat = 0.6f, bar = 2.4f;

bool chordHas (int chord, int key) noexcept
{
    // Wraps any key, negative ones too, into a pitch class 0..11: key 71 gives 11 and key -1 also
    // gives 11.
    const int pc = ((key % 12) + 12) % 12;
    for (const int n : getEndingChordNotes (chord))
        if (n == pc)
            return true;
    return false;
}
} // namespace

SceneNotes makeEndingDropTick (int dropCount)
{
    // The blip climbs a quarter tone for each drop, so 24 drops give 660 × 2 = 1320 Hz, one octave
    // up.
    return { makeSceneTone (pulse0, 660.0 * std::pow (2.0, dropCount / 24.0), 0.0, 0.05, 0.045f, 0.25f) };
}

SceneNotes makeColourReturnChime()
{
    SceneNotes notes;
    const double hz[] { 1568.0, 2093.0, 2637.0 };
    for (int i = 0; i < 3; ++i)
        notes.push_back (makeSceneTone (pulse1, hz[i], 0.05 * i, 0.07, 0.045f, 0.125f));
    return notes;
}

SceneNotes makeEndingSting()
{
    auto rise = makeSceneTone (pulse0, 330.0, 0.0, 0.2, 0.05f, 0.25f, true);
    rise.event.glideFrequency = 990.0;
    rise.event.glideVolume = 0.03f;
    return { rise, makeSceneTone (pulse0, 1320.0, 0.22, 0.06, 0.04f, 0.125f) };
}

SceneNotes makeEndingBoom (bool big)
{
    if (! big)
        return { makeSceneNoise (0.0, 0.16, 0.08f, 1.0f) };
    return { makeSceneTone (triangle, 55.0, 0.0, 0.45, 0.16f, 0.5f), makeSceneNoise (0.0, 0.55, 0.12f, 0.35f) };
}

SceneNotes makeRocketLaunch()
{
    SceneNotes notes;
    for (int i = 0; i < 6; ++i)
        notes.push_back (makeSceneNoise (0.1 * i, 0.1, 0.012f + 0.002f * (float) i, 1.4f + 0.35f * (float) i, true));
    return notes;
}

SceneNotes makeShutterSound()
{
    return { makeSceneNoise (0.0, 0.03, 0.09f, 2.0f), makeSceneNoise (0.07, 0.05, 0.08f, 1.2f) };
}

int getEndingChordAt (float songTime) noexcept
{
    static constexpr int chordOfBar[16] { 0, 0, 1, 2, 0, 0, 1, 2, 0, 0, 1, 2, 3, 2, 4, 4 };
    // The 0.01 s nudge keeps a time that lands exactly on a bar line from rounding down into the
    // bar before it. Negative song times give n below 2 and so chord 0.
    const int n = (int) std::floor ((songTime + 0.01f) / bar);
    if (n < 2)
        return 0;
    // From bar 2 on, the sixteen-bar round repeats: song time 30 s is bar 12, which reads entry
    // 10.
    return chordOfBar[(n - 2) % 16];
}

std::array<int, 3> getEndingChordNotes (int chord) noexcept
{
    static constexpr std::array<int, 3> chords[5] { { 11, 3, 6 }, { 9, 1, 4 }, { 4, 8, 11 }, { 8, 11, 3 }, { 6, 10, 1 } };
    // A chord outside 0..4 falls back to chord 0.
    return chords[chord >= 0 && chord < 5 ? chord : 0];
}

EndingSong makeEndingSong (float sceneTime)
{
    const float e = sceneTime - songStart;
    // The first beat of the grid that is at least 0.05 s after now. If that is beat index 3 of a
    // bar, it moves to the next bar's first beat.
    float d = std::ceil ((e + 0.05f) / beat) * beat;
    if ((int) std::lround (d / beat) % 4 == 3)
        d += beat;

    const int first = getEndingChordAt (d), second = getEndingChordAt (d + 1.2f);
    // Keys that get further and further from 75, alternating upward and downward, so the first
    // match is the chord note nearest 75.
    static constexpr int nearest[] { 75, 76, 74, 77, 73, 78, 72, 79, 71, 80, 70, 81 };
    int a = 75;
    for (const int key : nearest)
        if (chordHas (first, key))
        {
            a = key;
            break;
        }
    // The fallbacks are an octave above and below a. The upward search uses the first chord, while
    // b is searched in the chord at d + 1.2 s.
    int c = a + 12, b = a - 12;
    for (int k = a + 1; k <= a + 12; ++k)
        if (chordHas (first, k))
        {
            c = k;
            break;
        }
    for (int k = a - 1; k >= a - 12; --k)
        if (chordHas (second, k))
        {
            b = k;
            break;
        }

    EndingSong song;
    // Example: scene time 10.0 gives e = 4.7 and d = 4.8, with chord 0 at both times. Then a = 75,
    // c = 78 and b = 71, and the first note falls at 10.1.
    song.firstNoteTime = sceneTime + (d - e);
    song.keys = { a, c, c, a, b };
    for (int j = 0; j < 5; ++j)
        song.notes.push_back (makeSceneTone (pulse1, midiKeyFrequency (song.keys[(size_t) j]), (d - e) + 0.3 * j,
                                             j < 4 ? 0.27 : 0.87, 0.05f, 0.25f, true));
    return song;
}

} // namespace morva::game
