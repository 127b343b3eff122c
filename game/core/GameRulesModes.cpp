// The rules' side of the menus and modes: holds dropped when the pause menu opens, the practice
// lessons' way in and out, the way back to the title, and the colour-restore show's board.

#include "GameRules.h"

#include <algorithm>

namespace morva::game
{

//==============================================================================
void GameRules::releaseHolds()
{
    state.touchActive = false;
    state.pointerDown = false;
    results.dropPress();
    lessons.pressButton (-1);

    if (state.kingHeld)
    {
        state.kingHeld = false;
        chip.setBeatDrumsOnly (false);
        ctx.setTicker (0.0);
        state.kingReleasePending = state.chargeCount > 0 && ! lessons.checkKingCharge();
        if (! state.kingReleasePending)
            state.chargeCount = 0;
    }
    if (state.heldPiece >= 0)
        theBoard.releasePiece();
    if (state.heldStack >= 0)
        theBoard.releaseStack();
}

void GameRules::setPracticeMenuOpen (bool open) noexcept
{
    phases.practiceMenuOpen = open;
    lessons.pressButton (-1);
}

//==============================================================================
void GameRules::startLesson (int n)
{
    lessons.start (n);
    phases.practiceMenuOpen = false;
    setPhase (BimsyPhase::intro);
}

void GameRules::endLesson()
{
    lessons.reset();
    playCueIfAllowed (host, state, GameCue::chime);
    state.touchActive = false;
    state.pointerDown = false;
    if (state.heldPiece >= 0)
        theBoard.releasePiece();
    if (state.heldStack >= 0)
        theBoard.releaseStack();
    state.kingHeld = false;
    state.kingReleasePending = false;
    state.stageNumber = 1;
    state.score = 0;
    state.backToMap = false;
    state.timeUp = false;
    chip.setResultLoop (false);
    setPhase (BimsyPhase::title);
    state.phaseClock = 3.0f;
    phases.practiceMenuOpen = true;
    lessons.pressButton (-1);
}

void GameRules::completeLessonStage()
{
    if (lessons.completeStage())
        setPhase (BimsyPhase::clear);
}

//==============================================================================
void GameRules::abandonRun()
{
    if (state.timeAttack || state.lesson.lessonMode || state.replayFromMap)
    {
        state.stageNumber = 1;
        state.score = 0;
    }
    lessons.reset();
    state.timeAttack = false;
    state.replayFromMap = false;
    state.backToMap = false;
    releaseHolds();
    state.kingReleasePending = false;
    state.chargeCount = 0;
    chip.clearQueuedEvents();
}

//==============================================================================
void GameRules::settleBoardForColourRestore()
{
    phases.colourRestorePending = false;
    for (auto& piece : state.pieces)
        if (piece.firstWave && ! piece.entered && ! piece.merged && theBoard.placePieceRandomly (piece))
            piece.entered = true;
    // The show stops the clock of their growing: they stand fully grown from the start, as the
    // friends of a deal that ran its course do.
    growLandedPieces();
}

void GameRules::restoreWorldColours() noexcept
{
    phases.spriteSaturation = 1.0f;
    phases.useFadedSprites = false;
}

void GameRules::prepareColourRestoreReplay()
{
    state.score = 0;
    setStage (ProgressRecords::stagesPerLap, true);
    setColourRestoreReplay (true);
    setPhase (BimsyPhase::intro);
    setColourRestoreReplay (false);
    setPhase (BimsyPhase::deal);
    state.phaseClock = 1.0f;
}

} // namespace morva::game
