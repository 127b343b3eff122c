// The rules' side of a press on the board and of the finger's lift, RETRY, the way from the
// results to the title and the time-attack run: what the overlay calls once it has routed a
// touch past its own layers (the parts it drives itself take the rest of a touch).

#include "GameRules.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace morva::game
{

void GameRules::releasePointer()
{
    touches.releasePointer();
    results.releasePress();
}

void GameRules::pressBoard (float x, float y)
{
    bool startedInDeal = false;
    if (state.phase == BimsyPhase::deal)
    {
        if (! dealAtOnce())
            return;
        startedInDeal = true;
    }
    touches.press (x, y, startedInDeal);
}

bool GameRules::dealAtOnce()
{
    // A tap during the deal drops every friend of the first wave at once and starts play.
    if (host.isColourRestoreRunning())
        return false;
    int placed = 0;
    for (size_t i = 0; i < state.pieces.size(); ++i)
    {
        auto& piece = state.pieces[i];
        if (! piece.firstWave || piece.entered || piece.merged || ! dealPiece (i))
            continue;
        piece.entered = true;
        piece.age = 1.0f;
        piece.settleDelay = (float) (placed % 12) * 0.05f + 0.5f;
        ++placed;
    }
    setPhase (BimsyPhase::play);
    return true;
}

void GameRules::placeChaser (int column, int row, float life)
{
    boardPlay.placeChaser (column, row, life);
}

//==============================================================================
void GameRules::retryStage()
{
    if (state.timeAttack)
    {
        host.startTimeAttack();
        return;
    }
    state.score = phases.retryScore;
    chip.startBgm (0.0);
    host.goToStage (state.stageNumber, false);
}

void GameRules::leaveResultsForTitle (bool skipEntrance)
{
    state.stageNumber = 1;
    state.score = 0;
    chip.setResultLoop (false);
    setPhase (BimsyPhase::title);
    if (skipEntrance)
        state.phaseClock = 3.0f;
}


//==============================================================================
void GameRules::startTimeAttack()
{
    lessons.reset();
    phases.resumePending = false;
    results.forgetPressedButton();
    phases.practiceMenuOpen = false;
    state.timeUp = false;
    state.score = 0;
    state.clearClock = 0.0f;
    phases.timeAttackClock = 0.0f;
    state.timeAttack = true;
    state.stageNumber = 1;
    chip.setResultLoop (false);
    chip.startBgm (0.0);
    seedForTimeAttackStage (1);
    state.quickStart = false;
    setPhase (BimsyPhase::intro);
}

GameRules::TimeAttackEnd GameRules::finishTimeAttack (bool cleared)
{
    TimeAttackEnd end;
    end.cleared = cleared;
    end.stageReached = state.stageNumber;
    end.time = phases.timeAttackClock;
    end.hundredths = std::llround ((double) phases.timeAttackClock * 100.0);

    state.clearClock = 0.0f;
    state.score = 0;
    state.backToMap = false;
    state.timeAttack = false;
    state.stageNumber = 1;
    chip.setResultLoop (false);
    setPhase (BimsyPhase::title);
    state.phaseClock = 3.0f;

    if (cleared && end.hundredths > 0 && (records.bestTimeAttack <= 0 || end.hundredths < records.bestTimeAttack))
    {
        end.newRecord = true;
        records.bestTimeAttack = end.hundredths;
    }
    return end;
}

} // namespace morva::game
