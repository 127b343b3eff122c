// One frame of the play phase as the game loop runs it every 16 ms: with every cell of the board
// taken (goal: well under 0.5 ms), and in the busiest play there is (goal: under 1 ms).

#include "core/BoardGeometry.h"
#include "core/ChipLog.h"
#include "core/GameRules.h"

#include "BusiestPlay.h"

#include <benchmark/benchmark.h>

namespace
{
using namespace morva::game;

/** A world without story, sound or files: the rules alone. */
class QuietHost final : public RulesHost
{
public:
    // This pointer must be set before goToStage() can be called, because that method dereferences
    // it; each benchmark sets it right after building its GameRules.
    GameRules* rules = nullptr;

    // Every callback either reports sound as open, answers with a fixed value or does nothing, so
    // the timed work is the rules' alone.
    bool isSoundOutputOpen() const override { return true; }
    void playCue (GameCue, int) override {}
    void playCascade (const std::vector<double>&, double) override {}
    void playKingShowJingle (double, bool) override {}
    void goToStage (int stage, bool quickStart) override { rules->enterStage (stage, quickStart); }
    bool hasSeenScene (const std::string&) const override { return false; }
    bool isColourRestoreRunning() const override { return false; }
    void startColourRestore() override {}
    void updateColourRestore (float) override {}
    void stageSetUp (float) override {}
    void phaseEntered (BimsyPhase, BimsyPhase) override {}
    double getHiResMs() const override { return 0.0; }
    BonusTextLayout getBonusTextLayout() const override { return {}; }
    std::string getSuperKingText() const override { return "Super King POS!"; }
    int getKingTipStage() const override { return 9; }
    bool isRouletteStageAhead (int) const override { return false; }
    bool isStoryReplayRunning() const override { return false; }
    void setEndingFinale (int) override {}
    bool isSuspended() const override { return false; }
    void sendGameEvent (int, float) override {}
    bool wantsRumble() const override { return false; }
    void sendRumbleStop() override {}
    void onLessonEvent (int, int) override {}
    bool isPointOnLessonUi (float, float) const override { return false; }
    bool refusesKingGulp() const override { return false; }
    void completeLessonStage() override {}
    // Saving reports success without writing anything.
    bool saveRescueTallies (const ProgressRecords&) override { return true; }
    void saveRecord (RecordFile, const ProgressRecords&) override {}
    void startTimeAttack() override {}
    void finishTimeAttack (bool) override {}
    LessonBoard getLessonBoard (int) const override { return {}; }
};

// A stage's play is 20 s: 1000 frames of 16 ms fit in it.
constexpr int framesPerRun = 1000;

void playTickWithAFullBoard (benchmark::State& bench)
{
    // The argument is the stage to enter: 15 or 117.
    const int stage = (int) bench.range (0);
    ChipLog chip (nullptr, false);
    QuietHost host;
    GameRules rules (2026, 4, host, chip);
    // This link is made before enterStage(), since the rules may call back into goToStage().
    host.rules = &rules;

    rules.enterStage (stage, true);
    // The loop runs at most 100000 frames of 16 ms (1600 s of game time) while the stage reaches
    // play, so a stage that never gets there cannot hang the benchmark.
    for (int i = 0; i < 100000 && rules.play().phase != BimsyPhase::play; ++i)
    {
        // The clock is advanced before each tick, in the same order as in the timed loop.
        rules.advanceGameClock (0.016f);
        rules.tick (0.016f);
    }
    int onBoard = 0;
    for (const auto& p : rules.play().pieces)
        onBoard += p.entered ? 1 : 0;
    // The measurement only means something with 81 entered pieces in the play phase; otherwise the
    // benchmark is skipped with an error instead of timing a different board.
    if (rules.play().phase != BimsyPhase::play || onBoard != 81)
    {
        bench.SkipWithError ("the deal did not fill the board");
        return;
    }

    // Each iteration is one 16 ms frame. With Iterations(framesPerRun) that makes 1000 frames, 16
    // s of game time, which fits inside the 20 s of play.
    for (auto _ : bench)
    {
        rules.advanceGameClock (0.016f);
        rules.tick (0.016f);
        benchmark::DoNotOptimize (rules.play().grid.data());
    }
    // This check comes after timing, so a stage that ended partway is reported as an error rather
    // than as a fast result.
    if (rules.play().phase != BimsyPhase::play)
        bench.SkipWithError ("the stage ended while measuring");
    // The friends counter holds every piece the stage has, not just those on the board.
    bench.counters["friends"] = (double) rules.play().pieces.size();
}
} // namespace

// Stage 15 asks for 86 friends (81 on the board), stage 117 for 900.
BENCHMARK (playTickWithAFullBoard)->Arg (15)->Arg (117)->Iterations (framesPerRun)->Repetitions (5)->Unit (benchmark::kMicrosecond);

namespace
{
// The heaviest frame of the deal: stage 117's board is full after 4 s, and for the 41 s left
// each of the 819 friends still due looks for a cell every frame.
void dealTickWithAFullBoard (benchmark::State& bench)
{
    ChipLog chip (nullptr, false);
    QuietHost host;
    GameRules rules (2026, 4, host, chip);
    host.rules = &rules;

    rules.enterStage (117, true);
    // Waiting until the phase clock reaches 5 s starts the measurement one second after the board
    // fills, while friends are still due.
    while (rules.play().phase == BimsyPhase::intro || rules.play().phaseClock < 5.0f)
    {
        rules.advanceGameClock (0.016f);
        rules.tick (0.016f);
    }
    for (auto _ : bench)
    {
        rules.advanceGameClock (0.016f);
        rules.tick (0.016f);
        benchmark::DoNotOptimize (rules.play().grid.data());
    }
    // A deal that ends during the 1000 frames would mix in cheaper frames, so that run is flagged.
    if (rules.play().phase != BimsyPhase::deal)
        bench.SkipWithError ("the deal ended while measuring");
}
} // namespace

// The 1000 frames are 16 s of game time, well within the 41 s of the deal that remain.
BENCHMARK (dealTickWithAFullBoard)->Iterations (framesPerRun)->Repetitions (3)->Unit (benchmark::kMicrosecond);

namespace
{
void busiestPlayTick (benchmark::State& bench)
{
    ChipLog chip (nullptr, false);
    QuietHost host;
    GameRules rules (2026, 4, host, chip);
    host.rules = &rules;

    rules.enterStage (117, true);
    for (int i = 0; i < 100000 && rules.play().phase != BimsyPhase::play; ++i)
    {
        rules.advanceGameClock (0.016f);
        rules.tick (0.016f);
    }
    // The current moment is replaced by the busiest one built from it. Its FEVER timer and star
    // time of 1e6 s and its held King are meant to keep everything running through all the
    // measured frames.
    rules.restorePlay (makeBusiestMoment (rules.moment()));

    for (auto _ : bench)
    {
        rules.advanceGameClock (0.016f);
        rules.tick (0.016f);
        benchmark::DoNotOptimize (rules.play().grid.data());
    }
    const auto& play = rules.play();
    // If any part of the busy state has ended by the last frame, the timing no longer shows the
    // busiest play, so the run is flagged.
    if (play.phase != BimsyPhase::play || ! play.kingHeld || ! rules.parts().fever.running())
        bench.SkipWithError ("the busy moment did not last");
    // The counters record how much confetti and how many stacks were still present after the run.
    bench.counters["confetti"] = (double) rules.parts().fever.state().confetti.size();
    bench.counters["stacks"] = (double) play.posStacks.size();
}
} // namespace

// Five repetitions of 1000 frames each start from a fresh GameRules and a freshly built busy
// moment.
BENCHMARK (busiestPlayTick)->Iterations (framesPerRun)->Repetitions (5)->Unit (benchmark::kMicrosecond);
