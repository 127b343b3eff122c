// The shows' busiest frames as renderScreen draws them (goal: under 3 ms on one core, as for the
// busiest play frame): the celebration's picture burst into its 738 particles, the
// colour-restore show's 765 medals spiralling over the darkened board, and the Super King POS
// show's word in sparks beside its walkers. No display is needed.

#include "game/BimsyOverlayViews.h"

#include <benchmark/benchmark.h>

#include <functional>

namespace
{
using morva::game::BimsyPhase;
using morva::game::GameEnvironment;
using morva::game::ManualGameClock;

struct ShowGame
{
    ShowGame() { game.returnToTitle(); }

    /** 1/60 s frames until `reached` holds (at most a minute of them). */
    void runUntil (const std::function<bool()>& reached)
    {
        for (int i = 0; i < 3600 && ! reached(); ++i)
        {
            clock->advanceMs (1000.0 / 60.0);
            game.runFrame();
        }
    }

    std::shared_ptr<ManualGameClock> clock = std::make_shared<ManualGameClock>();
    morva::BimsyOverlay game { GameEnvironment::makeIsolated (clock, 7, { "en" }) };
};

void Game_RenderShowFrame (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    ShowGame s;
    auto& game = s.game;
    const auto& story = game.getStory();
    const auto& play = game.getPlayState();
    switch (state.range (0))
    {
        case 0:
            game.startEnding (1, true);
            s.runUntil ([&] { return story.getEndingIntro().timer >= 11.25f; });
            state.SetLabel ("celebration burst");
            break;
        case 1:
            game.replayColourRestore();
            s.runUntil ([&] { return story.getColourRestore().timer >= 2.8f; });
            state.SetLabel ("colour restore, medals spiralling");
            break;
        default:
            game.goToStage (5, true);
            s.runUntil ([&] { return play.phase == BimsyPhase::play; });
            game.startSuperBonusShow();
            s.runUntil ([&] { return game.getRules().parts().king.state().bonusShowLength - play.bonusShowTimer >= 6.5f; });
            state.SetLabel ("Super show, word in sparks");
            break;
    }
    for (auto _ : state)
    {
        game.renderScreen();
        benchmark::DoNotOptimize (game.getFrameImage().getPixelAt (160, 240));
    }
}
BENCHMARK (Game_RenderShowFrame)->DenseRange (0, 2)->Unit (benchmark::kMillisecond);
} // namespace
