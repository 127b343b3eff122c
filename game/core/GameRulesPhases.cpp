// Entering a phase: what every phase resets, builds and sounds, and how the chip's song and
// loops follow the phase.

#include "GameRules.h"

#include <algorithm>
#include <array>

namespace morva::game
{
namespace
{
// Reports whether the chip's song may keep playing in a phase. In clear, that holds only for
// time-attack runs.
bool keepsSong (BimsyPhase phase, bool timeAttack) noexcept
{
    switch (phase)
    {
        case BimsyPhase::start:
        case BimsyPhase::intro:
        case BimsyPhase::deal:
        case BimsyPhase::play:
            return true;
        case BimsyPhase::clear:
            return timeAttack; // a time-attack run plays on from stage to stage
        case BimsyPhase::title:
        case BimsyPhase::timeUp:
        case BimsyPhase::results:
            break;
    }
    return false;
}
} // namespace

void GameRules::setPhase (BimsyPhase newPhase)
{
    // Owed tallies are saved before the phase changes.
    book.saveOwedTallies();

    const auto previous = state.phase;
    state.phase = newPhase;
    // The phase clock restarts at 0, so callers that want another value, such as endLesson's 3.0,
    // set it after this call. Enter work runs before the chip is set, and the host hears last,
    // with both phases.
    state.phaseClock = 0.0f;

    if (newPhase == BimsyPhase::start)
    {
        music.calmForStart();
    }

    results.leavePhase();

    enterPhaseWork (previous);
    setChipForPhase();
    host.phaseEntered (previous, newPhase);
}

void GameRules::enterPhaseWork (BimsyPhase previous)
{
    switch (state.phase)
    {
        case BimsyPhase::title:
            enterTitle (previous);
            break;
        case BimsyPhase::intro:
            setUpStage();
            if (state.lesson.lessonMode)
                buildLessonBoard();
            layOutIntro();
            break;
        case BimsyPhase::deal:
            enterDeal();
            break;
        case BimsyPhase::clear:
            enterClear();
            break;
        case BimsyPhase::start:
        case BimsyPhase::play:
        case BimsyPhase::timeUp:
        case BimsyPhase::results:
            break;
    }
}

// Re-entering the title from the title keeps the logo effect. Otherwise it advances 4, 5, 6, then
// back to 4, and a value below 4 simply counts up.
void GameRules::enterTitle (BimsyPhase previous)
{
    // A new visit of the title shows the next of the three logo effects.
    if (previous != BimsyPhase::title)
        phases.logoEffectMode = phases.logoEffectMode >= 6 ? 4 : phases.logoEffectMode + 1;
    phases.colourRestorePending = false;
    kingPlay.forgetSuperShow();
    chip.setTrackVolumes (15);
    fever.stop();
}

void GameRules::enterDeal()
{
    chip.setSongLayers (std::clamp (music.state().songLayerSetting, 0, 3));
    if (! chip.isSongPlaying())
        chip.startBgm (0.0);
}

void GameRules::enterClear()
{
    if (ctx.soundAllowed())
        playClearFanfare();
    host.sendGameEvent (28, 0.0f);
}

// Four rising notes sound 0.1 s apart on voice 0, each doubled on voice 1 at 1.5 times its pitch,
// then a closing 1319 Hz note at 0.4 s.
void GameRules::playClearFanfare()
{
    constexpr std::array<double, 4> notes { 523.0, 659.0, 784.0, 1047.0 };
    for (size_t i = 0; i < notes.size(); ++i)
    {
        const double offset = 0.1 * (double) i;
        queueTone ({ 0, notes[i], offset, 0.11, 0.08f, 0.125f, true });
        queueTone ({ 1, 1.5 * notes[i], offset, 0.11, 0.05f, 0.25f, true });
    }
    queueTone ({ 1, 1319.0, 0.4, 0.28, 0.08f, 0.125f, true });
}

void GameRules::setChipForPhase()
{
    const auto phase = state.phase;
    bool running = false;
    // Phases that drop the song stop it. Results after time ran out keep the result loop running
    // at 1.12 speed.
    if (! keepsSong (phase, state.timeAttack))
    {
        chip.stopSong();
        if (phase == BimsyPhase::results && state.timeUp)
        {
            // The results of a lost stage keep the loop going, frozen on its result tables.
            chip.setResultLoop (true);
            chip.setSongSpeed (1.12);
            running = true;
        }
    }

    if (! running)
    {
        chip.setResultLoop (false);
        const bool songOn = chip.isSongPlaying();
        // Otherwise the beat loop runs in deal and play. In start and intro, and in a time-attack
        // clear, it runs only if the song is already playing.
        running = phase == BimsyPhase::deal || phase == BimsyPhase::play
               || (songOn && (phase == BimsyPhase::start || phase == BimsyPhase::intro))
               || (songOn && phase == BimsyPhase::clear && state.timeAttack);
    }

    chip.setBeatLoop (running);
    // Entering play returns before resetCommon, so play is the only phase entered without
    // resetting the King's hold, the charge and the bonus shows.
    if (phase == BimsyPhase::play)
    {
        host.onLessonEvent (0, 0);
        return;
    }
    resetCommon();
}

void GameRules::resetCommon()
{
    chip.setBeatFever (false);
    chip.setBeatDrumsOnly (false);
    state.kingHeld = false;
    state.chargeCount = 0;
    state.bonusShowTimer = 0.0f;
    state.superBonusShow = false;
    kingPlay.endShows();

    if (state.phase == BimsyPhase::deal)
    {
        // Staggers the friends' entry 0.05 s apart. For example, piece 10 enters at 0.6 s.
        for (size_t i = 0; i < state.pieces.size(); ++i)
        {
            state.pieces[i].enterTime = 0.1f + 0.05f * (float) i;
            state.pieces[i].entered = false;
        }
    }
    else if (state.phase == BimsyPhase::results)
    {
        enterResults();
    }
}

void GameRules::enterResults()
{
    results.begin();
}

} // namespace morva::game
