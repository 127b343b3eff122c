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
    float timeUsed = 0.0f;
    float timeLeft = 20.0f;
    float timeLimit = 20.0f;
    float lastDeliveryClock = -99.0f;

    // Scores are 64-bit: a long run with large King bonuses passes 2^31.
    std::int64_t score = 0;
    std::int64_t stageScore = 0;
    int chainCount = 0;
    int maxChain = 0;

    // The board.
    std::array<int, boardCells> grid {};
    int nextPieceId = 1;
    int nextTargetIndex = 0;
    std::vector<int> rescueOrder;
    std::vector<RescueTarget> rescueTargets;
    std::vector<Piece> pieces;
    std::vector<Piece> chasers;
    std::vector<PosStack> posStacks;
    std::vector<GameEffect> effects;
    std::vector<DustPuff> dustPuffs;

    // King POS, FEVER and the beat.
    KingPos kingPos;
    std::vector<KingPos> kingQueue;
    bool kingHeld = false;
    int chargeCount = 0;
    float gulpTimer = 0.0f;
    float bonusShowTimer = 0.0f;
    float bonusShowLength = 1.8f;
    bool superBonusShow = false;
    float kingBonusTimer = -1.0f;
    float feverTimer = 0.0f;
    float feverLength = 10.0f;
    float beatClock = 0.0f;
    int beatLevel = 0;

    // What the finger holds and presses.
    int heldPiece = -1;
    int heldStack = -1;
    int pressedPiece = -1;
    int pressedStack = -1;
    bool touchActive = false;
    bool pointerDown = false;
    float pointerX = 0.0f, pointerY = 0.0f;

    // Results.
    int resultStep = 0;
    float resultStepClock = 0.0f;
    std::int64_t shownScore = 0;
    std::int64_t rollingScore = 0;
    int medalsEarned = 0;
    bool timeUp = false;

    LessonState lesson;

    // Title and look.
    int logoEffectMode = 4;   ///< 4..6, drawn once per game
    float screenFade = -1.0f; ///< seconds since a lesson was asked for (the lead-in fade); -1 none
    float spriteSaturation = 1.0f;
    bool useFadedSprites = false;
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
    std::string ownName;
    std::int64_t bestTimeAttack = 0;
};

} // namespace morva::game
