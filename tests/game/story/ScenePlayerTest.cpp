// The scene player over small scripts, at 1/60 s steps on a clock the test moves: the steps
// and their times for each kind of entrance, the beat's start, the name card's thud, taps
// that skip, complete and turn pages, answers and the after-actions they choose, the friends
// card, typing, auto pages, sung pages and the roulette's hand-over to the done pages.

#include "RecordingSceneHost.h"

#include "game/screen/ScreenPoint.h"
#include "game/story/ScenePlayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace morva::game::testing
{
namespace
{
// One frame of the 60 Hz loop; every clock in the fixture moves by this step.
constexpr float frame = 1.0f / 60.0f;
using Kind = SceneRequest::Kind;

class ScenePlayerRun : public ::testing::Test
{
protected:
    std::vector<StoryScene> scenes;
    RecordingSceneHost host;
    ScenePlayer player;
    float clock = 0.0f;
    std::vector<std::pair<int, float>> steps; ///< each step entered and when
    // Every request other than none, in order; ended() looks at the last one.
    std::vector<SceneRequest> requests;

    const ScenePlayState& state() const { return player.state(); }

    void start (const char* script, int afterAction = afterNextSceneOrStage, bool fromMemories = false, int language = 1)
    {
        scenes = readFixture (script);
        player.setLanguage (language);
        // 1234 is the count the friends page fills {N} with, and mainCast later reports 7.
        keep (player.start (scenes[0], 0, afterAction, 7, 7, fromMemories, 1234, host));
        // The log starts with the step that start left, at time 0.
        steps = { { state().step, 0.0f } };
    }

    void keep (SceneRequest r)
    {
        if (r.kind != Kind::none)
            requests.push_back (r);
    }

    bool ended() const
    {
        // The scene is over once its last request asks to end it, and run stops there.
        return ! requests.empty() && requests.back().kind == Kind::endScene;
    }

    void run (float seconds)
    {
        // The 1e-4 s slack stops float drift in t from adding one frame too many: 0.3 s runs 18
        // frames, not 19.
        for (float t = 0.0f; t < seconds - 1.0e-4f && ! ended(); t += frame)
        {
            clock += frame;
            // The host clock moves with the scene clock, in milliseconds, so song times measured
            // from clockOrigin follow the frames.
            host.nowMs += 1000.0 * frame;
            keep (player.update (&scenes[0], frame, host));
            // Only changes are logged, so whenStep finds the first frame a step was entered.
            if (state().step != steps.back().first)
                steps.emplace_back (state().step, clock);
        }
    }

    /** Runs until the step is reached; the time it took. */
    float runUntilStep (int step, float limit = 20.0f)
    {
        const float from = clock;
        // Stops at the limit (20 s by default) or at the scene's end, so a step that never comes
        // cannot loop forever.
        while (state().step != step && clock - from < limit && ! ended())
            run (frame);
        return clock - from;
    }

    void tap (float x = 160.0f, float y = 240.0f)
    {
        keep (player.tap (&scenes[0], x, y, host));
        if (state().step != steps.back().first)
            steps.emplace_back (state().step, clock);
    }

    float whenStep (int step) const
    {
        for (const auto& [s, t] : steps)
            if (s == step)
                return t;
        // Returns -1 when the step never happened, which a near check against a positive time
        // fails.
        return -1.0f;
    }

    /** From the start to the answer buttons of a scene with one page before its question. */
    void runToQuestion()
    {
        // Step 3 shows pages; the 0.3 s lets the short first page finish, the tap turns to the
        // ask, and step 4 brings the answer buttons.
        runUntilStep (3);
        run (0.3f);
        tap();
        runUntilStep (4);
    }

    const ChipCall* findChipCall (ChipCall::Op op, double value) const
    {
        for (const auto& c : host.chipLog.calls())
            if (c.op == op && std::abs (c.value - value) < 1.0e-9)
                return &c;
        return nullptr;
    }
};

TEST_F (ScenePlayerRun, ACardSceneShowsTheHeroineThenOpensItsWindowAndTheBeatWaitsForTheJingle)
{
    start ("[c]\ncard=1\npage.hime=Hello there\n");
    // A card scene starts at step 0 and queues its jingle as music: 22 notes, 10 + 3 + 3 + 6.
    EXPECT_EQ (state().step, 0);
    ASSERT_EQ (host.queued.size(), 1u);
    EXPECT_TRUE (host.queued[0].music) << "the card jingle is music";
    EXPECT_EQ (host.queued[0].notes.size(), 10u + 3u + 3u + 6u);
    EXPECT_EQ (host.countCues (SceneCue::sweep), 1);

    run (3.0f);
    // Step 1 comes at 1.13 s, step 2 0.6 s later and step 3 0.14 s after that, each checked within
    // a frame or two.
    EXPECT_NEAR (whenStep (1), 1.13f, frame);
    EXPECT_NEAR (whenStep (2), 1.13f + 0.6f, 2 * frame);
    EXPECT_NEAR (whenStep (3), 1.13f + 0.6f + 0.14f, 3 * frame);
    EXPECT_FALSE (state().beatOn) << "the window is open but the jingle still plays";
    // After 0.9 s more, about 3.84 s into the scene, the beat starts looped and drums only, with
    // origin 0 because no song waits.
    run (0.9f);
    EXPECT_TRUE (state().beatOn);
    EXPECT_NEAR (state().sceneClock, 3.84f, 0.1f);
    EXPECT_NE (findChipCall (ChipCall::Op::setBeatLoop, 1.0), nullptr);
    EXPECT_NE (findChipCall (ChipCall::Op::setBeatDrumsOnly, 1.0), nullptr);
    EXPECT_NE (findChipCall (ChipCall::Op::setBeatOrigin, 0.0), nullptr) << "no song: the beat starts now";
}

TEST_F (ScenePlayerRun, ASceneWithoutCardOrCastOpensItsWindowAfterASettle)
{
    start ("[p]\npage.hime=Plain\n");
    // Without a card the scene starts at step 1 directly, skipping the card's 1.13 s.
    EXPECT_EQ (state().step, 1);
    EXPECT_TRUE (host.queued.empty()) << "no card, no jingle";
    run (1.0f);
    // After a 0.3 s settle the window opens, with the same 0.14 s to step 3 as a card scene.
    EXPECT_NEAR (whenStep (2), 0.3f, frame);
    EXPECT_NEAR (whenStep (3), 0.44f, 2 * frame);
    EXPECT_TRUE (state().beatOn) << "the beat comes with the window";
}

TEST_F (ScenePlayerRun, ANameCardThudsOnceHalfASecondIn)
{
    start ("[chara_kelp]\nchara=kelp\npage.kelp=Hi!\n");
    // The name card belongs to the single chara, whose main cast is 7, and that chara does not
    // walk in.
    EXPECT_EQ (state().cast.mainCast(), 7);
    EXPECT_FALSE (state().cast.walkIn());
    // Nothing is queued before 0.45 s; by 0.55 s the one thud is queued at 65.41 Hz, and three
    // more seconds add nothing.
    run (0.45f);
    EXPECT_TRUE (host.queued.empty());
    run (0.1f);
    ASSERT_EQ (host.queued.size(), 1u);
    EXPECT_EQ (host.queued[0].notes[0].event.frequency, 65.41);
    run (3.0f);
    EXPECT_EQ (host.queued.size(), 1u);
    // The name card delays step 1 to 1.6 s and step 2 to 2.5 s.
    EXPECT_NEAR (whenStep (1), 1.6f, frame);
    EXPECT_NEAR (whenStep (2), 2.5f, 2 * frame);
}

TEST_F (ScenePlayerRun, WalkInsAndGatheringsArriveWithAChime)
{
    start ("[duo]\nchara=kelp,pidge\npage.kelp=Hi\n");
    // Two charas without here= walk in; their chime, whose second note is 1568 Hz, is queued by
    // 1.05 s.
    EXPECT_TRUE (state().cast.walkIn());
    run (1.05f);
    EXPECT_EQ (state().step, 1);
    ASSERT_EQ (host.queued.size(), 1u);
    EXPECT_EQ (host.queued[0].notes[1].event.frequency, 1568.0);

    // Resetting host, steps and clock gives the second scene a fresh run in the same fixture.
    host = {};
    steps.clear();
    clock = 0.0f;
    // here= names kelp and tesk out of four charas, which makes a gathering.
    start ("[g]\nchara=kelp,pidge,tesk,zarra\nhere=kelp,tesk\npage.kelp=All here\n");
    EXPECT_TRUE (state().cast.gather());
    run (2.0f);
    EXPECT_NEAR (whenStep (1), 0.8f, frame) << "tesk's 0.8 s entrance is the longest of those present";
}

TEST_F (ScenePlayerRun, TapsSkipTheEntranceThenCompleteAPageThenTurnIt)
{
    start ("[t]\ncard=1\npage.hime=A page that takes a while to type out in full.\npage.hime=Second\n");
    // A tap 0.2 s in, during the card, skips straight to step 3 with the first page barely typed.
    run (0.2f);
    tap();
    EXPECT_EQ (state().step, 3);
    EXPECT_EQ (state().pageCounter, 1);
    EXPECT_LT (state().revealed, 1.0f);
    run (0.1f);
    EXPECT_FALSE (player.isPageComplete());
    // A tap on a page still typing completes it silently; only the tap that turns a full page
    // clicks.
    tap();
    EXPECT_TRUE (player.isPageComplete());
    EXPECT_EQ (state().pageCounter, 1);
    EXPECT_EQ (host.countCues (SceneCue::click), 0);
    tap();
    EXPECT_EQ (state().pageCounter, 2);
    EXPECT_EQ (host.countCues (SceneCue::click), 1);
}

TEST_F (ScenePlayerRun, PagesTypeAtTheLanguagesSpeedWithATickEveryThirtiethOfASecond)
{
    struct Case
    {
        int language;
        float perSecond;
    };
    // Languages 1 and 4 type 150 characters a second and 0 and 3 type 90, so the 30 characters
    // take 0.2 s or 1/3 s.
    for (const auto c : { Case { 1, 150.0f }, Case { 0, 90.0f }, Case { 4, 150.0f }, Case { 3, 90.0f } })
    {
        host = {};
        steps.clear();
        clock = 0.0f;
        requests.clear();
        start ("[t]\npage.hime=abcdefghijklmnopqrstuvwxyz0123\n", 2, false, c.language);
        runUntilStep (3);
        const float typing = 30.0f / c.perSecond;
        // Two frames short of the typing time the page is not yet full; one frame past it, it is.
        run (typing - 2 * frame);
        EXPECT_FALSE (player.isPageComplete()) << c.language;
        run (3 * frame);
        EXPECT_TRUE (player.isPageComplete()) << c.language;
        // A noise tick every 1/30 s gives 6 ticks at 150 a second and 10 at 90, within 2.
        EXPECT_NEAR (host.countCues (SceneCue::noiseTick), typing * 30.0f, 2.0f) << c.language;
    }
}

TEST_F (ScenePlayerRun, ATapOnTheClosingPageEndsTheSceneWithoutAClick)
{
    start ("[q]\npage.hime=Question time\nask=Ready?\nyes=Great!\nno=Oh.\nquit=none\n", afterNextSceneOrStage);
    runToQuestion();
    EXPECT_TRUE (state().askPage);
    // The point 160,300 lies below the buttons, and 200,50 hits the right one, answer 1, whose
    // page is the no text.
    tap (160, 300);
    EXPECT_EQ (state().step, 4) << "a tap beside the buttons does nothing";
    tap (200, 50);
    EXPECT_EQ (state().step, 5);
    EXPECT_EQ (state().answerRight, 1);
    EXPECT_EQ (host.seenMarks, 1) << "an answered question counts as seen";
    EXPECT_EQ (state().afterAction, afterNextSceneOrStage) << "quit=none keeps the after-action";
    runUntilStep (3);
    EXPECT_TRUE (state().closingPage);
    EXPECT_EQ (state().pageLines[state().pageLines.size() - 1], "Oh.");
    run (0.2f);
    // Clicks are counted after the first tap, so the closing tap must add none while moving to
    // step 6.
    tap();
    const int clicks = host.countCues (SceneCue::click);
    tap();
    EXPECT_EQ (state().step, 6);
    EXPECT_EQ (host.countCues (SceneCue::click), clicks);
    // About 0.6 s after step 6 the end request arrives.
    run (0.6f);
    EXPECT_TRUE (ended());
}

TEST_F (ScenePlayerRun, TheAnswerButtonsChooseTheAfterActionByQuit)
{
    struct Case
    {
        const char* quit;
        float x, y;
        int afterAction;
        bool answerPage;
    };
    // quit names the answer that leads to the title. With quit=yes the left button gives
    // afterTitle and the right keeps afterEnterStage, while quit=no sends the right one to the
    // title. quit=none keeps afterEnterStage. quit=map shows a single button at 160,430 that gives
    // afterTitleAndMap.
    for (const auto& c : { Case { "yes", 50, 50, afterTitle, true }, Case { "yes", 200, 50, afterEnterStage, true },
                           Case { "no", 200, 50, afterTitle, true }, Case { "none", 50, 50, afterEnterStage, true },
                           Case { "map", 160, 430, afterTitleAndMap, false } })
    {
        host = {};
        steps.clear();
        requests.clear();
        clock = 0.0f;
        start ((std::string ("[q]\npage.hime=Hm\nask=Go?\nyes=Y\nno=N\nquit=") + c.quit + "\n").c_str(), afterEnterStage);
        runToQuestion();
        if (c.answerPage)
            tap (160, 430); // no single button when quit is not map
        EXPECT_EQ (state().step, 4) << c.quit;
        tap (c.x, c.y);
        EXPECT_EQ (state().step, 5) << c.quit;
        EXPECT_EQ (state().afterAction, c.afterAction) << c.quit << " " << c.x;
        run (0.1f);
        // Each two-button answer is followed by its answer page at step 3, while the map button
        // goes straight to step 6.
        EXPECT_EQ (state().step, c.answerPage ? 3 : 6) << c.quit;
    }
}

TEST_F (ScenePlayerRun, TapsBeyondNumbersHitNothing)
{
    start ("[q]\npage.hime=Hm\nask=Go?\nyes=Y\n");
    runToQuestion();
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // NaN, infinities and huge values become pixels that hit no button.
    for (const auto& [x, y] : { std::pair { nan, nan }, std::pair { inf, 50.0f }, std::pair { -inf, 50.0f }, std::pair { 80.0f, -inf },
                                std::pair { 1.0e30f, 1.0e30f } })
        tap (x, y);
    EXPECT_EQ (state().step, 4) << "no answer was hit";
    // The point 80.5,83.9 truncates to 80,83, inside the left button.
    tap (80.5f, 83.9f);
    EXPECT_EQ (state().step, 5) << "a point inside the left button, truncated";
}

TEST (ScreenPixels, EveryTouchBecomesAWholePixelWithoutUndefinedConversion)
{
    struct Case
    {
        float v;
        int pixel;
    };
    // Truncation toward zero (-1.5 to -1), NaN to 0 and a clamp at ±1,000,000 give every float a
    // defined int.
    for (const auto c : { Case { 12.9f, 12 }, Case { -0.5f, 0 }, Case { -1.5f, -1 }, Case { 319.99f, 319 },
                          Case { std::numeric_limits<float>::quiet_NaN(), 0 }, Case { 1.0e30f, 1000000 },
                          Case { -std::numeric_limits<float>::infinity(), -1000000 } })
        EXPECT_EQ (toScreenPixel (c.v), c.pixel) << c.v;
}

TEST_F (ScenePlayerRun, AFriendsSceneShowsTheCardUnlessReplayed)
{
    // minna=1 makes this the friends scene; {N} is filled from the 1234 passed to start.
    start ("[minna]\nminna=1\npage.hime={N} friends!\n");
    runUntilStep (3);
    EXPECT_EQ (state().pageLines[0], "1,234 friends!");
    run (0.5f);
    tap();
    // After the page, the card opens at step 12 and the scene counts as seen.
    runUntilStep (12);
    EXPECT_EQ (host.shareCardOpens, 1);
    EXPECT_EQ (host.seenMarks, 1);
    run (1.0f);
    EXPECT_FALSE (ended()) << "the card stays until it is closed";
    // A tap at 300,20 closes the card, and the end request follows one frame later.
    tap (300, 20);
    run (frame);
    EXPECT_TRUE (ended());

    host = {};
    requests.clear();
    // Started from memories, the same scene ends after its page without opening the card.
    start ("[minna]\nminna=1\npage.hime=Friends!\n", afterNothing, true);
    runUntilStep (3);
    run (0.5f);
    tap();
    run (1.0f);
    EXPECT_TRUE (ended());
    EXPECT_EQ (host.shareCardOpens, 0);
}

TEST_F (ScenePlayerRun, AutoPagesTurnThemselvesAndTheLastOneLingers)
{
    start ("[a]\nauto=1\npage.hime=0123456789\npage.hime=abcdefghij\n");
    runUntilStep (3);
    // Time is measured from the window opening, so the entrance is not in the sum.
    const float opened = clock;
    run (3.0f);
    EXPECT_EQ (state().pageCounter, 2) << "no tap needed";
    runUntilStep (6);
    // Each page: typed in 10/150 s, then 0.03 x 10 + 0.7 s; the last waits 0.8 s more. The
    // second waits for the first's line to scroll away (0.1 + 1/15 s, then one row at 7.5 rows
    // a second).
    const float expected = (10.0f / 150.0f + 1.0f) + (0.1f + 1.0f / 15.0f + 1.0f / 7.5f + 1.8f);
    EXPECT_NEAR (clock - opened, expected, 4 * frame);
}

TEST_F (ScenePlayerRun, ASongRevealsItsTextWithTheNotesAndRunsOnOverItsPagesWithoutTaps)
{
    host.soundAllowed = false; // the text follows the song even when nothing sounds
    start ("[s]\nchara=zarra\npage.zarra=abcd\nsong=C5 D5 E5 F5\npage.zarra=efgh\nsong=G5:4\npage.zarra=after\n");
    EXPECT_TRUE (state().cast.walkIn()) << "a singer walks in";
    runUntilStep (3);
    ASSERT_TRUE (state().song.singing() && state().song.songActive());
    const double origin = state().song.clockOrigin();
    // Song time is host time since clockOrigin, so the lead-in before the first note is negative.
    auto runToSongTime = [&] (double seconds)
    {
        while ((host.nowMs - origin) / 1000.0 < seconds)
            run (frame);
    };
    // Just before the first note nothing is revealed, and a tap does not change that.
    runToSongTime (-0.05);
    EXPECT_EQ (state().revealed, 0.0f);
    tap();
    EXPECT_EQ (state().revealed, 0.0f) << "taps do not hurry a song";
    // At 0.24 s a unit, notes begin at 0, 0.24, 0.48 and 0.72 s, so at 0.5 s three characters
    // show.
    runToSongTime (0.5);
    EXPECT_EQ (state().revealed, 3.0f) << "three notes have begun";
    // At 0.96 s the second page's G5:4 begins, and its one note reveals all four characters.
    runToSongTime (1.0);
    EXPECT_EQ (state().pageCounter, 2) << "the song turned the page itself";
    EXPECT_EQ (state().revealed, 4.0f) << "its one note shows the whole page";
    // The song lasts eight units, 1.92 s, so by 1.93 s it is over.
    runToSongTime (1.93);
    EXPECT_FALSE (state().song.songActive());
    EXPECT_TRUE (player.isPageComplete());
    EXPECT_EQ (state().pageCounter, 2) << "after the song the page waits for a tap";
}

TEST_F (ScenePlayerRun, ARouletteSceneSpinsAfterItsPagesThenShowsItsDonePagesOverTheMap)
{
    // 256 cells are laid out 20 per row from row 1, for the map the done pages are shown over.
    for (int i = 0; i < 256; ++i)
        host.mapCells.push_back ({ i % 20, 1 + i / 20 });
    start ("[roulette]\nroulette=1\nevery=10\npage.hime=Spin it\ndone=Open!\ndone=Look\n");
    // Stage 40 is where the roulette lands; the settled flag and settle clock are changed below.
    host.roulette = { true, false, 0.0f, 40 };
    runUntilStep (3);
    run (0.2f);
    tap();
    // Turning the last page starts the roulette at step 9: the beat stops and a second sweep
    // plays.
    EXPECT_EQ (state().step, 9);
    EXPECT_FALSE (state().beatOn);
    EXPECT_EQ (host.countCues (SceneCue::sweep), 2);
    // 0.55 s later, step 10 spins it in mode 1, started once.
    run (0.55f);
    EXPECT_EQ (state().step, 10);
    EXPECT_EQ (state().rouletteMode, 1);
    EXPECT_EQ (host.rouletteStarts, 1);

    // Settled but at settle clock 2.0, the scene still waits; at 2.4 it goes to mode 2 with stage
    // 40 and shows the done pages.
    host.roulette.settled = true;
    host.roulette.settleClock = 2.0f;
    run (0.1f);
    EXPECT_EQ (state().step, 10) << "waits while the roulette settles";
    host.roulette.settleClock = 2.4f;
    run (frame);
    EXPECT_EQ (state().rouletteMode, 2);
    EXPECT_EQ (state().rouletteStage, 40);
    runUntilStep (3);
    EXPECT_EQ (state().pageLines, juce::StringArray ({ "Open!" }));

    // This tap lands on the map's play button, id 2, rather than turning the page.
    tap (240, 390);
    EXPECT_EQ (host.mapButtons, (std::vector<int> { 2 })) << "the map's play button, acted on at release";
    run (0.2f);
    tap (160, 300);
    EXPECT_EQ (state().pageLines, juce::StringArray ({ "Open!", "Look" }));
    run (0.5f);
    // After the last done page the opened stage's popup shows with a rise cue, and its button at
    // 150,370 asks to play stage 40.
    tap (160, 300);
    EXPECT_TRUE (state().stagePopupOpen) << "after the done pages the opened stage's popup shows";
    EXPECT_EQ (host.countCues (SceneCue::rise), 1);
    tap (150, 370);
    ASSERT_FALSE (requests.empty());
    EXPECT_EQ (requests.back().kind, Kind::playStageFromPopup);
    EXPECT_EQ (requests.back().stageIndex, 40);
}

TEST_F (ScenePlayerRun, ARouletteWithNothingToOpenClosesTheScene)
{
    // With the host's roulette left at its defaults there is nothing to open, so one frame after
    // step 10 the scene goes to step 6 and ends.
    start ("[r]\nroulette=1\npage.hime=Spin\ndone=Open!\n");
    runUntilStep (3);
    run (0.2f);
    tap();
    runUntilStep (10);
    run (frame);
    EXPECT_EQ (state().step, 6);
    run (0.6f);
    EXPECT_TRUE (ended());
}

} // namespace
} // namespace morva::game::testing
