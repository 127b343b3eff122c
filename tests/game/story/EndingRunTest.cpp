// A whole game, headless, from a saved game at the last stage of a lap: a finger plays the
// stage to its clear, the results lead into the celebration, the ending scene plays to its
// thank-you and its close mark brings the title back, with the ending marked seen.

#include "game/BimsyOverlayViews.h"
#include "game/core/GameClock.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace morva::game::testing
{
namespace
{
// One 60 fps frame, about 16.67 ms of manual clock.
constexpr double frameMs = 1000.0 / 60.0;

juce::String starLine (int threeStarStages, bool lastOpen)
{
    // 256 digits, one per stage in order, with the first threeStarStages set to 1.
    juce::String digits;
    for (int i = 0; i < 256; ++i)
        digits << (i < threeStarStages ? "1" : "0");
    // With the last stage not open, the digit at index 255 is set as well. So starLine(255, false)
    // is 256 ones, and starLine(255, true) ends in one 0 before the M.
    if (! lastOpen)
        digits = digits.replaceSection (255, 1, "1");
    return digits + "M";
}

struct SavedGame
{
    // A fresh folder name in the temp directory for each saved game; the destructor removes it
    // with everything written in it.
    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("morva_ending_run", "");

    explicit SavedGame (int lap)
    {
        folder.createDirectory();
        // Every stage of the lap cleared with one medal except its last; the colour-restore
        // show of a perfect first lap is not this test's matter.
        folder.getChildFile ("bimsy_stars.txt").replaceWithText (starLine (255, lap == 1));
        // Lap 2 fills the first star file, leaves the last stage of the second one open, marks the
        // first ending seen and sets run to 512. Lap 1 sets run to 256.
        if (lap == 2)
        {
            folder.getChildFile ("bimsy_stars2.txt").replaceWithText (starLine (255, true));
            folder.getChildFile ("bimsy_hime.txt").replaceWithText ("seen ending\r\nrun 512\r\n");
        }
        else
        {
            folder.getChildFile ("bimsy_hime.txt").replaceWithText ("run 256\r\n");
        }
    }
    ~SavedGame() { folder.deleteRecursively(); }
};

bool isPressable (const Piece& p) noexcept
{
    // Only a live, entered piece that is not held, merged, away or landing, and that has no settle
    // delay left, is tapped.
    return p.alive && p.entered && ! p.held && ! p.merged && ! p.away && ! p.landing && p.settleDelay <= 0.0f;
}

/** What the run went through. */
struct Passage
{
    bool cleared = false, celebration = false, endingScene = false, thankYou = false, backOnTitle = false;
};

/** Plays the game as a patient player would: taps through the scenes, gives each wanted friend
    a tap, presses NEXT on the results, and closes the ending once it may. */
Passage playToTheEnd (BimsyOverlay& game, ManualGameClock& clock)
{
    Passage passage;
    const auto tap = [&game] (float x, float y)
    {
        game.touchDown (x, y);
        game.touchUp();
    };
    // At most eight minutes of frames at 60 fps. Each frame reads the state, may tap, then moves
    // the clock and runs the frame.
    for (int frame = 0; frame < 60 * 60 * 8; ++frame)
    {
        const auto& play = game.getPlayState();
        const auto& story = game.getStory();
        // Taps go out only on every 8th frame, 7.5 a second.
        const bool pace = frame % 8 == 0;
        // The branches are tried in order: ending scene, celebration intro, story scene, play,
        // results. At most one acts per frame.
        if (story.getEndingScene().active)
        {
            passage.endingScene = true;
            passage.thankYou = passage.thankYou || story.getEndingScene().thankYouTime >= 0.0f;
            // The close mark is tapped only once the ending player reports it ready.
            if (game.getStory().getEndingScenePlayer().isCloseReady())
                tap (300.0f, 20.0f);
        }
        else if (story.getEndingIntro().active)
        {
            passage.celebration = true;
        }
        else if (story.getScenePlay().active)
        {
            if (pace)
                tap (160.0f, story.getScenePlay().step == 4 ? 50.0f : 240.0f);
        }
        else if (play.phase == BimsyPhase::play && pace && play.nextTargetIndex >= 0
                 && play.nextTargetIndex < (int) play.rescueTargets.size())
        {
            // The wanted friend is the rescue target at nextTargetIndex. The first pressable piece
            // of its kind is tapped 8 px above its y.
            const int kind = play.rescueTargets[(size_t) play.nextTargetIndex].kind;
            const auto p = std::find_if (play.pieces.begin(), play.pieces.end(),
                                         [kind] (const Piece& x) { return x.kind == kind && isPressable (x); });
            if (p != play.pieces.end())
                tap (p->x, p->y - 8.0f);
        }
        else if (const auto& r = game.getRules().parts().results.state();
                 play.phase == BimsyPhase::results && r.step == ResultsState::final && r.readyClock >= 0.6f && pace)
        {
            passage.cleared = passage.cleared || ! play.timeUp;
            if (play.timeUp)
                return passage; // lost: the test reports it
            tap (240.0f, 390.0f);
        }
        // Being back on the title counts only after the ending scene has run and is no longer
        // active.
        if (passage.endingScene && ! story.getEndingScene().active && play.phase == BimsyPhase::title)
        {
            passage.backOnTitle = true;
            return passage;
        }
        clock.advanceMs (frameMs);
        game.runFrame();
    }
    return passage;
}
} // namespace

TEST (EndingRun, ALapsLastStagePlaysIntoItsEndingAndBackToTheTitle)
{
    struct Case
    {
        int lap;
        int stage;
        const char* seen;
        int resumeAfter;
    };
    // Lap 1's stage 256 leaves stage 257 to resume; lap 2's stage 512 leaves 0.
    const Case cases[] { { 1, 256, "ending", 257 }, { 2, 512, "ending2", 0 } };
    for (const auto& c : cases)
    {
        SavedGame saved (c.lap);
        auto clock = std::make_shared<ManualGameClock>();
        BimsyOverlay game (GameEnvironment::makeIsolated (clock, 17, { "en" }, saved.folder));
        // The saved files must put the resume stage on the lap's last stage before the run begins.
        ASSERT_EQ (game.getProgress().resumeStage, c.stage) << "the saved game";
        ASSERT_FALSE (game.getStory().hasSeen (c.seen));

        game.goToStage (c.stage, false);
        const auto passage = playToTheEnd (game, *clock);
        EXPECT_TRUE (passage.cleared) << "lap " << c.lap;
        EXPECT_TRUE (passage.celebration) << "lap " << c.lap;
        EXPECT_TRUE (passage.endingScene) << "lap " << c.lap;
        EXPECT_TRUE (passage.thankYou) << "lap " << c.lap;
        ASSERT_TRUE (passage.backOnTitle) << "lap " << c.lap;
        EXPECT_EQ (game.getPlayState().phase, BimsyPhase::title);
        EXPECT_TRUE (game.getStory().hasSeen (c.seen)) << "lap " << c.lap;
        EXPECT_EQ (game.getProgress().resumeStage, c.resumeAfter) << "lap " << c.lap;
        // Right after the ending, the title still holds back taps.
        EXPECT_TRUE (game.isTitleTapBlocked()) << "the title's taps wait a moment";
    }
}

} // namespace morva::game::testing

namespace morva::game::testing
{
TEST (EndingRun, TheSeenEntryResumeStageAndBestScoreAfterAnEnding)
{
    struct Case
    {
        const char* what;
        int variant;
        bool replay, suspended, pageEnding;
        int resumeBefore;
        const char* seen; ///< null: nothing new seen
        int resumeAfter;
        std::int64_t bestAfter;
    };
    // A replay records nothing and keeps resume 256 and best 100. A suspended game records nothing
    // but moves resume to 257 and keeps the 5000. An ending from a map page marks ending2 seen but
    // leaves resume and best at 100.
    const Case cases[] {
        { "first lap", 1, false, false, false, 256, "ending", 257, 5000 },
        { "second lap", 2, false, false, false, 512, "ending2", 0, 5000 },
        { "replay", 1, true, false, false, 256, nullptr, 256, 100 },
        { "suspended", 1, false, true, false, 256, nullptr, 257, 5000 },
        { "from a finished map page", 2, false, false, true, 100, "ending2", 100, 100 },
    };
    for (const auto& c : cases)
    {
        const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("morva_ending_seen", "");
        folder.createDirectory();
        // The run line sets the resume stage, and the best score starts at 100.
        folder.getChildFile ("bimsy_hime.txt").replaceWithText ("run " + juce::String (c.resumeBefore) + "\r\n");
        folder.getChildFile ("bimsy_hiscore.txt").replaceWithText ("100");
        auto clock = std::make_shared<ManualGameClock>();
        BimsyOverlay game (GameEnvironment::makeIsolated (clock, 3, { "en" }, folder));
        game.setSuspended (c.suspended);
        auto moment = game.getRules().moment();
        moment.play.score = 5000;
        moment.play.replayFromMap = c.pageEnding;
        // The restored play carries a score of 5000 and the case's map-page flag.
        game.restorePlay (moment);

        game.startEndingScene (c.replay, c.variant);
        const auto& scene = game.getStory().getEndingScene();
        for (int frame = 0; frame < 60 * 120 && scene.active; ++frame)
        {
            // A replay closes once its clock passes 3 s; any other case waits for the thank-you.
            // The loop gives up after 120 s of frames.
            if (game.getStory().getEndingScenePlayer().isCloseReady() && (c.replay ? scene.clock > 3.0f : scene.thankYouTime >= 0.0f))
            {
                game.touchDown (300.0f, 20.0f);
                game.touchUp();
                break;
            }
            clock->advanceMs (frameMs);
            game.runFrame();
        }
        EXPECT_FALSE (scene.active) << c.what;
        EXPECT_EQ (game.getPlayState().phase, BimsyPhase::title) << c.what;
        // Exactly the case's key must be seen, and the other must not.
        for (const char* key : { "ending", "ending2" })
            EXPECT_EQ (game.getStory().hasSeen (key), c.seen != nullptr && juce::String (key) == c.seen) << c.what << " " << key;
        EXPECT_EQ (game.getProgress().resumeStage, c.resumeAfter) << c.what;
        EXPECT_EQ (game.getProgress().hiScore, c.bestAfter) << c.what;
        // Each case removes its own folder before the next creates another.
        folder.deleteRecursively();
    }
}
} // namespace morva::game::testing
