#pragma once

#include "game/BimsyOverlayViews.h"

#include <memory>

/*  A whole game on a clock the test moves a frame at a time, with taps on its screen: what the
    fixtures of the game's screens share.
*/

namespace morva::test
{
class ClockedGame
{
public:
    BimsyOverlay& operator*() { return *game; }
    BimsyOverlay* operator->() { return game.get(); }

    void frames (int n)
    {
        for (int i = 0; i < n; ++i)
        {
            clock->advanceMs (frameMs);
            game->runFrame();
        }
    }

    void tap (float x, float y)
    {
        game->touchDown (x, y);
        game->touchUp();
    }

    juce::Image render()
    {
        game->renderScreen();
        return game->getFrameImage().createCopy();
    }

protected:
    explicit ClockedGame (double frameLengthMs) : frameMs (frameLengthMs) {}

    /** Starts the game on its environment, in the window's size. */
    void start (game::GameEnvironment environment)
    {
        game = std::make_unique<BimsyOverlay> (std::move (environment));
        game->setSize (352, 480);
    }

    const std::shared_ptr<game::ManualGameClock> clock = std::make_shared<game::ManualGameClock>();
    std::unique_ptr<BimsyOverlay> game;

private:
    const double frameMs;
};
} // namespace morva::test
