// Building a stage: its friends and their order, the lists and per-stage state emptied, how
// colourful its cast is, a lesson's board, and the intro's cue windows.

#include "GameRules.h"

#include "BoardGeometry.h"
#include "GameNumbers.h"
#include "IntroCues.h"
#include "ProgressRules.h"

#include <algorithm>
#include <array>

namespace morva::game
{
namespace
{
/** The kinds a stage with k kinds uses are the first k of this order. */
constexpr std::array<int, 8> castOrder { 7, 1, 6, 3, 2, 0, 5, 4 };

bool isLastStageOfLap (int stage) noexcept
{
    return (std::max (stage, 1) - 1) % ProgressRecords::stagesPerLap == ProgressRecords::stagesPerLap - 1;
}
} // namespace

void GameRules::setUpStage()
{
    state.grid.fill (0);

    const int s = wrapStageNumber (state.stageNumber);
    const int goal = getStageGoal (s, 8.0f);
    const int k = std::min (s, 8);

    // Whole shuffled passes of the stage's kinds, so every run of k friends from a multiple of
    // k holds each kind once.
    const int passes = std::max (8, (goal + k - 1) / k + 1);
    std::vector<int> order;
    order.reserve ((size_t) (passes * k));
    for (int pass = 0; pass < passes; ++pass)
    {
        std::array<int, 8> kinds = castOrder;
        for (int i = k - 1; i >= 1; --i)
            std::swap (kinds[(size_t) i], kinds[(size_t) rng.nextInt (i + 1)]);
        order.insert (order.end(), kinds.begin(), kinds.begin() + k);
    }
    order.resize ((size_t) goal);

    state.rescueTargets.clear();
    state.pieces.clear();
    state.chasers.clear();
    state.posStacks.clear();
    state.effects.clear();
    state.dustPuffs.clear();

    resetKingAndCharge();
    dealFriends (order, false);
    resetStagePlay();
    chip.setTrackVolumes (15);
    chooseSpriteColour();

    if (isLastStageOfLap (state.stageNumber))
    {
        music.driveToLapEnd();
    }
}

void GameRules::dealFriends (const std::vector<int>& kinds, bool allFirstWave)
{
    state.rescueOrder = kinds;
    state.rescueTargets.reserve (kinds.size());
    state.pieces.reserve (kinds.size());
    for (size_t i = 0; i < kinds.size(); ++i)
    {
        RescueTarget target;
        target.kind = kinds[i];
        state.rescueTargets.push_back (target);

        Piece piece;
        piece.kind = kinds[i];
        piece.targetIndex = (int) i;
        piece.id = state.nextPieceId++;
        // The first 28 may enter while the colour-restore show waits; the rest come later.
        piece.firstWave = allFirstWave || i < 28;
        state.pieces.push_back (piece);
    }
}

void GameRules::resetKingAndCharge()
{
    state.kingPos = KingPos {};
    state.kingQueue.clear();
    state.blockZones.clear();

    state.kingHeld = false;
    state.chargeCount = 0;
    state.chargeBurst = false;
    kingPlay.resetForStage();
    state.gulpTimer = 0.0f;
    state.bonusShowTimer = 0.0f;
    state.superBonusShow = false;
    state.kingBonusTimer = -1.0f;
}

void GameRules::resetStagePlay()
{
    state.nextTargetIndex = 0;
    phases.targetRowSeen = -1;
    phases.targetRowShiftClock = -99.0f;
    scoring.resetForStage();
    state.chainCount = 0;
    state.stageClock = 0.0f;
    state.timeUsed = 0.0f;
    state.clearClock = 0.0f;
    results.resetForStage();
    boardPlay.resetForStage();
    stageEnd.resetForStage();
    state.backToMap = false;
    touches.resetForStage();
    state.onBeatStreak = 0;
    fever.stop();
    chip.setBeatFever (false);
    music.startStage();
    state.stageScore = 0;
    state.timeLeft = state.timeLimit;
    lowestSecondShown = (int) state.timeLimit;
    state.timeUp = false;
    phases.rollingScore = (double) state.score;
    rollTickTimer = 0.0f;
    phases.retryScore = state.score;
    state.heldPiece = state.heldStack = -1;
    state.pressedPiece = state.pressedStack = -1;
    state.touchActive = false;
}

void GameRules::chooseSpriteColour()
{
    const int n = state.stageNumber;
    float saturation = 1.0f;
    phases.colourRestorePending = false;
    if (n == ProgressRecords::stagesPerLap)
    {
        // The last stage of the first lap is grey until the colour-restore show gives the
        // world its colours back; it comes once, when the whole lap was played to three stars.
        saturation = 0.0f;
        const bool quietRun = ! state.timeAttack && ! state.lesson.lessonMode && ! colourRestoreReplay;
        if (quietRun && hasFullStarsBeforeLastStage (records))
        {
            if (state.replayFromMap || host.hasSeenScene ("color256"))
                saturation = 1.0f;
            else
                phases.colourRestorePending = true;
        }
    }
    else if (n > ProgressRecords::stagesPerLap && n < 2 * ProgressRecords::stagesPerLap)
    {
        saturation = 0.0f;
    }

    phases.spriteSaturation = saturation;
    phases.useFadedSprites = saturation < 0.999f;
    host.stageSetUp (saturation);
}

void GameRules::buildLessonBoard()
{
    const auto lesson = host.getLessonBoard (state.lesson.lessonNumber);
    state.rescueTargets.clear();
    state.pieces.clear();
    state.posStacks.clear();
    dealFriends (lesson.kinds, true);

    for (int column = 0; column < boardColumns; ++column)
        for (int row = std::max (0, lesson.firstWallRow); row <= std::min (lesson.lastWallRow, boardRows - 1); ++row)
            state.grid[(size_t) cellIndex (column, row)] = wallCell;

    if (state.lesson.lessonNumber == 3)
    {
        state.timeUsed = state.timeLimit - 10.0f;
        state.timeLeft = 10.0f;
        lowestSecondShown = 10;
    }
    else if (state.lesson.lessonNumber == 4 && state.pieces.size() >= 4)
    {
        // The King lesson starts with two stacks already made.
        for (int j = 0; j < 2; ++j)
        {
            for (int m : { 2 * j, 2 * j + 1 })
            {
                state.pieces[(size_t) m].merged = true;
                state.pieces[(size_t) m].entered = false;
                state.rescueTargets[(size_t) m].saved = true;
                state.rescueTargets[(size_t) m].timer = 1.0f;
            }
            PosStack stack;
            stack.kind = state.pieces[(size_t) (2 * j)].kind;
            stack.members = { 2 * j, 2 * j + 1 };
            stack.x = j == 0 ? 96.0f : 224.0f;
            stack.y = 312.0f;
            stack.spare = 7.0f;
            stack.hopInterval = 0.9f + 0.6f * (float) j;
            state.posStacks.push_back (std::move (stack));
        }
    }
    theBoard.updateNextTarget();
}

void GameRules::layOutIntro()
{
    const bool lessonWithoutCues = state.lesson.lessonMode && state.lesson.lessonNumber != 0;
    auto layout = layoutIntroCues (state.rescueOrder, state.quickStart, lessonWithoutCues);
    phases.introCues = std::move (layout.cues);
    phases.introLength = layout.length;
    lastIntroCue = -1;
}

} // namespace morva::game
