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

    bool isSoundOutputOpen() const override { return soundOutputOpen; }
    void playCue (GameCue cue, int value) override { cues.emplace_back (cue, value); }
    void goToStage (int stage, bool quickStart) override
    {
        if (rules != nullptr)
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
    bool isSuspended() const override { return suspended; }
    void sendGameEvent (int code, float value) override { gameEvents.emplace_back (code, value); }
    void onLessonEvent (int code, int) override { lessonEvents.push_back (code); }
    bool saveRescueTallies (const ProgressRecords&) override
    {
        ++tallySaves;
        return true;
    }
    void finishTimeAttack (bool success) override { timeAttackEnds.push_back (success); }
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

    void frame (float dt = 0.016f)
    {
        rules.advanceGameClock (dt);
        rules.tick (dt);
    }

    ChipLog chip;
    RecordingHost host;
    GameRules rules;
};

} // namespace morva::game::testing
