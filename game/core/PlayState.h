#pragma once

#include "PlayRecords.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

/*  The state of play and the player's progress, as records. GameRules owns one of each and is
    the only code that changes them; the painters, the save files and the tests read them.
*/

namespace morva::game
{

/** Phase, clocks, board and scores of the game being played. */
struct PlayState
{
    BimsyPhase phase = BimsyPhase::title;
    int stageNumber = 1;
    bool quickStart = false;  ///< the stage intro skips its lead-in
    bool timeAttack = false;
    bool replayFromMap = false;

    // Clocks, in seconds of game time.
    float phaseClock = 0.0f;  ///< since the phase began
    float gameClock = 0.0f;   ///< the play clock: every animation runs on it
    float stageClock = 0.0f;
    float clearClock = 0.0f;  ///< the stage's play time while targets are open
    float timeUsed = 0.0f;
    float timeLeft = 20.0f;
    float timeLimit = 20.0f;

    // Scores are 64-bit: a long run with large King bonuses passes 2^31.
    std::int64_t score = 0;
    std::int64_t stageScore = 0;
    int chainCount = 0;
    int onBeatStreak = 0;

    // Where a cleared stage leads.
    bool backToMap = false;         ///< the roulette opened the stage ahead: the map comes next

    // The board.
    std::array<int, boardCells> grid {};
    int nextPieceId = 1;      ///< never reset: ids stay unique for the game's life
    int nextTargetIndex = 0;
    std::vector<int> rescueOrder;
    std::vector<RescueTarget> rescueTargets;
    std::vector<Piece> pieces;
    std::vector<Piece> chasers;
    std::vector<PosStack> posStacks;
    std::vector<GameEffect> effects;
    std::vector<DustPuff> dustPuffs;

    // King POS.
    KingPos kingPos;
    std::vector<KingPos> kingQueue;
    std::vector<BlockZone> blockZones;
    bool kingHeld = false;
    bool kingReleasePending = false; ///< let go when the pause menu opened; gulps when it closes
    int chargeCount = 0;
    bool chargeBurst = false;
    float gulpTimer = 0.0f;
    float bonusShowTimer = 0.0f;
    bool superBonusShow = false;
    float kingBonusTimer = -1.0f;
    bool tickerOn = false; ///< the chip's ticking tone is kept going (a count or a charge runs)

    // What the finger holds and presses.
    int heldPiece = -1;
    int heldStack = -1;
    int pressedPiece = -1;
    int pressedStack = -1;
    bool touchActive = false;
    bool pointerDown = false;
    float pointerX = 0.0f, pointerY = 0.0f;

    bool timeUp = false; ///< the stage ended with its time run out, until the next one

    // Lessons, and a lesson's start scheduled from the practice menu.
    LessonState lesson;
};

/** What the phase machine of GameRules alone changes: the title, the stage's look, the intro's
    cues, the row of next friends and the footer's clocks. The painters read it. */
struct PhaseState
{
    // The title.
    float titleCountUpTimer = -1.0f; ///< -1 idle; the best score counts up while it runs
    int titleCountUpTicks = 0;
    bool resumePending = false;      ///< CONTINUE asked for resumeStage
    int resumeStageAsked = 0;
    std::int64_t resumeScore = 0;
    bool practiceMenuOpen = false;   ///< the title shows the practice list
    int logoEffectMode = 4;          ///< 4..6, advanced each time the title comes back

    // The stage's look.
    float spriteSaturation = 1.0f;
    bool useFadedSprites = false;
    bool colourRestorePending = false; ///< stage 256 waits for the colour-restore show

    // The stage intro.
    std::vector<StageIntroEntry> introCues;
    float introLength = 0.0f;

    // The row of next friends and the footer.
    int targetRowSeen = -1;             ///< the first open friend the row of next friends last showed
    float targetRowShiftClock = -99.0f; ///< when that row last moved on: it slides in for 0.12 s
    double rollingScore = 0.0;          ///< the score on the play screen, rolling up to score
    float timeAttackClock = 0.0f;
    std::int64_t retryScore = 0;        ///< what RETRY puts back: the score the stage began with
};

/** What the player has achieved, as the game files keep it. */
struct ProgressRecords
{
    static constexpr int stagesPerLap = 256;
    static constexpr int castKinds = 8;

    std::int64_t hiScore = 0;
    std::array<std::int8_t, 2 * stagesPerLap> stageStars {}; ///< stage n at n - 1; 0..3
    std::array<int, 2 * stagesPerLap> bestTimes {};           ///< hundredths of a second; 0 none
    int resumeStage = 0;
    std::array<std::int64_t, castKinds> rescueTallies {};
    bool rescueTalliesDirty = false;
    bool crownEarned = false;
    std::string ownName;              ///< 0..3 letters A..Z
    std::int64_t bestTimeAttack = 0;  ///< hundredths of a second; 0 none
    bool rankingOpened = false;       ///< the ranking view was opened or a time attack finished
    std::array<WorldBoardCache, 2> worldBoards; ///< by board: 0 scores, 1 times
};

/** A whole moment of play: the shared state and each owner's own record, as tools and tests
    take it from the rules and put it back. */
struct PlayMoment
{
    PlayState play;
    PhaseState phases;
    KingPlayState king;
    StageEndState stageEnd;
    ScoringState scoring;
    TouchState touches;
    FeverState fever;
    ResultsState results;
};

} // namespace morva::game
