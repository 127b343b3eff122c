#pragma once

#include "PlayRecords.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

/*  How the game orders its lists. Equal keys keep their earlier order wherever the order can be
    seen: a walking piece tries its equally good steps in the order it drew them, a player tied
    with a board row ranks below it, and two pieces on one line are drawn as they were listed.
    The insertion forms give the same result as the stable sorts; callers use them for short
    lists, where they are cheaper.
*/

namespace morva::game
{

//==============================================================================
// The four steps a piece can take.

/** One possible step: direction 0 front (0, +1), 1 back (0, -1), 2 left (-1, 0), 3 right (+1, 0).
    Directions 0 and 1 are the vertical axis, 2 and 3 the horizontal. */
struct StepCandidate
{
    int dx = 0, dy = 0, direction = 0;

    bool operator== (const StepCandidate&) const = default;
};

using StepCandidates = std::array<StepCandidate, 4>;

/** Front, back, left, right. */
StepCandidates makeStepCandidates() noexcept;

/** Nearest to the point first, measured to the centre of the cell each step leads to from
    (column, row). */
void sortStepsTowardPoint (StepCandidates& steps, int column, int row, float x, float y);
void sortStepsAwayFromPoint (StepCandidates& steps, int column, int row, float x, float y);
/** The same, toward or away from the board's centre (160, 280). */
void sortStepsTowardCentre (StepCandidates& steps, int column, int row);
void sortStepsAwayFromCentre (StepCandidates& steps, int column, int row);
/** Steps across the axis of the last step first; none moves when lastDir is negative. */
void sortStepsAcrossAxis (StepCandidates& steps, int lastDir);

//==============================================================================
// The screens' lists.

/** What MEMORIES orders a scene by: its stage (256 for the endings' scenes) and whether it is
    shown before its stage. */
struct MemoryKey
{
    int stage = 0;
    bool before = false;
};

/** Scene indexes by stage, a scene shown before its stage ahead of one shown after it. */
void stableSortMemories (std::span<int> sceneIndexes, std::span<const MemoryKey> keysByScene);
void insertionSortMemories (std::span<int> sceneIndexes, std::span<const MemoryKey> keysByScene);

/** Cast slots of a scene drawing: slots 4 and up (the back row) before slots 0 to 3. */
void stableSortCastSlots (std::span<int> slots);
void insertionSortCastSlots (std::span<int> slots);

/** Pieces by y, the farther up the screen first, for drawing. */
void stableSortPiecesByY (std::span<int> pieceIndexes, const std::vector<Piece>& pieces);
void insertionSortPiecesByY (std::span<int> pieceIndexes, const std::vector<Piece>& pieces);

/** Stack indexes by member count, the smallest first; equal counts keep index order. */
void sortStacksBySize (std::span<int> stackIndexes, const std::vector<PosStack>& stacks);

/** (distance, piece id) pairs by distance, then id. */
void sortScoredIndices (std::span<std::pair<float, int>> scored);

void sortIntList (std::span<int> values);

//==============================================================================
// Ranking boards. Board 0 ranks scores (highest first), the others times (lowest first); a row
// whose value equals an earlier row's ranks below it. Row: anything with an int64 `value`.

namespace detail
{
/** Stable: an element moves only past elements strictly after it. */
template <typename T, typename Less>
void insertionSort (std::span<T> items, Less less)
{
    for (size_t i = 1; i < items.size(); ++i)
    {
        auto item = std::move (items[i]);
        size_t j = i;
        for (; j > 0 && less (item, items[j - 1]); --j)
            items[j] = std::move (items[j - 1]);
        items[j] = std::move (item);
    }
}

template <typename Row>
auto rankingOrder (int board)
{
    return [board] (const Row& a, const Row& b)
    { return board == 0 ? (std::int64_t) a.value > (std::int64_t) b.value : (std::int64_t) a.value < (std::int64_t) b.value; };
}
} // namespace detail

template <typename Row>
void stableSortRanking (std::span<Row> rows, int board)
{
    std::stable_sort (rows.begin(), rows.end(), detail::rankingOrder<Row> (board));
}

template <typename Row>
void insertionSortRanking (std::span<Row> rows, int board)
{
    detail::insertionSort (rows, detail::rankingOrder<Row> (board));
}

} // namespace morva::game
