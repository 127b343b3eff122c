#pragma once

#include "Board.h"
#include "ChipControl.h"
#include "GameRandom.h"
#include "PlayState.h"
#include "RulesHost.h"

namespace morva::game
{

/** The rules of the game: phases, board, pieces and scoring, on game time alone. Plain C++
    with no window, device, file or clock: the overlay passes every frame's step in and
    reads the state back; tests drive it the same way with a seeded generator.

    It owns the play state and the progress records and is the only code that changes them;
    everything else reads them through play() and progress(). Its helpers (the Board, the
    stack hops) work on that state on its behalf and keep none of their own. What the rules
    need from outside (cues, the story, events, files) goes through the RulesHost; what they
    ask of the sound chip goes through the ChipControl. */
class GameRules
{
public:
    /** seed: the first state of the game's random generator. logoEffectMode: the title
        logo's effect, 4..6, drawn by the caller from a generator of its own. */
    GameRules (std::int64_t seed, int logoEffectMode, RulesHost& host, ChipControl& chip);

    GameRules (const GameRules&) = delete;
    GameRules& operator= (const GameRules&) = delete;

    const PlayState& play() const noexcept { return state; }
    const ProgressRecords& progress() const noexcept { return records; }

    /** The game's random generator; every draw of the rules comes from it in a fixed order. */
    GameRandom& random() noexcept { return rng; }
    Board& board() noexcept { return theBoard; }

    //==============================================================================
    // Phases.

    /** Enters a phase: the only way the phase changes. Saves owed tallies, restarts the phase
        clock, builds the stage on entering the intro, lays out its cues, plays the clear
        fanfare and sets the chip's song and loops for the phase. */
    void setPhase (BimsyPhase newPhase);
    /** Moves the phase clock, as a return to the title does to skip the title's opening. */
    void setPhaseClock (float seconds);

    /** The stage to be played next; quickStart makes its intro skip the lead-in. */
    void setStage (int stage, bool quickStart);
    /** setStage, then the stage's intro. */
    void enterStage (int stage, bool quickStart);
    /** A time-attack stage is dealt from a fixed seed. */
    void seedForTimeAttackStage (int stage);
    /** The stage that CONTINUE starts, clamped to 0..512. */
    void setResumeStage (int stage);
    /** CONTINUE: the start phase will go to this stage with a score of 0. */
    void requestResume (int stage);
    /** PUSH START or CONTINUE: the main song starts and so does the start phase. */
    void startFromTitle();
    /** The title's best score counts up from 0 (after an ending). */
    void startTitleCountUp();
    /** Set by a replay of the colour-restore show while it sets up its stage. */
    void setColourRestoreReplay (bool replaying);
    /** A time-attack run: ten stages against the clock, one song throughout. */
    void setTimeAttack (bool running);
    /** The stage is replayed from the map: it changes no record. */
    void setReplayFromMap (bool replaying);
    /** The lesson whose board the next intro builds; off: an ordinary stage. */
    void setLessonMode (bool on, int lessonNumber);

    //==============================================================================
    // Frames.

    /** The play clock's share of a frame: it stands while a menu is open. */
    void advanceGameClock (float dt);
    /** The start of a frame: the phase clock, and the title's count-up while the title shows
        nothing over it (no ending, map, memories, ranking or practice list). */
    void startFrame (float dt, bool titleScreenIdle);
    /** The end of a frame: the King's bonus, settling stacks, the phase's own work, effects. */
    void finishFrame (float dt);
    /** A whole frame of a game without story or menus. */
    void tick (float dt);

    //==============================================================================
    // Pointer and records.

    void addEffect (GameEffect effect);

    /** The pointer as the touch handlers see it, in logical screen coordinates. */
    void pressPointer (float x, float y);
    void releasePointer();
    /** A piece, a stack or the King is carried. */
    bool isHolding() const noexcept;

    /** Replaces the progress records with what the game files hold. */
    void restoreProgress (const ProgressRecords& loaded);

    /** Music or effects can be heard and no Super King POS show holds the chip. */
    bool isSoundAllowed() const;

    /** The stage number the screen shows: the next stage in the clear and results phases
        (unless time ran out; 0 after stage 256 and from 512), else the current one. */
    int getShownStageNumber() const noexcept;
    /** The first stage without a star in the current lap: 1..256, or 257..512 once the
        first ending was reached; the lap's last stage when every stage holds a star. */
    int getFirstUnclearedStage (bool endingReached) const noexcept;
    /** Any stage of the first lap holds a star. */
    bool hasFirstLapStar() const noexcept;
    /** Every stage 1..255 of the first lap holds three stars. */
    bool hasFullStarsBeforeLastStage() const noexcept;
    /** The bonuses early stages add at once, without a results step of their own. */
    std::int64_t getSilentBonusTotal() const noexcept;

private:
    // Phase entry.
    void saveOwedTallies();
    void enterPhaseWork (BimsyPhase previous);
    void enterTitle (BimsyPhase previous);
    void enterDeal();
    void enterClear();
    void setChipForPhase();
    void resetCommon();
    void enterResults();
    void playClearFanfare();

    // Stage set-up.
    void setUpStage();
    void dealFriends (const std::vector<int>& kinds, bool allFirstWave);
    void resetKingAndCharge();
    void resetStagePlay();
    void chooseSpriteColour();
    void buildLessonBoard();
    void layOutIntro();

    // The frame.
    void updateTitleCountUp (float dt, bool titleScreenIdle);
    float updateResultsSpeed (float dt);
    void updateKingBonus (float s);
    void runPhase (float dt);
    void updateStart();
    void updateIntro (float dt);
    void updateDeal (float dt);
    bool dealPiece (size_t index);
    void updateClear (float dt);
    void updateTimeUp();
    void updatePlay (float dt);
    void walkPieces (float dt);
    void ageEffects (float s);

    void queueTone (const ChipTone& tone);

    PlayState state;
    ProgressRecords records;
    GameRandom rng;
    RulesHost& host;
    ChipControl& chip;
    Board theBoard;
};

} // namespace morva::game
