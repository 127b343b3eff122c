// The Super King POS show's jingle: its parts and sides, and restarting it part-way so that
// it stays in step with a show already running.

#include "ChipTestSupport.h"
#include "apu/ExactlyEqual.h"

#include <gtest/gtest.h>

#include <map>

using namespace morva;
using namespace morva::test;

namespace
{
    // Voice indices as allQueued numbers them, 0 to 3.
    enum
    {
        P0,
        P1,
        TRI,
        NOI
    };

    // Plays the jingle from offset seconds into the show, on a fresh chip with the default gate,
    // and returns every queued event. A fresh chip per call lets two offsets be compared side by
    // side.
    std::vector<std::pair<int, ApuEvent>> jingleFrom (double offset, bool skipExtras = false)
    {
        BimsyApu chip;
        FakeGate gate;
        game::SoundCues cues (chip, gate);
        cues.playKingShowJingle (offset, skipExtras);
        return allQueued (chip);
    }

    // Time after the schedule lead. For a jingle joined at an offset, this equals show time minus
    // the offset.
    double delayOf (const ApuEvent& e)
    {
        return e.start - BimsyApu::scheduleLead;
    }
}

TEST (KingShowJingle, MusicPartsAreTaggedAndTheShowsStructureIsThere)
{
    const auto events = jingleFrom (0.0);
    std::map<int, int> music, effects;
    int sweep = 0;
    for (const auto& [voice, e] : events)
    {
        (e.musicTag ? music : effects)[voice]++;
        // Untagged P0 notes from 7.9 s on are the effects sweep, counted separately from P0's
        // tagged notes.
        if (voice == P0 && ! e.musicTag && delayOf (e) >= 7.9 - 1e-9)
            ++sweep;
        EXPECT_LE (delayOf (e) + e.length, 10.5) << "the show lasts about ten seconds";
    }
    // Music: the tune (31) and the hit's two notes on P0, the bass (23) and the hit on the
    // triangle, the phrase (7) and one more note on P1.
    EXPECT_EQ (music[P0], 33);
    EXPECT_EQ (music[TRI], 24);
    EXPECT_EQ (music[P1], 8);
    EXPECT_EQ (music[NOI], 0);
    EXPECT_EQ (sweep, 40) << "the rising sweep into the closing chord";
    EXPECT_GE (effects[NOI], 35);
    EXPECT_LE (effects[NOI], 45);
    EXPECT_GT (events.size(), 150u);
    // The whole show must fit the voice queues' capacity, or the end of the show would be lost.
    EXPECT_LT (events.size(), size_t (game::ChipVoice::capacity)) << "the whole jingle fits the queues";
}

TEST (KingShowJingle, RestartingPartWayPlaysWhatIsLeftOfEachNote)
{
    const auto whole = jingleFrom (0.0);
    const auto later = jingleFrom (2.05);

    // The tune's note at 2.0 s (one step, 0.08 s) starts at once with 0.03 s left.
    const auto note = std::find_if (later.begin(), later.end(), [] (auto& ve)
                                    { return ve.first == P0 && ve.second.musicTag && game::exactlyEqual (delayOf (ve.second), 0.0); });
    ASSERT_NE (note, later.end());
    EXPECT_NEAR (note->second.length, 0.03, 1e-9);

    // Everything else keeps its place on the show's timeline.
    for (const auto& [voice, e] : later)
    {
        // Notes at delay 0 are the ones cut at the join; their lengths, and a slide's pitch,
        // differ from the whole show's. Only notes that start later are matched against it.
        if (delayOf (e) > 0.0)
        {
            const bool found = std::any_of (whole.begin(), whole.end(), [&] (auto& w)
            {
                // A note at delay d when joined at 2.05 must appear in the whole show at d + 2.05,
                // on the same voice and at the same frequency.
                return w.first == voice && std::abs (delayOf (w.second) - 2.05 - delayOf (e)) < 1e-9
                       && game::exactlyEqual (w.second.frequency, e.frequency);
            });
            EXPECT_TRUE (found) << "voice " << voice << " at " << delayOf (e);
        }
    }
    EXPECT_TRUE (jingleFrom (11.0).empty()) << "a show that is over plays nothing";
}

TEST (KingShowJingle, ASlideJoinedPartWayStartsWhereItWouldBe)
{
    // The first effects slide on P1, joined a third of the way in.
    const auto whole = jingleFrom (0.0);
    const auto slide = std::find_if (whole.begin(), whole.end(), [] (auto& ve)
                                     { return ve.first == P1 && ve.second.glideFrequency > 0.0; });
    ASSERT_NE (slide, whole.end());
    const ApuEvent& s = slide->second;
    // Joins one third of the way through the slide.
    const double offset = delayOf (s) + s.length / 3.0;

    const auto later = jingleFrom (offset);
    const auto joined = std::find_if (later.begin(), later.end(), [&] (auto& ve)
                                      { return ve.first == P1 && game::exactlyEqual (ve.second.glideFrequency, s.glideFrequency)
                                               && game::exactlyEqual (delayOf (ve.second), 0.0); });
    ASSERT_NE (joined, later.end());
    // The slide's pitch moves exponentially, so a third of the way along it is f × (g/f)^(1/3).
    // For example, 400 gliding to 800 joins at about 504 Hz, with two thirds of the length left.
    EXPECT_NEAR (joined->second.frequency, s.frequency * std::pow (s.glideFrequency / s.frequency, 1.0 / 3.0), 1e-6);
    EXPECT_NEAR (joined->second.length, s.length * 2.0 / 3.0, 1e-9);
}

TEST (KingShowJingle, LaterShowsSkipTheExtrasOfTheMiddle)
{
    auto extrasBetween = [] (const std::vector<std::pair<int, ApuEvent>>& events, double offset)
    {
        int n = 0;
        for (const auto& [voice, e] : events)
        {
            const double at = delayOf (e) + offset;
            // Counts untagged P1 and NOI events whose show time, delay plus offset, falls in 5.6 s
            // to 6.4 s.
            if (! e.musicTag && (voice == P1 || voice == NOI) && at >= 5.6 - 1e-9 && at < 6.4 - 1e-9)
                ++n;
        }
        return n;
    };
    const auto first = jingleFrom (4.3, false);
    const auto later = jingleFrom (4.3, true);
    EXPECT_GT (extrasBetween (first, 4.3), 0);
    EXPECT_EQ (extrasBetween (later, 4.3), 0);
    // skipExtras drops exactly those events and nothing else, so the two lists differ by their
    // count.
    EXPECT_EQ (first.size() - later.size(), size_t (extrasBetween (first, 4.3)));
}

TEST (KingShowJingle, TheJingleClearsWhatWasQueuedAndSoundsOnTheSidesThatAreOn)
{
    struct Case
    {
        bool music, effects;
    };
    double both = 0.0;
    // Both sides come first, so both is set before the one-sided cases compare their level against
    // it.
    for (const Case& c : { Case { true, true }, Case { true, false }, Case { false, true } })
    {
        BimsyApu chip;
        chip.setSidesEnabled (c.music, c.effects);
        // A 100 Hz tone on voice 0, queued before the jingle. No event left afterwards may carry
        // that frequency.
        chip.queueTone (0, 100.0, 0.0, 30.0, 0.1f, 0.5f, 0.0f);
        FakeGate gate;
        game::SoundCues cues (chip, gate);
        cues.playKingShowJingle (0.0, false);
        for (const auto& [voice, e] : allQueued (chip))
            EXPECT_NE (e.frequency, 100.0) << "cleared first";
        // 10.5 s covers the whole show, matching the end bound checked in the structure test.
        const double level = rms (render (chip, 10.5).left);
        EXPECT_GT (level, 0.0);
        if (c.music && c.effects)
            both = level;
        else
            EXPECT_LT (level, both) << "one side alone is quieter than both";
    }
}
