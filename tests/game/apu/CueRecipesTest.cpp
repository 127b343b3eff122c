// The sound cues as the chip receives them: each recipe's notes (voice, delay, pitch or noise
// rate, length, volume, pan), and the rules that keep cues quiet.

#include "ChipTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace morva;
using namespace morva::test;
using game::SoundCues;

namespace
{
    // Voice indices as allQueued numbers them, 0 to 3. On NOI a note carries a noise rate where
    // the others carry a frequency, so queuedNotes reads a different field for it.
    enum
    {
        P0,
        P1,
        TRI,
        NOI
    };

    /** One queued note as the recipe states it; `pitch` is the noise rate on the noise voice. */
    struct Note
    {
        int voice;
        // delay is counted from the chip's schedule lead, so 0 means the note was queued to start
        // as early as the chip schedules anything.
        double delay, pitch, length;
        float volume;
        // pan and sustain default to centre and false, so most recipe rows list only voice, delay,
        // pitch, length and volume.
        float pan = 0.0f;
        bool sustain = false;
    };

    // Reads the chip back as Notes, voice by voice and each voice's queue in its stored order.
    // Subtracting scheduleLead recovers the recipe's delay: a note with start = scheduleLead +
    // 0.035 reads back as 0.035.
    std::vector<Note> queuedNotes (const BimsyApu& chip)
    {
        std::vector<Note> notes;
        for (const auto& [voice, e] : allQueued (chip))
            notes.push_back ({ voice, e.start - BimsyApu::scheduleLead, voice == NOI ? e.noiseRate : e.frequency,
                               e.length, e.volume, e.pan, e.sustain });
        return notes;
    }

    // expected is taken by value so it can be sorted here. actual is not sorted, so each voice's
    // queue must already be in start order for the index-by-index match to pass.
    void expectNotes (const std::vector<Note>& actual, std::vector<Note> expected)
    {
        // Sorting by voice, then delay, lets a recipe list its notes in any order. In "drum roll"
        // the NOI rows come first, but P1 (voice 1) sorts ahead of NOI (voice 3).
        auto byVoiceThenTime = [] (const Note& a, const Note& b)
        { return a.voice != b.voice ? a.voice < b.voice : a.delay < b.delay; };
        std::stable_sort (expected.begin(), expected.end(), byVoiceThenTime);
        // ASSERT stops the check on a size mismatch, so the loop below never indexes past the
        // shorter list.
        ASSERT_EQ (actual.size(), expected.size());
        for (size_t i = 0; i < actual.size(); ++i)
        {
            SCOPED_TRACE (testing::Message() << "note " << i);
            EXPECT_EQ (actual[i].voice, expected[i].voice);
            EXPECT_NEAR (actual[i].delay, expected[i].delay, 1e-9);
            // Pitch gets 1e-3 so rounded figures such as 402.6 or 4698.6 match. Times must agree
            // to 1e-9.
            EXPECT_NEAR (actual[i].pitch, expected[i].pitch, 1e-3);
            EXPECT_NEAR (actual[i].length, expected[i].length, 1e-9);
            EXPECT_NEAR (actual[i].volume, expected[i].volume, 1e-6);
            EXPECT_NEAR (actual[i].pan, expected[i].pan, 1e-6);
            EXPECT_EQ (actual[i].sustain, expected[i].sustain);
        }
    }

    // One cue call, named for the trace, and the notes it must queue on a fresh chip.
    struct Recipe
    {
        const char* name;
        std::function<void (SoundCues&)> play;
        std::vector<Note> notes;
    };
}

TEST (CueRecipes, EachCueQueuesItsNotes)
{
    // Twenty-five gulps, all at time 0: more than the cascade's 20-note limit checked at the end.
    const std::vector<double> gulps (25, 0.0);
    // Every row runs with the gate's defaults: sound and jingles allowed, music, ticker and fever
    // off, clock 0. Worked figures: "rise" multiplies by 1.22 every 0.02 s (330 → 402.6 → 491.172
    // → 599.22984). The cascade falls 55 Hz per gulp from 1400 (1345 at 0.1 s, 1290 at 0.25 s).
    const std::vector<Recipe> recipes {
        { "chime", [] (SoundCues& c) { c.playChimeSe(); },
          { { P1, 0, 523, .06, .08f }, { P1, .035, 659, .06, .08f }, { P1, .07, 784, .06, .08f }, { P1, .105, 1047, .06, .08f } } },
        { "chain of 3", [] (SoundCues& c) { c.playChainSe (3); },
          { { P1, 0, 523, .04, .08f }, { P1, .04, 784, .04, .08f }, { P1, .08, 1047, .08, .08f }, { P1, .17, 1407, .1, .07f } } },
        { "chain of 1", [] (SoundCues& c) { c.playChainSe (1); },
          { { P1, 0, 523, .04, .08f }, { P1, .04, 784, .04, .08f }, { P1, .08, 1047, .08, .08f } } },
        { "buzz", [] (SoundCues& c) { c.playBuzzSe(); }, { { NOI, 0, .5, .1, .1f }, { NOI, .1, .3, .12, .08f } } },
        { "beep with no song", [] (SoundCues& c) { c.playBeepSe(); }, { { P0, 0, 880, .018, .04f } } },
        { "fanfare", [] (SoundCues& c) { c.playFanfareSe(); },
          { { P1, 0, 784, .09, .08f }, { P1, .07, 988, .09, .08f }, { P1, .14, 1175, .09, .08f }, { P1, .21, 1568, .09, .08f } } },
        { "count-up tick 3", [] (SoundCues& c) { c.playCountUpTickSe (3); }, { { P0, 0, 750, .018, .035f } } },
        { "count-up tick 40", [] (SoundCues& c) { c.playCountUpTickSe (40); }, { { P0, 0, 1140, .018, .035f } } },
        { "star 2", [] (SoundCues& c) { c.playStarSe (2); }, { { P1, 0, 1760, .05, .08f }, { P1, .05, 2349, .14, .08f } } },
        { "star 3", [] (SoundCues& c) { c.playStarSe (3); },
          { { P1, 0, 1976, .05, .08f }, { P1, .05, 2637, .3, .08f }, { TRI, .05, 523, .3, .07f } } },
        { "rise", [] (SoundCues& c) { c.playRiseSe(); },
          { { TRI, 0, 330, .04, .06f }, { TRI, .02, 402.6, .04, .06f }, { TRI, .04, 491.172, .04, .06f },
            { TRI, .06, 599.22984, .04, .06f }, { TRI, .08, 731.0604, .04, .06f }, { TRI, .1, 891.89369, .04, .06f } } },
        { "success", [] (SoundCues& c) { c.playSuccessSe(); },
          { { P1, 0, 1047, .07, .08f }, { P1, .055, 1319, .07, .08f }, { P1, .11, 1568, .07, .08f },
            { P1, .165, 2093, .32, .07f }, { TRI, .165, 523, .32, .07f } } },
        { "tap", [] (SoundCues& c) { c.playTapSe(); }, { { TRI, 0, 440, .04, .05f } } },
        { "grab", [] (SoundCues& c) { c.playGrabSe(); }, { { TRI, 0, 330, .05, .06f }, { TRI, .05, 520, .07, .06f } } },
        { "release", [] (SoundCues& c) { c.playReleaseSe(); }, { { NOI, 0, .25, .08, .07f } } },
        { "drum roll", [] (SoundCues& c) { c.playDrumRollSe(); },
          { { NOI, 0, 1.0, .035, .05f }, { NOI, .055, 1.15, .035, .05f }, { NOI, .11, 1.3, .035, .05f },
            { NOI, .165, 1.45, .035, .05f }, { NOI, .22, 1.6, .035, .05f }, { NOI, .275, 1.75, .035, .05f },
            { NOI, .33, 1.9, .035, .05f }, { NOI, .385, 2.05, .035, .05f }, { NOI, .44, 2.2, .035, .05f },
            { NOI, .495, 2.35, .035, .05f }, { P1, .1, 784, .08, .06f }, { P1, .26, 988, .08, .06f }, { P1, .42, 1175, .08, .06f } } },
        { "POS!", [] (SoundCues& c) { c.playPosSe(); },
          { { P1, 0, 392, .09, .08f }, { P1, .07, 523, .09, .08f }, { P1, .14, 659, .09, .08f }, { P1, .21, 784, .09, .08f },
            { NOI, 0, .6, .15, .06f } } },
        { "tick", [] (SoundCues& c) { c.playTickSe(); }, { { TRI, 0, 240, .03, .03f } } },
        { "time bonus", [] (SoundCues& c) { c.playTimeBonusSe(); },
          { { TRI, 0, 784, .09, .06f }, { TRI, .05, 1047, .09, .06f }, { TRI, .1, 1319, .09, .06f } } },
        { "star bonus", [] (SoundCues& c) { c.playStarBonusSe(); },
          { { P0, .05, 1568, .07, .07f }, { P0, .1, 1319, .07, .07f }, { P0, .15, 1047, .07, .07f },
            { P0, .2, 1319, .07, .07f }, { P0, .25, 2093, .07, .07f } } },
        { "fever", [] (SoundCues& c) { c.playFeverSe(); },
          { { P1, 0, 523, .08, .09f }, { P1, .04, 659, .08, .09f }, { P1, .08, 784, .08, .09f },
            { P1, .12, 1047, .08, .09f }, { P1, .16, 1319, .08, .09f }, { P1, .2, 1568, .08, .09f } } },
        { "count 4", [] (SoundCues& c) { c.playCountSe (4); }, { { P0, 0, 480, .05, .05f } } },
        { "cascade of 3 over 0.6 s", [] (SoundCues& c) { c.playCascadeSe (std::vector<double> { 0.0, 0.1, 0.25 }, 0.6); },
          { { P1, 0, 1400, .07, .05f }, { P1, .1, 1345, .07, .05f }, { P1, .25, 1290, .07, .05f }, { NOI, 0, .5, .48, .05f } } },
        { "arpeggio at the right edge", [] (SoundCues& c) { c.playArpeggioNoteSe (320.0f); },
          { { TRI, 0, 740.8275, .045, .036f, .5f, true }, { TRI, .045, 987.77, .1, .034f, -.4f } } },
        { "click", [] (SoundCues& c) { c.playClickSe(); },
          { { P0, 0, 3100, .07, .06f, 0, true }, { P1, 0, 5100, .07, .05f, 0, true } } },
        { "noise tick", [] (SoundCues& c) { c.playNoiseTickSe(); }, { { NOI, 0, 3, .009, .05f } } },
        { "sweep", [] (SoundCues& c) { c.playSweepSe(); },
          { { NOI, 0, .0733, .09, .055f, 0, true }, { NOI, .09, .147, .01, .06f, 0, true },
            { NOI, .1, .294, .02, .062f, 0, true }, { NOI, .12, .392, .02, .064f, 0, true },
            { NOI, .14, .587, .01, .066f, 0, true }, { NOI, .15, .785, .05, .07f, 0, true },
            { NOI, .2, 1.174, .02, .074f, 0, true }, { NOI, .22, 1.174, .02, .078f, 0, true },
            { NOI, .24, 1.174, .02, .082f, 0, true }, { NOI, .26, .0733, .8, .045f }, { NOI, .46, 1.0, .6, 0.0f, 0, true } } },
        { "bell", [] (SoundCues& c) { c.playBellSe(); },
          { { P1, 0, 1568, .08, .07f, 0, true }, { P1, .08, 3136, .8, .07f }, { P0, .14, 4698.6, .6, .035f },
            { NOI, .08, 3, .2, .03f } } },
    };

    // Each recipe gets its own chip, gate and cues, so nothing queued or remembered by one cue
    // reaches the next.
    for (const Recipe& r : recipes)
    {
        SCOPED_TRACE (r.name);
        BimsyApu chip;
        FakeGate gate;
        SoundCues cues (chip, gate);
        r.play (cues);
        expectNotes (queuedNotes (chip), r.notes);
        // Cues played outside a MusicTagGuard must queue untagged events. Tagging is what sends a
        // note to the music side instead of the effects side.
        for (const auto& [voice, e] : allQueued (chip))
            EXPECT_FALSE (e.musicTag) << "cues are effects";
    }

    // A long gulp queues 20 falling notes at most, and the voices stay off the song meanwhile.
    BimsyApu chip;
    FakeGate gate;
    SoundCues cues (chip, gate);
    cues.playCascadeSe (gulps, 1.0);
    // Only P1 is counted: the cascade's noise note sits on NOI, as the recipe above shows.
    EXPECT_EQ (chip.getQueuedEvents (P1).size(), 20u);
    // The last of the 20 notes is 1400 − 55 × 19 = 355 Hz. The 20 kept notes therefore fall in
    // unbroken 55 Hz steps from 1400.
    EXPECT_NEAR (chip.getQueuedEvents (P1).back().frequency, 1400.0 - 55.0 * 19, 1e-9);
}

TEST (CueRecipes, TheBeepTakesTheVoiceTheSongCanSpare)
{
    struct Case
    {
        const char* when;
        bool musicOn, fever;
        double songAt; // ms into the main song; < 0: no song
        int voice;
    };
    // With no song, or with music off, the beep stays on P0. Otherwise the song's section picks
    // the voice: TRI in the intro, P1 in the main loop, TRI again under fever.
    for (const Case& c : { Case { "no song", true, false, -1, P0 }, Case { "music off", false, false, 5000, P0 },
                           Case { "intro", true, false, 1500, TRI }, Case { "main loop", true, false, 5000, P1 },
                           Case { "fever", true, true, 5000, TRI } })
    {
        SCOPED_TRACE (c.when);
        BimsyApu chip;
        FakeGate gate;
        gate.musicOn = c.musicOn;
        gate.feverRunning = c.fever;
        if (c.songAt >= 0)
        {
            chip.setBeatLoop (true);
            chip.startBgm (0.0);
            // The render length is (songAt − 1440) ms plus scheduleLead: 1500 renders 0.06 s plus
            // the lead, and 5000 renders 3.56 s plus the lead.
            render (chip, (c.songAt - 1440.0) / 1000.0 + BimsyApu::scheduleLead);
        }
        SoundCues cues (chip, gate);
        cues.playBeepSe();
        // Exactly one event across all voices, and it is on the expected voice, so the beep is
        // neither doubled nor placed on a second voice.
        ASSERT_EQ (chip.getQueuedEventCount(), 1u);
        EXPECT_EQ (chip.getQueuedEvents (c.voice).size(), 1u);
    }
}

TEST (CueRecipes, QuickTouchesPlayTheArpeggioSofterAndShorterAsItClimbs)
{
    BimsyApu chip;
    FakeGate gate;
    SoundCues cues (chip, gate);
    // One echo pitch per touch, climbing from 987.77 to 1479.98 and back down again.
    const double expected[] = { 987.77, 1108.73, 1318.51, 1479.98, 1318.51, 1108.73, 987.77 };
    for (int i = 0; i < 7; ++i)
    {
        gate.clock = 10.0 + 0.1 * i; // 0.1 s apart: quick after the first
        cues.playArpeggioNoteSe (160.0f);
        const auto notes = chip.getQueuedEvents (TRI);
        // Each call queues a short sustained note and then its echo, as the "arpeggio" recipe
        // shows, so back() is this call's echo.
        const auto& echo = notes.back();
        EXPECT_NEAR (echo.frequency, expected[i], 1e-9);
        // The first touch gets the full 0.1 s echo at 0.034. Each touch 0.1 s after the previous
        // one counts as quick and is cut to 0.07 s at 0.034 × 0.75 = 0.0255.
        EXPECT_NEAR (echo.length, i == 0 ? 0.1 : 0.07, 1e-9);
        EXPECT_NEAR (echo.volume, i == 0 ? 0.034f : 0.034f * 0.75f, 1e-6);
        EXPECT_EQ (echo.pan, 0.0f) << "a touch in the middle stays in the middle";
    }
}

TEST (CueRecipes, CuesStayQuietWhenTheGameSaysSo)
{
    // Covers every recipe above except the bell, which is checked below with the jingle switch
    // turned off as well.
    const std::vector<std::function<void (SoundCues&)>> everyCue {
        [] (SoundCues& c) { c.playChimeSe(); }, [] (SoundCues& c) { c.playChainSe (2); },
        [] (SoundCues& c) { c.playBuzzSe(); }, [] (SoundCues& c) { c.playBeepSe(); },
        [] (SoundCues& c) { c.playFanfareSe(); }, [] (SoundCues& c) { c.playCountUpTickSe (1); },
        [] (SoundCues& c) { c.playStarSe (1); }, [] (SoundCues& c) { c.playRiseSe(); },
        [] (SoundCues& c) { c.playSuccessSe(); }, [] (SoundCues& c) { c.playTapSe(); },
        [] (SoundCues& c) { c.playGrabSe(); }, [] (SoundCues& c) { c.playReleaseSe(); },
        [] (SoundCues& c) { c.playDrumRollSe(); }, [] (SoundCues& c) { c.playPosSe(); },
        [] (SoundCues& c) { c.playTickSe(); }, [] (SoundCues& c) { c.playTimeBonusSe(); },
        [] (SoundCues& c) { c.playStarBonusSe(); }, [] (SoundCues& c) { c.playFeverSe(); },
        [] (SoundCues& c) { c.playCountSe (2); }, [] (SoundCues& c) { c.playCascadeSe (std::vector<double> { 0.0 }, 0.5); },
        [] (SoundCues& c) { c.playArpeggioNoteSe (10.0f); }, [] (SoundCues& c) { c.playClickSe(); },
        [] (SoundCues& c) { c.playNoiseTickSe(); }, [] (SoundCues& c) { c.playSweepSe(); },
    };

    // Not allowed (no device, no switch, or a Super King POS show running): nothing queued;
    // the show's jingle still plays when a device is open.
    BimsyApu chip;
    FakeGate gate;
    // Only soundAllowed is cleared; jingleAllowed stays true for the jingle call below.
    gate.soundAllowed = false;
    SoundCues cues (chip, gate);
    for (const auto& play : everyCue)
        play (cues);
    EXPECT_EQ (chip.getQueuedEventCount(), 0u);
    cues.playKingShowJingle (0.0, false);
    // The jingle still queues over 150 events, so soundAllowed alone does not stop it.
    EXPECT_GT (chip.getQueuedEventCount(), 150u);

    // The bell and the jingle need the device and a switch.
    BimsyApu silent;
    FakeGate closed;
    // Both answers are false here, and then neither the bell nor the jingle queues anything.
    closed.soundAllowed = closed.jingleAllowed = false;
    SoundCues none (silent, closed);
    none.playBellSe();
    none.playKingShowJingle (0.0, false);
    EXPECT_EQ (silent.getQueuedEventCount(), 0u);

    // While the ticker runs, the beep and the count-up tick keep out of its way.
    BimsyApu ticking;
    FakeGate tickerOn;
    // Sound stays allowed, so the empty queue below comes from the ticker alone.
    tickerOn.tickerOn = true;
    SoundCues quiet (ticking, tickerOn);
    quiet.playBeepSe();
    quiet.playCountUpTickSe (4);
    EXPECT_EQ (ticking.getQueuedEventCount(), 0u);
}

TEST (CueRecipes, ACueUnderTheMusicTagCountsAsMusic)
{
    BimsyApu chip;
    FakeGate gate;
    SoundCues cues (chip, gate);
    // Music side off, effects side on. The first argument is the music side, matching the order
    // the jingle test passes its Case fields in.
    chip.setSidesEnabled (false, true);
    {
        // While the guard lives, queued cues are tagged as music. The inner braces end it before
        // the tags are checked.
        BimsyApu::MusicTagGuard jingle (chip);
        cues.playChimeSe();
    }
    for (const auto& [voice, e] : allQueued (chip))
        EXPECT_TRUE (e.musicTag);
    // The effects side is on, yet the left channel peaks at exactly 0: tagged notes follow the
    // music side's switch.
    EXPECT_EQ (peak (render (chip, 0.3).left), 0.0) << "music off: the tagged cue is silent";
}
