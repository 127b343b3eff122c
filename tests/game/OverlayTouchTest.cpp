// Touches as they enter the game: any position (a phone can send anything) lands on the
// 320 x 480 screen, and a results button acts only when the press and the release are on it.

#include "game/BimsyOverlayViews.h"

#include <gtest/gtest.h>

#include <limits>

using morva::BimsyOverlay;
using morva::game::BimsyPhase;
using morva::game::GameEnvironment;
using morva::game::ManualGameClock;

namespace
{
class OverlayTouch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (folder.createDirectory());
        game = std::make_unique<BimsyOverlay> (GameEnvironment::makeIsolated (clock, 11, { "en" }, folder));
        game->setSize (352, 480);
        game->openOnTitle();
    }

    void TearDown() override
    {
        game.reset();
        folder.deleteRecursively();
    }

    void frame()
    {
        clock->advanceMs (16.0);
        game->runFrame();
    }

    void framesUntil (const std::function<bool()>& done, int limit = 60 * 60)
    {
        for (int i = 0; i < limit && ! done(); ++i)
            frame();
        ASSERT_TRUE (done());
    }

    /** PUSH START, then no finger: the stage runs out of time. */
    void playToTheResults()
    {
        framesUntil ([this] { return state().phaseClock >= 2.4f; });
        game->touchDown (160.0f, 400.0f);
        game->touchUp();
        framesUntil ([this] { return state().phase == BimsyPhase::results; });
    }

    /** After the time ran out the stage code shows over the results; a press only puts it
        away. */
    void putTheStageCodeAway()
    {
        ASSERT_TRUE (results().codeShown);
        game->touchDown (120.0f, 390.0f);
        game->touchUp();
        EXPECT_EQ (state().phase, BimsyPhase::results);
        EXPECT_FALSE (results().codeShown);
        frame();
        EXPECT_FALSE (results().codeShown) << "shown once";
    }

    const morva::game::PlayState& state() const { return game->getPlayState(); }
    const morva::game::ResultsState& results() const { return game->getRules().parts().results.state(); }
    int misses() const { return game->getRules().parts().touches.state().missCount; }

    const juce::File folder = juce::File::createTempFile ("bimsy");
    std::shared_ptr<ManualGameClock> clock = std::make_shared<ManualGameClock>();
    std::unique_ptr<BimsyOverlay> game;
};

constexpr float infinite = std::numeric_limits<float>::infinity();
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
} // namespace

TEST_F (OverlayTouch, AnyPositionLandsOnTheScreen)
{
    struct Case
    {
        float x, y;
        float expectedX, expectedY;
    };
    const Case cases[] {
        { notANumber, notANumber, 0.0f, 0.0f },          { infinite, -infinite, 320.0f, 0.0f }, { 1.0e30f, 1.0e30f, 320.0f, 480.0f },
        { -1.0e30f, 240.0f, 0.0f, 240.0f }, { 320.0f, 480.0f, 320.0f, 480.0f }, { -0.5f, 480.5f, 0.0f, 480.0f },
    };

    // On the title, then in play: nothing reads a position off the screen.
    for (const bool inPlay : { false, true })
    {
        if (inPlay)
        {
            game->goToStage (4, true);
            framesUntil ([this] {
                // The chain demo before stage 4 is tapped through, below its end menu's words.
                if (game->getStory().getScenePlay().active && (int) (state().gameClock * 10.0f) % 3 == 0)
                {
                    game->touchDown (160.0f, 470.0f);
                    game->touchUp();
                }
                return state().phase == BimsyPhase::play;
            });
        }
        for (const auto& c : cases)
        {
            game->touchDown (c.x, c.y);
            EXPECT_EQ (state().pointerX, c.expectedX) << c.x;
            EXPECT_EQ (state().pointerY, c.expectedY) << c.y;
            game->touchDrag (c.y, c.x);
            EXPECT_TRUE (state().pointerX >= 0.0f && state().pointerX <= 320.0f);
            EXPECT_TRUE (state().pointerY >= 0.0f && state().pointerY <= 480.0f);
            game->touchUp();
            frame();
        }
    }
    EXPECT_EQ (state().phase, BimsyPhase::play);
    EXPECT_EQ (misses(), 0) << "the screen's edges lie off the board";

    // A phone's touches take the same road.
    for (const auto& c : cases)
    {
        game->queueRemoteTouch ({ 0, c.x, c.y });
        game->queueRemoteTouch ({ 2, c.x, c.y });
    }
    frame();
    EXPECT_EQ (misses(), 0);
}

TEST_F (OverlayTouch, AResultsButtonActsOnlyWhenPressAndReleaseAreOnIt)
{
    playToTheResults();
    ASSERT_TRUE (state().timeUp);
    framesUntil ([this] { return results().readyClock >= 0.2f; });
    putTheStageCodeAway();

    // RETRY sits at (200, 390) after a lost stage. Pressed, then dragged off: nothing.
    game->touchDown (200.0f, 390.0f);
    game->touchDrag (200.0f, 300.0f);
    game->touchUp();
    frame();
    EXPECT_EQ (state().phase, BimsyPhase::results);

    // Pressed off, released on it: nothing either.
    game->touchDown (200.0f, 300.0f);
    game->touchDrag (200.0f, 390.0f);
    game->touchUp();
    frame();
    EXPECT_EQ (state().phase, BimsyPhase::results);

    game->touchDown (200.0f, 390.0f);
    game->touchUp();
    EXPECT_EQ (state().phase, BimsyPhase::intro) << "RETRY plays the stage again";
    EXPECT_EQ (state().stageNumber, 1);
    EXPECT_EQ (state().score, 0);
}

TEST_F (OverlayTouch, TitleFromTheResultsOfALostStage)
{
    playToTheResults();
    framesUntil ([this] { return results().readyClock >= 0.2f; });
    putTheStageCodeAway();
    game->touchDown (120.0f, 390.0f);
    game->touchUp();
    EXPECT_EQ (state().phase, BimsyPhase::title);
    EXPECT_EQ (state().stageNumber, 1);
    EXPECT_TRUE (game->isTitleTapBlocked()) << "a tap right after does not start a game";
    EXPECT_EQ (game->getChipLog().switches().result, false);
}
