// The board: free cells, placing and carrying pieces, how each kind walks, the friends rows.

#include "RulesHarness.h"

#include "core/BoardGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace morva::game;
using morva::game::testing::RulesHarness;

namespace
{
/** A play state of its own with a board over it, for rules that need no phase. */
struct BoardFixture
{
    BoardFixture() : board (play, random, host) {}

    Piece& addPiece (int kind, int column, int row)
    {
        Piece p;
        p.kind = kind;
        p.id = nextId++;
        p.alive = p.entered = true;
        p.age = 1.0f;
        play.pieces.push_back (p);
        auto& piece = play.pieces.back();
        if (column >= 0)
        {
            piece.col = column;
            piece.row = row;
            piece.onGrid = true;
            piece.x = cellCentreX (column);
            piece.y = cellCentreY (row);
            play.grid[(size_t) cellIndex (column, row)] = piece.id;
        }
        return piece;
    }

    void fillAllBut (std::initializer_list<std::pair<int, int>> freeCells)
    {
        play.grid.fill (wallCell);
        for (const auto& [c, r] : freeCells)
            play.grid[(size_t) cellIndex (c, r)] = 0;
    }

    bool gridHoldsOnly (std::set<int> ids) const
    {
        for (int v : play.grid)
            if (v > 0 && ids.count (v) == 0)
                return false;
        return true;
    }

    PlayState play;
    GameRandom random { 77 };
    morva::game::testing::RecordingHost host;
    Board board;
    int nextId = 1000;
};
} // namespace

TEST (Board, AFullBoardTakesNoPieceAndPutsNothingOutsideIt)
{
    BoardFixture f;
    f.play.grid.fill (wallCell);
    auto& piece = f.addPiece (3, -1, -1);
    const auto before = piece;

    int c = -1, r = -1;
    EXPECT_FALSE (f.board.findRandomFreeCell (c, r));
    EXPECT_FALSE (f.board.findNearestFreeCell (100.0f, 200.0f, c, r, true));
    EXPECT_FALSE (f.board.placePieceRandomly (piece));
    EXPECT_EQ (piece.x, before.x);
    EXPECT_EQ (piece.onGrid, before.onGrid);

    // Carried and dropped on the full board, it lands on no cell and comes down to the ground.
    f.play.pieces.front().x = 120.0f;
    f.board.grabPiece (0);
    EXPECT_EQ (f.play.heldPiece, 0);
    f.play.pieces.front().lift = 14.0f;
    f.board.releasePiece();
    EXPECT_EQ (f.play.heldPiece, -1);
    EXPECT_FALSE (f.play.pieces.front().held);
    EXPECT_FALSE (f.play.pieces.front().onGrid);
    EXPECT_EQ (f.play.pieces.front().lift, 0.0f);
    EXPECT_EQ (f.host.lessonEvents, (std::vector<int> { 3, 4 }));
    for (int v : f.play.grid)
        EXPECT_EQ (v, wallCell);
}

TEST (Board, RandomAndNearestFreeCells)
{
    // Only isolated free cells are left: the random search still finds one of them.
    for (std::int64_t seed = 1; seed <= 20; ++seed)
    {
        BoardFixture f;
        f.random.setSeed (seed);
        f.fillAllBut ({ { 0, 0 }, { 2, 2 }, { 4, 4 }, { 6, 6 }, { 8, 8 }, { 0, 8 }, { 8, 0 }, { 2, 6 }, { 6, 2 }, { 4, 0 } });
        int c = -1, r = -1;
        ASSERT_TRUE (f.board.findRandomFreeCell (c, r)) << seed;
        EXPECT_TRUE (f.board.isCellFree (c, r));
    }
    {
        // Beside free cells with free neighbours, an isolated one is never the answer: 80 tries
        // all but surely meet the free column.
        for (std::int64_t seed = 1; seed <= 50; ++seed)
        {
            BoardFixture f;
            f.random.setSeed (seed);
            f.fillAllBut ({ { 0, 0 }, { 8, 8 }, { 4, 0 }, { 4, 1 }, { 4, 2 }, { 4, 3 }, { 4, 4 }, { 4, 5 }, { 4, 6 }, { 4, 7 }, { 4, 8 } });
            int c = -1, r = -1;
            ASSERT_TRUE (f.board.findRandomFreeCell (c, r)) << seed;
            EXPECT_EQ (c, 4) << seed;
        }
    }

    // Nearest: plain distance, or avoiding cells without free neighbours.
    BoardFixture f;
    f.fillAllBut ({ { 1, 1 }, { 6, 6 }, { 6, 7 } });
    int c = -1, r = -1;
    ASSERT_TRUE (f.board.findNearestFreeCell (cellCentreX (2), cellCentreY (2), c, r, false));
    EXPECT_EQ (std::make_pair (c, r), std::make_pair (1, 1));
    ASSERT_TRUE (f.board.findNearestFreeCell (cellCentreX (2), cellCentreY (2), c, r, true));
    EXPECT_EQ (std::make_pair (c, r), std::make_pair (6, 6)) << "(1, 1) has no free neighbour: +1000";
}

TEST (Board, TheKingAndItsQueueBlockTheCellsUnderThem)
{
    BoardFixture f;
    EXPECT_FALSE (f.board.isCellBlocked (8, 8));

    // A King of 9..16 stands at 276 on the line at 414: 96 x 108 pixels, from x 228.
    f.play.kingPos.exists = true;
    f.play.kingPos.count = 12;
    f.play.kingPos.x = getKingX (12);
    const auto king = getKingRect (f.play.kingPos.x, f.play.kingPos.y, getKingWidth (12));
    EXPECT_EQ (king.x, 228.0f);
    EXPECT_EQ (king.width, 96.0f);
    EXPECT_EQ (king.height, 108.0f);
    EXPECT_TRUE (f.board.isCellBlocked (8, 8));
    EXPECT_TRUE (f.board.isCellBlocked (7, 7));
    EXPECT_TRUE (f.board.isCellBlocked (6, 8)) << "cell (6, 8) reaches x 238";
    EXPECT_FALSE (f.board.isCellBlocked (5, 8)) << "cell (5, 8) ends at x 206";
    EXPECT_FALSE (f.board.isCellFree (8, 8));

    // A lifted King blocks higher up.
    f.play.kingPos.lift = 100.0f;
    EXPECT_FALSE (f.board.isCellBlocked (8, 8));
    EXPECT_TRUE (f.board.isCellBlocked (8, 5));

    // Queue zones block too; an empty zone blocks nothing.
    f.play.kingPos = {};
    f.play.blockZones.push_back ({ 40.0f, 380.0f, 32.0f, 36.0f });
    f.play.blockZones.push_back ({ 100.0f, 100.0f, 0.0f, 500.0f });
    EXPECT_TRUE (f.board.isCellBlocked (0, 7));
    EXPECT_FALSE (f.board.isCellBlocked (2, 7));
    EXPECT_FALSE (f.board.isCellFree (0, 7));
    EXPECT_FALSE (f.board.isCellFree (-1, 0));
    EXPECT_FALSE (f.board.isCellFree (0, 9));
}

TEST (Board, AStepIntoAClaimedCellIsRefusedAndThePieceWaits)
{
    BoardFixture f;
    auto& walker = f.addPiece (1, 4, 4);
    // Each neighbour is claimed by another piece's running step.
    for (auto [c, r] : { std::pair { 4, 5 }, { 4, 3 }, { 3, 4 }, { 5, 4 } })
        f.play.grid[(size_t) cellIndex (c, r)] = 555;
    const auto gridBefore = f.play.grid;

    walker.waitTimer = 0.0f;
    f.board.updatePieceStep (f.play.pieces[0], 0.016f, 1.0f);
    EXPECT_FALSE (f.play.pieces[0].stepping);
    EXPECT_FLOAT_EQ (f.play.pieces[0].waitTimer, 0.15f);
    EXPECT_EQ (f.play.grid, gridBefore);

    // Once a neighbour frees up, the piece takes it and claims both cells while it steps.
    f.play.grid[(size_t) cellIndex (3, 4)] = 0;
    for (int i = 0; i < 20 && ! f.play.pieces[0].stepping; ++i)
        f.board.updatePieceStep (f.play.pieces[0], 0.016f, 1.0f);
    const auto& p = f.play.pieces[0];
    ASSERT_TRUE (p.stepping);
    EXPECT_EQ (std::make_pair (p.toCol, p.toRow), std::make_pair (3, 4));
    EXPECT_EQ (p.facing, 2);
    EXPECT_EQ (f.play.grid[(size_t) cellIndex (3, 4)], p.id);
    EXPECT_EQ (f.play.grid[(size_t) cellIndex (4, 4)], p.id);
    f.board.updatePieceStep (f.play.pieces[0], 0.016f, 1.0f);
    EXPECT_GT (p.x, cellCentreX (3));
    EXPECT_LT (p.x, cellCentreX (4));

    // At the end of the step the old cell is let go.
    for (int i = 0; i < 120 && f.play.pieces[0].stepping; ++i)
        f.board.updatePieceStep (f.play.pieces[0], 0.016f, 1.0f);
    EXPECT_EQ (f.play.pieces[0].col, 3);
    EXPECT_EQ (f.play.pieces[0].x, cellCentreX (3));
    EXPECT_EQ (f.play.grid[(size_t) cellIndex (4, 4)], 0);
    EXPECT_TRUE (f.gridHoldsOnly ({ 555, p.id }));
}

TEST (Board, EachKindWalksItsOwnWay)
{
    // Zarra (kind 6) steps on the 0.48 s beat of the stage clock.
    {
        BoardFixture f;
        f.addPiece (6, 4, 4);
        std::vector<float> starts;
        for (int i = 0; i < 400; ++i)
        {
            f.play.stageClock += 0.01f;
            const bool was = f.play.pieces[0].stepping;
            f.board.updatePieceStep (f.play.pieces[0], 0.01f, 1.0f);
            if (! was && f.play.pieces[0].stepping)
                starts.push_back (f.play.stageClock);
        }
        ASSERT_GE (starts.size(), 3u);
        for (size_t i = 1; i < starts.size(); ++i)
        {
            const float offBeat = std::fmod (starts[i], 0.48f);
            EXPECT_LT (std::min (offBeat, 0.48f - offBeat), 0.02f) << "step " << i << " at " << starts[i];
        }
    }

    // Vonny (kind 4) dashes three steps in a row, then rests 1.0 to 2.4 s.
    {
        BoardFixture f;
        f.addPiece (4, 4, 4);
        std::vector<float> starts;
        float t = 0.0f;
        for (int i = 0; i < 1500; ++i)
        {
            t += 0.01f;
            const bool was = f.play.pieces[0].stepping;
            f.board.updatePieceStep (f.play.pieces[0], 0.01f, f.board.getPieceSpeed (f.play.pieces[0]));
            if (! was && f.play.pieces[0].stepping)
                starts.push_back (t);
        }
        ASSERT_GE (starts.size(), 7u);
        // A burst's first step is chosen at the resting speed, its next two at the dash speed.
        const float restingStep = 1.0f / 1.5f, dashStep = 1.0f / (1.5f * 2.2f);
        for (size_t i = 0; i + 1 < starts.size(); ++i)
        {
            const float gap = starts[i + 1] - starts[i];
            switch (i % 3)
            {
                case 0: EXPECT_NEAR (gap, restingStep, 0.03f) << "first step of a burst, " << i; break;
                case 1: EXPECT_NEAR (gap, dashStep, 0.03f) << "dash, " << i; break;
                default:
                    EXPECT_GE (gap, dashStep + 1.0f - 0.02f) << "rest after the third step, " << i;
                    EXPECT_LE (gap, dashStep + 2.4f + 0.03f) << "rest after the third step, " << i;
            }
        }
    }

    // A fleeing piece runs straight away from the point, fast.
    {
        BoardFixture f;
        f.addPiece (1, 4, 4);
        f.board.scatterPieces (cellCentreX (2), cellCentreY (4));
        EXPECT_EQ (f.play.pieces[0].fleeHops, 2);
        f.board.updatePieceStep (f.play.pieces[0], 0.016f, 1.0f);
        EXPECT_EQ (f.play.pieces[0].toCol, 5);
        EXPECT_FLOAT_EQ (f.play.pieces[0].stepSpeed, 2.4f);
    }

    // A chaser heads for the piece it hunts.
    {
        BoardFixture f;
        f.addPiece (2, 8, 4);
        Piece chaser;
        chaser.isChaser = true;
        chaser.id = 99;
        chaser.col = 2;
        chaser.row = 4;
        chaser.x = cellCentreX (2);
        chaser.y = cellCentreY (4);
        f.board.updatePieceStep (chaser, 0.016f, 1.0f);
        EXPECT_EQ (std::make_pair (chaser.toCol, chaser.toRow), std::make_pair (3, 4));
    }
}

TEST (Board, MossaLeavesDustOnlyInPlay)
{
    for (auto phase : { BimsyPhase::deal, BimsyPhase::play })
    {
        BoardFixture f;
        f.play.phase = phase;
        f.addPiece (2, 4, 4);
        f.board.updatePieceStep (f.play.pieces[0], 0.016f, 1.0f);
        ASSERT_TRUE (f.play.pieces[0].stepping);
        EXPECT_EQ (f.play.dustPuffs.size(), phase == BimsyPhase::play ? 1u : 0u);
        if (! f.play.dustPuffs.empty())
        {
            EXPECT_EQ (f.play.dustPuffs[0].x, cellCentreX (4));
            EXPECT_EQ (f.play.dustPuffs[0].mirrored, f.play.pieces[0].toCol > 4);
        }
    }
}

TEST (Board, CarryingAndDroppingPiecesAndStacks)
{
    BoardFixture f;
    f.addPiece (0, 1, 1);
    f.addPiece (5, 7, 7);
    f.play.touchActive = true;

    f.board.grabPiece (0);
    EXPECT_FALSE (f.play.touchActive);
    EXPECT_EQ (f.play.grid[(size_t) cellIndex (1, 1)], 0) << "a carried piece claims no cell";

    // Grabbing another drops the first where it is carried.
    f.play.pieces[0].x = cellCentreX (5) + 3.0f;
    f.play.pieces[0].y = cellCentreY (2) - 2.0f;
    f.board.grabPiece (1);
    EXPECT_EQ (f.play.heldPiece, 1);
    const auto& dropped = f.play.pieces[0];
    EXPECT_TRUE (dropped.landing);
    EXPECT_EQ (std::make_pair (dropped.col, dropped.row), std::make_pair (5, 2));
    EXPECT_EQ (dropped.landToX, cellCentreX (5));
    EXPECT_FLOAT_EQ (dropped.landDuration, 0.2f);
    EXPECT_EQ (f.play.grid[(size_t) cellIndex (5, 2)], dropped.id);

    f.board.grabPiece (7); // outside the list: nothing
    EXPECT_EQ (f.play.heldPiece, 1);

    // Stacks: grabbing one lets the other go with a small downward push.
    f.play.posStacks.resize (2);
    f.board.grabStack (0);
    f.board.grabStack (1);
    EXPECT_FALSE (f.play.posStacks[0].held);
    EXPECT_EQ (f.play.posStacks[0].verticalSpeed, -10.0f);
    EXPECT_TRUE (f.play.posStacks[1].held);
    f.board.releaseStack();
    EXPECT_EQ (f.play.heldStack, -1);
    EXPECT_FALSE (f.play.posStacks[1].held);
    f.board.grabStack (-1);
    EXPECT_EQ (f.play.heldStack, -1);
}

TEST (Board, TheSparePieceIsOneNoNearTargetNeeds)
{
    BoardFixture f;
    for (int kind : { 1, 1, 2, 3, 4, 5 })
    {
        RescueTarget t;
        t.kind = kind;
        f.play.rescueTargets.push_back (t);
    }
    f.play.rescueTargets[0].saved = true; // the next four open: 1, 2, 3, 4
    f.play.nextTargetIndex = 1;

    auto& asker = f.addPiece (1, 4, 4);
    (void) asker;
    f.addPiece (2, 4, 5);  // needed
    f.addPiece (5, 0, 0);  // spare, far
    f.addPiece (5, 5, 5);  // spare, near
    f.addPiece (6, 4, 3);  // spare, nearest, but still settling
    f.play.pieces.back().settleDelay = 0.3f;

    EXPECT_EQ (f.board.findNearestSparePiece (f.play.pieces[0]), 3);
    f.play.touchActive = true;
    f.play.pressedPiece = 3;
    EXPECT_EQ (f.board.findNearestSparePiece (f.play.pieces[0]), 2) << "not the piece under the finger";
}

TEST (Board, TheFriendsRowsAreCentred)
{
    struct Case
    {
        int friends, index;
        float x, y;
        int cell;
    };
    const Case cases[] {
        { 3, 0, 124.0f, 52.0f, 24 },    { 3, 2, 196.0f, 52.0f, 24 },
        { 17, 0, 22.5f, 52.0f, 16 },    { 17, 11, 297.5f, 52.0f, 16 }, // a full row of 12
        { 17, 12, 110.0f, 75.0f, 16 },  { 17, 14, 160.0f, 75.0f, 16 }, { 17, 16, 210.0f, 75.0f, 16 }, // then 5, centred
        { 40, 15, 302.5f, 52.0f, 12 },  { 40, 32, 93.5f, 86.96f, 12 }, // the last row holds 8
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (getFriendCellSize (c.friends), c.cell) << c.friends;
        EXPECT_FLOAT_EQ (getFriendRowX (c.index, c.friends), c.x) << c.friends << " friends, #" << c.index;
        EXPECT_NEAR (getFriendRowY (c.index, c.friends), c.y, 1.0e-3f) << c.friends << " friends, #" << c.index;
    }
}
