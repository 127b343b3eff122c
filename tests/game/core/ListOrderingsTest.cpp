// How the game orders its lists, above all what happens to equal keys.

#include "core/GameRandom.h"
#include "core/ListOrderings.h"

#include <gtest/gtest.h>

#include <string>

using namespace morva::game;

namespace
{
std::vector<int> directions (const StepCandidates& steps)
{
    std::vector<int> out;
    for (const auto& s : steps)
        out.push_back (s.direction);
    return out;
}

StepCandidates inOrder (std::initializer_list<int> order)
{
    const auto all = makeStepCandidates();
    StepCandidates steps;
    size_t i = 0;
    for (int d : order)
        steps[i++] = all[(size_t) d];
    return steps;
}

struct Row
{
    std::int64_t value;
    std::string name;
};
} // namespace

TEST (ListOrderings, StepsTowardAndAwayFromAPointKeepTiesInTheirOrder)
{
    // From cell (4, 4) at (160, 280): a point straight above-right at (192, 248) is as near to the
    // back step's cell (160, 248) as to the right step's (192, 280).
    struct Case
    {
        const char* what;
        StepCandidates steps;
        bool toward;
        float x, y;
        std::vector<int> expected;
    };
    const Case cases[] {
        { "toward, back and right tie, back listed first", inOrder ({ 0, 1, 2, 3 }), true, 192.0f, 248.0f, { 1, 3, 0, 2 } },
        { "toward, the same tie listed the other way", inOrder ({ 3, 2, 1, 0 }), true, 192.0f, 248.0f, { 3, 1, 2, 0 } },
        { "away, front and left tie", inOrder ({ 2, 0, 3, 1 }), false, 192.0f, 248.0f, { 2, 0, 3, 1 } },
        { "away, the tie reversed", inOrder ({ 0, 2, 3, 1 }), false, 192.0f, 248.0f, { 0, 2, 3, 1 } },
        { "toward a point far to the left", inOrder ({ 0, 1, 3, 2 }), true, 0.0f, 280.0f, { 2, 0, 1, 3 } },
    };
    for (const auto& c : cases)
    {
        auto steps = c.steps;
        c.toward ? sortStepsTowardPoint (steps, 4, 4, c.x, c.y) : sortStepsAwayFromPoint (steps, 4, 4, c.x, c.y);
        EXPECT_EQ (directions (steps), c.expected) << c.what;
    }

    // The board's centre is cell (4, 4): from there all four steps tie and none moves.
    for (auto order : { inOrder ({ 3, 1, 0, 2 }), inOrder ({ 2, 3, 1, 0 }) })
    {
        auto toward = order, away = order;
        sortStepsTowardCentre (toward, 4, 4);
        sortStepsAwayFromCentre (away, 4, 4);
        EXPECT_EQ (toward, order);
        EXPECT_EQ (away, order);
    }
    // From the corner (0, 0) the centre lies front-right.
    auto steps = inOrder ({ 1, 2, 0, 3 });
    sortStepsTowardCentre (steps, 0, 0);
    EXPECT_EQ (directions (steps), (std::vector<int> { 0, 3, 1, 2 }));
}

TEST (ListOrderings, StepsAcrossTheLastAxisComeFirstInTheirShuffledOrder)
{
    struct Case
    {
        std::vector<int> shuffled;
        int lastDir;
        std::vector<int> expected;
    };
    const Case cases[] {
        { { 0, 3, 1, 2 }, 0, { 3, 2, 0, 1 } },  // after a vertical step: the horizontal ones first
        { { 2, 1, 3, 0 }, 1, { 2, 3, 1, 0 } },
        { { 0, 3, 1, 2 }, 3, { 0, 1, 3, 2 } },  // after a horizontal step: the vertical ones first
        { { 3, 2, 1, 0 }, -1, { 3, 2, 1, 0 } }, // no step yet: as shuffled
    };
    for (const auto& c : cases)
    {
        StepCandidates steps;
        const auto all = makeStepCandidates();
        for (size_t i = 0; i < 4; ++i)
            steps[i] = all[(size_t) c.shuffled[i]];
        sortStepsAcrossAxis (steps, c.lastDir);
        EXPECT_EQ (directions (steps), c.expected) << "last step " << c.lastDir;
    }
}

TEST (ListOrderings, TheScreensListsAndTheirTies)
{
    // MEMORIES: stages 12 (after), 12 (before), 3 and the ending's scene (256).
    const std::vector<MemoryKey> keys { { 12, false }, { 12, true }, { 3, false }, { 256, false } };
    std::vector<int> scenes { 0, 1, 2, 3 };
    stableSortMemories (scenes, keys);
    EXPECT_EQ (scenes, (std::vector<int> { 2, 1, 0, 3 }));

    std::vector<int> slots { 0, 2, 5, 6 };
    stableSortCastSlots (slots);
    EXPECT_EQ (slots, (std::vector<int> { 5, 6, 0, 2 }));

    // Ranking: the player's row, added last, ranks below an equal board row.
    std::vector<Row> scores { { 120000, "AAA" }, { 300000, "BRD" }, { 300000, "YOU" } };
    stableSortRanking<Row> (scores, 0);
    EXPECT_EQ (scores[0].name, "BRD");
    EXPECT_EQ (scores[1].name, "YOU");
    std::vector<Row> times { { 12500, "A" }, { 9000, "B" }, { 12500, "YOU" } };
    stableSortRanking<Row> (times, 1);
    EXPECT_EQ (times[0].value, 9000);
    EXPECT_EQ (times[1].name, "A");
    EXPECT_EQ (times[2].name, "YOU");

    // Stacks: smallest first, equal sizes in the order they were made, also beyond 32 stacks.
    std::vector<PosStack> stacks (40);
    for (size_t i = 0; i < stacks.size(); ++i)
        stacks[i].members.resize (i == 0 ? 5 : i == 1 ? 2 : 3);
    std::vector<int> order (stacks.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = (int) i;
    sortStacksBySize (order, stacks);
    EXPECT_EQ (order.front(), 1);
    EXPECT_EQ (order.back(), 0);
    EXPECT_TRUE (std::is_sorted (order.begin() + 1, order.end() - 1)) << "equal sizes keep their index order";

    // Pieces at one height are drawn in list order.
    std::vector<Piece> pieces (4);
    const float ys[] { 200.0f, 150.0f, 200.0f, 150.0f };
    for (size_t i = 0; i < 4; ++i)
        pieces[i].y = ys[i];
    std::vector<int> drawn { 0, 1, 2, 3 };
    stableSortPiecesByY (drawn, pieces);
    EXPECT_EQ (drawn, (std::vector<int> { 1, 3, 0, 2 }));

    // Colour restore: equal distances go by id.
    std::vector<std::pair<float, int>> scored { { 32.0f, 9 }, { 10.0f, 4 }, { 32.0f, 2 } };
    sortScoredIndices (scored);
    EXPECT_EQ (scored, (std::vector<std::pair<float, int>> { { 10.0f, 4 }, { 32.0f, 2 }, { 32.0f, 9 } }));
}

TEST (ListOrderings, TheShortListFormsAgreeWithTheStableSorts)
{
    // Random short lists full of ties: the insertion forms must give exactly the stable result.
    GameRandom random (2026);
    for (int trial = 0; trial < 300; ++trial)
    {
        const int n = 1 + random.nextInt (32);

        std::vector<MemoryKey> keys ((size_t) n);
        std::vector<Piece> pieces ((size_t) n);
        std::vector<Row> rows;
        std::vector<int> indexes ((size_t) n), slots;
        for (int i = 0; i < n; ++i)
        {
            keys[(size_t) i] = { random.nextInt (4), random.nextBool() };
            pieces[(size_t) i].y = (float) random.nextInt (3) * 32.0f;
            rows.push_back ({ (std::int64_t) random.nextInt (3) * 1000, std::to_string (i) });
            indexes[(size_t) i] = i;
            slots.push_back (random.nextInt (8));
        }

        auto a = indexes, b = indexes;
        stableSortMemories (a, keys);
        insertionSortMemories (b, keys);
        EXPECT_EQ (a, b) << "memories, trial " << trial;

        a = b = indexes;
        stableSortPiecesByY (a, pieces);
        insertionSortPiecesByY (b, pieces);
        EXPECT_EQ (a, b) << "pieces, trial " << trial;

        a = b = slots;
        stableSortCastSlots (a);
        insertionSortCastSlots (b);
        EXPECT_EQ (a, b) << "cast slots, trial " << trial;

        for (int board : { 0, 2 })
        {
            auto ra = rows, rb = rows;
            stableSortRanking<Row> (ra, board);
            insertionSortRanking<Row> (rb, board);
            for (size_t i = 0; i < ra.size(); ++i)
                EXPECT_EQ (ra[i].name, rb[i].name) << "ranking board " << board << ", trial " << trial;
        }
    }
}
