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
    float timeAttackClock = 0.0f;
    float timeUsed = 0.0f;
    float timeLeft = 20.0f;
    float timeLimit = 20.0f;
    int lowestSecondShown = 20;
    float lastDeliveryClock = -99.0f;
    float arrivalTimer = 0.0f;

    // Scores are 64-bit: a long run with large King bonuses passes 2^31.
    std::int64_t score = 0;
    std::int64_t stageScore = 0;
    std::int64_t retryScore = 0;     ///< what RETRY puts back: the score the stage began with
    double rollingScore = 0.0;       ///< the score on the play screen, rolling up to score
    float rollTickTimer = 0.0f;
    int chainCount = 0;
    int maxChain = 0;
    int onBeatStreak = 0;
    int missCount = 0;
    std::int64_t chainBonus = 0, friendsBonus = 0, posBonus = 0, timeBonus = 0;
    int gulpedTotal = 0;
    bool magnetClear = false, maxMagnet = false;
    float timeBonusPopupTimer = 0.0f;

    // What a cleared stage left for the results.
    float secondsLeftAtEnd = 0.0f;  ///< whole seconds
    std::vector<int> kingCounts;    ///< the King's count, then each queued King's
    StageTimeResult stageTime;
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
    std::vector<DeliveredFriend> deliveryLog;
    int targetRowSeen = -1;            ///< the first open friend the row of next friends last showed
    float targetRowShiftClock = -99.0f; ///< when that row last moved on: it slides in for 0.12 s

    // The stage intro.
    std::vector<StageIntroEntry> introCues;
    float introLength = 0.0f;
    int lastIntroCue = -1;

    // King POS, FEVER, the star and the beat.
    KingPos kingPos;
    std::vector<KingPos> kingQueue;
    std::vector<BlockZone> blockZones;
    bool kingHeld = false;
    bool kingReleasePending = false; ///< let go when the pause menu opened; gulps when it closes
    int chargeCount = 0;
    float chargeStepTimer = 0.0f, chargeHoldTime = 0.0f;
    bool chargeBurst = false;
    int burstBase = 0, burstStep = 1, lastGain = 1;
    bool chargeFull = false;
    float rumbleClock = 0.0f;
    bool rumbleStopOwed = false;     ///< a host that rumbles is owed the stop event
    float kingPulseTimer = -1.0f;
    float kingQueueTimer = 0.0f;
    float gulpTimer = 0.0f;
    std::vector<int> gulpTargets;
    std::vector<GulpFlyer> gulpFlyers;
    bool gulpClearedAll = false;
    int gulpSavedCount = 0;
    std::int64_t gulpPoints = 0;
    float bonusShowTimer = 0.0f;
    float bonusShowLength = 1.8f;
    bool superBonusShow = false;
    bool superShowPlayed = false;    ///< a Super King POS show was seen since the title: the next starts at 4.3 s
    bool superShowRepeat = false;    ///< the running Super show is such a repeat: the word alone
    double bonusShowStartMs = 0.0;   ///< the Super show runs on the high-resolution clock
    float superShowElapsed = 0.0f;
    std::int64_t bonusShowPoints = 0;
    bool bonusShowPaid = false;
    bool superBonusPaid = false;     ///< the Super show's 300,000 were added
    std::vector<BonusSpark> bonusSparks; ///< the Super show's fireworks
    float kingBonusTimer = -1.0f;
    float feverTimer = 0.0f;
    float feverLength = 10.0f;
    bool tickerOn = false; ///< the chip's ticking tone is kept going (a count or a charge runs)
    std::vector<Confetti> confetti;
    StarPiece star;
    float starWarnTimer = 0.0f;
    float beatClock = 0.0f;
    int beatLevel = 0;
    float beatLevelTimer = 0.0f;
    int songLayerSetting = 3;  ///< the melodic voices the main song plays, 0..3
    bool hurryMode = false;
    bool timeRich = false;     ///< plenty of time, or a lap's last stage: the song drives

    // What the finger holds and presses.
    int heldPiece = -1;
    int heldStack = -1;
    int pressedPiece = -1;
    int pressedStack = -1;
    bool touchActive = false;
    bool pointerDown = false;
    float pointerX = 0.0f, pointerY = 0.0f;
    bool tapHarmless = false;        ///< a failed press is no miss
    bool tapFree = false;            ///< a failed press scatters the friends instead
    float downClock = 0.0f, downX = 0.0f, downY = 0.0f;

    // The title.
    float titleCountUpTimer = -1.0f; ///< -1 idle; the best score counts up while it runs
    int titleCountUpTicks = 0;
    bool resumePending = false;      ///< CONTINUE asked for resumeStage
    int resumeStageAsked = 0;
    std::int64_t resumeScore = 0;

    // Results.
    ResultsState results;
    int medalsEarned = 0;
    bool timeUp = false;

    // Lessons, and a lesson's start scheduled from the practice menu.
    LessonState lesson;
    float lessonStartTimer = -1.0f;
    int lessonStartLesson = -1;
    int lessonButtonPressed = -1;   ///< the practice list's back (6) or a result button (6, 1, 2)
    bool practiceMenuOpen = false;  ///< the title shows the practice list

    // Title and look.
    int logoEffectMode = 4;   ///< 4..6, advanced each time the title comes back
    float spriteSaturation = 1.0f;
    bool useFadedSprites = false;
    bool colourRestorePending = false; ///< stage 256 waits for the colour-restore show
    bool colourRestoreReplay = false;  ///< set only while a replay of that show sets up its stage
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

} // namespace morva::game
