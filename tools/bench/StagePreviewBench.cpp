// The stage map's popup picture: the hidden second game deals the stage and renders it inside
// the tap (goal: under 50 ms). "first" includes building that game, "again" reuses it.

#include "game/BimsyOverlayViews.h"

#include <benchmark/benchmark.h>

namespace
{
using morva::game::GameEnvironment;
using morva::game::ManualGameClock;

void Game_StagePreview (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const bool first = state.range (0) == 0;
    morva::BimsyOverlay game (GameEnvironment::makeIsolated (std::make_shared<ManualGameClock>(), 7, { "en" }));
    game.openMap();
    benchmark::DoNotOptimize (game.makeStagePreview (1)); // every later round reuses the hidden game
    int stage = 1;
    for (auto _ : state)
    {
        if (first)
        {
            state.PauseTiming();
            game.closeMap(); // lets the hidden game go
            state.ResumeTiming();
        }
        const auto picture = game.makeStagePreview (stage);
        benchmark::DoNotOptimize (picture.getPixelAt (160, 240));
        stage = stage % 240 + 1;
    }
    state.SetLabel (first ? "first" : "again");
}
BENCHMARK (Game_StagePreview)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);
} // namespace
