// The game's frame: a text-heavy renderScreen once the glyph cache is warm, a palette fade of a
// whole frame, and the busiest play frame (goal: under 3 ms on one core). No display is needed.

#include "BusiestPlay.h"
#include "game/BimsyOverlayViews.h"
#include "game/paint/FrameLayers.h"

#include <benchmark/benchmark.h>

namespace
{
using morva::game::GameEnvironment;
using morva::game::ManualGameClock;

/** A game whose effects list holds a screenful of glyph-font popups: lines of the story in
    the game language, and one of characters that only the typeface fallback draws. */
std::unique_ptr<morva::BimsyOverlay> makeTextHeavyGame (const char* language)
{
    auto game = std::make_unique<morva::BimsyOverlay> (
        GameEnvironment::makeIsolated (std::make_shared<ManualGameClock>(), 7, { language }));

    juce::StringArray lines;
    for (const auto& scene : game->getStory().getScenes())
        for (const auto& page : scene.pages)
            lines.addLines (page);
    for (int i = 0; i < 20 && i < lines.size(); ++i)
        game->addPopupText (lines[i], 160.0f, 24.0f + 22.0f * (float) i, 0xff111111, 60.0f);
    game->addPopupText (juce::String::fromUTF8 ("\xe9\xac\xb1\xe8\x92\xbc\xe3\x81\xa8\xe3\x81\x97\xe3\x81\x9f\xe6\xa3\xae"),
                        160.0f, 460.0f, 0xff111111, 60.0f);
    game->renderScreen(); // warms the glyph cache
    return game;
}

void Game_RenderTextHeavyFrame (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const char* const languages[] { "ja", "en", "zh", "ko", "es" };
    auto game = makeTextHeavyGame (languages[state.range (0)]);
    for (auto _ : state)
    {
        game->renderScreen();
        benchmark::DoNotOptimize (game->getFrameImage().getPixelAt (160, 200));
    }
    state.SetLabel (languages[state.range (0)]);
}
BENCHMARK (Game_RenderTextHeavyFrame)->DenseRange (0, 4)->Unit (benchmark::kMillisecond);

void Game_PaletteFadeOfAFrame (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    auto game = makeTextHeavyGame ("ja");
    auto frame = game->getFrameImage().createCopy();
    for (auto _ : state)
    {
        state.PauseTiming();
        frame = game->getFrameImage().createCopy();
        state.ResumeTiming();
        morva::game::drawFrameFades (frame, { false, 0.0f, (float) state.range (0) / 10.0f, false });
        benchmark::DoNotOptimize (frame.getPixelAt (0, 0));
    }
}
BENCHMARK (Game_PaletteFadeOfAFrame)->Arg (0)->Arg (2)->Unit (benchmark::kMillisecond);
} // namespace

namespace
{
/** The busiest play frame there is: stage 117's full board with its grid of several hundred
    friends, a King of 300 charging in its burst (rainbow rows, suction and its count) beside
    three waiting Kings, FEVER's band and confetti, the star, 24 stacks, dust and a screen of
    particles, under the big portrait. */
void Game_RenderBusiestPlayFrame (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const auto clock = std::make_shared<ManualGameClock>();
    morva::BimsyOverlay game (GameEnvironment::makeIsolated (clock, 2026, { "en" }));
    game.goToStage (117, true);
    for (int i = 0; i < 100000 && game.getPlayState().phase != morva::game::BimsyPhase::play; ++i)
    {
        clock->advanceMs (16.0);
        game.runFrame();
    }
    game.restorePlay (morva::game::makeBusiestMoment (game.getRules().moment()));
    game.renderScreen();

    for (auto _ : state)
    {
        game.renderScreen();
        benchmark::DoNotOptimize (game.getFrameImage().getPixelAt (160, 200));
    }
    const auto& play = game.getPlayState();
    if (play.phase != morva::game::BimsyPhase::play || ! play.kingHeld)
        state.SkipWithError ("not the busy moment");
    state.counters["friends"] = (double) play.rescueTargets.size();
    state.counters["pieces"] = (double) play.pieces.size();
}
BENCHMARK (Game_RenderBusiestPlayFrame)->Unit (benchmark::kMillisecond);
} // namespace

namespace
{
/** The ending scene's busiest frames: the parade (two crowds, the route's walkers, the
    parade line, rockets bursting) and the thank-you (the word's dots, the line-up, the risen
    picture and a sky of sparks), each a frame and its 960 x 1440 screenshot. */
void Game_RenderEndingFrame (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const auto clock = std::make_shared<ManualGameClock>();
    morva::BimsyOverlay game (GameEnvironment::makeIsolated (clock, 2026, { "en" }));
    game.startEndingScene (false, 1);
    const auto& scene = game.getStory().getEndingScene();
    const bool thankYou = state.range (0) == 1;
    for (int i = 0; i < 60 * 120 && scene.active; ++i)
    {
        if (thankYou ? scene.thankYouTime >= 0.0f && scene.clock > scene.thankYouTime + 1.0f : scene.clock >= 16.6f)
            break;
        clock->advanceMs (1000.0 / 60.0);
        game.runFrame();
    }
    for (auto _ : state)
    {
        game.renderScreen();
        benchmark::DoNotOptimize (game.getFrameImage().getPixelAt (160, 200));
    }
    state.SetLabel (thankYou ? "thank-you" : "parade");
    state.counters["sparks"] = (double) scene.sparks.size();
}
BENCHMARK (Game_RenderEndingFrame)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);

void Game_RenderEndingScreenshot (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const auto clock = std::make_shared<ManualGameClock>();
    morva::BimsyOverlay game (GameEnvironment::makeIsolated (clock, 2026, { "en" }));
    game.startEndingScene (false, 1);
    for (int i = 0; i < 60 * 16; ++i)
    {
        clock->advanceMs (1000.0 / 60.0);
        game.runFrame();
    }
    for (auto _ : state)
        benchmark::DoNotOptimize (game.renderEndingScreenshot().getPixelAt (480, 720));
}
BENCHMARK (Game_RenderEndingScreenshot)->Unit (benchmark::kMillisecond);
} // namespace
