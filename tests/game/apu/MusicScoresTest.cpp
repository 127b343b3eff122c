// The compiled music against the formats the chip relies on: each track's voice, size, span,
// kinds and opening notes, notes that keep to their sections so the song's jumps never cut
// into a note of another section, and the beat loop's tables.

#include "apu/BimsyMusic.h"
#include "apu/ExactlyEqual.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace morva;
using music::storedSongs;

namespace
{
    struct TrackShape
    {
        const char* name;
        TrackTable table;
        int count, firstStart, lastStart;
        std::set<int> kinds;
        SongNote opening; ///< the first note as the game's other parts expect it
    };

    bool sameNote (const SongNote& a, const SongNote& b)
    {
        return a.start == b.start && a.length == b.length && a.note == b.note && a.volume == b.volume && a.kind == b.kind;
    }
}

TEST (MusicScores, EachTrackHasItsSizeSpanKindsAndOpening)
{
    const auto& m = storedSongs.main;
    const auto& s = storedSongs.scene;
    const std::vector<TrackShape> shapes {
        { "main lead", m[0], 421, 7680, 70620, { 1 }, { 7680, 240, 74, 15, 1, 0 } },
        { "main second voice", m[1], 229, 1440, 70980, { 3 }, { 1440, 120, 59, 12, 3, 0 } },
        { "main bass", m[2], 206, 1920, 70680, { 0 }, { 1920, 706, 35, 15, 0, 0 } },
        { "main drums", m[3], 525, 1920, 70988, { 3, 4, 5, 6 }, { 1920, 60, 0, 15, 5, 0 } },
        { "main break fill", m[4], 61, 38382, 40268, { 3 }, { 38382, 6, 8, 15, 3, 0 } },
        { "main fever voice", m[5], 219, 40380, 70680, { 1 }, { 40380, 59, 71, 5, 1, 0 } },
        { "scene lead", s[0], 87, 0, 52800, { 2 }, { 0, 880, 83, 14, 2, 0 } },
        { "scene second voice", s[1], 218, 0, 52800, { 1, 2 }, {} },
        { "scene bass", s[2], 85, 0, 52800, { 0 }, {} },
        { "scene drums", s[3], 164, 0, 52800, { 4, 5, 6 }, { 0, 60, 0, 15, 4, 0 } },
    };

    for (const TrackShape& t : shapes)
    {
        SCOPED_TRACE (t.name);
        ASSERT_EQ (t.table.count, t.count);
        EXPECT_EQ (t.table.notes[0].start, t.firstStart);
        EXPECT_EQ (t.table.notes[t.count - 1].start, t.lastStart);
        if (t.opening.length > 0)
        {
            EXPECT_TRUE (sameNote (t.table.notes[0], t.opening));
        }
        std::set<int> kinds;
        for (int i = 0; i < t.count; ++i)
        {
            const SongNote& n = t.table.notes[i];
            kinds.insert (n.kind);
            EXPECT_GT (n.length, 0);
            EXPECT_LE (n.volume, 15);
            if (i > 0)
            {
                EXPECT_GE (n.start, t.table.notes[i - 1].start) << "sorted by start, note " << i;
            }
        }
        EXPECT_EQ (kinds, t.kinds);
    }
    EXPECT_TRUE (sameNote (storedSongs.main[1].notes[1], SongNote { 1560, 120, 71, 14, 3, 0 }));
}

TEST (MusicScores, NotesKeepToTheirSections)
{
    // Main song: the pick-up ends by 1920, the first strain's notes by the break (38382 for
    // the drums, 40320 for the rest), the fill stays in its bar, every note ends by 71040.
    for (int t = 0; t < music::mainSongTracks; ++t)
    {
        SCOPED_TRACE (testing::Message() << "main track " << t);
        for (const SongNote& n : storedSongs.main[t])
        {
            const int end = n.start + n.length;
            EXPECT_LE (end, 71040);
            if (n.start < 1920)
            {
                EXPECT_LE (end, 1920);
            }
            if (n.start < 40320)
            {
                EXPECT_LE (end, 40320);
            }
            if (t == 3)
            {
                EXPECT_FALSE (n.start >= 38382 && n.start < 40320) << "the fill has the noise voice here";
            }
            if (t == 4)
            {
                EXPECT_TRUE (n.start >= 38382 && end <= 40320);
            }
            if (t == 5)
            {
                EXPECT_GE (n.start, 40320);
            }
        }
    }
    // Scene song: two bars of introduction, the loop 4800 .. 43200, the ending to 53700;
    // every bar line the ending may jump from is clear of notes.
    for (int t = 0; t < music::sceneSongTracks; ++t)
    {
        SCOPED_TRACE (testing::Message() << "scene track " << t);
        for (const SongNote& n : storedSongs.scene[t])
        {
            const int end = n.start + n.length;
            EXPECT_LE (end, 53700);
            for (int line : { 4800, 43200 })
                if (n.start < line)
                {
                    EXPECT_LE (end, line);
                }
        }
    }
}

TEST (MusicScores, BeatTablesPlayInTuneAndTheirBassFollowsTheChords)
{
    using music::BeatVariant;
    for (BeatVariant v : { BeatVariant::normal, BeatVariant::drive, BeatVariant::fever, BeatVariant::result })
        for (int voice = 0; voice < 3; ++voice)
        {
            int notes = 0;
            for (int step = 0; step < music::beatSteps; ++step)
            {
                const double f = music::beatTable (v, voice)[step];
                if (game::exactlyEqual (f, 0.0))
                    continue;
                ++notes;
                const double semitones = 12.0 * std::log2 (f / 440.0);
                EXPECT_NEAR (semitones, std::round (semitones), 1e-9) << "equal-tempered";
                EXPECT_GT (f, voice == 2 ? 40.0 : 200.0);
                EXPECT_LT (f, voice == 2 ? 400.0 : 2000.0);
            }
            EXPECT_GE (notes, 4);
        }

    // The plain loop's bass: root, rest, octave, rest over A, F, G, A, with E3 on step 30.
    const double* bass = music::beatTable (BeatVariant::normal, 2);
    const double roots[] = { 110.0, 87.307, 97.999, 110.0 };
    for (int step = 0; step < 32; ++step)
    {
        SCOPED_TRACE (testing::Message() << "step " << step);
        const double root = roots[step / 8];
        if (step % 2 == 1)
        {
            EXPECT_EQ (bass[step], 0.0);
        }
        else if (step == 30)
            EXPECT_NEAR (bass[step], 164.814, 1e-3);
        else
            EXPECT_NEAR (bass[step], step % 4 == 0 ? root : 2.0 * root, 1e-2);
    }
}
