// One frame of the play phase as the game loop runs it every 16 ms: with every cell of the board
// taken (goal: well under 0.5 ms), and in the busiest play there is (goal: under 1 ms).

#include "core/BoardGeometry.h"
#include "core/ChipLog.h"
#include "core/GameRules.h"

#include <benchmark/benchmark.h>

namespace
{
using namespace morva::game;

/** A world without story, sound or files: the rules alone. */
class QuietHost final : public RulesHost
{
public:
    GameRules* rules = nullptr;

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
    void updateSuperBonusShow (float, float) override {}
    void clearSuperBonusShow() override {}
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
    const int stage = (int) bench.range (0);
    ChipLog chip (nullptr, false);
    QuietHost host;
    GameRules rules (2026, 4, host, chip);
    host.rules = &rules;

    rules.enterStage (stage, true);
    for (int i = 0; i < 100000 && rules.play().phase != BimsyPhase::play; ++i)
    {
        rules.advanceGameClock (0.016f);
        rules.tick (0.016f);
    }
    int onBoard = 0;
    for (const auto& p : rules.play().pieces)
        onBoard += p.entered ? 1 : 0;
    if (rules.play().phase != BimsyPhase::play || onBoard != 81)
    {
        bench.SkipWithError ("the deal did not fill the board");
        return;
    }

    for (auto _ : bench)
    {
        rules.advanceGameClock (0.016f);
        rules.tick (0.016f);
        benchmark::DoNotOptimize (rules.play().grid.data());
    }
    if (rules.play().phase != BimsyPhase::play)
        bench.SkipWithError ("the stage ended while measuring");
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
    if (rules.play().phase != BimsyPhase::deal)
        bench.SkipWithError ("the deal ended while measuring");
}
} // namespace

BENCHMARK (dealTickWithAFullBoard)->Iterations (framesPerRun)->Repetitions (3)->Unit (benchmark::kMicrosecond);

namespace
{
/** Stage 117's full board with everything at once: a King of 300 charging in its burst with
    three Kings waiting beside it (their blocks push friends off their cells), FEVER with its
    80 confetti, the star bouncing, 24 stacks hopping and a screen of particles. */
PlayState makeBusiestMoment (GameRules& rules)
{
    auto moment = rules.play();
    GameRandom scatter (7);

    auto& king = moment.kingPos;
    king = KingPos {};
    king.exists = true;
    king.count = 300;
    king.reach = getKingReach (300);
    king.x = getKingX (300);
    moment.kingHeld = true;
    moment.chargeHoldTime = 10.5f;

    const int waiting[][2] { { 40, 190 }, { 30, 130 }, { 20, 80 } };
    for (const auto& [count, x] : waiting)
    {
        KingPos queued;
        queued.exists = true;
        queued.count = count;
        queued.reach = getKingReach (count);
        queued.x = (float) x;
        moment.kingQueue.push_back (queued);
    }

    moment.feverTimer = 1.0e6f;
    for (int i = 0; i < 80; ++i)
        moment.confetti.push_back ({ scatter.nextFloat() * 320.0f, 128.0f + scatter.nextFloat() * 290.0f,
                                     60.0f + scatter.nextFloat() * 50.0f, 0.0f, i % 6, 2 + i % 2 });
    moment.star = { true, 160.0f, 300.0f, 100.0f, 0.0f, 60.0f, 1.0e6f, 0.0f };

    for (int i = 0; i < 24; ++i)
    {
        PosStack stack;
        stack.members.assign ((size_t) (2 + i % 7), 0);
        stack.x = 24.0f + scatter.nextFloat() * 272.0f;
        stack.y = 140.0f + scatter.nextFloat() * 280.0f;
        stack.hopInterval = 0.7f;
        moment.posStacks.push_back (stack);
    }
    for (int i = 0; i < 40; ++i)
        moment.effects.push_back ({ GameEffect::particle, {}, 160.0f, 240.0f, 10.0f, -50.0f, 0.0f, 1.0e6f });
    return moment;
}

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
    rules.restorePlay (makeBusiestMoment (rules));

    for (auto _ : bench)
    {
        rules.advanceGameClock (0.016f);
        rules.tick (0.016f);
        benchmark::DoNotOptimize (rules.play().grid.data());
    }
    const auto& play = rules.play();
    if (play.phase != BimsyPhase::play || ! play.kingHeld || play.feverTimer <= 0.0f)
        bench.SkipWithError ("the busy moment did not last");
    bench.counters["confetti"] = (double) play.confetti.size();
    bench.counters["stacks"] = (double) play.posStacks.size();
}
} // namespace

BENCHMARK (busiestPlayTick)->Iterations (framesPerRun)->Repetitions (5)->Unit (benchmark::kMicrosecond);
