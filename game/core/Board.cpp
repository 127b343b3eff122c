/*
 * Answers cell questions for the board and moves pieces between cells. A cell is free when it is
 * on the board, its grid entry is 0, and its box misses both the King's block and every queued
 * block zone. Placing, stepping and landing claim grid entries before or as the piece moves, and
 * clearPieceCells gives them back. A walking piece goes through updatePieceStep: it either
 * advances the running hop and hands over to finishStep, or, once its wait runs out, calls
 * chooseStep, which orders the candidate steps by the piece's kind and claims the first free one.
 * Grabbing and releasing pieces and stacks update the held indices in the play state and report to
 * the host.
 */
#include "Board.h"

#include "BoardGeometry.h"
#include "GameNumbers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace morva::game
{
namespace
{
float distance (float ax, float ay, float bx, float by) noexcept
{
    const float dx = ax - bx, dy = ay - by;
    return std::sqrt (dx * dx + dy * dy);
}

bool isTargetOpen (const RescueTarget& t) noexcept
{
    return ! t.saved && ! t.flagged;
}

/** A piece another one may walk to or pick on: on the board and in play. */
bool isAvailable (const Piece& p) noexcept
{
    return p.alive && p.entered && ! p.held && ! p.merged && ! p.away;
}

// Walking speed factor for each piece kind 0..7, read by getPieceSpeed with the kind clamped into
// range.
constexpr std::array<float, 8> kindSpeed { 1.3f, 0.9f, 1.45f, 1.4f, 1.5f, 1.5f, 1.25f, 1.4f };
// A further factor in lesson mode, indexed by lesson number 0..4 and clamped the same way.
constexpr std::array<float, 5> lessonSpeed { 0.5f, 0.25f, 0.5f, 0.5f, 0.5f };
} // namespace

//==============================================================================
bool Board::isCellBlocked (int column, int row) const noexcept
{
    const auto box = getCellBox (column, row);
    const auto& king = play.kingPos;
    // The King's block is measured from its lifted base, y minus lift, with the width its stack
    // count gives.
    if (king.exists && overlaps (box, getKingRect (king.x, king.y - king.lift, getKingWidth (king.count))))
        return true;
    return std::any_of (play.blockZones.begin(), play.blockZones.end(), [&box] (const BlockZone& z) { return overlaps (box, z); });
}

bool Board::isCellFree (int column, int row) const noexcept
{
    // isOnBoard is tested first, so the grid is not indexed off the board; callers such as
    // hasFreeNeighbour pass neighbours outside it.
    return isOnBoard (column, row) && play.grid[(size_t) cellIndex (column, row)] == 0 && ! isCellBlocked (column, row);
}

bool Board::hasFreeNeighbour (int column, int row) const noexcept
{
    return isCellFree (column, row + 1) || isCellFree (column, row - 1) || isCellFree (column - 1, row) || isCellFree (column + 1, row);
}

void Board::clearPieceCells (Piece& piece) noexcept
{
    const auto release = [this, &piece] (int column, int row)
    {
        if (isOnBoard (column, row))
            if (auto& cell = play.grid[(size_t) cellIndex (column, row)]; cell == piece.id)
                cell = 0;
    };
    // A standing piece gives back its cell, and a stepping one also gives back the destination it
    // claimed in chooseStep; onGrid is left for the caller to set.
    if (piece.onGrid)
        release (piece.col, piece.row);
    if (piece.stepping)
        release (piece.toCol, piece.toRow);
    // With the step flag cleared, updatePieceStep no longer finishes a hop whose cells have been
    // given back.
    piece.stepping = false;
}

bool Board::findRandomFreeCell (int& column, int& row)
{
    bool haveFallback = false;
    int fallbackColumn = 0, fallbackRow = 0;
    for (int attempt = 0; attempt < 80; ++attempt)
    {
        const int c = rng.nextInt (boardColumns);
        const int r = rng.nextInt (boardRows);
        if (! isCellFree (c, r))
            continue;
        if (hasFreeNeighbour (c, r))
        {
            column = c;
            row = r;
            return true;
        }
        // Only the first isolated cell is remembered; later ones do not replace it.
        if (! haveFallback)
        {
            haveFallback = true;
            fallbackColumn = c;
            fallbackRow = r;
        }
    }
    // When no free cell turns up in 80 tries, the outputs stay untouched and false comes back,
    // even if free cells exist.
    if (haveFallback)
    {
        column = fallbackColumn;
        row = fallbackRow;
    }
    return haveFallback;
}

bool Board::findNearestFreeCell (float x, float y, int& column, int& row, bool avoidIsolated) const noexcept
{
    // best starts at the float maximum, so any free cell beats it; on a full board found stays
    // false and column and row stay untouched.
    float best = std::numeric_limits<float>::max();
    bool found = false;
    for (int c = 0; c < boardColumns; ++c)
    {
        for (int r = 0; r < boardRows; ++r)
        {
            if (! isCellFree (c, r))
                continue;
            float cost = distance (x, y, cellCentreX (c), cellCentreY (r));
            if (avoidIsolated)
            {
                // Counts the free cells among the four neighbours; a cell off the board counts as
                // not free.
                const int free = (isCellFree (c, r + 1) ? 1 : 0) + (isCellFree (c, r - 1) ? 1 : 0) + (isCellFree (c - 1, r) ? 1 : 0)
                               + (isCellFree (c + 1, r) ? 1 : 0);
                // Example: a cell 10 px away with no free neighbour costs 1010 and loses to one 40
                // px away with two free neighbours, which costs 40; if the near cell had one free
                // neighbour, it would cost 34 and win.
                cost += free == 0 ? 1000.0f : free == 1 ? 24.0f : 0.0f;
            }
            if (cost < best)
            {
                best = cost;
                column = c;
                row = r;
                found = true;
            }
        }
    }
    return found;
}

void Board::putOnCell (Piece& piece, int column, int row)
{
    // Any claim the piece already holds is dropped first, so moving it leaves no old cell marked.
    clearPieceCells (piece);
    piece.col = column;
    piece.row = row;
    piece.landing = false;
    piece.arcFlag = false;
    piece.lift = 0.0f;
    piece.hopProgress = 0.0f;
    piece.onGrid = true;
    piece.stepping = false;
    // The first wait is the generator's float scaled by 0.4, which spreads out the first steps of
    // pieces put down together.
    piece.waitTimer = rng.nextFloat() * 0.4f;
    play.grid[(size_t) cellIndex (column, row)] = piece.id;
    piece.x = cellCentreX (column);
    piece.y = cellCentreY (row);
}

bool Board::placePieceRandomly (Piece& piece)
{
    int column = 0, row = 0;
    // On failure the piece is not touched at all, its old claims included.
    if (! findRandomFreeCell (column, row))
        return false;
    putOnCell (piece, column, row);
    return true;
}

bool Board::placePieceOnCell (Piece& piece, int column, int row)
{
    // A taken or blocked cell is not an error: the piece goes to a random free cell instead, and
    // false comes back only when that also fails.
    if (! isCellFree (column, row))
        return placePieceRandomly (piece);
    putOnCell (piece, column, row);
    return true;
}

int Board::findNearestSparePiece (const Piece& piece) const noexcept
{
    // Holds the kinds of up to four open targets from nextTargetIndex on; a piece of any of these
    // kinds is not offered as spare.
    std::array<int, 4> neededKinds { -1, -1, -1, -1 };
    size_t needed = 0;
    // A negative nextTargetIndex is read as 0.
    for (size_t i = (size_t) std::max (0, play.nextTargetIndex); i < play.rescueTargets.size() && needed < neededKinds.size(); ++i)
        if (isTargetOpen (play.rescueTargets[i]))
            neededKinds[needed++] = play.rescueTargets[i].kind;

    int best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    for (size_t i = 0; i < play.pieces.size(); ++i)
    {
        const auto& p = play.pieces[i];
        // A spare must stand idle on its own cell. It may not be the asking piece, and may not be
        // mid-step, landing, hopping or settling.
        if (&p == &piece || ! isAvailable (p) || ! p.onGrid || p.stepping || p.landing || p.arcFlag || p.settleDelay > 0.0f)
            continue;
        // The piece the player is pressing is not offered either.
        if (play.touchActive && play.pressedPiece == (int) i)
            continue;
        // A piece standing on a blocked cell is skipped: sending it away would not free a usable
        // cell.
        if (isCellBlocked (p.col, p.row))
            continue;
        // The search covers only the first `needed` slots; unused slots hold -1 and are not
        // searched.
        if (std::find (neededKinds.begin(), neededKinds.begin() + (long) needed, p.kind) != neededKinds.begin() + (long) needed)
            continue;
        if (const float d = distance (p.x, p.y, piece.x, piece.y); d < bestDistance)
        {
            bestDistance = d;
            best = (int) i;
        }
    }
    return best;
}

//==============================================================================
void Board::updatePieceStep (Piece& piece, float dt, float rate)
{
    // animTimer runs in both states; while stepping it flips the two-frame walk every 0.13 s.
    piece.animTimer += dt;
    if (piece.stepping)
    {
        if (piece.animTimer > 0.13f)
        {
            piece.animTimer = 0.0f;
            piece.animFrame = 1 - piece.animFrame;
        }
        // With stepSpeed 2.0 a hop takes 0.5 s; the position moves in a straight line between the
        // two cell centres as t goes from 0 to 1.
        piece.hopProgress += dt * piece.stepSpeed;
        if (piece.hopProgress < 1.0f)
        {
            const float t = piece.hopProgress;
            piece.x = cellCentreX (piece.col) + (cellCentreX (piece.toCol) - cellCentreX (piece.col)) * t;
            piece.y = cellCentreY (piece.row) + (cellCentreY (piece.toRow) - cellCentreY (piece.row)) * t;
        }
        else
        {
            // Reaching 1 snaps the piece onto the destination in finishStep instead of
            // overshooting.
            finishStep (piece);
        }
        return;
    }

    // Only a standing piece counts down its wait; chooseStep runs in the frame the wait reaches 0
    // or below.
    piece.waitTimer -= dt;
    if (piece.waitTimer > 0.0f)
        return;
    chooseStep (piece, rate);
}

void Board::finishStep (Piece& piece)
{
    // The destination is still claimed from chooseStep; only the origin is given back here.
    if (isOnBoard (piece.col, piece.row))
        if (auto& cell = play.grid[(size_t) cellIndex (piece.col, piece.row)]; cell == piece.id)
            cell = 0;
    piece.col = piece.toCol;
    piece.row = piece.toRow;
    piece.stepping = false;
    piece.x = cellCentreX (piece.col);
    piece.y = cellCentreY (piece.row);
    if (piece.fleeHops > 0)
        --piece.fleeHops;
    if (piece.burstSteps > 0)
        --piece.burstSteps;
    piece.animFrame = 0;
    // Example: a fleeing piece with 2 hops finishes one, keeps 1 and steps again next frame; after
    // the second hop the wait drawn for its kind applies.
    piece.waitTimer = piece.fleeHops > 0 ? 0.0f : drawWaitAfterStep (piece);
}

float Board::drawWaitAfterStep (const Piece& piece)
{
    if (piece.isChaser)
        return 0.08f + 0.5f * rng.nextFloat();
    // Kind 6 lines up with the 0.48 s grid: at stageClock 1.0 it waits 0.48 - 0.04 = 0.44 s. The
    // other kinds draw a base plus a random span, and a chaser ignores its kind.
    switch (piece.kind)
    {
        case 0: return 0.35f + 0.45f * rng.nextFloat();
        case 1: return 1.2f + 2.0f * rng.nextFloat();
        case 2: return 0.15f + 0.35f * rng.nextFloat();
        case 3: return 0.55f + 0.6f * rng.nextFloat();
        // Kind 4 takes no wait while a burst of steps is running, then a long one.
        case 4: return piece.burstSteps > 0 ? 0.0f : 1.0f + 1.4f * rng.nextFloat();
        // Zarra keeps the beat of the play clock: its next step falls on the 0.48 s grid.
        case 6: return 0.48f - std::fmod (play.stageClock, 0.48f);
        case 7: return 0.45f + 0.55f * rng.nextFloat();
        // Kind 5, and any kind without a case, including values outside 0..7, uses this wait.
        default: return 0.22f + 0.3f * rng.nextFloat();
    }
}

void Board::chooseStep (Piece& piece, float rate)
{
    // orderSteps puts the four candidates in the order they are tried.
    auto steps = makeStepCandidates();
    orderSteps (piece, steps);

    // A kind-4 piece that is not a chaser starts a burst of three steps whenever none is running;
    // during the burst getPieceSpeed multiplies its speed by 2.2 and drawWaitAfterStep gives no
    // wait.
    if (piece.kind == 4 && ! piece.isChaser && piece.burstSteps <= 0)
        piece.burstSteps = 3;

    for (const auto& s : steps)
    {
        const int c = piece.col + s.dx, r = piece.row + s.dy;
        // The first candidate whose cell is free wins; later ones are not looked at.
        if (! isCellFree (c, r))
            continue;
        piece.toCol = c;
        piece.toRow = r;
        piece.stepping = true;
        piece.hopProgress = 0.0f;
        piece.facing = piece.lastDir = s.direction;
        // Fleeing hops run at 2.4 times the given rate.
        piece.stepSpeed = (piece.fleeHops <= 0 ? 1.0f : 2.4f) * rate;
        // The destination is claimed now, before the piece arrives, so no other piece can choose
        // that cell during the hop.
        play.grid[(size_t) cellIndex (c, r)] = piece.id;

        // Kind 2 leaves a dust puff when it sets off during play; the puff's flag is set when the
        // step goes right.
        if (piece.kind == 2 && ! piece.isChaser && play.phase == BimsyPhase::play)
            play.dustPuffs.push_back ({ piece.x, piece.y, 0.0f, cellCentreX (c) > cellCentreX (piece.col) });
        return;
    }
    // With all four cells taken, the piece tries again in 0.15 s.
    piece.waitTimer = 0.15f;
}

void Board::orderSteps (const Piece& piece, StepCandidates& steps)
{
    if (piece.isChaser)
    {
        // A chaser with no eligible target keeps the candidates in their given order.
        if (const int target = findChaseTarget (piece); target >= 0)
        {
            const auto& t = play.pieces[(size_t) target];
            sortStepsTowardPoint (steps, piece.col, piece.row, t.x, t.y);
        }
        return;
    }
    // Fleeing takes precedence over any bias from the piece's kind.
    if (piece.fleeHops > 0)
    {
        sortStepsAwayFromPoint (steps, piece.col, piece.row, piece.fleeX, piece.fleeY);
        return;
    }

    // Fisher-Yates from the last, so every walk starts from a fair order.
    std::swap (steps[3], steps[(size_t) rng.nextInt (4)]);
    std::swap (steps[2], steps[(size_t) rng.nextInt (3)]);
    std::swap (steps[1], steps[(size_t) rng.nextInt (2)]);

    // The kind biases reorder the shuffled list; kinds 1, 2, 4 and 6 keep the shuffle as it is.
    switch (piece.kind)
    {
        case 0:
            // Kind 0 heads away from the centre when the draw is below 0.6; otherwise it walks at
            // random.
            if (rng.nextFloat() < 0.6f)
                sortStepsAwayFromCentre (steps, piece.col, piece.row);
            break;
        case 3:
            if (const int other = findNearestOtherPiece (piece); other >= 0)
                sortStepsTowardPoint (steps, piece.col, piece.row, play.pieces[(size_t) other].x, play.pieces[(size_t) other].y);
            break;
        case 5:
            sortStepsAcrossAxis (steps, piece.lastDir);
            break;
        case 7:
        {
            // Kind 7 walks toward the centre only while the next open target is a kind 7.
            const auto next = (size_t) play.nextTargetIndex;
            if (! play.pieces.empty() && next < play.rescueTargets.size() && play.rescueTargets[next].kind == 7)
                sortStepsTowardCentre (steps, piece.col, piece.row);
            break;
        }
        default:
            break;
    }
}

int Board::findChaseTarget (const Piece& chaser) const noexcept
{
    const auto eligible = [] (const Piece& p) { return p.alive && p.entered && ! p.held && ! p.merged && ! p.away; };
    // The chaser keeps its current target while that piece stays eligible, even if another piece
    // comes nearer.
    if (chaser.chaseTarget >= 0 && (size_t) chaser.chaseTarget < play.pieces.size() && eligible (play.pieces[(size_t) chaser.chaseTarget]))
        return chaser.chaseTarget;

    // Otherwise it takes the nearest eligible piece, or -1 when there is none.
    int best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    for (size_t i = 0; i < play.pieces.size(); ++i)
        if (const auto& p = play.pieces[i]; eligible (p))
            if (const float d = distance (p.x, p.y, chaser.x, chaser.y); d < bestDistance)
            {
                bestDistance = d;
                best = (int) i;
            }
    return best;
}

int Board::findNearestOtherPiece (const Piece& piece) const noexcept
{
    int best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    for (size_t i = 0; i < play.pieces.size(); ++i)
    {
        const auto& p = play.pieces[i];
        // A carried piece counts: Tesk wanders after the one in the player's hand too.
        if (&p == &piece || ! p.alive || ! p.entered || p.merged || p.away)
            continue;
        if (const float d = distance (p.x, p.y, piece.x, piece.y); d < bestDistance)
        {
            bestDistance = d;
            best = (int) i;
        }
    }
    return best;
}

float Board::getPieceSpeed (const Piece& piece) const noexcept
{
    // Example: at stage 3, kind 2 outside lessons moves at min(1.3, 2.2) x 1.45 = 1.885; the stage
    // factor reaches its 2.2 cap at stage 9.
    const int stage = wrapStageNumber (play.stageNumber);
    float speed = std::min (1.0f + 0.15f * (float) (stage - 1), 2.2f) * kindSpeed[(size_t) std::clamp (piece.kind, 0, 7)];
    if (play.lesson.lessonMode)
        speed *= lessonSpeed[(size_t) std::clamp (play.lesson.lessonNumber, 0, 4)];
    // During a kind-4 burst the speed is multiplied by 2.2 again.
    if (piece.kind == 4 && piece.burstSteps > 0)
        speed *= 2.2f;
    return speed;
}

//==============================================================================
void Board::grabPiece (int index)
{
    // The touch ends here, so a long press grabs only once.
    play.touchActive = false;
    if (index < 0 || (size_t) index >= play.pieces.size())
        return;
    // A different piece already in hand is first dropped onto the board; grabbing the same piece
    // again keeps it held.
    if (play.heldPiece >= 0 && play.heldPiece != index)
        releasePiece();

    play.heldPiece = index;
    auto& piece = play.pieces[(size_t) index];
    piece.held = true;
    piece.lift = 0.0f;
    piece.arcFlag = false;
    piece.landing = false;
    // Flee hops are cancelled and the piece's cells given back: a held piece claims no cell until
    // releasePiece finds it one.
    piece.fleeHops = 0;
    clearPieceCells (piece);
    playCueIfAllowed (host, play, GameCue::grab);
    host.onLessonEvent (3, 0);
}

void Board::releasePiece()
{
    // A stale index just resets the hand.
    if (play.heldPiece < 0 || (size_t) play.heldPiece >= play.pieces.size())
    {
        play.heldPiece = -1;
        return;
    }
    auto& piece = play.pieces[(size_t) play.heldPiece];
    play.heldPiece = -1;
    piece.held = false;

    int column = 0, row = 0;
    // Tries the nearest free cell first, without the isolation cost, and a random free cell if
    // that finds none.
    if (! findNearestFreeCell (piece.x, piece.y, column, row, false) && ! findRandomFreeCell (column, row))
    {
        // A full board: the piece comes down where it was let go, standing on no cell.
        piece.lift = 0.0f;
        piece.onGrid = false;
        host.onLessonEvent (4, 0);
        return;
    }

    // The cell is claimed at once; BoardPlay::land then moves the piece there over landDuration,
    // starting from its current position and lift.
    play.grid[(size_t) cellIndex (column, row)] = piece.id;
    piece.col = column;
    piece.row = row;
    piece.onGrid = true;
    piece.landing = true;
    piece.arcFlag = false;
    piece.landFromX = piece.x;
    piece.landFromY = piece.y;
    piece.landToX = cellCentreX (column);
    piece.landToY = cellCentreY (row);
    piece.landT = 0.0f;
    piece.landDuration = 0.2f;
    // landFromLift keeps the carry height, so the drop eases down from it.
    piece.landFromLift = piece.lift;
    host.onLessonEvent (4, 0);
}

void Board::grabStack (int index)
{
    play.touchActive = false;
    if (index < 0 || (size_t) index >= play.posStacks.size())
        return;
    if (play.heldStack >= 0 && play.heldStack != index)
    {
        // A stack let go in favour of a new one falls with verticalSpeed -10, as in releaseStack,
        // and plays the release cue.
        if ((size_t) play.heldStack < play.posStacks.size())
        {
            auto& other = play.posStacks[(size_t) play.heldStack];
            other.held = false;
            other.verticalSpeed = -10.0f;
        }
        play.heldStack = -1;
        playCueIfAllowed (host, play, GameCue::release);
    }

    play.heldStack = index;
    auto& stack = play.posStacks[(size_t) index];
    stack.held = true;
    // All its motion is stopped, so from now on it only follows the pointer.
    stack.verticalSpeed = stack.speedX = stack.speedY = 0.0f;
    playCueIfAllowed (host, play, GameCue::grab);
}

void Board::releaseStack()
{
    // The release cue plays only when a stack was in hand, even if its index had gone stale.
    const bool carried = play.heldStack >= 0;
    if (carried && (size_t) play.heldStack < play.posStacks.size())
    {
        auto& stack = play.posStacks[(size_t) play.heldStack];
        stack.held = false;
        stack.verticalSpeed = -10.0f;
    }
    play.heldStack = -1;
    if (carried)
        playCueIfAllowed (host, play, GameCue::release);
}

void Board::scatterPieces (float x, float y) noexcept
{
    for (auto& p : play.pieces)
    {
        // Dead, unentered, held, merged and landing pieces are skipped.
        if (! p.alive || ! p.entered || p.held || p.merged || p.landing)
            continue;
        p.fleeX = x;
        p.fleeY = y;
        p.fleeHops = 2;
        // A standing piece flees in the next frame; a stepping one first finishes its hop, then
        // takes its flee hops with no wait.
        if (! p.stepping)
            p.waitTimer = 0.0f;
    }
}

void Board::updateNextTarget() noexcept
{
    const auto& targets = play.rescueTargets;
    const auto open = std::find_if (targets.begin(), targets.end(), isTargetOpen);
    // With no open target, the index equals the target count, one past the end.
    play.nextTargetIndex = (int) (open - targets.begin());
}

} // namespace morva::game
