#pragma once

#include "PlayContext.h"
#include "Rankings.h"

#include <string>

/*  The progress records as the game's host changes them between stages: what the game files
    hold, the stage CONTINUE starts, the best score a run or a quit leaves, the tallies owed to
    their file, the own name, the ranking's first opening and the world boards' replies. The
    records themselves belong to GameRules (its parts of play change stars, times and tallies);
    this part keeps nothing of its own. */

namespace morva::game
{

class ProgressBook
{
public:
    explicit ProgressBook (PlayContext& context) noexcept : ctx (context) {}

    /** Replaces the progress records with what the game files hold. */
    void restoreProgress (const ProgressRecords& loaded);
    /** The stage that CONTINUE starts, clamped to 0..512. */
    void setResumeStage (int stage) noexcept;
    /** The score becomes the best score when it beats it (never for a replay); true then. */
    bool takeBestScore() noexcept;
    /** Quit from the pause menu: the score the stage began with becomes the best score when it
        beats it (never for a replay); true then. */
    bool takeStageStartScore() noexcept;
    /** Writes the tallies when they changed since their last write. */
    void saveOwedTallies();

    void setOwnName (const std::string& name);
    /** True the first time. */
    bool markRankingOpened() noexcept;
    void setWorldBoardPending (int board, bool pending) noexcept;
    /** A world board's reply: a better own value is taken (true when the best score rose), a
        name when none is set, and the board's cache. */
    bool takeWorldBoard (int board, const WrBoard& reply);

private:
    PlayContext& ctx;
};

} // namespace morva::game
