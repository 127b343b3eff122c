/*
 * Chooses the stage a map roulette opens and runs the spin toward it. getRouletteCandidateGroups
 * collects stage indexes in three bands of stage numbers, keeping those that have no star and are
 * not yet open, and pickRouletteStage draws the target from them. start resets the whole state and
 * builds the lists the spin shows, so delayStart has to come after it. update then advances the
 * clock each frame, calling flicker at lengthening intervals, and settles on the target at
 * spinSeconds.
 */
#include "MapRoulette.h"

#include "core/ProgressRules.h"

#include <algorithm>

namespace morva::game
{
namespace
{
struct StageRange
{
    int first, last;
};
/** The late part of the map first: the roulette opens stages far ahead. */
constexpr std::array<StageRange, 3> groupRanges { { { 201, 241 }, { 101, 199 }, { 2, 99 } } };

constexpr int stageFirstOpened = 241;
// start keeps adding whole groups until its candidates reach fewestCandidates.
constexpr size_t trailLength = 8, fewestCandidates = 6;
constexpr int drawsAtMost = 6;

bool contains (const std::vector<int>& list, int value)
{
    return std::find (list.begin(), list.end(), value) != list.end();
}

// Takes a stage number and returns the position of the range holding it, or -1 outside all three:
// 150 gives 1, and 100 gives -1.
int groupOfStage (int stage) noexcept
{
    for (int g = 0; g < (int) groupRanges.size(); ++g)
        if (stage >= groupRanges[(size_t) g].first && stage <= groupRanges[(size_t) g].last)
            return g;
    return -1;
}
} // namespace

RouletteGroups getRouletteCandidateGroups (const ProgressRecords& records, const std::vector<int>& unlockedStages,
                                           int mapStageCount)
{
    RouletteGroups groups;
    // Walks stage numbers j but stores indexes j - 1, ascending within each group. Stars are read
    // from the first lap's slots, and numbers past mapStageCount are dropped.
    for (size_t g = 0; g < groupRanges.size(); ++g)
        for (int j = groupRanges[g].first; j <= groupRanges[g].last; ++j)
            if (j % 100 != 0 && j <= mapStageCount && records.stageStars[(size_t) j - 1] <= 0
                && ! isStageOpen (records, j - 1, 1, false, unlockedStages))
                groups[g].push_back (j - 1);
    return groups;
}

std::vector<int> getFirstRouletteGroup (const RouletteGroups& groups)
{
    for (const auto& group : groups)
        if (! group.empty())
            return group;
    return {};
}

std::vector<int> getAllRouletteCandidates (const RouletteGroups& groups)
{
    std::vector<int> all;
    for (const auto& group : groups)
        all.insert (all.end(), group.begin(), group.end());
    return all;
}

int pickRouletteStage (const RouletteGroups& groups, bool preferFirst, bool allGroups, bool mapRouletteSeen,
                       juce::Random& random)
{
    const auto list = allGroups ? getAllRouletteCandidates (groups) : getFirstRouletteGroup (groups);
    const int first = stageFirstOpened - 1;
    if (preferFirst && contains (list, first))
        return first;
    if (! preferFirst && ! allGroups && ! mapRouletteSeen && contains (list, first))
        return first;
    // An empty list still yields 240 when allGroups is set, though it was no candidate; otherwise
    // -1 tells the caller there is nothing to open.
    if (list.empty())
        return allGroups ? first : -1;
    return list[(size_t) random.nextInt ((int) list.size())];
}

//==============================================================================
float MapRoulette::stepInterval (float spinClock) noexcept
{
    const float c = std::clamp (spinClock / spinSeconds, 0.0f, 1.0f);
    // The interval grows with the square of the clamped fraction: halfway, at 1.3 s, it is 0.05 +
    // 0.28 × 0.25 = 0.12 s.
    return 0.05f + 0.28f * c * c;
}

void MapRoulette::start (bool replay, int target, const RouletteGroups& groups, int mapStageCount, juce::Random& random)
{
    // Clears every field, spinClock and the trail included, so a delay set before start is lost.
    s = {};
    int startGroup = -1;
    for (int g = 0; g < (int) groups.size() && startGroup < 0; ++g)
        if (! groups[(size_t) g].empty())
            startGroup = g;
    if (startGroup >= 0)
    {
        // A replay whose target lies in one of the ranges starts from that range; the +1 turns the
        // index into a stage number.
        if (replay && target >= 0 && groupOfStage (target + 1) >= 0)
            startGroup = groupOfStage (target + 1);
        // Adds whole groups until there are at least six: groups of 2, 3 and 10 give 2, then 5,
        // then 15 candidates.
        for (int g = startGroup; g < (int) groups.size() && s.candidates.size() < fewestCandidates; ++g)
            s.candidates.insert (s.candidates.end(), groups[(size_t) g].begin(), groups[(size_t) g].end());
    }

    // An out-of-map target returns with active still false after the reset, so update does
    // nothing.
    if (target < 0 || target >= mapStageCount)
        return;
    // The target joins the candidates so the late flicker can show it, which also keeps the list
    // non-empty for the draw below.
    if (! contains (s.candidates, target))
        s.candidates.push_back (target);
    for (int i = 0; i < std::min (mapStageCount, stageFirstOpened); ++i)
        s.allStages.push_back (i);
    s.active = true;
    s.replay = replay;
    s.targetStage = target;
    s.shownStage = s.candidates[(size_t) random.nextInt ((int) s.candidates.size())];
}

MapRoulette::Frame MapRoulette::update (float dt, juce::Random& random)
{
    Frame frame;
    if (! s.active)
        return frame;
    s.spinClock += dt;
    if (s.spinClock < 0.0f)
        return frame;

    // Once settled, only settleClock runs. finished is reported on the one frame it passes 2.4 s,
    // and active then goes false.
    if (s.settled)
    {
        s.settleClock += dt;
        if (s.settleClock > settledSeconds)
        {
            s.active = false;
            frame.finished = true;
        }
        return frame;
    }
    if (s.spinClock < s.nextStepTime)
        return frame;

    const float c = std::clamp (s.spinClock / spinSeconds, 0.0f, 1.0f);
    // The next step is timed from the current clock, so a long frame yields at most one step
    // rather than catching up.
    s.nextStepTime = s.spinClock + stepInterval (s.spinClock);
    if (s.spinClock >= spinSeconds)
    {
        s.shownStage = s.targetStage;
        s.settled = true;
        s.settleClock = 0.0f;
        frame.settled = true;
        return frame;
    }

    flicker (c, random);
    frame.stepped = true;
    frame.stepIndex = s.stepCount++;
    return frame;
}

void MapRoulette::flicker (float c, juce::Random& random)
{
    // Any stage early on, only the candidates for the last quarter of the spin; never the same
    // stage twice in a row unless six draws in a row hit it.
    const auto& list = c < 0.75f && s.allStages.size() > 1 ? s.allStages : s.candidates;
    // With one stage or none there is no draw, but the trail still records the shown stage.
    if (list.size() > 1)
    {
        int draw = s.shownStage;
        // Draws up to six times while the draw equals the shown stage; if all six match, the
        // repeat stands.
        for (int n = 0; n < drawsAtMost && draw == s.shownStage; ++n)
            draw = list[(size_t) random.nextInt ((int) list.size())];
        s.shownStage = draw;
    }
    s.trail.push_back ({ s.shownStage, s.spinClock });
    if (s.trail.size() > trailLength)
        s.trail.erase (s.trail.begin());
}

} // namespace morva::game
