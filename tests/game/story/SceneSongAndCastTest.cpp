// A scene song's notes as queued on the chip, from its start and from a resume part-way; the
// story's own sound recipes; and the cast a chara= list puts on stage, with the entrances of a
// gathering.

#include "RecordingSceneHost.h"

#include "game/story/SceneCast.h"
#include "game/story/SceneSong.h"

#include <gtest/gtest.h>

#include <cmath>

namespace morva::game::testing
{
namespace
{
/** The song a scene's first page starts. */
SceneSong songOf (const char* songLine)
{
    // A one-scene script where zarra speaks and the song line is put on the first page.
    const auto scenes = readFixture ((std::string ("[s]\nchara=zarra\npage.zarra=la\nsong=") + songLine + "\n").c_str());
    SceneSong song;
    // The page's song is chosen before startSong, which must accept the line.
    song.setPageSong (0);
    EXPECT_TRUE (song.startSong (scenes[0], 0.0)) << songLine;
    return song;
}

TEST (SceneSong, NotesAreQueuedOnPulseZeroFromTheirStartOrTheRestOfAStartedOne)
{
    // A4 for two eighths, a rest of two, A5 for two, C4 for one.
    const auto song = songOf ("A4:2 R:2 A5:2 C4");
    // Starts and lengths are counted in eighths, and a note written with no length lasts one. The
    // rest takes eighths 2 and 3, so A5 starts at 4. Keys follow MIDI numbering: A4 = 69, A5 = 81,
    // C4 = 60.
    ASSERT_EQ (song.noteStarts(), (std::vector<int> { 0, 4, 6 }));
    ASSERT_EQ (song.noteLengths(), (std::vector<int> { 2, 2, 1 }));
    ASSERT_EQ (song.noteKeys(), (std::vector<int> { 69, 81, 60 }));
    struct Expected
    {
        double delay, length, hz;
    };
    struct Case
    {
        double from, delay;
        std::vector<Expected> notes;
    };
    // One eighth is 0.24 s: after the 0.96 s delay, A5 comes at 0.96 + 4 x 0.24 = 1.92 and C4 at
    // 2.4. Each note is 0.03 s short of its eighths, so two eighths give 0.45 and one gives 0.21.
    // From 1.0 s, A5 has played 0.04 s, which leaves 0.41, and C4 is due 0.44 s later. From 2.0 s
    // the song is over.
    for (const auto& c : { Case { 0.0, 0.96, { { 0.96, 0.45, 440.0 }, { 1.92, 0.45, 880.0 }, { 2.4, 0.21, 261.6256 } } },
                           Case { 1.0, 0.0, { { 0.0, 0.41, 880.0 }, { 0.44, 0.21, 261.6256 } } },
                           Case { 2.0, 0.5, {} } })
    {
        const auto notes = makeSceneSongNotes (song, c.from, c.delay);
        ASSERT_EQ (notes.size(), c.notes.size()) << "from " << c.from;
        for (size_t i = 0; i < notes.size(); ++i)
        {
            EXPECT_EQ (notes[i].voice, 0);
            EXPECT_NEAR (notes[i].delay, c.notes[i].delay, 1.0e-9) << c.from << " note " << i;
            EXPECT_NEAR (notes[i].event.length, c.notes[i].length, 1.0e-9) << c.from << " note " << i;
            EXPECT_NEAR (notes[i].event.frequency, c.notes[i].hz, 1.0e-3);
            EXPECT_FLOAT_EQ (notes[i].event.volume, 0.05f);
            EXPECT_FLOAT_EQ (notes[i].event.duty, 0.25f);
            EXPECT_TRUE (notes[i].event.sustain);
        }
    }
    EXPECT_NEAR (getSongBeatOrigin (0.0, 0.96), -0.96, 1.0e-12) << "eight eighths before song time 0";
    EXPECT_NEAR (getSongBeatOrigin (1.0, 0.0), -2.92, 1.0e-12);
}

TEST (SceneSong, TheStorysSoundsAreTheirRecipes)
{
    const auto jingle = makeCardJingle();
    double end = 0.0;
    for (const auto& n : jingle)
        end = std::max (end, n.delay + n.event.length);
    EXPECT_NEAR (end, 3.83, 1.0e-9) << "the jingle lasts its 16 eighths (less the gap)";

    const auto whistle = makeWhistleSound();
    ASSERT_EQ (whistle.size(), 8u);
    EXPECT_EQ (whistle[0].event.frequency, 2217.5);
    EXPECT_EQ (whistle[1].event.frequency, 2349.3);

    for (const char* id : { "rumbo", "pidge", "mossa", "tesk", "vonny", "quib", "zarra", "kelp" })
        EXPECT_FALSE (makeArrivalSound (id).empty()) << id;
    // vonny's arrival sound has three notes.
    EXPECT_EQ (makeArrivalSound ("vonny").size(), 3u) << "vonny and kelp tick";
    EXPECT_EQ (makeArrivalSound ("zarra")[3].event.frequency, 1046.5);
}

TEST (SceneCast, AListWithAnyUnknownIdHasNoCastAtAll)
{
    struct Case
    {
        const char* script;
        int mainCast;
    };
    // Any unknown id or an empty list gives -1, and so does the type=b demo scene. With zarra
    // first in the nine-name list the result is 6, where kelp alone gives 7. The repeated kelp is
    // accepted.
    for (const auto& c : { Case { "[s]\nchara=kelp\n", 7 }, Case { "[s]\nchara=kelp,nobody\n", -1 },
                           Case { "[s]\nchara=\n", -1 }, Case { "[s]\nchara=rumbo\ntype=b\ndemo=stack\n", -1 },
                           Case { "[s]\nchara=zarra,kelp,pidge,mossa,tesk,vonny,quib,rumbo,kelp\n", 6 },
                           Case { "[s]\nchara=zarra,kelp,pidge,mossa,tesk,vonny,quib,rumbo,nobody\n", -1 } })
    {
        const auto scenes = readFixture (c.script);
        EXPECT_EQ (getSceneMainCast (scenes[0]), c.mainCast) << c.script;
    }

    const auto nine = readFixture ("[s]\nchara=zarra,kelp,pidge,mossa,tesk,vonny,quib,rumbo,kelp\nhere=kelp\n");
    SceneCast cast;
    cast.castScene (nine[0]);
    EXPECT_TRUE (cast.gather());
    // Nine names fill eight slots.
    EXPECT_EQ (cast.slotCount(), 8);
    EXPECT_TRUE (cast.slot (1).present);
    // here=kelp puts kelp, slot 1, on stage at once with its entrance done. The others wait off
    // stage with an entrance clock of 99.
    EXPECT_EQ (cast.slot (1).entranceClock, 0.0f);
    EXPECT_FALSE (cast.slot (0).present);
    EXPECT_EQ (cast.slot (0).entranceClock, 99.0f);
}

TEST (SceneCast, GatheringMembersRunInFromTheNearerSideAndZarraLeapsFromAnArrivedTesk)
{
    const auto scene = readFixture ("[g]\nchara=tesk,zarra,mossa,quib\nhere=tesk\n")[0];
    const auto walkOn = [] (SceneCast& cast, const char* id, int slot)
    {
        cast.setPageSpeaker (id);
        // Making a friend the speaker brings it on, and the test checks the slot it lands in.
        ASSERT_EQ (cast.bringOnSpeaker(), slot) << id;
    };

    // Tesk still on her way: zarra runs in from the right like everyone else.
    SceneCast early;
    early.castScene (scene);
    early.advance (0.2f);
    walkOn (early, "zarra", 1);
    auto pose = early.getGatherSlotPosition (1);
    // Off the right edge of the 320-pixel screen.
    EXPECT_EQ (pose.x, 360.0f);
    EXPECT_EQ (pose.direction, 2);

    SceneCast cast;
    cast.castScene (scene);
    cast.advance (1.0f); // tesk's 0.8 s are over
    walkOn (cast, "zarra", 1);
    pose = cast.getGatherSlotPosition (1);
    // Beside tesk, at 124 + 10.
    EXPECT_EQ (pose.x, 124.0f + 10.0f) << "from beside tesk";
    cast.advance (0.48f); // half way
    pose = cast.getGatherSlotPosition (1);
    // Half of the leap is its top: 70 pixels above the standing y of 292.
    EXPECT_NEAR (pose.y, 292.0f - 70.0f, 1.0e-3) << "the top of the leap";
    EXPECT_EQ (pose.direction, 3);

    walkOn (cast, "mossa", 2);
    pose = cast.getGatherSlotPosition (2);
    // Mossa's place is on the left, so she enters off the left edge.
    EXPECT_EQ (pose.x, -40.0f) << "the left place is reached from the left";
    EXPECT_EQ (pose.direction, 3);

    walkOn (cast, "quib", 3);
    cast.advance (0.1f); // quib, 0.8 s: w = 1/8, the top of its first hop
    pose = cast.getGatherSlotPosition (3);
    // Quib's first hop is 8 pixels high.
    EXPECT_NEAR (pose.y, 292.0f - 8.0f, 1.0e-3);
    cast.advance (0.4f);
    // 0.1 + 0.4 = 0.5 s have passed since mossa came on, past her 0.45 s.
    EXPECT_EQ (cast.getGatherSlotPosition (2).x, 52.0f) << "mossa's 0.45 s are over: she stands at her place";

    CastSlot brief;
    brief.entranceSeconds = 0.01f;
    brief.entranceClock = 0.03f;
    // Entrance progress is clock over duration, with the duration raised to at least 0.05 s. So
    // 0.03 s on a 0.01 s entrance is still under 1, and 0.05 s reaches 1.
    EXPECT_LT (getEntranceProgress (brief), 1.0f) << "an entrance lasts at least 0.05 s";
    brief.entranceClock = 0.05f;
    EXPECT_EQ (getEntranceProgress (brief), 1.0f);
}

} // namespace
} // namespace morva::game::testing
