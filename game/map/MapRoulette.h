#pragma once

#include "core/PlayState.h"

#include <juce_core/juce_core.h>

#include <array>
#include <vector>

/*  The map's roulette: stage numbers flicker over the map with slowing steps until it settles
    on the stage it opens, ahead of the player's progress.
*/

namespace morva::game
{

/** A stage the spin showed, and when. */
struct RouletteTrailEntry
{
    int stage = -1;          ///< stage index (0-based)
    float spinClock = 0.0f;
};

/** The roulette as it runs; the default is "not running". */
struct RouletteState
{
    bool active = false;     ///< spinning or settling
    bool settled = false;
    bool replay = false;     ///< opens nothing and marks nothing
    bool fromScene = false;
    float spinClock = 0.0f;  ///< seconds since the spin began; negative while it waits to start
    float nextStepTime = 0.0f;
    float settleClock = 0.0f;
    int shownStage = -1;
    int targetStage = -1;
    int stepCount = 0;
    std::vector<int> candidates; ///< what the late part of the spin shows (the target among them)
    std::vector<int> allStages;  ///< what the early part shows: every stage up to 241
    std::vector<RouletteTrailEntry> trail; ///< the last eight stages shown
};

/** The stages the roulette may open, as indexes, in three groups in the order it uses them:
    stages 201..241, 101..199, 2..99, each without a star in the first lap, not open already,
    on the map and never a hundredth. */
using RouletteGroups = std::array<std::vector<int>, 3>;
RouletteGroups getRouletteCandidateGroups (const ProgressRecords& records, const std::vector<int>& unlockedStages,
                                           int mapStageCount);
/** The first group that has any; empty when none has. */
std::vector<int> getFirstRouletteGroup (const RouletteGroups& groups);
/** All three groups, one after the other. */
std::vector<int> getAllRouletteCandidates (const RouletteGroups& groups);

/** The stage a roulette will open, or -1: stage 241 whenever it can be (preferFirst), or for the
    first roulette of all (mapRouletteSeen false); else a random candidate of the first group
    (of all groups with allGroups, which gives 241 when there is none). */
int pickRouletteStage (const RouletteGroups& groups, bool preferFirst, bool allGroups, bool mapRouletteSeen,
                       juce::Random& random);

/** Runs the spin, frame by frame. What it opens and marks, and its sounds, are the caller's:
    each frame says what happened. Its draws come from the generator it is handed. */
class MapRoulette
{
public:
    const RouletteState& state() const noexcept { return s; }
    /** Not running. */
    void reset() noexcept { s = {}; }

    /** A spin towards target (a stage index): the late flicker shows the candidates from the
        first group that has any (a replay's from the target's own group), whole groups, until
        there are six; a target off the map leaves the roulette at rest. */
    void start (bool replay, int target, const RouletteGroups& groups, int mapStageCount, juce::Random& random);
    /** The spin starts this many seconds from now. */
    void delayStart (float seconds) noexcept { s.spinClock = -seconds; }
    void markFromScene() noexcept { s.fromScene = true; }

    /** What one frame did. */
    struct Frame
    {
        bool stepped = false;  ///< a new stage flickered up
        int stepIndex = 0;     ///< the step's number (0 for the first)
        bool settled = false;  ///< it stopped on its target this frame
        bool finished = false; ///< it is over (2.4 s after settling)
    };
    Frame update (float dt, juce::Random& random);

    /** Seconds from a step to the next, by the spin clock: 0.05 s at first, slowing to 0.33 s
        at 2.6 s, when the spin settles. */
    static float stepInterval (float spinClock) noexcept;

    static constexpr float spinSeconds = 2.6f, settledSeconds = 2.4f;

private:
    void flicker (float c, juce::Random& random);

    RouletteState s;
};

} // namespace morva::game
