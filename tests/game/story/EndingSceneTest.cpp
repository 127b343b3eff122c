// The ending scene's timeline over a host that records what it is asked: its page states, the
// finale on the song's bar, the sung thank-you, the taps, the close and the seen entry.

#include "RecordingSceneHost.h"

#include "game/core/ChipLog.h"
#include "game/paint/EndingBackdrop.h"
#include "game/story/EndingScene.h"
#include "game/story/EndingSceneNotes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace morva::game::testing
{
namespace
{
using S = EndingSceneState;

class RecordingEndingHost final : public EndingSceneHost
{
public:
    // Sound is not allowed by default, so nothing is queued until a test allows it. Music is on
    // and screenshot saves succeed.
    bool soundAllowed = false, outputOn = false, musicOn = true, screenshotSaves = true;
    SceneSongReading song;
    ChipLog chipLog;
    std::vector<std::pair<SceneNotes, bool>> queued;
    std::vector<int> events, seenVariants;
    int songStarts = 0, endRequests = 0, screenshots = 0, shutters = 0;

    bool isSoundAllowed() const override { return soundAllowed; }
    void queueNotes (const SceneNotes& notes, bool music) override { queued.emplace_back (notes, music); }
    void playCue (ShowCue, int) override {}
    ChipControl& chip() override { return chipLog; }
    void sendGameEvent (int code, float) override { events.push_back (code); }
    bool isSoundOutputOn() const override { return outputOn; }
    bool isMusicOn() const override { return musicOn; }
    SceneSongReading readSceneSong() const override { return song; }
    void startSceneSong() override { ++songStarts; }
    void requestSceneSongEnd() override { ++endRequests; }
    bool saveEndingScreenshot() override
    {
        ++screenshots;
        return screenshotSaves;
    }
    void recordEndingSeen (int variant) override { seenVariants.push_back (variant); }
    void playShutter() override { ++shutters; }
    // Each character counts as 10 px of width.
    int getTextWidth (const juce::String& line) const override { return 10 * line.length(); }
    int getLanguage() const override { return 1; }
};

// Six pages in order (all, kelp, zarra, hime, hime, all); each fx line belongs to the page above
// it.
constexpr const char* endingScript = "[ending]\n"
                                     "page.all=Hooray!|The colours are back!\nfx=yatta\n"
                                     "page.kelp=Your fingertip|saved us.\n"
                                     "page.zarra=Let me sing.\nfx=sing\n"
                                     "page.hime=Thank you.\n"
                                     "page.hime=All together!\nfx=finale\n"
                                     "page.all=Thank you!\nfx=arigato\n";

constexpr float frame = 1.0f / 60.0f;

struct EndingRun
{
    std::vector<StoryScene> scenes = readFixture (endingScript);
    EndingScene scene;
    RecordingEndingHost host;

    explicit EndingRun (bool fromMemories = false, int variant = 1) { scene.start (fromMemories, variant, scenes, host); }

    const S& state() const { return scene.state(); }
    void step (float dt = frame) { scene.update (dt, scenes, host); }
    /** Frames until the clock reaches t. */
    void runTo (float t)
    {
        // There is no other limit, so the scene clock must keep advancing.
        while (state().clock < t)
            step();
    }
    /** Frames until the predicate holds, at most until t; true when it did. */
    template <typename Pred>
    bool runUntil (Pred pred, float t)
    {
        // The predicate is checked before each step and once more at the end, so a state already
        // matching takes no step.
        while (! pred (state()) && state().clock < t)
            step();
        return pred (state());
    }
    EndingTap tap (float x, float y) { return scene.tap (x, y, scenes, host); }
};
} // namespace

TEST (EndingScene, StartsAtItsFirstFrameWithTheMusicStoppedAndTheEndingSceneFound)
{
    EndingRun run;
    EXPECT_TRUE (run.state().active);
    // The scene starts with its clock at 0.45 s, and the chip is left stopped.
    EXPECT_FLOAT_EQ (run.state().clock, 0.45f);
    EXPECT_EQ (run.state().sceneIndex, 0);
    EXPECT_FALSE (run.host.chipLog.switches().songPlaying);
    EXPECT_FALSE (run.host.chipLog.switches().running);

    // A second start while it runs changes nothing.
    run.runTo (3.0f);
    // A second start is ignored: the clock stays past 3 s, and fromMemories stays false though
    // true was passed.
    run.scene.start (true, 2, run.scenes, run.host);
    EXPECT_GE (run.state().clock, 3.0f);
    EXPECT_FALSE (run.state().fromMemories);
}

TEST (EndingScene, PageStatesFollowOneAnotherFromTheDropsToTheThankYou)
{
    EndingRun run;
    struct Seen
    {
        int state, page;
        bool operator== (const Seen&) const = default;
    };
    // Records each change of page state or page index with the clock at which it happened.
    std::vector<Seen> seen { { run.state().pageState, run.state().pageIndex } };
    std::vector<float> at { run.state().clock };
    while (run.state().clock < 60.0f)
    {
        run.step();
        const Seen now { run.state().pageState, run.state().pageIndex };
        if (! (now == seen.back()))
        {
            seen.push_back (now);
            at.push_back (run.state().clock);
        }
    }
    // drops, lights, cheer page, parade, three dialogue pages, finale page, thank-you page
    const std::vector<Seen> expected { { 0, -1 }, { 1, -1 }, { 1, 0 }, { 2, 0 }, { 3, 1 }, { 3, 2 },
                                       { 3, 3 }, { 4, 4 }, { 5, 5 } };
    ASSERT_EQ (seen, expected);
    // The lights come at 5.3 s, the cheer page at 5.55 s, the parade at 10.1 s and the first
    // dialogue page at 19.7 s.
    EXPECT_NEAR (at[1], 5.3f, frame);
    EXPECT_NEAR (at[2], 5.55f, frame);
    EXPECT_NEAR (at[3], 10.1f, frame);
    EXPECT_NEAR (at[4], 19.7f, frame);
    EXPECT_NEAR (at[8] - at[7], 4.8f, frame); // the thank-you 4.8 s after the finale bar

    EXPECT_FALSE (run.state().windowOpen && run.state().pageState == S::parade);
    // Over 60 s the song is started once, its end is requested once and variant 1 is recorded seen
    // once.
    EXPECT_EQ (run.host.songStarts, 1);
    EXPECT_EQ (run.host.endRequests, 1);
    EXPECT_EQ (run.host.seenVariants, std::vector<int> { 1 });
    for (int slot = 0; slot < S::slotCount; ++slot)
    {
        EXPECT_EQ (run.state().dropsLanded[(size_t) slot], 5) << slot;
        EXPECT_GT (run.state().colourReturnTime[(size_t) slot], 0.0f) << slot;
    }
}

TEST (EndingScene, ItsSoundsClimbWithTheDropsAndBoomWithTheFinale)
{
    EndingRun run;
    run.host.soundAllowed = true;
    run.runTo (5.0f);
    std::vector<double> ticks;
    int chimes = 0;
    for (const auto& [notes, music] : run.host.queued)
    {
        // None of the sounds queued in the first 5 s is music.
        EXPECT_FALSE (music);
        if (notes.size() == 1 && notes[0].voice == 0)
            ticks.push_back (notes[0].event.frequency);
        chimes += notes.size() == 3 && notes[0].voice == 1 ? 1 : 0;
    }
    // The ticks rise from 660 Hz by 2^(1/24) each, so the 45th is 660 times 2^(44/24), about 2352
    // Hz.
    ASSERT_EQ (ticks.size(), 45u) << "a tick for every drop";
    EXPECT_NEAR (ticks.front(), 660.0, 1e-6);
    for (size_t i = 1; i < ticks.size(); ++i)
        EXPECT_NEAR (ticks[i] / ticks[i - 1], std::pow (2.0, 1.0 / 24.0), 1e-9) << "a quarter tone higher each";
    EXPECT_EQ (chimes, 9) << "a chime as each player gets its colours";

    ASSERT_TRUE (run.runUntil ([] (const S& s) { return s.thankYouTime >= 0.0f; }, 80.0f));
    const auto& boom = run.host.queued.back().first;
    ASSERT_EQ (boom.size(), 2u);
    EXPECT_EQ (boom[0].voice, 2);
    // The last sound before the thank-you is two notes on voice 2, the first at 55 Hz.
    EXPECT_DOUBLE_EQ (boom[0].event.frequency, 55.0) << "the big boom's low note";
    // The light, the kick's burst and the thank-you tell the host.
    ASSERT_GE (run.host.events.size(), 3u);
    // The events must begin and end with code 23 and contain code 26 somewhere.
    EXPECT_EQ (run.host.events.front(), 23);
    EXPECT_EQ (run.host.events.back(), 23);
    EXPECT_NE (std::find (run.host.events.begin(), run.host.events.end(), 26), run.host.events.end());
}

TEST (EndingScene, EveryPlayerGetsItsColoursBackAtItsFifthDropBeforeTheLight)
{
    EndingRun run;
    run.runTo (4.9f);
    // At 4.9 s slot 8 has four drops and is still grey.
    EXPECT_EQ (run.state().dropsLanded[8], 4);
    EXPECT_FLOAT_EQ (run.state().colourReturnTime[8], 0.0f);
    run.runTo (4.95f);
    EXPECT_EQ (run.state().dropCount, 45);
    // Colours return 0.1 s after a slot's fifth drop: slot 8's at 4.91 s gives 5.01 s, and slot
    // 0's at 2.03 s gives 2.13 s.
    EXPECT_NEAR (run.state().colourReturnTime[8], 4.91f + 0.1f, frame);
    EXPECT_NEAR (run.state().colourReturnTime[0], 1.75f + 0.28f + 0.1f, frame);
}

TEST (EndingScene, WithoutTheSongTheFinaleComesOnTheNextBarLineOfItsGrid)
{
    struct Case
    {
        float request, now, bar;
    };
    // Bars every 2.4 s from 5.3 s: ... 19.7, 22.1, 24.5 ...; a request on a bar line waits for the next.
    const Case cases[] { { 19.7f, 19.7f, 22.1f }, { 21.0f, 21.0f, 22.1f }, { 22.1f, 22.1f, 24.5f },
                         { 22.0f, 23.5f, 23.5f }, { 30.0f, 30.0f, 31.7f } };
    // Bars fall at 5.3 + 2.4k. A request at 30.0 lies past 29.3, so 31.7. A request at 22.0 whose
    // bar 22.1 has passed by 23.5 gets 23.5 itself.
    for (const auto& c : cases)
        EXPECT_NEAR (getFinaleBarByRule (c.request, c.now), c.bar, 1e-4f) << c.request << " " << c.now;

    // In a whole run without sound: the finale page on the bar after the request, the big
    // rocket 1 s before the thank-you, the thank-you 4.8 s after the bar.
    EndingRun run;
    ASSERT_TRUE (run.runUntil ([] (const S& s) { return s.finaleRequestTime >= 0.0f; }, 60.0f));
    // The expected bar is worked out from the request time, as the first table does.
    const float bar = getFinaleBarByRule (run.state().finaleRequestTime, run.state().finaleRequestTime);
    ASSERT_TRUE (run.runUntil ([] (const S& s) { return s.pageState == S::finaleBar; }, 60.0f));
    EXPECT_NEAR (run.state().finaleTime, bar, frame);
    ASSERT_TRUE (run.runUntil ([] (const S& s) { return s.bigRocketLaunched; }, 60.0f));
    // The big rocket goes up 3.8 s after the bar, one second before the thank-you.
    EXPECT_NEAR (run.state().clock, bar + 3.8f, frame);
    ASSERT_TRUE (run.runUntil ([] (const S& s) { return s.thankYouTime >= 0.0f; }, 60.0f));
    EXPECT_NEAR (run.state().thankYouTime, bar + 4.8f, frame);
    // Taps and the timeline leave no big rocket in the list at the thank-you.
    for (const auto& k : run.state().rockets)
        EXPECT_FALSE (k.isBig());
}

TEST (EndingScene, WithTheSongPlayingTheFinaleFollowsTheSongsEnding)
{
    EndingRun run;
    run.host.outputOn = true;
    run.host.song.sceneSongPlaying = true;
    ASSERT_TRUE (run.runUntil ([] (const S& s) { return s.finaleRequestTime >= 0.0f; }, 60.0f));
    const float request = run.state().finaleRequestTime;

    // The song has not reached its ending yet: the scene waits (up to 3 s).
    run.runTo (request + 1.0f);
    // One second after the request, with the song not in its ending, no finale bar has been set.
    EXPECT_LT (run.state().finaleBarTime, 0.0f);

    // The song's ending began 0.25 s ago.
    run.host.song.inEnding = true;
    // 250 ms past 43200 ms is read as 0.25 s into the ending, so the bar is put 0.25 s before the
    // current clock and the finale page begins at once.
    run.host.song.positionMs = 43200.0 + 250.0;
    run.step();
    EXPECT_NEAR (run.state().finaleBarTime, run.state().clock - 0.25f, 1e-4f);
    EXPECT_EQ (run.state().pageState, S::finaleBar);
}

TEST (EndingScene, TheSungThankYouFallsOnTheBeatInTheChordOfItsBar)
{
    struct Case
    {
        float sceneTime;
        float firstNote;
        std::array<int, 5> keys;
    };
    // Keys are MIDI note numbers turned into Hz by 440 times 2^((k - 69) / 12); key 75 is about
    // 622.25 Hz.
    const Case cases[] {
        { 20.0f, 20.3f, { 75, 78, 78, 75, 71 } }, // B major: D sharp, F sharp above, B below
        { 14.3f, 14.9f, { 76, 81, 81, 76, 73 } }, // A major: E, A above, C sharp below
        { 6.8f, 7.7f, { 75, 78, 78, 75, 71 } },   // the bar's last beat is skipped
        { 38.8f, 38.9f, { 75, 80, 80, 75, 71 } }, // G sharp minor
        { 43.3f, 43.7f, { 73, 78, 78, 73, 70 } }, // F sharp major
    };
    for (const auto& c : cases)
    {
        const auto song = makeEndingSong (c.sceneTime);
        EXPECT_NEAR (song.firstNoteTime, c.firstNote, 1e-3f) << c.sceneTime;
        EXPECT_EQ (song.keys, c.keys) << c.sceneTime;
        ASSERT_EQ (song.notes.size(), 5u);
        for (size_t j = 0; j < 5; ++j)
        {
            // Notes follow 0.3 s apart from the first note, delayed from the scene time. At 20.0 s
            // the delays run 0.3, 0.6 and so on up to 1.5 s.
            EXPECT_NEAR (song.notes[j].delay, c.firstNote - c.sceneTime + 0.3 * (double) j, 1e-3);
            EXPECT_NEAR (song.notes[j].event.frequency, 440.0 * std::pow (2.0, (c.keys[j] - 69) / 12.0), 1e-6);
        }
        // The last note is the long one, 0.87 s.
        EXPECT_DOUBLE_EQ (song.notes[4].event.length, 0.87);
    }
}

TEST (EndingScene, ASungPageTurnsNoEarlierThanItsSong)
{
    EndingRun run;
    run.host.soundAllowed = true;
    ASSERT_TRUE (run.runUntil ([] (const S& s) { return s.pageFx == "sing" && s.sung; }, 60.0f));
    const float sung = run.state().singTime;
    // The song is timed ahead of the clock and queued as music, five notes at once.
    EXPECT_GT (sung, run.state().clock);
    const auto& last = run.host.queued.back();
    EXPECT_TRUE (last.second); // music
    EXPECT_EQ (last.first.size(), 5u);

    ASSERT_TRUE (run.runUntil ([] (const S& s) { return s.pageFx != "sing"; }, 60.0f));
    // The sing page holds for at least 2.4 s after its sung time.
    EXPECT_GE (run.state().clock, sung + 2.4f - 1e-4f);
}

TEST (EndingScene, TapsAreGatedByTheTimelineAndTheCloseMarkByItsReadiness)
{
    // Before 19.7 s only the camera acts, and in a replay the close mark.
    {
        EndingRun run;
        run.runTo (12.0f);
        const auto before = run.state();
        // At 12 s, taps on the page and on the close mark do nothing and change neither the page
        // nor the rockets.
        EXPECT_EQ (run.tap (160, 400), EndingTap::nothing);
        EXPECT_EQ (run.tap (300, 20), EndingTap::nothing);
        EXPECT_EQ (run.state().pageIndex, before.pageIndex);
        EXPECT_EQ (run.state().rockets.size(), before.rockets.size());
        EXPECT_EQ (run.tap (250, 20), EndingTap::nothing);
        // The camera tap plays the shutter at once and starts the shot timer at 0. The saved shot
        // and its notice follow by 12.2 s, and both timers are cleared by 14.5 s.
        EXPECT_EQ (run.host.shutters, 1);
        EXPECT_FLOAT_EQ (run.state().screenshotTimer, 0.0f);
        run.tap (250, 20); // a second press while the shot is taken does nothing
        EXPECT_EQ (run.host.shutters, 1);
        run.runTo (12.2f);
        EXPECT_EQ (run.host.screenshots, 1);
        EXPECT_GE (run.state().noticeTimer, 0.0f);
        run.runTo (14.5f);
        EXPECT_LT (run.state().screenshotTimer, 0.0f);
        EXPECT_LT (run.state().noticeTimer, 0.0f);
    }
    {
        EndingRun replay (true, 1);
        replay.runTo (3.0f);
        // In a replay the close mark works by 3 s.
        EXPECT_TRUE (replay.scene.isCloseReady());
        EXPECT_EQ (replay.tap (300, 20), EndingTap::close);
    }

    // A tap completes a typing page; the next turns it.
    EndingRun run;
    run.runTo (19.75f);
    ASSERT_EQ (run.state().pageIndex, 1);
    ASSERT_FALSE (run.state().isTypingDone());
    // The first tap completes the typing of page 1 without turning it; the second turns to page 2.
    run.tap (160, 400);
    EXPECT_TRUE (run.state().isTypingDone());
    EXPECT_EQ (run.state().pageIndex, 1);
    run.tap (160, 400);
    EXPECT_EQ (run.state().pageIndex, 2);

    // The close mark shows 6 s after the thank-you and works 0.4 s later.
    ASSERT_TRUE (run.runUntil ([] (const S& s) { return s.thankYouTime >= 0.0f; }, 80.0f));
    const float k = run.state().thankYouTime;
    run.runTo (k + 6.1f);
    // At 6.1 s after the thank-you the close mark is not ready and ignores taps; by 6.6 s it
    // works.
    EXPECT_FALSE (run.scene.isCloseReady());
    EXPECT_EQ (run.tap (300, 20), EndingTap::nothing);
    run.runTo (k + 6.6f);
    EXPECT_TRUE (run.scene.isCloseReady());
    EXPECT_EQ (run.tap (300, 20), EndingTap::close);
}

TEST (EndingScene, FireworkTapsAreHeldToTheSky)
{
    EndingRun run;
    ASSERT_TRUE (run.runUntil ([] (const S& s) { return s.thankYouTime >= 0.0f; }, 80.0f));
    const float k = run.state().thankYouTime;
    run.runTo (k + 5.0f);
    const auto rocketsBefore = run.state().rockets.size();
    // Five seconds after the thank-you, tapped fireworks are not yet allowed.
    run.tap (100, 100); // too early
    EXPECT_EQ (run.state().rockets.size(), rocketsBefore);
    run.runTo (k + 5.8f);

    struct Case
    {
        float x, y, rocketX, targetY;
    };
    // Each case pairs a tap with the rocket x and target y it should get: x 5 gives 30, x 319
    // gives 290, and a tap at y 250 aims at 160.
    const Case cases[] { { 5, 250, 30, 160 }, { 319, 100, 290, 120 }, { 101, 150, 102, 150 }, { 200, 210, 200, 200 } };
    for (const auto& c : cases)
    {
        run.tap (c.x, c.y);
        const auto& rocket = run.state().rockets.back();
        EXPECT_FLOAT_EQ (rocket.x, c.rocketX) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ (rocket.targetY, c.targetY) << c.x << "," << c.y;
        // Tapped rockets fly 0.7 s and are loud.
        EXPECT_FLOAT_EQ (rocket.flightTime, 0.7f);
        EXPECT_TRUE (rocket.loud);
    }
}

TEST (EndingScene, ItIsMarkedSeenOnceAndNeverInAReplay)
{
    struct Case
    {
        bool fromMemories;
        int variant;
        std::vector<int> recorded;
    };
    const Case cases[] { { false, 1, { 1 } }, { false, 2, { 2 } }, { true, 1, {} }, { true, 2, {} } };
    for (const auto& c : cases)
    {
        EndingRun run (c.fromMemories, c.variant);
        ASSERT_TRUE (run.runUntil ([] (const S& s) { return s.thankYouTime >= 0.0f; }, 80.0f));
        // A further markSeen after the thank-you must not record the variant again.
        run.scene.markSeen (run.host); // the close marks it again: still once
        EXPECT_EQ (run.host.seenVariants, c.recorded) << c.fromMemories << " " << c.variant;
    }
}

TEST (EndingScene, ASceneWithoutItsPagesStillRunsToItsFinale)
{
    std::vector<StoryScene> none;
    EndingScene scene;
    RecordingEndingHost host;
    scene.start (false, 1, none, host);
    while (scene.state().clock < 40.0f)
        scene.update (frame, none, host);
    // With no scenes, no scene or page is found, yet the finale is requested at 19.7 s and the
    // thank-you is reached by 40 s.
    EXPECT_EQ (scene.state().sceneIndex, -1);
    EXPECT_EQ (scene.state().pageIndex, -1);
    EXPECT_NEAR (scene.state().finaleRequestTime, 19.7f, frame);
    EXPECT_EQ (scene.state().pageState, S::thankYou);
}

TEST (EndingScene, TheSceneClockFollowsTheSong)
{
    EndingScene scene;
    RecordingEndingHost host;
    std::vector<StoryScene> none;
    scene.start (false, 1, none, host);
    while (scene.state().clock < 6.0f)
        scene.update (frame, none, host);
    // How far into the song the scene clock is after about 6 s.
    const float inSong = scene.state().clock - scene.state().songStartTime;

    struct Case
    {
        float songAhead;
        int blocks;
        float step;
    };
    // A song 0.2 s ahead pulls the scene along; 0.2 s behind holds it back only when new audio
    // blocks came, never below half a frame; small drifts change nothing.
    const Case cases[] { { 0.2f, 0, frame + 0.2f }, { 0.05f, 0, frame }, { -0.2f, 0, frame }, { -0.2f, 7, frame / 2.0f } };
    for (const auto& c : cases)
    {
        SceneSongReading song;
        song.sceneSongPlaying = true;
        // The song is set one frame past the scene plus the case's lead, so songAhead alone is the
        // drift.
        song.secondsPlayed = inSong + frame + c.songAhead;
        song.callbackCount = c.blocks;
        EXPECT_NEAR (scene.followSong (frame, song), c.step, 1e-4f) << c.songAhead << " " << c.blocks;
    }
}

TEST (EndingLight, StepsUpInThirdsFromTheMomentTheLightReturns)
{
    struct Case
    {
        float t, light;
    };
    // Dark until 5.3 s, then a third at 5.3 s, two thirds by 5.41 s and full from 5.51 s on.
    const Case cases[] { { 0.45f, 0.0f }, { 5.29f, 0.0f }, { 5.3f, 1.0f / 3.0f }, { 5.35f, 1.0f / 3.0f }, { 5.41f, 2.0f / 3.0f },
                         { 5.51f, 1.0f }, { 30.0f, 1.0f } };
    for (const auto& c : cases)
        EXPECT_NEAR (getEndingLight (c.t), c.light, 1e-5f) << c.t;
}

TEST (EndingLight, FadingAColourToGreyKeepsItsLumaAndDropsItsAlpha)
{
    struct Case
    {
        juce::uint32 colour;
        float light;
        juce::uint32 expected;
    };
    // Luma weights of 0.299, 0.587 and 0.114 give these greys. Half light moves each channel
    // halfway from the luma to its own value: red 76.2 to 165.6 (0xa6), green and blue 76.2 to
    // 38.1 (0x26).
    const Case cases[] {
        { 0xff004058, 1.0f, 0xff004058 },          // full light: the colour itself
        { 0x80004058, 1.0f, 0xff004058 },          // always opaque
        { 0xffff0000, 0.0f, 0xff4c4c4c },          // red's luma 76.2
        { 0xff00ff00, 0.0f, 0xff969696 },          // green's luma 149.7
        { 0xff0000ff, 0.0f, 0xff1d1d1d },          // blue's luma 29.1
        { 0xffff0000, 0.5f, 0xffa62626 },          // half way: 76.2 + (255 - 76.2) / 2
        { 0xff808080, 0.3f, 0xff808080 },          // a grey stays
    };
    for (const auto& c : cases)
        EXPECT_EQ (fadeColourToGrey (c.colour, c.light), c.expected) << std::hex << c.colour << " " << c.light;
}

} // namespace morva::game::testing
