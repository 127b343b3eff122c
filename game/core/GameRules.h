#pragma once

#include "GameRandom.h"
#include "PlayState.h"

namespace morva::game
{

/** The rules of the game: phases, board, pieces and scoring, on game time alone. Plain C++
    with no window, device, file or clock: the overlay passes every frame's step in and
    reads the state back; tests drive it the same way with a seeded generator.

    It owns the play state and the progress records and is the only code that changes them;
    everything else reads them through play() and progress(). */
class GameRules
{
public:
    /** seed: the first state of the game's random generator. logoEffectMode: the title
        logo's effect, 4..6, drawn by the caller from a generator of its own. */
    GameRules (std::int64_t seed, int logoEffectMode);

    const PlayState& play() const noexcept { return state; }
    const ProgressRecords& progress() const noexcept { return records; }

    /** The game's random generator; every draw of the rules comes from it in a fixed order. */
    GameRandom& random() noexcept { return rng; }

    /** Enters a phase: its clock starts again from 0. */
    void setPhase (BimsyPhase newPhase);
    /** Moves the phase clock, as a return to the title does to skip the title's opening. */
    void setPhaseClock (float seconds);

    /** The play clock's share of a frame: it stands while a menu is open. */
    void advanceGameClock (float dt);
    /** One frame of game time, dt already clamped by the loop. */
    void tick (float dt);

    /** The stage to be played next; quickStart makes its intro skip the lead-in. */
    void setStage (int stage, bool quickStart);
    /** A time-attack stage is dealt from a fixed seed. */
    void seedForTimeAttackStage (int stage);
    /** The stage that CONTINUE starts, clamped to 0..512. */
    void setResumeStage (int stage);

    void addEffect (GameEffect effect);

    /** The pointer as the touch handlers see it, in logical screen coordinates. */
    void pressPointer (float x, float y);
    void releasePointer();
    /** A piece, a stack or the King is carried. */
    bool isHolding() const noexcept;

    /** Replaces the progress records with what the game files hold. */
    void restoreProgress (const ProgressRecords& loaded);

    /** The stage number the screen shows: the next stage in the clear and results phases
        (unless time ran out; 0 after stage 256 and from 512), else the current one. */
    int getShownStageNumber() const noexcept;
    /** The first stage without a star in the current lap: 1..256, or 257..512 once the
        first ending was reached; the lap's last stage when every stage holds a star. */
    int getFirstUnclearedStage (bool endingReached) const noexcept;
    /** Any stage of the first lap holds a star. */
    bool hasFirstLapStar() const noexcept;

private:
    PlayState state;
    ProgressRecords records;
    GameRandom rng;
};

} // namespace morva::game
