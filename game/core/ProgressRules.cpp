/*
 * Pure rules over the saved progress records: the first stage without a star, whether the first
 * lap holds stars, the stage number the screen shows, which stages are open, tallies rebuilt from
 * stars, and raising one-star stages. Lap 1 lives in stageStars indices 0..lapLength-1 and lap 2
 * in the next lapLength entries; the functions read those ranges by index and return 1-based stage
 * numbers where they return a stage.
 */
#include "ProgressRules.h"

#include "GameNumbers.h"

#include <algorithm>

namespace morva::game
{
namespace
{
// The order in which cast kinds receive a rebuilt stage's goal; only its first min(n, 8) entries
// are used for stage n.
constexpr std::array<int, 8> castOrder { 7, 1, 6, 3, 2, 0, 5, 4 };
constexpr int lapLength = ProgressRecords::stagesPerLap;
} // namespace

int getFirstUnclearedStage (const ProgressRecords& records, bool endingReached) noexcept
{
    const int first = endingReached ? lapLength : 0;
    // Returns a 1-based number: an unstarred index i gives i + 1, and a fully starred lap gives
    // first + lapLength, its last stage.
    for (int i = first; i < first + lapLength; ++i)
        if (records.stageStars[(size_t) i] <= 0)
            return i + 1;
    return first + lapLength;
}

bool hasFirstLapStar (const ProgressRecords& records) noexcept
{
    return std::any_of (records.stageStars.begin(), records.stageStars.begin() + lapLength,
                        [] (std::int8_t stars) { return stars > 0; });
}

bool hasFullStarsBeforeLastStage (const ProgressRecords& records) noexcept
{
    // The range stops one short of the lap's end, so the last stage's stars are never checked.
    return std::all_of (records.stageStars.begin(), records.stageStars.begin() + lapLength - 1,
                        [] (std::int8_t stars) { return stars >= 3; });
}

int getShownStageNumber (const PlayState& play) noexcept
{
    const bool finished = play.phase == BimsyPhase::clear || play.phase == BimsyPhase::results;
    // A time-up game keeps its current number; only a finished stage shows the one after it.
    if (! finished || play.timeUp)
        return play.stageNumber;
    // After the last stage of lap 1 (stageNumber == lapLength) or of lap 2 and beyond there is no
    // next stage to show, so 0.
    if (play.stageNumber == lapLength || play.stageNumber >= 2 * lapLength)
        return 0;
    return play.stageNumber + 1;
}

bool isStageOpen (const ProgressRecords& records, int index, int lap, bool endingReached,
                  const std::vector<int>& unlockedStages)
{
    if (index < 0 || index >= lapLength)
        return false;
    if (lap == 2 && ! endingReached)
        return false;

    const int base = lap == 2 ? lapLength : 0;
    const auto starred = [&records, base] (int i) { return records.stageStars[(size_t) (base + i)] > 0; };
    if (index == 0 || starred (index))
        return true;

    // The loop stops at the first unstarred earlier stage; an unbroken starred run before index
    // opens it.
    bool earlierAllStarred = true;
    for (int i = 0; i < index && earlierAllStarred; ++i)
        earlierAllStarred = starred (i);
    if (earlierAllStarred)
        return true;

    // unlockedStages holds 1-based numbers, hence index + 1; roulette unlocks never open a lap 2
    // stage.
    return lap != 2 && std::find (unlockedStages.begin(), unlockedStages.end(), index + 1) != unlockedStages.end();
}

std::array<std::int64_t, ProgressRecords::castKinds> rebuildRescueTallies (const ProgressRecords& records)
{
    std::array<std::int64_t, ProgressRecords::castKinds> tallies {};
    for (int n = 1; n <= lapLength; ++n)
    {
        if (records.stageStars[(size_t) n - 1] <= 0)
            continue;
        // The goal is split as evenly as integers allow: goal 10 over c = 3 kinds gives 10 / 3 = 3
        // each, and the first 10 % 3 = 1 kind in castOrder gets one more, so 4, 3, 3.
        const int goal = getStageGoal (n, 8.0f);
        const int c = std::min (n, 8);
        for (int i = 0; i < c; ++i)
            tallies[(size_t) castOrder[(size_t) i]] += goal / c + (i < goal % c ? 1 : 0);
    }
    return tallies;
}

bool raiseStarsBeforeKingTip (std::array<std::int8_t, ProgressRecords::stagesPerLap>& lapStars, int kingTipStage) noexcept
{
    bool raised = false;
    // kingTipStage is 1-based, so the stages before it are indices 0..kingTipStage-2; the clamp
    // keeps a tip of 0 or one past the lap in range.
    const int end = std::clamp (kingTipStage - 1, 0, lapLength);
    for (int i = 0; i < end; ++i)
        if (lapStars[(size_t) i] == 1)
        {
            lapStars[(size_t) i] = 2;
            raised = true;
        }
    return raised;
}

} // namespace morva::game
