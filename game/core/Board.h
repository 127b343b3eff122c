#pragma once

#include "GameRandom.h"
#include "ListOrderings.h"
#include "PlayState.h"
#include "RulesHost.h"

namespace morva::game
{

/** The nine-by-nine board: which cells are free, how pieces are put down, picked up and walk
    from cell to cell, and how stacks are carried. It works on the rules' play state and draws
    from the rules' generator; it keeps no state of its own.

    A grid entry holds the id of the piece that claims the cell (a standing piece its cell, a
    stepping piece both ends of its step), 0 when free, or the wall mark of a lesson board. A
    piece only ever clears an entry that still holds its own id. */
class Board
{
public:
    Board (PlayState& state, GameRandom& random, RulesHost& rulesHost) noexcept : play (state), rng (random), host (rulesHost) {}

    /** The cell's box overlaps the King's block or a queued King's zone. */
    bool isCellBlocked (int column, int row) const noexcept;
    /** On the board, unclaimed and not blocked. */
    bool isCellFree (int column, int row) const noexcept;

    void clearPieceCells (Piece& piece) noexcept;

    /** Up to 80 random tries for a free cell with a free neighbour; an isolated free cell met on
        the way is the answer when no better one turns up. */
    bool findRandomFreeCell (int& column, int& row);
    /** The free cell nearest to the point; with avoidIsolated a cell without free neighbours
        costs 1000 more and one with a single free neighbour 24 more. Ties keep scan order. */
    bool findNearestFreeCell (float x, float y, int& column, int& row, bool avoidIsolated) const noexcept;

    /** Puts a piece on a random free cell; false (and nothing changed) when there is none. */
    bool placePieceRandomly (Piece& piece);
    /** Puts a piece on the given cell when it is free, else on a random free cell. */
    bool placePieceOnCell (Piece& piece, int column, int row);

    /** Index of the nearest standing, idle piece that none of the next four open targets needs,
        or -1: the piece that makes room when a cell must be found. */
    int findNearestSparePiece (const Piece& piece) const noexcept;

    /** One frame of a piece's walk at the given speed factor: the running step goes on, or,
        when its wait is over, the piece chooses its next step by its kind. */
    void updatePieceStep (Piece& piece, float dt, float rate);

    /** The walking speed of a piece: faster on later stages, by kind, slower in lessons. */
    float getPieceSpeed (const Piece& piece) const noexcept;

    void grabPiece (int index);
    /** Lands the carried piece on the free cell nearest to it. */
    void releasePiece();
    void grabStack (int index);
    void releaseStack();
    /** Every piece on the board runs two hops away from the point. */
    void scatterPieces (float x, float y) noexcept;

    /** nextTargetIndex = the first open target, or the target count. */
    void updateNextTarget() noexcept;

private:
    void finishStep (Piece& piece);
    void chooseStep (Piece& piece, float rate);
    void orderSteps (const Piece& piece, StepCandidates& steps);
    int findChaseTarget (const Piece& chaser) const noexcept;
    int findNearestOtherPiece (const Piece& piece) const noexcept;
    float drawWaitAfterStep (const Piece& piece);
    bool hasFreeNeighbour (int column, int row) const noexcept;
    void putOnCell (Piece& piece, int column, int row);

    PlayState& play;
    GameRandom& rng;
    RulesHost& host;
};

} // namespace morva::game
