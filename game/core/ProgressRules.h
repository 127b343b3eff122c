#pragma once

#include "PlayState.h"

#include <array>
#include <cstdint>
#include <vector>

/*  Rules that read only the player's saved progress: which stages may be played, the tallies
    rebuilt when their file is gone, and the stars of early stages raised to the newer scale. */

namespace morva::game
{

/** Stage index 0..255 of lap 1 or 2 may be played: the lap's first stage, a stage with a star,
    a stage after an unbroken run of starred ones; in lap 1 also a stage the roulette opened
    (unlockedStages holds stage numbers 1..256); lap 2 only once the first ending was reached. */
bool isStageOpen (const ProgressRecords& records, int index, int lap, bool endingReached,
                  const std::vector<int>& unlockedStages);

/** The first stage without a star in the current lap: 1..256, or 257..512 once the first ending
    was reached; the lap's last stage when every stage holds a star. */
int getFirstUnclearedStage (const ProgressRecords& records, bool endingReached) noexcept;
/** Any stage of the first lap holds a star. */
bool hasFirstLapStar (const ProgressRecords& records) noexcept;
/** Every stage 1..255 of the first lap holds three stars. */
bool hasFullStarsBeforeLastStage (const ProgressRecords& records) noexcept;

/** The stage number the screen shows: the next stage in the clear and results phases (unless
    time ran out; 0 after stage 256 and from 512), else the current one. */
int getShownStageNumber (const PlayState& play) noexcept;

/** The friends saved on every starred stage of the first lap, as a new game counts them:
    each stage's goal (factor 8) shared over the first min(n, 8) kinds of the deal's cast
    order, the first goal mod c of them one more. */
std::array<std::int64_t, ProgressRecords::castKinds> rebuildRescueTallies (const ProgressRecords& records);

/** Every first-lap stage before the King tip stage that holds exactly one star gets two (those
    stages could not earn the King's medal). True when any was raised. */
bool raiseStarsBeforeKingTip (std::array<std::int8_t, ProgressRecords::stagesPerLap>& lapStars, int kingTipStage) noexcept;

} // namespace morva::game
