#pragma once

// The rules core with a host and a chip that keep what they were asked: a game without window,
// story, files or sound device, on a seeded generator.

#include "core/ChipLog.h"
#include "core/GameRules.h"

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace morva::game
{
/** Failures name the chip call rather than dumping its bytes. */
inline void PrintTo (const ChipCall& call, std::ostream* out)
{
    *out << call.describe();
}
} // namespace morva::game

namespace morva::game::testing
{

/** A host that answers as a game without story would and remembers every call. */
class RecordingHost final : public RulesHost
{
public:
    bool soundOutputOpen = false;
    bool suspended = false;
    std::vector<std::string> seenScenes;
    LessonBoard lessonBoard;

    GameRules* rules = nullptr; ///< goToStage enters the stage here

    std::vector<BimsyPhase> phases;            ///< every phase entered, in order
    std::vector<std::pair<GameCue, int>> cues;
    std::vector<std::pair<int, float>> gameEvents;
    std::vector<int> lessonEvents;
    std::vector<float> saturations;            ///< one per stage set up
    int tallySaves = 0;
    std::vector<bool> timeAttackEnds;

    double hiResMs = 0.0;                      ///< the show clock; tests move it
    std::string superKingText = "Super King POS!";
    int kingTipStage = 9;
    std::vector<int> rouletteAhead;            ///< stages the roulette opened ahead
    bool storyReplayRunning = false;
    bool rumble = false;
    bool lessonRefusesGulp = false;
    std::vector<BlockZone> lessonUi;

    std::vector<std::pair<std::vector<double>, double>> cascades;
    std::vector<std::pair<double, bool>> jingles;
    BonusTextLayout bonusTextLayout;            ///< what the big word of the Super show is made of
    int rumbleStops = 0;
    int lessonStagesCompleted = 0;
    std::vector<RecordFile> savedRecords;
    std::vector<int> endingFinales;
    int timeAttackStarts = 0;

    bool isSoundOutputOpen() const override { return soundOutputOpen; }
    void playCue (GameCue cue, int value) override { cues.emplace_back (cue, value); }
    void playCascade (const std::vector<double>& times, double length) override { cascades.emplace_back (times, length); }
    void playKingShowJingle (double offset, bool skipExtras) override { jingles.emplace_back (offset, skipExtras); }
    void goToStage (int stage, bool quickStart) override
    {
        // As the overlay does: a time-attack stage is dealt from its fixed seed.
        if (rules == nullptr)
            return;
        if (rules->play().timeAttack)
            rules->seedForTimeAttackStage (stage);
        rules->enterStage (stage, quickStart);
    }
    bool hasSeenScene (const std::string& id) const override
    {
        return std::find (seenScenes.begin(), seenScenes.end(), id) != seenScenes.end();
    }
    bool isColourRestoreRunning() const override { return false; }
    void startColourRestore() override { ++colourRestoreStarts; }
    void updateColourRestore (float) override {}
    void stageSetUp (float saturation) override { saturations.push_back (saturation); }
    void phaseEntered (BimsyPhase, BimsyPhase entered) override { phases.push_back (entered); }
    double getHiResMs() const override { return hiResMs; }
    BonusTextLayout getBonusTextLayout() const override { return bonusTextLayout; }
    std::string getSuperKingText() const override { return superKingText; }
    int getKingTipStage() const override { return kingTipStage; }
    bool isRouletteStageAhead (int stage) const override
    {
        return std::find (rouletteAhead.begin(), rouletteAhead.end(), stage) != rouletteAhead.end();
    }
    bool isStoryReplayRunning() const override { return storyReplayRunning; }
    void setEndingFinale (int stars) override { endingFinales.push_back (stars); }
    bool isSuspended() const override { return suspended; }
    void sendGameEvent (int code, float value) override { gameEvents.emplace_back (code, value); }
    bool wantsRumble() const override { return rumble; }
    void sendRumbleStop() override { ++rumbleStops; }
    void onLessonEvent (int code, int) override { lessonEvents.push_back (code); }
    bool isPointOnLessonUi (float x, float y) const override
    {
        return std::any_of (lessonUi.begin(), lessonUi.end(),
                            [x, y] (const BlockZone& z) { return x >= z.x && x < z.x + z.width && y >= z.y && y < z.y + z.height; });
    }
    bool refusesKingGulp() const override { return lessonRefusesGulp; }
    void completeLessonStage() override { ++lessonStagesCompleted; }
    bool saveRescueTallies (const ProgressRecords&) override
    {
        ++tallySaves;
        return true;
    }
    void saveRecord (RecordFile file, const ProgressRecords&) override { savedRecords.push_back (file); }
    void startTimeAttack() override
    {
        ++timeAttackStarts;
        if (rules != nullptr)
            rules->startTimeAttack();
    }
    void finishTimeAttack (bool success) override
    {
        timeAttackEnds.push_back (success);
        if (rules != nullptr)
            lastRun = rules->finishTimeAttack (success);
    }
    GameRules::TimeAttackEnd lastRun;
    LessonBoard getLessonBoard (int) const override { return lessonBoard; }

    int colourRestoreStarts = 0;
};

/** Rules, host and chip log wired together. */
struct RulesHarness
{
    explicit RulesHarness (std::int64_t seed = 1, int logoEffectMode = 4) : rules (seed, logoEffectMode, host, chip)
    {
        host.rules = &rules;
    }

    RulesHarness (const RulesHarness&) = delete;
    RulesHarness& operator= (const RulesHarness&) = delete;

    const PlayState& play() const { return rules.play(); }

    /** Runs 16 ms frames until the phase changes or the time is up; false on the time-out. */
    bool runUntilPhaseLeaves (BimsyPhase phase, float seconds = 60.0f)
    {
        for (float t = 0.0f; t < seconds; t += 0.016f)
        {
            if (play().phase != phase)
                return true;
            frame();
        }
        return play().phase != phase;
    }

    /** One frame; the host's clock moves with it. */
    void frame (float dt = 0.016f)
    {
        host.hiResMs += 1000.0 * (double) dt;
        rules.advanceGameClock (dt);
        rules.tick (dt);
    }

    /** A finger as the overlay passes it on once its own layers (title, scenes, pause button)
        have let it through. */
    void touchDown (float x, float y)
    {
        rules.controls().touches.pressPointer (x, y);
        const auto phase = play().phase;
        if (phase == BimsyPhase::clear || phase == BimsyPhase::results)
            rules.controls().results.press (x, y);
        else if (phase == BimsyPhase::deal || phase == BimsyPhase::play)
            rules.pressBoard (x, y);
    }
    void touchDrag (float x, float y) { rules.controls().touches.drag (x, y); }
    void touchUp()
    {
        rules.releasePointer();
        rules.controls().touches.release();
    }
    void tap (float x, float y)
    {
        touchDown (x, y);
        touchUp();
    }

    /** Quick start into the stage's play phase. */
    void playStage (int stage)
    {
        rules.enterStage (stage, true);
        runUntilPhaseLeaves (BimsyPhase::intro);
        runUntilPhaseLeaves (BimsyPhase::deal);
    }

    ChipLog chip;
    RecordingHost host;
    GameRules rules;
};

} // namespace morva::game::testing
