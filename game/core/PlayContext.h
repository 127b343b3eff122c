#pragma once

#include "Board.h"
#include "ChipControl.h"
#include "GameNumbers.h"
#include "GameRandom.h"
#include "PlayState.h"
#include "RulesHost.h"

#include <algorithm>
#include <cstdint>

/*  What every part of the play rules works on: the rules' own state and records, their random
    generator, the world outside (host and chip) and the board. GameRules owns all of it and
    hands its parts this one bundle of references; what a part alone changes it keeps itself. */

namespace morva::game
{

struct PlayContext
{
    PlayState& play;
    ProgressRecords& records;
    GameRandom& rng;
    RulesHost& host;
    ChipControl& chip;
    Board& board;
    const PhaseState& phases; ///< the phase machine's own record, to read

    bool soundAllowed() const { return isSoundAllowed (host, play); }
    void cue (GameCue c, int value = 0) { playCueIfAllowed (host, play, c, value); }
    /** A tone that sounds only while cues may sound. */
    void tone (const ChipTone& t)
    {
        if (soundAllowed())
            chip.queueTone (t);
    }

    /** The chip's ticking tone (0 stops it); while it ticks, the quieter ticks of the cues
        keep out of its way. */
    void setTicker (double frequency)
    {
        play.tickerOn = frequency > 0.0;
        chip.setTickerTone (frequency);
    }

    /** Points for the player: the score and the stage's share, held at the top of the range. */
    void addPoints (std::int64_t points) noexcept
    {
        play.score = addSaturating (play.score, points);
        play.stageScore = addSaturating (play.stageScore, points);
    }

    bool inLesson() const noexcept { return play.lesson.lessonMode; }
    bool inLesson (int number) const noexcept { return play.lesson.lessonMode && play.lesson.lessonNumber == number; }
    bool gulpRunning() const noexcept { return play.gulpTimer > 0.0f; }
    bool bonusShowRunning() const noexcept { return play.bonusShowTimer > 0.0f; }
    bool superShowRunning() const noexcept { return play.superBonusShow && play.bonusShowTimer > 0.0f; }
    bool targetsOpen() const noexcept { return play.nextTargetIndex < (int) play.rescueTargets.size(); }
    /** A friend saved now goes into the tallies: a real game, not a lesson or a replay. */
    bool countsSaves() const { return ! host.isSuspended() && ! inLesson() && ! play.replayFromMap; }

    /** The King takes no new crown or queue while it is busy. */
    bool isKingIdle() const noexcept
    {
        const auto& k = play.kingPos;
        return ! k.gulped && k.hopT < 0.0f && play.kingBonusTimer < 0.0f && ! play.kingHeld && play.gulpTimer <= 0.0f
            && play.bonusShowTimer <= 0.0f;
    }
};

/** The reach of a stack's circle by its member count. */
inline float getStackRadius (size_t members) noexcept
{
    if (members <= 2)
        return 32.0f;
    if (members <= 4)
        return 48.0f;
    if (members <= 8)
        return 64.0f;
    if (members <= 16)
        return 80.0f;
    return (float) std::min<size_t> (members + 80, 150);
}

} // namespace morva::game
