// The two cues of points paid out, as the chip receives them: the count-up blips with their
// closing chord, and the Super King POS fanfare with its music part tagged.

#include "ChipTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace morva;
using namespace morva::test;
using game::SoundCues;

namespace
{
// Voice indices 0 to 3, in the order that getQueuedEvents takes them and that allQueued reports
// beside each event; the Super King table compares its voice column against them.
enum
{
    P0,
    P1,
    TRI,
    NOI
};

// Each queued start is the requested delay plus scheduleLead, so subtracting the lead gives back
// the delay the cue was asked for; a cue at delay 1.0 has its first blip start at 1.0 +
// scheduleLead.
double delayOf (const ApuEvent& e)
{
    return e.start - BimsyApu::scheduleLead;
}
} // namespace

TEST (PayoutCues, TheCountUpRisesAnOctaveAndAHalfWhateverItsLength)
{
    // The cases expect one blip for each whole 0.04 s of duration: 0.4 s gives 10, 0.8 s gives 20,
    // and 0.07 s gives 1.
    struct Case { double delay, duration; size_t blips; };
    for (const auto& c : { Case { 0.0, 0.07, 1 }, Case { 1.0, 0.4, 10 }, Case { 0.5, 0.8, 20 } })
    {
        SCOPED_TRACE (c.duration);
        BimsyApu chip;
        FakeGate gate;
        SoundCues (chip, gate).playCountUpSe (c.delay, c.duration);

        const auto blips = chip.getQueuedEvents (P0);
        ASSERT_EQ (blips.size(), c.blips);
        EXPECT_NEAR (blips.front().frequency, 880.0, 1e-9);
        // The last blip sits 1.5 (n - 1) / n octaves above 880 Hz, so the count climbs towards an
        // octave and a half whatever its length. For n = 10 that is 880 · 2^1.35, about 2243 Hz.
        // For n = 1 it is 880 Hz itself.
        EXPECT_NEAR (blips.back().frequency, 880.0 * std::pow (2.0, 1.5 * (double) (c.blips - 1) / (double) c.blips), 1e-6);
        for (size_t i = 0; i < blips.size(); ++i)
        {
            // Blips are 0.04 s apart but only 0.035 s long, so a 5 ms gap separates each one from
            // the next.
            EXPECT_NEAR (delayOf (blips[i]), c.delay + 0.04 * (double) i, 1e-9);
            EXPECT_NEAR (blips[i].length, 0.035, 1e-12);
            EXPECT_FLOAT_EQ (blips[i].volume, 0.045f);
            EXPECT_FLOAT_EQ (blips[i].duty, 0.25f);
            if (i > 0)
            {
                EXPECT_GT (blips[i].frequency, blips[i - 1].frequency);
            }
        }

        // C7 E7 G7 C8 when the count ends, the last held, over a noise burst.
        const auto chord = chip.getQueuedEvents (P1);
        // The chord starts when the count ends, at delay + duration, with notes 0.05 s apart. In
        // the 1.0 / 0.4 case they fall at 1.40, 1.45, 1.50 and 1.55 s, and only the fourth is held
        // for 0.4 s.
        ASSERT_EQ (chord.size(), 4u);
        const double notes[] { 2093, 2637, 3136, 4186 };
        for (size_t j = 0; j < 4; ++j)
        {
            EXPECT_NEAR (chord[j].frequency, notes[j], 1e-9);
            EXPECT_NEAR (delayOf (chord[j]), c.delay + c.duration + 0.05 * (double) j, 1e-9);
            EXPECT_NEAR (chord[j].length, j == 3 ? 0.4 : 0.06, 1e-12);
        }
        const auto noise = chip.getQueuedEvents (NOI);
        ASSERT_EQ (noise.size(), 1u);
        EXPECT_NEAR (delayOf (noise[0]), c.delay + c.duration, 1e-9);
        EXPECT_FLOAT_EQ (noise[0].noiseRate, 0.9f);
        EXPECT_NEAR (noise[0].length, 0.3, 1e-12);
        // The triangle voice takes no part in the count-up, and the loop below requires every
        // queued event to be untagged.
        EXPECT_EQ (chip.getQueuedEvents (TRI).size(), 0u);
        for (const auto& [voice, e] : allQueued (chip))
            EXPECT_FALSE (e.musicTag) << "an effect";
    }
}

TEST (PayoutCues, TheSuperKingFanfarePlaysAsMusicThenItsSparkleAsEffects)
{
    BimsyApu chip;
    FakeGate gate;
    SoundCues (chip, gate).playSuperKingSe();

    // Rows follow the order allQueued returns: voice by voice, and by time within each voice. For
    // the noise voice the frequency column holds the noise rate (see the comparison below). Only
    // the second pulse voice's four sparkle blips and the noise burst are untagged and
    // unsustained.
    struct Note { int voice; double delay, frequency, length; float volume; bool music, sustain; };
    const Note expected[] {
        { P0, .15, 987.77, .065, .05f, true, true },   { P0, .22, 1318.51, .065, .05f, true, true },
        { P0, .29, 1661.22, .065, .05f, true, true },  { P0, .36, 1975.53, .065, .05f, true, true },
        { P0, .43, 2637.02, .34, .055f, true, true },
        { P1, .15, 659.25, .065, .035f, true, true },  { P1, .22, 830.61, .065, .035f, true, true },
        { P1, .29, 987.77, .065, .035f, true, true },  { P1, .36, 1318.51, .065, .035f, true, true },
        { P1, .43, 1661.22, .34, .035f, true, true },
        { P1, .79, 2637.02, .04, .04f, false, false }, { P1, .83, 3322.44, .04, .04f, false, false },
        { P1, .87, 2637.02, .04, .04f, false, false }, { P1, .91, 3322.44, .04, .04f, false, false },
        { TRI, .15, 164.81, .26, .07f, true, true },   { TRI, .43, 329.63, .34, .07f, true, true },
        { NOI, .43, 0.9, .25, .07f, false, false },
    };
    const auto queued = allQueued (chip);
    // Requiring an exact count means any extra or missing event fails the test before the rows are
    // compared.
    ASSERT_EQ (queued.size(), std::size (expected));
    for (size_t i = 0; i < queued.size(); ++i)
    {
        SCOPED_TRACE (i);
        const auto& [voice, e] = queued[i];
        const auto& n = expected[i];
        EXPECT_EQ (voice, n.voice);
        EXPECT_NEAR (delayOf (e), n.delay, 1e-9);
        EXPECT_NEAR (voice == NOI ? (double) e.noiseRate : e.frequency, n.frequency, 1e-6);
        EXPECT_NEAR (e.length, n.length, 1e-12);
        EXPECT_FLOAT_EQ (e.volume, n.volume);
        EXPECT_EQ (e.musicTag, n.music);
        EXPECT_EQ (e.sustain, n.sustain);
    }
    // After the fanfare has tagged its notes as music, the chip's tag must be back at false, its
    // state before the cue.
    EXPECT_FALSE (chip.getMusicTag()) << "the tag is put back";
}

TEST (PayoutCues, NeitherCueSoundsWhenTheGameSaysNo)
{
    BimsyApu chip;
    FakeGate gate;
    gate.soundAllowed = false;
    // Setting the tag beforehand lets the test see that a refused fanfare does not touch it
    // either.
    chip.setMusicTag (true);
    SoundCues cues (chip, gate);
    cues.playCountUpSe (0.0, 0.4);
    cues.playSuperKingSe();
    // The refused gate leaves the queue empty for both cues.
    EXPECT_EQ (chip.getQueuedEventCount(), 0u);
    EXPECT_TRUE (chip.getMusicTag()) << "the music tag is left as it was";
}
