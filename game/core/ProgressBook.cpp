/*
 * Applies changes to the progress records shared through the play context: loading them, the
 * resume stage, a best score from a finished run or a quit, tallies written through the host, the
 * own name, the ranking's first opening and world board replies. Each method writes straight into
 * ctx.records and keeps nothing of its own, so the order of calls matters only as the records'
 * last writer wins.
 */
#include "ProgressBook.h"

#include <algorithm>
#include <utility>

namespace morva::game
{

void ProgressBook::restoreProgress (const ProgressRecords& loaded)
{
    ctx.records = loaded;
}

void ProgressBook::setResumeStage (int stage) noexcept
{
    // The upper bound is two laps' worth of stages, so any resume stage from 0 to 2 * stagesPerLap
    // is kept and a negative one becomes 0.
    ctx.records.resumeStage = std::clamp (stage, 0, 2 * ProgressRecords::stagesPerLap);
}

bool ProgressBook::takeBestScore() noexcept
{
    // A replay from the map never sets the best score, and a tie leaves it too, so true comes only
    // from a strictly higher score.
    if (ctx.play.replayFromMap || ctx.play.score <= ctx.records.hiScore)
        return false;
    ctx.records.hiScore = ctx.play.score;
    return true;
}

bool ProgressBook::takeStageStartScore() noexcept
{
    if (ctx.play.replayFromMap || ctx.phases.retryScore <= ctx.records.hiScore)
        return false;
    ctx.records.hiScore = ctx.phases.retryScore;
    return true;
}

void ProgressBook::saveOwedTallies()
{
    // The dirty flag is cleared only when the host reports the write worked, so a failed write is
    // tried again on the next call.
    if (ctx.records.rescueTalliesDirty && ctx.host.saveRescueTallies (ctx.records))
        ctx.records.rescueTalliesDirty = false;
}

//==============================================================================
void ProgressBook::setOwnName (const std::string& name)
{
    ctx.records.ownName = sanitizeRankName (name);
}

bool ProgressBook::markRankingOpened() noexcept
{
    // std::exchange sets the flag and hands back its old value, so only the first call sees false
    // and returns true.
    return ! std::exchange (ctx.records.rankingOpened, true);
}

void ProgressBook::setWorldBoardPending (int board, bool pending) noexcept
{
    // The board is clamped to 0..1, so any int indexes the two caches in range.
    ctx.records.worldBoards[(size_t) std::clamp (board, 0, 1)].pending = pending;
}

bool ProgressBook::takeWorldBoard (int board, const WrBoard& reply)
{
    auto& records = ctx.records;
    board = std::clamp (board, 0, 1);
    bool hiScoreRose = false;
    // Only a positive own value counts: the score board keeps the higher, the time board the
    // lower, where a stored time of 0 or less means none yet.
    if (reply.hasSelf && reply.selfValue > 0)
    {
        if (board == scoreBoard && reply.selfValue > records.hiScore)
        {
            records.hiScore = reply.selfValue;
            hiScoreRose = true;
        }
        if (board == timeBoard && (records.bestTimeAttack <= 0 || reply.selfValue < records.bestTimeAttack))
            records.bestTimeAttack = reply.selfValue;
        if (records.ownName.empty())
        {
            std::string name;
            int kind = -1;
            unpackRankName (reply.selfPackedName, name, kind);
            if (name != "???")
                records.ownName = sanitizeRankName (name);
        }
    }
    // The cache is replaced on every reply, whether or not it held an own value.
    takeWorldBoardReply (records.worldBoards[(size_t) board], reply);
    return hiScoreRose;
}

} // namespace morva::game
