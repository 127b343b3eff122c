// The map's roulette on its own: which stages it may open and which it picks, the spin's
// slowing steps, its trail, and what it settles on.

#include "game/map/MapRoulette.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
using morva::game::getAllRouletteCandidates;
using morva::game::getFirstRouletteGroup;
using morva::game::getRouletteCandidateGroups;
using morva::game::MapRoulette;
using morva::game::ProgressRecords;
using morva::game::RouletteGroups;

ProgressRecords starred (int first, int last)
{
    ProgressRecords records;
    for (int stage = first; stage <= last; ++stage)
        records.stageStars[(size_t) stage - 1] = 1;
    return records;
}

// Returns the zero-based indexes of stages firstStage..lastStage, leaving out the stage numbers in
// skipping; for example indexes (238, 241, { 238 }) gives { 238, 239, 240 }, which are stages
// 239..241.
std::vector<int> indexes (int firstStage, int lastStage, std::set<int> skipping = {})
{
    std::vector<int> list;
    for (int stage = firstStage; stage <= lastStage; ++stage)
        if (! skipping.contains (stage))
            list.push_back (stage - 1);
    return list;
}

/** Runs a spin frame by frame (dt) and keeps what each step showed and when. */
struct Spin
{
    // A fresh roulette for each Spin; start() and delayStart() are called on it by the test before
    // run().
    MapRoulette roulette;
    // A fixed seed, so the draws and the stages shown repeat from run to run.
    juce::Random random { 5 };
    std::vector<float> stepTimes;
    std::vector<int> shown;
    // -1 means the spin never settled or never finished within run().
    float settledAt = -1.0f, finishedAt = -1.0f;

    // Advances in steps of dt until the roulette goes inactive, capped at 20 s of loop time so a
    // spin that never ends cannot hang the test.
    void run (float dt)
    {
        float t = 0.0f;
        while (roulette.state().active && t < 20.0f)
        {
            // t counts every frame, including any delayStart wait, whereas spinClock counts only
            // the spin itself; finishedAt therefore includes the delay and settledAt does not.
            t += dt;
            const auto frame = roulette.update (dt, random);
            if (frame.stepped)
            {
                stepTimes.push_back (roulette.state().spinClock);
                shown.push_back (roulette.state().shownStage);
            }
            if (frame.settled)
                settledAt = roulette.state().spinClock;
            if (frame.finished)
                finishedAt = t;
        }
    }
};
} // namespace

TEST (MapRoulette, CandidateGroupsAndTheFirstThatHasAny)
{
    struct Case
    {
        const char* what;
        ProgressRecords records;
        std::vector<int> unlocked;
        int stageCount;
        std::vector<int> first;
        size_t all;
    };
    // Stage numbers appear in the descriptions and indexes (stage minus one) in first; all is the
    // sum of the groups' sizes, e.g. 41 + 99 + 98 for stages 201..241, 101..199 and 2..99 on a
    // fresh map of 256.
    const std::vector<Case> cases {
        { "a new game: 201..241 first", {}, {}, 256, indexes (201, 241), 41 + 99 + 98 },
        { "stars up to 237: four left in the late group", starred (1, 237), {}, 256, indexes (238, 241, { 238 }), 3 },
        { "241 opened by a roulette already", {}, { 241 }, 256, indexes (201, 240), 40 + 99 + 98 },
        { "a map of 150 stages", {}, {}, 150, indexes (101, 150), 50 + 98 },
        { "the late groups starred", starred (101, 241), {}, 256, indexes (2, 99), 98 },
        { "every stage up to 240 starred: 241 is open, nothing to open", starred (1, 240), {}, 256, {}, 0 },
    };
    for (const auto& c : cases)
    {
        const auto groups = getRouletteCandidateGroups (c.records, c.unlocked, c.stageCount);
        EXPECT_EQ (getFirstRouletteGroup (groups), c.first) << c.what;
        EXPECT_EQ (getAllRouletteCandidates (groups).size(), c.all) << c.what;
        // Every candidate must be stage 2..241 and must not be stage 100 or 200, whatever the
        // records; stage 1 (index 0) and the stages past 241 never qualify.
        for (int index : getAllRouletteCandidates (groups))
            EXPECT_TRUE (index >= 1 && index <= 240 && (index + 1) % 100 != 0) << c.what << ": stage " << index + 1;
    }
}

TEST (MapRoulette, PickPrefersStage241ThenDrawsFromItsGroup)
{
    // Three sets of groups: a fresh map, one where only stage 241 has a star, and one where stages
    // 1..240 all have stars.
    const auto fresh = getRouletteCandidateGroups ({}, {}, 256);
    const auto noLate = getRouletteCandidateGroups (starred (241, 241), {}, 256);
    const auto none = getRouletteCandidateGroups (starred (1, 240), {}, 256);
    juce::Random random (3);
    struct Case
    {
        const char* what;
        const RouletteGroups& groups;
        bool preferFirst, allGroups, seen;
        // -1 means no stage was picked, -3 means any candidate of any group is accepted, and a
        // value of 0 or more is the exact index expected.
        int expected; ///< -2: any candidate of the first group
    };
    const std::vector<Case> cases {
        { "the map's first roulette", fresh, true, false, true, 240 },
        { "a scene's first roulette", fresh, false, false, false, 240 },
        { "a later scene's roulette", fresh, false, false, true, -2 },
        { "a replay from all groups prefers nothing", fresh, false, true, true, -3 },
        { "241 starred: a stage of the next group", noLate, true, false, false, -2 },
        { "nothing left", none, false, false, true, -1 },
        { "nothing left in a replay: 241", none, false, true, true, 240 },
    };
    // Fifty draws per case from one shared generator, so a rule that only sometimes fails still
    // shows up.
    for (const auto& c : cases)
        for (int draw = 0; draw < 50; ++draw)
        {
            const int picked = morva::game::pickRouletteStage (c.groups, c.preferFirst, c.allGroups, c.seen, random);
            if (c.expected >= -1)
            {
                ASSERT_EQ (picked, c.expected) << c.what;
            }
            // The -3 case checks the pick against every candidate; the -2 case checks it against
            // the first non-empty group.
            const auto list = c.expected == -3 ? getAllRouletteCandidates (c.groups) : getFirstRouletteGroup (c.groups);
            if (c.expected <= -2)
            {
                ASSERT_NE (std::find (list.begin(), list.end(), picked), list.end()) << c.what;
            }
        }
}

TEST (MapRoulette, StepsSlowFromAFiftiethToAThirdOfASecondThenItSettles)
{
    struct Case
    {
        float clock, interval;
    };
    // The interval lengthens with spinClock: 0.05 s at 0, 0.12 s at 1.3 s, and 0.33 s from 2.6 s
    // on, as the 9.0 case shows.
    for (const auto& c : std::vector<Case> { { 0.0f, 0.05f }, { 1.3f, 0.12f }, { 2.6f, 0.33f }, { 9.0f, 0.33f } })
        EXPECT_NEAR (MapRoulette::stepInterval (c.clock), c.interval, 1.0e-6f) << c.clock;

    Spin spin;
    // The target is index 240 (stage 241) on a fresh map of 256; after a 0.45 s delay, the 1 ms
    // frames place each step within about 2 ms of its exact time.
    spin.roulette.start (false, 240, getRouletteCandidateGroups ({}, {}, 256), 256, spin.random);
    spin.roulette.delayStart (0.45f);
    spin.run (0.001f);

    ASSERT_GT (spin.stepTimes.size(), 15u);
    EXPECT_NEAR (spin.stepTimes.front(), 0.0f, 0.002f) << "the first step as the spin starts, 0.45 s late";
    for (size_t i = 1; i < spin.stepTimes.size(); ++i)
    {
        const float gap = spin.stepTimes[i] - spin.stepTimes[i - 1];
        // Each gap must match the interval at the previous step's clock, within 0.0021 s: one 1 ms
        // frame plus float error.
        EXPECT_NEAR (gap, MapRoulette::stepInterval (spin.stepTimes[i - 1]), 0.0021f) << "step " << i;
    }
    // The spin settles on the first step at or after 2.6 s, so no later than one longest interval
    // (0.33 s) past it.
    EXPECT_GE (spin.settledAt, 2.6f);
    EXPECT_LT (spin.settledAt, 2.6f + 0.34f);
    EXPECT_EQ (spin.roulette.state().shownStage, 240);
    // The spin finishes 2.4 s after it settles, measured on loop time, which includes the 0.45 s
    // delay.
    EXPECT_NEAR (spin.finishedAt, 0.45f + spin.settledAt + 2.4f, 0.01f);
}

TEST (MapRoulette, TheTrailKeepsTheLastEightAndNeverRepeatsAStage)
{
    // Stars on 201..237: the late flicker shows stages 238..241 and the whole next group.
    Spin spin;
    const auto groups = getRouletteCandidateGroups (starred (201, 237), {}, 256);
    spin.roulette.start (false, 240, groups, 256, spin.random);
    const auto& candidates = spin.roulette.state().candidates;
    // The first group holds three stages, fewer than six, so the test expects the roulette's
    // candidate list to gain the next group's 99 stages.
    EXPECT_EQ (candidates.size(), 4u + 99u) << "fewer than six: the whole next group joins";
    spin.run (1.0f / 60.0f);

    for (size_t i = 1; i < spin.shown.size(); ++i)
        EXPECT_NE (spin.shown[i], spin.shown[i - 1]) << "step " << i;
    for (size_t i = 0; i < spin.shown.size(); ++i)
    {
        // From 0.75 × 2.6 = 1.95 s of spin on, each shown stage must be a candidate; earlier steps
        // may show any stage with index 0..240.
        if (spin.stepTimes[i] >= 0.75f * 2.6f)
        {
            EXPECT_NE (std::find (candidates.begin(), candidates.end(), spin.shown[i]), candidates.end()) << "late step " << i;
        }
        EXPECT_TRUE (spin.shown[i] >= 0 && spin.shown[i] <= 240);
    }

    const auto& trail = spin.roulette.state().trail;
    // The trail holds exactly the last eight steps, with the same stage and spinClock that run()
    // recorded for them.
    ASSERT_EQ (trail.size(), 8u);
    for (size_t k = 0; k < 8; ++k)
    {
        EXPECT_EQ (trail[k].stage, spin.shown[spin.shown.size() - 8 + k]);
        EXPECT_EQ (trail[k].spinClock, spin.stepTimes[spin.stepTimes.size() - 8 + k]);
    }
}

TEST (MapRoulette, OneCandidateStandsStillAndATargetOffTheMapSpinsNothing)
{
    MapRoulette roulette;
    juce::Random random (1);
    const auto groups = getRouletteCandidateGroups (starred (1, 240), {}, 256); // none
    roulette.start (false, 240, groups, 256, random);
    ASSERT_TRUE (roulette.state().active);
    // With stages 1..240 starred, no group has a candidate, yet the spin still runs on its target
    // alone; allStages covers indexes 0..240.
    EXPECT_EQ (roulette.state().candidates, std::vector<int> { 240 });
    EXPECT_EQ (roulette.state().allStages.size(), 241u);

    // Target 256 is stage 257, past a map of 256 stages, so start() leaves the roulette inactive.
    roulette.start (false, 256, getRouletteCandidateGroups ({}, {}, 256), 256, random);
    EXPECT_FALSE (roulette.state().active);
    roulette.start (false, 200, getRouletteCandidateGroups ({}, {}, 150), 150, random);
    EXPECT_FALSE (roulette.state().active) << "stage 201 is off a map of 150";

    // A replay starts its late flicker at its target's own group.
    roulette.start (true, 49, getRouletteCandidateGroups ({}, {}, 256), 256, random);
    // Replaying toward index 49 (stage 50) uses the group of stages 2..99: it starts at index 1
    // and holds 98 stages.
    EXPECT_EQ (roulette.state().candidates.front(), 1);
    EXPECT_EQ (roulette.state().candidates.size(), 98u);
}
