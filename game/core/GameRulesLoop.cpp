// The rules' share of a frame: the title's count-up, the King's bonus, the phase's own work and
// the effects, in the order the game loop runs them.

#include "GameRules.h"

#include "Effects.h"
#include "StackHops.h"

#include <algorithm>
#include <array>

namespace morva::game
{

void GameRules::updateTitleCountUp (float dt, bool titleScreenIdle)
{
    if (state.titleCountUpTimer < 0.0f)
        return;
    if (state.phase != BimsyPhase::title || ! titleScreenIdle)
    {
        state.titleCountUpTimer = -1.0f; // not shown again once something covered it
        return;
    }
    if (state.phaseClock < 1.9f)
        return;

    state.titleCountUpTimer += dt;
    if (const int ticks = (int) (state.titleCountUpTimer / 0.06f); ticks != state.titleCountUpTicks)
    {
        state.titleCountUpTicks = ticks;
        playCueIfAllowed (host, state, GameCue::countUpTick, ticks);
    }
    if (state.titleCountUpTimer >= 1.4f)
    {
        state.titleCountUpTimer = -1.0f;
        playCueIfAllowed (host, state, GameCue::success);
    }
}

void GameRules::finishFrame (float dt)
{
    const float s = updateResultsSpeed (dt);
    updateKingBonus (s);
    if (state.timeUp && (state.phase == BimsyPhase::timeUp || state.phase == BimsyPhase::results))
        updateStacks (state, rng, host, chip, theBoard, dt, false);
    runPhase (dt);
    ageEffects (s);
}

float GameRules::updateResultsSpeed (float dt)
{
    // The results' fast-forward comes with the results' steps; until then results run at the
    // frame's pace.
    if (state.phase != BimsyPhase::results)
        state.resultsFastForward = false;
    return dt;
}

void GameRules::updateKingBonus (float s)
{
    if (state.kingBonusTimer < 0.0f)
        return;

    // Nothing plays the notes of a closed output, so none are queued for it.
    if (state.kingBonusTimer == 0.0f && isSoundAllowed())
    {
        constexpr std::array<double, 3> notes { 784.0, 659.0, 523.0 };
        for (size_t i = 0; i < notes.size(); ++i)
            queueTone ({ 1, notes[i], 0.07 * (double) i, 0.08, 0.06f, 0.25f, false });
    }

    state.kingBonusTimer += s;
    if (state.kingBonusTimer <= 0.7f)
        return;

    const float x = state.kingPos.x, y = state.kingPos.y;
    state.kingPos = KingPos {};
    state.kingBonusTimer = -1.0f;
    if ((state.phase == BimsyPhase::clear || state.phase == BimsyPhase::results) && isSoundAllowed())
    {
        queueTone ({ 2, 523.0, 0.0, 0.14, 0.06f, 0.5f, false });
        queueTone ({ 0, 1047.0, 0.0, 0.09, 0.06f, 0.125f, false });
        queueTone ({ 1, 1319.0, 0.04, 0.10, 0.06f, 0.125f, false });
        queueTone ({ 0, 1568.0, 0.08, 0.11, 0.06f, 0.125f, false });
        queueTone ({ 1, 2093.0, 0.12, 0.14, 0.06f, 0.125f, false });
        spawnParticles (state.effects, rng, x, y, true);
    }
}

void GameRules::ageEffects (float s)
{
    auto& effects = state.effects;
    for (auto& e : effects)
        e.age += s;
    effects.erase (std::remove_if (effects.begin(), effects.end(), [] (const GameEffect& e) { return e.age >= e.life; }),
                   effects.end());
}

//==============================================================================
void GameRules::runPhase (float dt)
{
    switch (state.phase)
    {
        case BimsyPhase::start:  updateStart(); break;
        case BimsyPhase::intro:  updateIntro (dt); break;
        case BimsyPhase::deal:   updateDeal (dt); break;
        case BimsyPhase::play:   updatePlay (dt); break;
        case BimsyPhase::clear:  updateClear (dt); break;
        case BimsyPhase::timeUp: updateTimeUp(); break;
        case BimsyPhase::title:
        case BimsyPhase::results:
            break;
    }
}

void GameRules::updateStart()
{
    if (state.phaseClock <= 1.7f)
        return;
    int stage = 1;
    std::int64_t startScore = 0;
    if (state.resumePending)
    {
        state.resumePending = false;
        stage = state.resumeStageAsked;
        startScore = state.resumeScore;
    }
    state.stageNumber = stage;
    state.score = startScore;
    host.goToStage (stage, true);
}

void GameRules::updateIntro (float dt)
{
    // A held pointer, or a time-attack run after its first second, runs the intro four times
    // as fast; windows passed over within one frame stay silent.
    if (state.pointerDown || (state.timeAttack && state.phaseClock > 1.0f))
        state.phaseClock += 3.0f * dt;

    const auto& cues = state.introCues;
    const auto window = std::find_if (cues.begin(), cues.end(), [this] (const StageIntroEntry& c)
                                      { return state.phaseClock >= c.start && state.phaseClock < c.end; });
    if (window != cues.end())
    {
        if (const int index = (int) (window - cues.begin()); index != state.lastIntroCue)
        {
            state.lastIntroCue = index;
            if (isSoundAllowed())
                queueTone ({ 0, 1319.0, 0.0, 0.035, 0.05f, 0.125f, false });
        }
    }

    if (state.phaseClock >= state.introLength)
        setPhase (BimsyPhase::deal);
}

void GameRules::updateDeal (float dt)
{
    if (host.isColourRestoreRunning())
    {
        host.updateColourRestore (dt);
        return;
    }

    for (size_t i = 0; i < state.pieces.size(); ++i)
    {
        auto& piece = state.pieces[i];
        if (! piece.entered)
        {
            const bool due = ! piece.merged && state.phaseClock >= piece.enterTime && (! state.colourRestorePending || piece.firstWave);
            if (due && dealPiece (i))
            {
                piece.entered = true;
                piece.age = 1.0f;
                piece.settleDelay = 0.5f;
                piece.firstWave = true;
                playCueIfAllowed (host, state, GameCue::tap);
            }
            continue;
        }
        piece.age += dt;
        if (piece.settleDelay > 0.0f)
            piece.settleDelay -= dt;
        else
            theBoard.updatePieceStep (piece, dt, theBoard.getPieceSpeed (piece));
    }

    if (! state.colourRestorePending || host.isSuspended())
    {
        if (state.phaseClock > (float) state.pieces.size() * 0.05f + 0.3f + 0.25f)
            setPhase (BimsyPhase::play);
    }
    else if (state.phaseClock > 2.15f)
    {
        host.startColourRestore();
    }
}

bool GameRules::dealPiece (size_t index)
{
    auto& piece = state.pieces[index];
    if (! state.lesson.lessonMode)
        return theBoard.placePieceRandomly (piece);

    const auto lesson = host.getLessonBoard (state.lesson.lessonNumber);
    const auto cell = index < lesson.cells.size() ? lesson.cells[index] : LessonBoard::Cell {};
    if (cell.column < 0 || cell.row < 0)
        return theBoard.placePieceRandomly (piece);
    return theBoard.placePieceOnCell (piece, cell.column, cell.row);
}

void GameRules::updateClear (float dt)
{
    for (auto& target : state.rescueTargets)
        if (target.timer >= 0.0f)
            target.timer += dt;
    if (state.lesson.lessonMode)
        return;

    if (state.timeAttack)
    {
        if (state.phaseClock <= 1.0f)
            return;
        state.timeAttackClock += state.clearClock;
        state.clearClock = 0.0f;
        if (state.stageNumber < 10)
        {
            if (! chip.isSongPlaying())
                chip.startBgm (0.0);
            host.goToStage (state.stageNumber + 1, false);
        }
        else
        {
            host.finishTimeAttack (true);
        }
        return;
    }

    if (state.phaseClock > 1.5f)
        setPhase (BimsyPhase::results);
}

void GameRules::updateTimeUp()
{
    if (state.phaseClock <= 1.4f)
        return;
    if (state.timeAttack)
        host.finishTimeAttack (false);
    else
        setPhase (BimsyPhase::results);
}

//==============================================================================
void GameRules::updatePlay (float dt)
{
    state.stageClock += dt;

    const bool timeStands = state.feverTimer > 0.0f || state.gulpTimer > 0.0f || state.bonusShowTimer > 0.0f;
    if (! timeStands)
    {
        if (! state.lesson.lessonMode)
            state.timeUsed += dt;
        else if (state.lesson.lessonNumber == 3)
            state.timeUsed = std::max (state.timeUsed, std::min (state.timeUsed + dt * 0.5f, state.timeLimit - 6.0f));
    }

    const bool targetsOpen = state.nextTargetIndex < (int) state.rescueTargets.size();
    if (targetsOpen)
        state.clearClock += dt;

    state.timeLeft = std::max (0.0f, state.timeLimit - state.timeUsed);
    state.beatClock += dt * (state.hurryMode ? 1.22f : 1.0f);

    if (state.timeLeft <= 0.0f && ! state.lesson.lessonMode)
    {
        state.timeUp = true;
        if (state.kingPos.exists)
            state.kingPos.hopT = -1.0f;
        for (auto& queued : state.kingQueue)
            queued.hopT = -1.0f;
        host.sendGameEvent (31, 0.0f);
        setPhase (BimsyPhase::timeUp);
        return;
    }

    walkPieces (dt);
}

void GameRules::walkPieces (float dt)
{
    for (auto& piece : state.pieces)
    {
        if (! piece.alive || ! piece.entered || piece.held || piece.merged)
            continue;
        if (piece.settleDelay > 0.0f)
        {
            piece.settleDelay -= dt;
            continue;
        }
        if (! piece.landing)
            theBoard.updatePieceStep (piece, dt, theBoard.getPieceSpeed (piece));
    }
}

} // namespace morva::game
