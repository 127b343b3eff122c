// The demo scenes' timelines through the scene player, at 1/60 s steps on a clock the test
// moves (and at longer frames where that is the point): the captions built from the script,
// the hold for reading, the marks and their cues, the skip, "again", the time demo's try tap,
// the beat and fever, and the star shower's generator.

#include "RecordingSceneHost.h"

#include "game/story/DemoTimeline.h"
#include "game/story/ScenePlayer.h"

#include <gtest/gtest.h>

namespace morva::game::testing
{
namespace
{
constexpr float frame = 1.0f / 60.0f;
// A one-character string made from that code point. The expected menu rows open with it before the
// first item and put two of it between items.
const juce::String ideo = juce::String::charToString ((juce::juce_wchar) 0x3000);

// Each test builds scenes from a script, starts the player on the first scene and steps it against
// the recording host. ended latches once an update or a tap asks to end the scene.
class DemoRun : public ::testing::Test
{
protected:
    std::vector<StoryScene> scenes;
    RecordingSceneHost host;
    ScenePlayer player;
    bool ended = false;

    const ScenePlayState& state() const { return player.state(); }
    const DemoState& demo() const { return player.demoState(); }

    void start (const juce::String& script, bool fromMemories = false)
    {
        scenes = readFixture (script.toRawUTF8());
        // Always plays scenes[0], so the script must yield at least one scene. fromMemories goes
        // straight through to the player.
        player.start (scenes[0], 0, afterNextSceneOrStage, 7, 7, fromMemories, 0, host);
    }

    void run (float seconds, float dt = frame)
    {
        // The 1e-4 margin keeps rounding in the summed steps from adding a step, so run(frame)
        // takes exactly one step. A dt longer than seconds still takes whole steps: run(30, 20)
        // steps at t 0 and t 20, which is 40 s in all.
        for (float t = 0.0f; t < seconds - 1.0e-4f && ! ended; t += dt)
        {
            // The host's clock moves before update, so the player reads this frame's time.
            host.nowMs += 1000.0 * dt;
            ended = player.update (&scenes[0], dt, host).kind == SceneRequest::Kind::endScene;
        }
    }

    /** Runs until the demo clock reaches t; the real seconds it took. */
    float runUntilDemoTime (float t, float limit = 30.0f)
    {
        float spent = 0.0f;
        // Stops when the demo clock reaches t, when the player leaves step 7, or after limit real
        // seconds. A hold for reading makes the returned seconds larger than the demo time
        // crossed.
        while (demo().demoClock < t && state().step == 7 && spent < limit)
        {
            run (frame);
            spent += frame;
        }
        return spent;
    }

    // The OR keeps ended set once an earlier update or tap has ended the scene.
    void tap (float x, float y) { ended = player.tap (&scenes[0], x, y, host).kind == SceneRequest::Kind::endScene || ended; }

    std::vector<DemoCue> demoCueKinds() const
    {
        // Only the cue kinds, in the order the host recorded them, so that sequences can be
        // compared without their values.
        std::vector<DemoCue> kinds;
        for (const auto& c : host.demoCues)
            kinds.push_back (c.first);
        return kinds;
    }
};

juce::String script (const char* demo, const juce::String& keys = {})
{
    // keys is appended after the demo line as it stands, so each extra key must end in its own
    // newline.
    return juce::String ("[demo]\ntype=b\ndemo=") + demo + "\n" + keys;
}

/** One caption as the test reads it: "2.30 move 0>1", or "2.70 @2 Two/lines #10". */
juce::String describe (const SceneCaption& c)
{
    // A move-only caption prints its placement before and after. Any other caption prints its
    // placement, an end marker, its lines joined by a slash and its reading length.
    if (c.moveOnly)
        return juce::String (c.time, 2) + " move " + juce::String (c.placementBefore) + ">" + juce::String (c.placement);
    return juce::String (c.time, 2) + " @" + juce::String (c.placement) + (c.isEnd ? " end " : " ")
           + c.lines.joinIntoString ("/") + " #" + juce::String (c.charCount);
}
} // namespace

TEST_F (DemoRun, CaptionsComeFromTheScriptWithTheirReadingLengthsAndTheMenuRow)
{
    struct Case
    {
        const char* what;
        const char* demo;
        juce::String keys;
        bool fromMemoriesScreen;
        juce::StringArray expected;
    };
    const auto row = ideo + "Next" + ideo + ideo + "Again";
    // The reading length counts each line's characters plus one per line. "Make a POS" has 10
    // characters, so 11; "Two|lines" has 3 and 5, so 10; an empty caption has 0. The menu row in
    // an end caption adds nothing, so "Done" gives 5.
    const std::vector<Case> cases {
        { "no captions: the moves and the menu row", "stack", {}, false, { "2.30 move 0>1", "10.50 @1 end " + row + " #0" } },
        { "a title, a two-line caption, an empty one that closes", "stack",
          "cap.title=Make a POS\ncap.pair=Two|lines\ncap.grab=\ncap.end=Done\n", false,
          { "0.30 @0 Make a POS #11", "2.30 move 0>1", "2.70 @1 Two/lines #10", "4.20 @1  #0", "10.50 @1 end Done/" + row + " #5" } },
        { "a moved bubble keeps its text where a key is missing", "chain", "cap.title=Chain\ncap.star=Star\n", false,
          { "0.30 @0 Chain #6", "2.30 move 0>2", "2.70 @2 Chain #6", "5.60 @2 Star #5", "8.80 @2 end " + row + " #0" } },
        { "the time demo's closing mark and second move", "time", "cap.try=Tap!\n", false,
          { "2.30 move 0>2", "9.70 @2  #0", "10.10 @2 Tap! #5", "10.50 move 2>1", "10.90 @1 end " + row + " #0" } },
        { "a menu of two items", "king", "menu=OK | Again?\n", false,
          { "2.30 move 0>2", "5.90 move 2>3", "14.50 @3 end " + ideo + "OK" + ideo + ideo + "Again? #0" } },
        { "a menu of one item", "stack", "menu=  Fine\n", false, { "2.30 move 0>1", "10.50 @1 end " + ideo + "Fine #0" } },
        { "replayed from the MEMORIES screen", "stack", {}, true,
          { "2.30 move 0>1", "10.50 @1 end " + ideo + "Back" + ideo + ideo + "Again #0" } },
    };
    // Captions are read right after start, before any update, so the whole list is built from the
    // script when the demo starts. Each case starts afresh on the same fixture.
    for (const auto& c : cases)
    {
        // The host's MEMORIES flag is set to match what start is told.
        host.memoriesOpen = c.fromMemoriesScreen;
        start (script (c.demo, c.keys), c.fromMemoriesScreen);
        juce::StringArray got;
        for (const auto& caption : demo().captions)
            got.add (describe (caption));
        EXPECT_EQ (got, c.expected) << c.what;
    }
}

TEST_F (DemoRun, ALongCaptionHoldsTheDemoUntilItHasBeenRead)
{
    // "pair" shows from 2.7 s and "grab" follows at 4.2 s. A reading length of 31 holds the
    // demo for 1/15 s + 0.2 x 31 + 0.4 s; a short caption lets it run on at once.
    struct Case
    {
        const char* pair;
        float expectedSeconds;
    };
    // The 30-digit caption has reading length 31: 0.067 + 6.2 + 0.4, about 6.67 real seconds, to
    // cross 1.5 s of demo time. "Two" has length 4, and its demo runs the 1.5 s unheld.
    for (const auto& c : std::vector<Case> { { "123456789012345678901234567890", 1.0f / 15.0f + 0.2f * 31.0f + 0.4f },
                                             { "Two", 1.5f } })
    {
        // A fresh host for each case; start replaces the scenes and restarts the player.
        host = {};
        start (script ("stack", juce::String ("cap.pair=") + c.pair + "\ncap.grab=Hold\n"));
        // The first call brings the demo to the caption, so the second measures only the stretch
        // from 2.7 s to 4.2 s.
        runUntilDemoTime (2.7f);
        const float spent = runUntilDemoTime (4.2f);
        // Whole-frame steps, with the check made before each step, allow an overshoot of up to
        // about two frames.
        EXPECT_NEAR (spent, c.expectedSeconds, 2.5f * frame) << c.pair;
        if (c.expectedSeconds > 2.0f)
        {
            // While the demo is held, its previous clock sits 0.001 s short of 4.2, so the next
            // caption has not been reached.
            EXPECT_NEAR (demo().demoPrevClock, 4.199f, 0.001f) << "held just before the next caption";
        }
    }
}

TEST_F (DemoRun, MarksFireOnceEachInOrderWhateverTheFrameLength)
{
    using C = DemoCue;
    const std::vector<DemoCue> stackCues { C::tick, C::tick, C::tick, C::grab, C::pos, C::tick, C::grab, C::pos, C::tick };
    // Frames of 20 s cross the whole demo in two steps, yet each mark must still fire once and in
    // order.
    for (float dt : { frame, 0.25f, 3.0f, 20.0f })
    {
        host = {};
        // ended must be cleared, because run stops at once while it is set.
        ended = false;
        start (script ("stack"));
        run (30.0f, dt);
        EXPECT_EQ (demoCueKinds(), stackCues) << "frames of " << dt << " s";
        EXPECT_EQ (host.countCues (SceneCue::tap), 1) << dt;
        // Step 8 is the end menu that the later tests tap.
        EXPECT_EQ (state().step, 8) << dt;
        // A fresh generator from the same seed, advanced by the two expected draws, must match the
        // demo's. One extra or missing draw at any frame length would change the seed.
        EXPECT_EQ (demo().demoRandom.getSeed(), [&] {
            GameRandom r (demoRandomSeed);
            for (int i = 0; i < 2; ++i)
                r.nextInt (3); // the two POS bursts draw a colour each
            return r.getSeed();
        }()) << dt;
    }

    host = {};
    start (script ("chain"));
    run (12.0f);
    std::vector<int> chains;
    // The chain cue's value counts the links, which must come as one to five in order.
    for (const auto& [cue, value] : host.demoCues)
        if (cue == C::chain)
            chains.push_back (value);
    EXPECT_EQ (chains, (std::vector<int> { 1, 2, 3, 4, 5 }));
    // Each of these cues fires exactly once in the chain demo.
    for (auto once : { C::drumRoll, C::starBonus, C::fever })
        EXPECT_EQ (host.countDemoCues (once), 1);
    EXPECT_EQ (host.chipLog.switches().fever, true) << "the fever beat from 6.75 s";
}

TEST_F (DemoRun, ATapInTheOpeningSeeksToItsEndAndAgainReplaysFromThere)
{
    start (script ("stack", "cap.title=Make a POS\ncap.pair=Two\n"));
    run (0.5f);
    // A tap at 0.5 s seeks the demo clock to 2.3 s and fires the mark and tick that lie there
    // once.
    tap (160, 240);
    EXPECT_FLOAT_EQ (demo().demoClock, 2.3f);
    EXPECT_EQ (demo().captionIndex, 1) << "the move at 2.3 s";
    EXPECT_EQ (host.countCues (SceneCue::tap), 1) << "the mark at 2.3 s fired";
    EXPECT_EQ (host.countDemoCues (DemoCue::tick), 1) << "the move's tick";
    tap (160, 240);
    // Seeking happens only once: a tap after 2.3 s leaves the clock where it is.
    EXPECT_FLOAT_EQ (demo().demoClock, 2.3f) << "later taps are ignored";

    run (20.0f);
    ASSERT_EQ (state().step, 8);
    EXPECT_EQ (host.countDemoCues (DemoCue::pos), 2);
    // Tapping the middle of the host's Again box picks menu item 1 and makes one click.
    tap (host.againBox.getCentreX(), host.againBox.getCentreY());
    EXPECT_EQ (demo().menuChoice, 1);
    EXPECT_EQ (host.countCues (SceneCue::click), 1);
    run (0.25f);
    // A quarter second later the player is back in step 7, replaying from 2.3 s rather than 0. So
    // the mark at 2.3 s fires a second time and the POS bursts come again, 4 in all.
    EXPECT_EQ (state().step, 7);
    EXPECT_TRUE (demo().replayed);
    EXPECT_NEAR (demo().demoClock, 2.3f, 0.001f);
    EXPECT_EQ (host.countCues (SceneCue::tap), 2) << "the mark at 2.3 s fires again";
    run (20.0f);
    EXPECT_EQ (host.countDemoCues (DemoCue::pos), 4);

    // A tap away from the Again box moves the player to step 6, and the scene ends within 0.6 s.
    tap (10, 470);
    EXPECT_EQ (state().step, 6) << "any other tap on the end menu closes the scene";
    run (0.6f);
    EXPECT_TRUE (ended);
}

TEST_F (DemoRun, TheTimeDemoWaitsForItsTryTapThenJumpsToItsEnd)
{
    start (script ("time"));
    // After 20 s the demo clock is still held at tryHold, with more than 9 s counted waiting for
    // the tap.
    run (20.0f);
    EXPECT_FLOAT_EQ (demo().demoClock, DemoTimeline::tryHold);
    EXPECT_EQ (state().step, 7);
    EXPECT_GT (demo().tryWaitClock, 9.0f);

    // The try tap must land on the clock: x 100 misses and x 160 hits at the same height.
    tap (100, 20);
    EXPECT_FALSE (demo().tryPressed) << "outside the clock";
    tap (160, 20);
    EXPECT_TRUE (demo().tryPressed);
    EXPECT_FLOAT_EQ (demo().tryFlashClock, 0.0f);
    tap (160, 20);
    // Only one click is counted, so the third tap during the flash did nothing.
    EXPECT_EQ (host.countCues (SceneCue::click), 1) << "taps are ignored while it flashes";

    // The flash lasts about 0.5 s. One frame short, it is still step 7. Two frames later the try
    // is done, the demo has jumped to 10.9 s and the end menu is up.
    run (0.5f - frame);
    EXPECT_EQ (state().step, 7);
    run (2.0f * frame);
    EXPECT_TRUE (demo().tryDone);
    EXPECT_EQ (state().step, 8);
    EXPECT_FLOAT_EQ (demo().demoClock, 10.9f);
    ASSERT_FALSE (host.queued.empty());
    // The last queued notes must open with 1760 Hz.
    EXPECT_EQ (host.queued.back().notes.front().event.frequency, 1760.0);
}

TEST_F (DemoRun, BeatFeverAndTheStarShowerFollowTheDemoClock)
{
    struct Case
    {
        const char* demo;
        float t;
        bool fever, beat, stars;
    };
    // Each case names a demo, the demo time to reach and whether fever, beat and stars should be
    // on then. The king demo's stars outlive its fever at 13.5 s.
    const std::vector<Case> cases {
        { "chain", 0.2f, false, false, false }, { "chain", 6.7f, false, true, false }, { "chain", 7.5f, true, true, true },
        { "king", 0.2f, true, false, true },    { "king", 8.0f, true, true, true },    { "king", 13.5f, false, false, true }, // the last stars still fall
        { "stack", 5.0f, false, true, false },
    };
    for (const auto& c : cases)
    {
        host = {};
        start (script (c.demo));
        // Each case restarts the demo and runs it until its demo clock reaches t.
        runUntilDemoTime (c.t);
        EXPECT_EQ (demo().feverOn, c.fever) << c.demo << " at " << c.t;
        EXPECT_EQ (host.chipLog.switches().fever, c.fever) << c.demo << " at " << c.t;
        EXPECT_EQ (state().beatOn, c.beat) << c.demo << " at " << c.t;
        EXPECT_EQ (! demo().demoStars.empty(), c.stars) << c.demo << " at " << c.t;
        // The shower never holds more than 80 stars at any checked time.
        EXPECT_LE (demo().demoStars.size(), 80u);
        // Stars start at y 128, as the next test shows. All below 358 means each has fallen more
        // than 230 px since it spawned.
        if (! c.fever)
        {
            for (const auto& star : demo().demoStars)
                EXPECT_GT (star.y, 128.0f + 46.0f * 5.0f) << c.demo << ": none spawned since the fever ended";
        }
    }
}

TEST_F (DemoRun, TheShowerDrawsFromItsOwnSeedSoEveryShowingIsTheSame)
{
    // The King demo's first frame spawns two stars from the seed 260924 (worked out apart
    // from the game): x 119.65, speed 48.71, colour 2, size 2; x 25.66, speed 54.45, colour 0.
    start (script ("king"));
    // After one frame both stars have already moved by speed times frame, so the first sits at 128
    // + 48.70569 / 60, about y 128.81.
    run (frame);
    ASSERT_EQ (demo().demoStars.size(), 2u);
    const auto& first = demo().demoStars[0];
    EXPECT_NEAR (first.x, 119.6544f, 0.001f);
    EXPECT_NEAR (first.y, 128.0f + 48.70569f * frame, 0.001f);
    EXPECT_EQ (first.colour, 2);
    EXPECT_EQ (first.size, 2);
    EXPECT_NEAR (demo().demoStars[1].x, 25.66401f, 0.001f);
    EXPECT_EQ (demo().demoStars[1].colour, 0);

    // Two showings of the chain demo, frame by frame.
    auto showing = [this] {
        std::vector<float> trace;
        host = {};
        ended = false;
        start (script ("chain"));
        for (int f = 0; f < 700; ++f)
        {
            run (frame);
            for (const auto& star : demo().demoStars)
                trace.insert (trace.end(), { star.x, star.y, star.angle });
            for (const auto& e : demo().demoEffects)
                trace.insert (trace.end(), { e.x, e.y, e.vy, e.phase, (float) e.variant });
        }
        return trace;
    };
    const auto once = showing();
    EXPECT_GT (once.size(), 1000u);
    // Two showings give the same trace only if the generator restarts from the same seed at each
    // start.
    EXPECT_EQ (showing(), once);
}

} // namespace morva::game::testing
