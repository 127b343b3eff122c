// The rules core on game time alone: no window, no clock, no file.

#include "RulesHarness.h"

#include "core/ProgressRules.h"

#include <gtest/gtest.h>

using morva::game::BimsyPhase;
using morva::game::GameEffect;
using morva::game::getFirstUnclearedStage;
using morva::game::getShownStageNumber;
using morva::game::hasFirstLapStar;
using morva::game::testing::RulesHarness;

TEST (GameRules, EnteringAPhaseRestartsItsClockAndFramesAdvanceIt)
{
    RulesHarness harness (7, 5);
    auto& rules = harness.rules;
    EXPECT_EQ (rules.play().phase, BimsyPhase::title);

    for (int i = 0; i < 10; ++i)
        rules.tick (0.016f);
    EXPECT_NEAR (rules.play().phaseClock, 0.16f, 1.0e-5f);

    rules.setPhase (BimsyPhase::intro);
    EXPECT_EQ (rules.play().phase, BimsyPhase::intro);
    // Setting a phase resets its clock to exactly zero, not close to it.
    EXPECT_EQ (rules.play().phaseClock, 0.0f);

    // The play clock is the loop's to advance, not the phase's.
    rules.advanceGameClock (0.05f);
    EXPECT_FLOAT_EQ (rules.play().gameClock, 0.05f);
    EXPECT_EQ (rules.play().phaseClock, 0.0f);
}

TEST (GameRules, EffectsLeaveAtTheEndOfTheirLifeAndTheRestKeepTheirOrder)
{
    RulesHarness harness (1, 4);
    auto& rules = harness.rules;
    // Two effects share 0.1 s so that both leave on the same step.
    const float lives[] { 0.5f, 0.1f, 0.3f, 0.1f, 1.0f };
    for (int i = 0; i < 5; ++i)
    {
        GameEffect e;
        e.kind = GameEffect::popupText;
        e.text = std::to_string (i);
        e.life = lives[i];
        rules.addEffect (e);
    }

    struct Step { float dt; const char* left; };
    // Trace: at 0.05 s all live; at 0.11 s the two 0.1 s effects are gone ("024"); at 0.31 s the
    // 0.3 s one ("04"); at 0.51 s the 0.5 s one ("4"); at 1.01 s the last.
    const Step steps[] { { 0.05f, "01234" }, { 0.06f, "024" }, { 0.2f, "04" }, { 0.2f, "4" }, { 0.5f, "" } };
    for (const auto& s : steps)
    {
        rules.tick (s.dt);
        std::string left;
        for (const auto& e : rules.play().effects)
            left += e.text;
        EXPECT_EQ (left, s.left) << "after a step of " << s.dt;
    }
}

TEST (GameRules, TheShownStageNumber)
{
    // Once a stage is over the screen already names the next one; past the last stage of a
    // lap it names none.
    struct Case { int stage; BimsyPhase phase; int shown; };
    // Clear and results name the next stage, stage 256 and 512 end a lap so they name 0, and title
    // and time-up name the current stage.
    const Case cases[] {
        { 5, BimsyPhase::play, 5 },       { 5, BimsyPhase::clear, 6 },      { 5, BimsyPhase::results, 6 },
        { 255, BimsyPhase::clear, 256 },  { 256, BimsyPhase::results, 0 },  { 511, BimsyPhase::results, 512 },
        { 512, BimsyPhase::results, 0 },  { 1, BimsyPhase::title, 1 },      { 9, BimsyPhase::timeUp, 9 },
    };
    for (const auto& c : cases)
    {
        RulesHarness harness (1, 4);
        auto& rules = harness.rules;
        rules.setStage (c.stage, false);
        rules.setPhase (c.phase);
        EXPECT_EQ (getShownStageNumber (rules.play()), c.shown) << "stage " << c.stage << " phase " << (int) c.phase;
    }
}

TEST (GameRules, TheFirstUnclearedStageOfEachLap)
{
    RulesHarness harness (1, 4);
    auto& rules = harness.rules;
    // With no stars at all, the first lap starts at 1 and the second at 257.
    EXPECT_EQ (getFirstUnclearedStage (rules.progress(), false), 1);
    EXPECT_EQ (getFirstUnclearedStage (rules.progress(), true), 257);
    EXPECT_FALSE (hasFirstLapStar (rules.progress()));

    auto progress = rules.progress();
    // Stages 1 to 10 get one to three stars; index 256 is stage 257, the second lap's first.
    for (int i = 0; i < 10; ++i)
        progress.stageStars[(size_t) i] = (std::int8_t) (1 + i % 3);
    progress.stageStars[256] = 2;
    rules.controls().progress.restoreProgress (progress);
    // The first stage without a star is 11 on the first lap and 258 on the second.
    EXPECT_EQ (getFirstUnclearedStage (rules.progress(), false), 11);
    EXPECT_EQ (getFirstUnclearedStage (rules.progress(), true), 258);
    EXPECT_TRUE (hasFirstLapStar (rules.progress()));
}

TEST (GameRules, TheResumeStageStaysOnTheMap)
{
    RulesHarness harness (1, 4);
    auto& rules = harness.rules;
    // The kept value is clamped to 0..512, even for 1 << 30.
    const std::pair<int, int> cases[] { { 17, 17 }, { 0, 0 }, { -3, 0 }, { 512, 512 }, { 513, 512 }, { 1 << 30, 512 } };
    for (const auto& [asked, kept] : cases)
    {
        rules.controls().progress.setResumeStage (asked);
        EXPECT_EQ (rules.progress().resumeStage, kept) << asked;
    }
}

TEST (GameRules, ATimeAttackStageIsDealtFromItsOwnSeed)
{
    RulesHarness a (111, 4), b (999, 4);
    a.rules.seedForTimeAttackStage (3);
    b.rules.seedForTimeAttackStage (3);
    // 26092900 + 3 = 26092903: the stage alone fixes the seed.
    EXPECT_EQ (a.rules.random().getSeed(), 26092903) << "stage + 26092900, whatever the game's own seed";
    // Twenty draws match between harnesses that started from seeds 111 and 999.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ (a.rules.random().nextInt (1000), b.rules.random().nextInt (1000));
}

TEST (GameRules, TheLogoEffectIsOneOfTheThree)
{
    // Values below, inside and above the range are tried; each ends up within 4..6.
    for (int asked : { -1, 3, 4, 5, 6, 7, 100 })
    {
        RulesHarness harness (1, asked);
        auto& rules = harness.rules;
        EXPECT_GE (rules.parts().phases.logoEffectMode, 4);
        EXPECT_LE (rules.parts().phases.logoEffectMode, 6);
    }
}

TEST (GameRules, APointerHeldAndLetGo)
{
    RulesHarness harness (1, 4);
    auto& rules = harness.rules;
    EXPECT_FALSE (rules.parts().touches.isHolding());
    // Pressing sets both the pointer-down flag and its position.
    rules.controls().touches.pressPointer (12.5f, 300.0f);
    EXPECT_TRUE (rules.play().pointerDown);
    EXPECT_EQ (rules.play().pointerX, 12.5f);
    rules.releasePointer();
    EXPECT_FALSE (rules.play().pointerDown);
    // Releasing clears the flag but keeps the last position.
    EXPECT_EQ (rules.play().pointerY, 300.0f) << "the last position stays";
}
