#pragma once

#include "Board.h"
#include "BoardPlay.h"
#include "ChipControl.h"
#include "FeverAndStar.h"
#include "GameRandom.h"
#include "KingPlay.h"
#include "KingQueue.h"
#include "Lessons.h"
#include "PlayContext.h"
#include "PlayState.h"
#include "PlayTouches.h"
#include "ProgressBook.h"
#include "Rankings.h"
#include "ResultsCount.h"
#include "RulesHost.h"
#include "Scoring.h"
#include "StageCode.h"
#include "StageEnd.h"

namespace morva::game
{

/** The rules of the game: phases, board, pieces and scoring, on game time alone. Plain C++
    with no window, device, file or clock: the overlay passes every frame's step in and
    reads the state back; tests drive it the same way with a seeded generator.

    It owns the play state and the progress records; everything else reads them through
    play(), progress() and parts(). Its parts of play work on that state on its behalf, and
    the game's host drives a few of them itself through controls() (the lessons, the King
    around the pause menu, a routed touch, the records between stages). What the rules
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

    /** The parts of play, to read what each keeps of its own, and the phase machine's own
        record. */
    struct Parts
    {
        const PlayMusic& music;
        const KingPlay& king;
        const Lessons& lessons;
        const StageEnd& stageEnd;
        const Scoring& scoring;
        const PlayTouches& touches;
        const FeverAndStar& fever;
        const ResultsCount& results;
        const PhaseState& phases;
    };
    const Parts& parts() const noexcept { return partsView; }

    /** The parts the game's host drives itself:
        - lessons: the practice list's scheduled start and pressed button, play's events, the
          King lesson's refusal;
        - king: the gulp a pause menu put off or dropped, the Super show's clock and start,
          the rumble's stop;
        - touches and results: a touch the host has routed to play (the pointer, the finger's
          moves, the release on the board) or to the results (the press and its button);
        - progress: the records between stages (loaded, resume stage, best score, tallies,
          rankings). */
    struct Controls
    {
        Lessons& lessons;
        KingPlay& king;
        PlayTouches& touches;
        ResultsCount& results;
        ProgressBook& progress;
    };
    const Controls& controls() noexcept { return controlsView; }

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
    /** CONTINUE: the start phase will go to this stage with a score of 0. */
    void requestResume (int stage);
    /** A stage code entered on the title: when it reads, the start phase will go to its stage
        with its class's score (as CONTINUE does); false for a code that does not read. */
    bool acceptStageCode (const StageCode& code);
    /** PUSH START or CONTINUE: the main song starts and so does the start phase. */
    void startFromTitle();
    /** The title's best score counts up from 0 (after an ending). */
    void startTitleCountUp();

    //==============================================================================
    // The colour-restore show of stage 256 (the story runs its timeline).

    /** The show takes the board: no longer pending, every friend of the first wave not yet
        dealt is placed at once on a random free cell (one with no cell left stays off), and
        every friend on the board shows at once fully grown instead of sprouting. */
    void settleBoardForColourRestore();
    /** The show gave the world its colours back: the cast is drawn in colour again. */
    void restoreWorldColours() noexcept;
    /** A replay of the show from MEMORIES: stage 256 set up grey (the show not armed) with a
        score of 0 and a quick intro, then straight into its deal 1 s in. */
    void prepareColourRestoreReplay();
    /** A time-attack run: ten stages against the clock, one song throughout. */
    void setTimeAttack (bool running);
    /** The stage is replayed from the map: it changes no record. */
    void setReplayFromMap (bool replaying);
    /** A stage picked on the map: a pending CONTINUE or stage code is dropped, the score starts
        at 0, and a stage of a finished page is a replay. */
    void prepareStageFromMap (bool finishedPage);
    /** A hidden game that shows a stage's board takes the shown game's time limit and best
        score, with a score of 0. */
    void copyForPreview (float timeLimit, std::int64_t hiScore);
    /** Every landed piece stands fully grown (a preview stops its deal just before its end). */
    void growLandedPieces() noexcept;
    /** A time-attack run begins at stage 1, dealt from its fixed seed, with the main song. */
    void startTimeAttack();
    /** What a time-attack run ended with. */
    struct TimeAttackEnd
    {
        bool cleared = false;
        int stageReached = 1;
        float time = 0.0f;         ///< seconds of play over the cleared stages
        std::int64_t hundredths = 0;
        bool newRecord = false;
    };
    /** The run ends: back to the title, the best run kept when this one was faster. */
    TimeAttackEnd finishTimeAttack (bool cleared);
    /** RETRY: the stage again from the score it began with (a time-attack run from stage 1). */
    void retryStage();
    /** From the results back to the title: stage 1, score 0, the result loop off;
        skipEntrance: the title's opening is not played again. */
    void leaveResultsForTitle (bool skipEntrance);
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
    // Pointer and effects.

    void addEffect (GameEffect effect);

    /** The finger lifts (first of every release): the pointer is up, a results press ends. */
    void releasePointer();
    /** A press on the board in Deal (the deal ends at once) or Play. */
    void pressBoard (float x, float y);

    /** Puts a chaser on the board at (or near) the cell, outside the waves that bring them
        (tools and tests that show one). */
    void placeChaser (int column, int row, float life);

    //==============================================================================
    // Menus and modes.

    /** The pause menu (or an offer) opens: the finger's press and every hold are dropped; a
        held King is let go without its gulp, remembering whether its charge is worth gulping
        once the menu closes. */
    void releaseHolds();
    /** The side strip's way back to the title: a time-attack, lesson or replay run ends, the
        results' pending choices go, nothing stays held (a King is let go without its gulp) and
        the chip's queued notes are silenced. The caller enters the title. */
    void abandonRun();
    /** The title's practice list. */
    void setPracticeMenuOpen (bool open) noexcept;

    //==============================================================================
    // Lessons.

    /** Lesson n's stage from its seed, then its intro. */
    void startLesson (int n);
    /** Leaves the lesson for the title's practice list. */
    void endLesson();
    /** Every friend of the lesson's stage is saved. */
    void completeLessonStage();

    /** The whole moment of play: the shared state and what each owner keeps of its own. */
    PlayMoment moment() const;
    /** Puts a whole moment of play in place, for tools and benchmarks that build one (from
        moment()); the rules go on from it as if they had played their way there. */
    void restorePlay (const PlayMoment& moment);
private:
    /** Set by a replay of the colour-restore show while it sets up its stage. */
    void setColourRestoreReplay (bool replaying);

    // Phase entry.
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
    void runPhase (float dt, float s);
    void updateStart();
    void updateIntro (float dt);
    void updateDeal (float dt);
    bool dealPiece (size_t index);
    void updateClear (float dt);
    void updateTimeUp();
    void updatePlay (float dt);
    void runTime (float dt);
    void rollScore (float dt, bool withTicks);
    void endStageWhenAllSaved();
    void ageEffects (float s);
    void followTargetRow();
    bool dealAtOnce();

    void queueTone (const ChipTone& tone);

    PlayState state;
    PhaseState phases;
    // What the phases alone keep.
    bool colourRestoreReplay = false; ///< set only while a replay of that show sets up its stage
    int lastIntroCue = -1;            ///< the intro cue whose window was entered last
    int lowestSecondShown = 20;
    float rollTickTimer = 0.0f;       ///< the rolling score's ticks
    ProgressRecords records;
    GameRandom rng;
    RulesHost& host;
    ChipControl& chip;
    Board theBoard;

    // The parts of play; each works on the state above through one context.
    PlayContext ctx { state, records, rng, host, chip, theBoard, phases };
    KingQueue kingQueue { ctx };
    FeverAndStar fever { ctx, kingQueue };
    PlayMusic music { ctx, fever };
    Scoring scoring { ctx, music, fever };
    KingPlay kingPlay { ctx, kingQueue, scoring, fever };
    PlayTouches touches { ctx, scoring, kingPlay, kingQueue, fever };
    BoardPlay boardPlay { ctx, scoring, touches, fever };
    StageEnd stageEnd { ctx, kingQueue, kingPlay, scoring, touches };
    ResultsCount results { ctx, kingQueue, kingPlay, stageEnd };
    Lessons lessons { ctx, scoring, kingQueue, stageEnd, fever };
    Parts partsView { music, kingPlay, lessons, stageEnd, scoring, touches, fever, results, phases };
    ProgressBook book { ctx };
    Controls controlsView { lessons, kingPlay, touches, results, book };
};

} // namespace morva::game
