// The rules' share of a frame: the title's count-up, the King's bonus, the phase's own work and
// the effects, in the order the game loop runs them.

#include "GameRules.h"

#include "Effects.h"
#include "StackHops.h"

#include <algorithm>
#include <array>

namespace morva::game
{

// Runs the title's count-up only while its timer is non-negative. A frame off the title, or with
// the title screen not idle, sets the timer to -1, so the count-up does not come back until
// something else resets it. Counting waits until the phase clock passes 1.9 s, and then the timer
// advances by dt.
void GameRules::updateTitleCountUp (float dt, bool titleScreenIdle)
{
    if (phases.titleCountUpTimer < 0.0f)
        return;
    if (state.phase != BimsyPhase::title || ! titleScreenIdle)
    {
        phases.titleCountUpTimer = -1.0f; // not shown again once something covered it
        return;
    }
    if (state.phaseClock < 1.9f)
        return;

    phases.titleCountUpTimer += dt;
    // Truncates the elapsed time into 0.06 s steps, so one tick cue sounds for each new step. For
    // example, a timer of 0.13 gives step 2. If one frame crosses several steps, only one cue
    // sounds, carrying the latest count.
    if (const int ticks = (int) (phases.titleCountUpTimer / 0.06f); ticks != phases.titleCountUpTicks)
    {
        phases.titleCountUpTicks = ticks;
        playCueIfAllowed (host, state, GameCue::countUpTick, ticks);
    }
    // Ends the count-up after 1.4 s, about 23 steps. Setting -1 makes the first test return on
    // every later frame, so the success cue plays once.
    if (phases.titleCountUpTimer >= 1.4f)
    {
        phases.titleCountUpTimer = -1.0f;
        playCueIfAllowed (host, state, GameCue::success);
    }
}

// Takes the scaled step s from the results speed and uses it for the King's bonus, the phase's
// work and the effects' ageing. The raw dt still drives stacks, lessons and per-phase timers.
void GameRules::finishFrame (float dt)
{
    const float s = results.updateSpeed (dt);
    kingPlay.updateKingBonus (s);
    // After time ran out, stacks keep moving here in the time-up and results phases, with the last
    // argument false.
    if (state.timeUp && (state.phase == BimsyPhase::timeUp || state.phase == BimsyPhase::results))
        updateStacks (state, rng, host, chip, theBoard, dt, false);
    lessons.update (dt);
    runPhase (dt, s);
    followTargetRow();
    ageEffects (s);
}

// Effects age by the scaled step. An effect is removed on the frame its age reaches its life, and
// remove_if keeps the survivors in their order.
void GameRules::ageEffects (float s)
{
    auto& effects = state.effects;
    for (auto& e : effects)
        e.age += s;
    effects.erase (std::remove_if (effects.begin(), effects.end(), [] (const GameEffect& e) { return e.age >= e.life; }),
                   effects.end());

    // A friend saved in a grey world shows its colours for 0.13 s.
    scoring.fadeDeliveries();
}

// Notes the game clock when the index of the next friend grows past the one seen before. A drop in
// the index, or a seen value of -1 after a stage reset, only records the new index without
// starting a slide. For example, seen 3 and now 4 starts the slide.
void GameRules::followTargetRow()
{
    // The row of next friends slides in anew each time its first friend moves on.
    if (state.phase != BimsyPhase::deal && state.phase != BimsyPhase::play)
        return;
    const int first = state.nextTargetIndex;
    if (first != phases.targetRowSeen && phases.targetRowSeen >= 0 && phases.targetRowSeen < first)
        phases.targetRowShiftClock = state.gameClock;
    phases.targetRowSeen = first;
}

//==============================================================================
void GameRules::runPhase (float dt, float s)
{
    // The title does nothing here, since its count-up runs in updateTitleCountUp. Results get both
    // the scaled step and dt.
    switch (state.phase)
    {
        case BimsyPhase::start:   updateStart(); break;
        case BimsyPhase::intro:   updateIntro (dt); break;
        case BimsyPhase::deal:    updateDeal (dt); break;
        case BimsyPhase::play:    updatePlay (dt); break;
        case BimsyPhase::clear:   updateClear (dt); break;
        case BimsyPhase::timeUp:  updateTimeUp(); break;
        case BimsyPhase::results: results.update (s, dt); break;
        case BimsyPhase::title:   break;
    }
}

// After 1.7 s, goes to stage 1 with score 0, unless a resume is pending. A pending resume is used
// once and its flag is cleared.
void GameRules::updateStart()
{
    if (state.phaseClock <= 1.7f)
        return;
    int stage = 1;
    std::int64_t startScore = 0;
    if (phases.resumePending)
    {
        phases.resumePending = false;
        stage = phases.resumeStageAsked;
        startScore = phases.resumeScore;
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

    // Takes the first cue window that holds the phase clock.
    const auto& cues = phases.introCues;
    const auto window = std::find_if (cues.begin(), cues.end(), [this] (const StageIntroEntry& c)
                                      { return state.phaseClock >= c.start && state.phaseClock < c.end; });
    if (window != cues.end())
    {
        // lastIntroCue, set to -1 by layOutIntro, keeps each window to one tone. The index is
        // recorded even when sound is not allowed.
        if (const int index = (int) (window - cues.begin()); index != lastIntroCue)
        {
            lastIntroCue = index;
            if (ctx.soundAllowed())
                queueTone ({ 0, 1319.0, 0.0, 0.035, 0.05f, 0.125f, false });
        }
    }

    if (state.phaseClock >= phases.introLength)
        setPhase (BimsyPhase::deal);
}

// While the colour-restore show runs, the host drives it and the pieces stay still.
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
            // A piece enters once the phase clock passes its enterTime, set to 0.1 + 0.05·i on
            // entering deal. A merged piece does not enter. While a colour restore is pending,
            // only first-wave pieces enter. A failed placement leaves the piece unentered, so it
            // is tried again the next frame.
            const bool due = ! piece.merged && state.phaseClock >= piece.enterTime && (! phases.colourRestorePending || piece.firstWave);
            if (due && dealPiece (i))
            {
                piece.entered = true;
                piece.age = 1.0f;
                piece.firstWave = true;
                playCueIfAllowed (host, state, GameCue::tap);
            }
            continue;
        }
        piece.age += dt;
        // A piece that has entered first waits out its settle delay, then steps at its own speed.
        if (piece.settleDelay > 0.0f)
            piece.settleDelay -= dt;
        else
            theBoard.updatePieceStep (piece, dt, theBoard.getPieceSpeed (piece));
    }

    if (! phases.colourRestorePending || host.isSuspended())
    {
        // The deal ends 0.05 s per piece plus 0.55 s in. For example, 20 pieces go to play after
        // 1.55 s.
        if (state.phaseClock > (float) state.pieces.size() * 0.05f + 0.3f + 0.25f)
            setPhase (BimsyPhase::play);
    }
    else if (state.phaseClock > 2.15f)
    {
        // With a restore pending and the host not suspended, the show starts after 2.15 s instead
        // of play.
        host.startColourRestore();
    }
}

bool GameRules::dealPiece (size_t index)
{
    auto& piece = state.pieces[index];
    const auto lesson = state.lesson.lessonMode ? host.getLessonBoard (state.lesson.lessonNumber) : LessonBoard {};
    const auto cell = index < lesson.cells.size() ? lesson.cells[index] : LessonBoard::Cell {};
    // A lesson cell is used only when it has non-negative coordinates and is free. Otherwise the
    // piece is placed at random with a 0.5 s settle. If random placement fails, the method returns
    // false and the piece stays out.
    if (cell.column < 0 || cell.row < 0 || ! theBoard.isCellFree (cell.column, cell.row))
    {
        if (! theBoard.placePieceRandomly (piece))
            return false;
        piece.settleDelay = 0.5f;
        return true;
    }

    // A lesson's friends stand still on their cells one after another, in the lesson's order,
    // so the player can look at each before they walk.
    theBoard.placePieceOnCell (piece, cell.column, cell.row);
    // Later lesson friends wait longer. For example, index 2 waits 0.7 s.
    piece.settleDelay = 0.4f + 0.15f * (float) index;
    return true;
}

void GameRules::updateClear (float dt)
{
    // Only target timers that are already non-negative keep counting.
    for (auto& target : state.rescueTargets)
        if (target.timer >= 0.0f)
            target.timer += dt;
    if (state.lesson.lessonMode)
        return;

    if (state.timeAttack)
    {
        if (state.phaseClock <= 1.0f)
            return;
        // A time-attack run adds this stage's clear time to its total and zeroes it. It then goes
        // on to the next stage below 10, or finishes the run as won at stage 10.
        phases.timeAttackClock += state.clearClock;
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
    // The clocks, music, FEVER, star and the King first; then the board and the stage's end.
    state.stageClock += dt;
    kingPlay.updatePulse (dt);
    runTime (dt);
    kingPlay.updateBonusShow (dt);
    // runTime has already run, but while the super show plays, only the score display rolls,
    // silently.
    if (ctx.superShowRunning())
    {
        rollScore (dt, false); // the show has the screen: nothing else moves
        return;
    }
    // The clear clock counts only while targets are still open.
    if (ctx.targetsOpen())
        state.clearClock += dt;
    kingPlay.updateQueue (dt);
    music.update (dt);
    fever.fadeStarWarning (dt);
    kingPlay.updateLandings (dt);
    kingPlay.updateBigStacks();
    kingPlay.updateCharge (dt);
    kingPlay.updateGulp (dt);
    fever.updateFever (dt);
    fever.updateStar (dt);
    rollScore (dt, true);
    scoring.updatePopup (dt);

    // Lessons never end on time running out.
    if (state.timeLeft <= 0.0f && ! state.lesson.lessonMode)
    {
        stageEnd.timeRanOut();
        setPhase (BimsyPhase::timeUp);
        return;
    }
    boardPlay.update (dt);
    endStageWhenAllSaved();
}

void GameRules::runTime (float dt)
{
    // The stage clock stops during fever, gulps and bonus shows.
    if (fever.running() || ctx.gulpRunning() || ctx.bonusShowRunning())
        return;
    // Outside lessons, time runs normally. In lesson 3 it runs at half speed, stops 6 s short of
    // the limit, and never goes back. For example, with a limit of 60, used 53.9 and dt 0.2, time
    // becomes min(54.0, 54) = 54 and stays there. Other lessons' time does not run.
    if (! state.lesson.lessonMode)
        state.timeUsed += dt;
    else if (state.lesson.lessonNumber == 3)
        state.timeUsed = std::max (state.timeUsed, std::min (state.timeUsed + dt * 0.5f, state.timeLimit - 6.0f));
}

void GameRules::rollScore (float dt, bool withTicks)
{
    const auto target = (double) state.score;
    // A display at or above the score snaps to it.
    if (phases.rollingScore >= target)
    {
        phases.rollingScore = target;
        return;
    }
    // The rise is at least 240 points per second, or 9 times the remaining gap per second, and
    // never overshoots. For example, a gap of 1000 at dt 1/60 rises by max(4, 150) = 150.
    const double rise = std::max (240.0 * dt, (target - phases.rollingScore) * 9.0 * dt);
    phases.rollingScore = std::min (target, phases.rollingScore + rise);
    if (! withTicks)
        return;
    rollTickTimer += dt;
    // With ticks on, a beep sounds every 0.055 s while rolling.
    if (rollTickTimer >= 0.055f)
    {
        rollTickTimer = 0.0f;
        playCueIfAllowed (host, state, GameCue::beep);
    }
}

void GameRules::endStageWhenAllSaved()
{
    // The stage ends only once no target is open and no gulp or bonus show runs. A lesson hands
    // its end to the host instead.
    if (ctx.targetsOpen() || ctx.gulpRunning() || ctx.bonusShowRunning())
        return;
    if (state.lesson.lessonMode)
    {
        host.completeLessonStage();
        return;
    }
    stageEnd.clearStage();
    setPhase (BimsyPhase::clear);
}

} // namespace morva::game
