// Scenes in a whole game: the scene before a stage and the stage after it, each after-action,
// the endings waiting, and every scene of the stored story in every language played from its
// start to its after-action by a finger that taps through it.

#include "game/BimsyOverlayViews.h"
#include "game/core/ProgressRules.h"
#include "game/story/SceneSelection.h"
#include "game/files/SaveFileFormats.h"
#include "game/story/ScenePlayer.h"

#include <gtest/gtest.h>

namespace morva::game::testing
{
namespace
{
using savefile::formatStars;
using savefile::formatStoryProgress;
using savefile::LapStars;

/** The ending a game's records still owe (0 none). */
int pendingEnding (const BimsyOverlay& game)
{
    const auto& stars = game.getProgress().stageStars;
    constexpr int lapLength = morva::game::ProgressRecords::stagesPerLap;
    return morva::game::getPendingEnding (stars[lapLength - 1], stars[2 * lapLength - 1], game.getStory().getSeenScenes());
}

class SceneGame
{
public:
    explicit SceneGame (const char* language = "en", juce::File folder = {})
        : game (std::make_unique<BimsyOverlay> (GameEnvironment::makeIsolated (clock, 7, { language }, folder)))
    {
        game->setSize (352, 480);
    }

    BimsyOverlay& operator*() { return *game; }
    BimsyOverlay* operator->() { return game.get(); }
    const ScenePlayState& scene() const { return game->getStory().getScenePlay(); }
    const DemoState& demo() const { return game->getStory().getSceneDemo(); }
    const PlayState& play() const { return game->getPlayState(); }

    void frames (int n)
    {
        for (int i = 0; i < n; ++i)
        {
            clock->advanceMs (16.0);
            game->runFrame();
        }
    }

    /** The playing scene's song time now. */
    float sceneSeconds() const { return game->getStory().getScenePlayer().getSceneSeconds (clock->getHiResMs()); }

    int indexOf (const char* id) const
    {
        const auto& scenes = game->getStory().getScenes();
        for (size_t i = 0; i < scenes.size(); ++i)
            if (scenes[i].id == id)
                return (int) i;
        return -1;
    }

    /** Taps through the playing scene until it ends: the left or right answer on a question,
        the window of the done pages over the map (and beside the stage popup to close it),
        anywhere else on the pages. Returns the most pages it saw begun; -1 when it never
        ended within two minutes of game time. */
    int tapThrough (bool answerRight = false)
    {
        int pages = 0;
        for (int f = 0; f < 7500 && scene().active; ++f)
        {
            pages = std::max (pages, scene().pageCounter);
            frames (1);
            if (f % 90 == 45)
                game->renderScreen(); // the painters see every step of every scene
            if (f % 6 != 0 || ! scene().active)
                continue;
            const auto* s = game->getStory().findScene (scene().sceneIndex);
            float x = 160.0f, y = 240.0f;
            if (game->isShareCardShowing())
            {
                x = 300.0f; // the friends card closes by its button
                y = 20.0f;
            }
            else if (scene().stagePopupOpen)
            {
                x = y = 10.0f; // outside the stage popup: it closes
            }
            else if (scene().rouletteMode == 2)
            {
                y = (float) game->getDialogueWindowY() + 60.0f; // the done pages' window over the map
            }
            else if (demo().demoKind == 4 && scene().step == 7 && demo().demoClock >= 10.1f)
            {
                y = 20.0f; // the time demo waits for a tap on its clock
            }
            else if (demo().demoKind >= 1 && scene().step == 8)
            {
                y = 470.0f; // clear of "again" on the end menu
            }
            else if (scene().step == 4)
            {
                const bool single = s != nullptr && s->quitMode == 3;
                x = single ? 160.0f : answerRight ? 230.0f : 80.0f;
                y = single ? 430.0f : 50.0f;
            }
            game->touchDown (x, y);
            game->touchUp();
        }
        return scene().active ? -1 : pages;
    }

private:
    std::shared_ptr<ManualGameClock> clock = std::make_shared<ManualGameClock>();
    std::unique_ptr<BimsyOverlay> game;
};

TEST (SceneOverlay, TheSceneDueBeforeAStagePlaysFirstAndTheStageFollowsIt)
{
    SceneGame game;
    EXPECT_TRUE (game->goToStage (2, true)) << "the stacking tip comes before stage 2";
    EXPECT_TRUE (game.scene().active);
    EXPECT_EQ (game.scene().afterAction, afterEnterStage);
    EXPECT_EQ (game.scene().sceneStage, 2);
    EXPECT_EQ (game->getProgress().resumeStage, 2);

    EXPECT_GE (game.tapThrough(), 0);
    EXPECT_EQ (game.play().phase, BimsyPhase::intro);
    EXPECT_EQ (game.play().stageNumber, 2);
    EXPECT_TRUE (game.play().quickStart) << "the stage keeps the quick start it was asked with";
    EXPECT_TRUE (game->getStory().hasSeen ("tip_stack"));

    game->returnToTitle();
    EXPECT_FALSE (game->goToStage (2, false)) << "seen: the stage starts at once";
}

TEST (SceneOverlay, ATimeAttackPlaysNoScene)
{
    SceneGame game;
    game->startTimeAttack();
    EXPECT_FALSE (game->goToStage (2, false));
    EXPECT_FALSE (game.scene().active);
    EXPECT_EQ (game.play().phase, BimsyPhase::intro);
}

TEST (SceneOverlay, EachAfterActionLeadsWhereItSays)
{
    // The introduction of stage 1 (the game's current stage), started as if before stage 3.
    struct Case
    {
        int afterAction;
        BimsyPhase phase;
        int stage;
        bool mapOpen;
        const char* alsoSeen; ///< a scene chained after it
    };
    for (const auto& c : { Case { afterTitle, BimsyPhase::title, 1, false, nullptr },
                           Case { afterTitleAndMap, BimsyPhase::title, 1, true, nullptr },
                           Case { afterNextSceneOrResults, BimsyPhase::results, 1, false, nullptr },
                           Case { afterNextSceneOrStage, BimsyPhase::intro, 2, false, "tip_stack" },
                           Case { afterEnterStage, BimsyPhase::intro, 3, false, nullptr } })
    {
        SceneGame game;
        game->startScene (game.indexOf ("chara_kelp"), c.afterAction, 3, false, false, false);
        ASSERT_TRUE (game.scene().active);
        EXPECT_GE (game.tapThrough(), 1) << c.afterAction;
        EXPECT_EQ (game.play().phase, c.phase) << c.afterAction;
        EXPECT_EQ (game.play().stageNumber, c.stage) << c.afterAction;
        EXPECT_EQ (game->getStageMap().state().open, c.mapOpen) << c.afterAction;
        EXPECT_TRUE (game->getStory().hasSeen ("chara_kelp"));
        if (c.alsoSeen != nullptr)
        {
            EXPECT_TRUE (game->getStory().hasSeen (c.alsoSeen)) << "nothing else is due after stage 1: stage 2 comes, its tip first";
        }
        if (c.afterAction == afterTitle)
        {
            EXPECT_EQ (game->getProgress().resumeStage, 4) << "the title's CONTINUE goes to the stage after";
        }
    }
}

TEST (SceneOverlay, AReplayFromMemoriesRecordsNothingAndLeadsNowhere)
{
    SceneGame game;
    game->startScene (game.indexOf ("minna"), afterNothing, 30, true, false, false);
    EXPECT_GE (game.tapThrough(), 1);
    EXPECT_TRUE (game->getStory().getSeenScenes().isEmpty());
    EXPECT_EQ (game.play().phase, BimsyPhase::title);
}

TEST (SceneOverlay, TheFirstLapsEndingWaitsBeforeTheSecondsAndStageOneStartsWithTheStory)
{
    const auto folder = juce::File::createTempFile ("bimsy_scenes");
    ASSERT_TRUE (folder.createDirectory());
    LapStars stars {};
    stars.fill (1);
    ASSERT_TRUE (folder.getChildFile ("bimsy_stars.txt").replaceWithText (formatStars (stars)));
    ASSERT_TRUE (folder.getChildFile ("bimsy_stars2.txt").replaceWithText (formatStars (stars)));
    {
        SceneGame game ("en", folder);
        EXPECT_EQ (pendingEnding (*game), 1);
    }
    ASSERT_TRUE (folder.getChildFile (GameSaveFiles::storyFileName).replaceWithText (formatStoryProgress ({ { "ending" }, {}, {}, 0 })));
    {
        SceneGame game ("en", folder);
        EXPECT_EQ (pendingEnding (*game), 2);
        EXPECT_EQ (game::getFirstUnclearedStage (game->getRules().progress(), true), 512) << "every stage of the second lap holds a star";
    }
    folder.deleteRecursively();
}

TEST (SceneOverlay, ASceneSongsTimeStandsStillUnderThePauseMenu)
{
    SceneGame game;
    game->startScene (game.indexOf ("song_yubisaki"), afterNothing, 172, true, false, false);
    while (game.scene().active && ! game.scene().song.songActive())
    {
        game.frames (6);
        game->touchDown (160, 240);
        game->touchUp();
    }
    ASSERT_TRUE (game.scene().song.singing());
    game.frames (30);
    const float before = game.sceneSeconds();
    game->openMenu();
    game.frames (120);
    game->closeMenu();
    EXPECT_NEAR (game.sceneSeconds(), before, 1.0e-3) << "two seconds under the menu did not move the song";
    game.frames (10);
    EXPECT_NEAR (game.sceneSeconds(), before + 0.16f, 1.0e-3);
}

TEST (SceneOverlay, EveryStoredSceneOfEveryLanguagePlaysToItsAfterAction)
{
    for (const char* language : { "ja", "en", "zh", "ko", "es" })
    {
        SceneGame game (language);
        const auto& scenes = game->getStory().getScenes();
        ASSERT_EQ (scenes.size(), 98u) << language;
        for (int i = 0; i < (int) scenes.size(); ++i)
        {
            const auto& s = scenes[(size_t) i];
            game->returnToTitle();
            const bool right = i % 2 == 1;
            game->startScene (i, afterEnterStage, 1, false, false, false);
            const int pages = game.tapThrough (right);
            ASSERT_GE (pages, 0) << language << " " << s.id << " never ended";

            // Every page was shown, with the question, its answer page, and the done pages
            // of a roulette when it opened a stage.
            if (! s.isDemo())
            {
                int expected = s.pages.size();
                if (s.ask.isNotEmpty())
                    expected += 1 + (s.quitMode != 3 && (right ? s.no : s.yes).isNotEmpty() ? 1 : 0);
                EXPECT_GE (pages, expected) << language << " " << s.id;
            }

            const bool toTitle = s.ask.isNotEmpty() && (s.quitMode == 3 || (s.quitMode == 1 && ! right) || (s.quitMode == 2 && right));
            EXPECT_EQ (game.play().phase, toTitle ? BimsyPhase::title : BimsyPhase::intro) << language << " " << s.id;
            EXPECT_EQ (game->getStageMap().state().open, s.ask.isNotEmpty() && s.quitMode == 3) << language << " " << s.id;
            if (! toTitle)
            {
                EXPECT_EQ (game.play().stageNumber, 1) << language << " " << s.id;
            }
        }
    }
}

} // namespace
} // namespace morva::game::testing
