/*
 * Closes a stage. clearStage settles the King animations and takes every chaser off the board. It
 * then works out the bonuses, the medals and the records in that order, since recordStars reads
 * the medals just counted, and at last pays the four bonuses as one sum. timeRanOut only marks the
 * time up, settles the animations and tells the host. The results stay in own for the screens that
 * show them.
 */
#include "StageEnd.h"

#include <algorithm>
#include <cmath>

namespace morva::game
{
namespace
{
constexpr int lapLength = ProgressRecords::stagesPerLap;

std::int64_t kingValue (int count) noexcept
{
    // A count of 7 is worth 3 * 3 = 9; any count below 4 is worth 1.
    const std::int64_t half = std::max (1, count / 2);
    return half * half;
}
} // namespace

int StageEnd::countMedals (int stage, int kingTipStage, bool magnetClear, int misses, bool replay) noexcept
{
    if (replay)
        return 0;
    // The stage's place within its lap, so both laps compare with kingTipStage alike; a stage
    // below 1 counts as 1.
    const int s = (std::max (stage, 1) - 1) % lapLength;
    if (s + 1 < kingTipStage || magnetClear)
        return misses <= 5 ? 3 : 2;
    return 1;
}

void StageEnd::clearStage()
{
    auto& play = ctx.play;
    if (play.kingPos.exists)
        play.kingBonusTimer = -1.0f;
    queue.settleKingAnimations();
    play.backToMap = ! play.timeAttack && ctx.host.isRouletteStageAhead (play.stageNumber);

    for (auto& chaser : play.chasers)
        ctx.board.clearPieceCells (chaser);
    play.chasers.clear();

    addBonuses();
    own.medalsEarned = countMedals (play.stageNumber, ctx.host.getKingTipStage(), kingPlay.state().magnetClear, touches.state().missCount, play.replayFromMap);
    recordStars();
    recordTime();
    recordResumeAndCrown();

    ctx.addPoints (addSaturating (addSaturating (own.timeBonus, own.friendsBonus), addSaturating (own.posBonus, own.chainBonus)));
}

void StageEnd::addBonuses()
{
    auto& play = ctx.play;
    own.chainBonus = score.state().maxChain >= 2 ? 100 * (std::int64_t) score.state().maxChain : 0;

    std::int64_t pos = 0, value = 100;
    for (size_t i = 0; i < play.posStacks.size(); ++i)
    {
        // Each free stack pays twice the one before, up to 8000: three stacks give 700, eight give
        // 20700.
        pos += value;
        value = std::min<std::int64_t> (value * 2, 8000);
    }
    own.kingCounts.clear();
    const bool magnet = kingPlay.state().magnetClear;
    if (const auto& king = play.kingPos; king.exists)
    {
        // 500 per value only for a King gulped in a magnet clear; each King still queued pays 300.
        pos = addSaturating (pos, (king.gulped && magnet ? 500 : 300) * kingValue (king.count));
        own.kingCounts.push_back (king.count);
    }
    for (const auto& queued : play.kingQueue)
    {
        pos = addSaturating (pos, 300 * kingValue (queued.count));
        own.kingCounts.push_back (queued.count);
    }
    own.posBonus = pos;

    own.friendsBonus = 60 * (std::int64_t) kingPlay.state().gulpedTotal + (kingPlay.state().magnetClear ? 1000 : 0);
    own.secondsLeftAtEnd = std::floor (play.timeLeft);
    own.timeBonus = 200 * (std::int64_t) own.secondsLeftAtEnd;
}

void StageEnd::recordStars()
{
    auto& play = ctx.play;
    const int stage = play.stageNumber;
    if (stage < 1 || stage > 2 * lapLength || play.replayFromMap || play.timeAttack)
        return;
    auto& stars = ctx.records.stageStars[(size_t) (stage - 1)];
    const int before = stars;
    if (before < own.medalsEarned)
    {
        stars = (std::int8_t) own.medalsEarned;
        ctx.host.saveRecord (stage <= lapLength ? RecordFile::starsFirstLap : RecordFile::starsSecondLap, ctx.records);
    }
    // At the last stage of either lap the finale gets the stars held before this clear, whether
    // they rose or not.
    if (stage == lapLength || stage == 2 * lapLength)
        ctx.host.setEndingFinale (before);
}

void StageEnd::recordTime()
{
    auto& play = ctx.play;
    own.stageTime = StageTimeResult {};
    const int stage = play.stageNumber;
    if (play.timeAttack || ctx.inLesson() || ctx.host.isSuspended() || ctx.host.isStoryReplayRunning() || stage < 1
        || stage > 2 * lapLength)
        return;

    // Hundredths of a second, kept in 1..99999: a clear clock of 42.346 s gives 4235.
    const auto t = (int) std::clamp (std::lround ((double) play.clearClock * 100.0), 1L, 99999L);
    auto& best = ctx.records.bestTimes[(size_t) (stage - 1)];
    own.stageTime.time = t;
    own.stageTime.oldBest = best;
    // A best of 0 or below means none yet, so the first time is stored but is not called a new
    // record.
    if (best <= 0 || t < best)
    {
        own.stageTime.newRecord = best > 0;
        best = t;
        ctx.host.saveRecord (RecordFile::bestTimes, ctx.records);
    }
}

void StageEnd::recordResumeAndCrown()
{
    auto& play = ctx.play;
    const int stage = play.stageNumber;
    if (! ctx.host.isRouletteStageAhead (stage) && ! play.timeAttack && ! play.replayFromMap)
    {
        // After the first lap's last stage, or at the end of the second lap, CONTINUE resumes from
        // 0; otherwise it resumes from the next stage. The record is saved only when it changes.
        const int next = std::clamp (stage == lapLength || stage >= 2 * lapLength ? 0 : stage + 1, 0, 2 * lapLength);
        if (next != ctx.records.resumeStage)
        {
            ctx.records.resumeStage = next;
            ctx.host.saveRecord (RecordFile::storyProgress, ctx.records);
        }
    }
    if (stage == lapLength && ! ctx.records.crownEarned && ! play.timeAttack && ! play.replayFromMap)
    {
        ctx.records.crownEarned = true;
        ctx.host.saveRecord (RecordFile::crown, ctx.records);
    }
}

void StageEnd::keepSecondsLeft() noexcept
{
    own.secondsLeftAtEnd = std::floor (std::max (0.0f, ctx.play.timeLeft));
}

void StageEnd::timeRanOut()
{
    ctx.play.timeUp = true;
    queue.settleKingAnimations();
    ctx.host.sendGameEvent (31, 0.0f);
}

} // namespace morva::game
