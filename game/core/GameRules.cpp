// The rules' face: construction, the frame's entry points, the pointer and the records.

#include "GameRules.h"

#include <algorithm>

namespace morva::game
{

// Members start in declaration order, and rng comes before theBoard, so the board is built on a
// seeded generator. A logo mode outside 4..6 is moved to the nearer end: 9 becomes 6.
GameRules::GameRules (std::int64_t seed, int logoEffectMode, RulesHost& rulesHost, ChipControl& chipControl)
    : rng (seed), host (rulesHost), chip (chipControl), theBoard (state, rng, rulesHost)
{
    phases.logoEffectMode = std::clamp (logoEffectMode, 4, 6);
}

void GameRules::setPhaseClock (float seconds)
{
    state.phaseClock = seconds;
}

void GameRules::setStage (int stage, bool quickStart)
{
    state.stageNumber = stage;
    state.quickStart = quickStart;
}

void GameRules::enterStage (int stage, bool quickStart)
{
    setStage (stage, quickStart);
    setPhase (BimsyPhase::intro);
}

void GameRules::seedForTimeAttackStage (int stage)
{
    // Each time-attack stage gets its own fixed seed, so that stage deals the same board in every
    // run.
    rng.setSeed ((std::int64_t) stage + 26092900);
}

void GameRules::requestResume (int stage)
{
    phases.resumePending = true;
    phases.resumeStageAsked = stage;
    phases.resumeScore = 0;
}

bool GameRules::acceptStageCode (const StageCode& code)
{
    const auto content = decodeStageCode (code);
    // A code that does not read leaves any pending resume as it was.
    if (! content)
        return false;
    phases.resumePending = true;
    phases.resumeStageAsked = content->stage;
    phases.resumeScore = content->score();
    return true;
}

void GameRules::startFromTitle()
{
    chip.startBgm (0.0);
    setPhase (BimsyPhase::start);
}

void GameRules::startTitleCountUp()
{
    // A timer of 0 makes the title's score count up from 0, and the tick count starts over.
    phases.titleCountUpTimer = 0.0f;
    phases.titleCountUpTicks = 0;
}

void GameRules::setColourRestoreReplay (bool replaying)
{
    colourRestoreReplay = replaying;
}

void GameRules::setTimeAttack (bool running)
{
    state.timeAttack = running;
}

void GameRules::setReplayFromMap (bool replaying)
{
    state.replayFromMap = replaying;
}

void GameRules::prepareStageFromMap (bool finishedPage)
{
    phases.resumePending = false;
    state.score = 0;
    state.replayFromMap = finishedPage;
}

void GameRules::copyForPreview (float timeLimit, std::int64_t hiScore)
{
    state.timeLimit = timeLimit;
    state.score = 0;
    records.hiScore = hiScore;
}

void GameRules::growLandedPieces() noexcept
{
    // A dealt friend grows for a quarter second after its entry (age 1); one in play sprouts.
    for (auto& piece : state.pieces)
        if (piece.entered)
        {
            piece.appearTimer = 0.0f;
            // max keeps a piece already older than 1.25 at its own age.
            piece.age = std::max (piece.age, 1.25f);
        }
}

void GameRules::setLessonMode (bool on, int lessonNumber)
{
    state.lesson.lessonMode = on;
    // A lesson number outside 0..4 is held to the nearer end.
    state.lesson.lessonNumber = std::clamp (lessonNumber, 0, 4);
}

//==============================================================================
void GameRules::advanceGameClock (float dt)
{
    state.gameClock += dt;
}

void GameRules::startFrame (float dt, bool titleScreenIdle)
{
    state.phaseClock += dt;
    updateTitleCountUp (dt, titleScreenIdle);
}

void GameRules::tick (float dt)
{
    // While a lesson start is scheduled, the frame only runs that schedule, with no phase clock
    // and no frame work, until the start fires and the lesson begins.
    if (lessons.menuState().lessonStartTimer >= 0.0f)
    {
        if (lessons.advanceScheduledStart (dt))
            startLesson (lessons.menuState().lessonStartLesson);
        return;
    }
    startFrame (dt, true);
    finishFrame (dt);
}

//==============================================================================
void GameRules::addEffect (GameEffect effect)
{
    state.effects.push_back (std::move (effect));
}

PlayMoment GameRules::moment() const
{
    // The members follow PlayMoment's order: the shared play state and the phases first, then each
    // part's own state.
    return { state, phases, kingPlay.state(), stageEnd.state(), scoring.state(), touches.state(), fever.state(), results.state() };
}

void GameRules::restorePlay (const PlayMoment& moment)
{
    // Shared state goes first, then each part's own state; the music and the lessons keep whatever
    // they had.
    state = moment.play;
    phases = moment.phases;
    kingPlay.restore (moment.king);
    stageEnd.restore (moment.stageEnd);
    scoring.restore (moment.scoring);
    touches.restore (moment.touches);
    fever.restore (moment.fever);
    results.restore (moment.results);
}

void GameRules::queueTone (const ChipTone& tone)
{
    chip.queueTone (tone);
}

} // namespace morva::game
