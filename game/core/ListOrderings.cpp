/*
 * Orders the game's short lists: a piece's four step candidates by distance to a point or the
 * board's centre, or by the axis of its last step, and index lists of scenes, cast slots, pieces
 * and stacks by keys read from records passed alongside. Every ordering where ties matter goes
 * through std::stable_sort or detail::insertionSort, and both keep tied elements in their incoming
 * order; only the scored pairs and plain ints use std::sort.
 */
#include "ListOrderings.h"

#include "BoardGeometry.h"

#include <cmath>

namespace morva::game
{

StepCandidates makeStepCandidates() noexcept
{
    // Each entry is (dx, dy, direction), listed in direction order, so this array is also the tie
    // order that the stable sorts preserve.
    return { { { 0, 1, 0 }, { 0, -1, 1 }, { -1, 0, 2 }, { 1, 0, 3 } } };
}

namespace
{
float distanceToStep (const StepCandidate& s, int column, int row, float x, float y)
{
    // Straight-line distance from (x, y) to the centre of the cell the step reaches from (column,
    // row); the target cell is not checked against the board's edges.
    const float dx = cellCentreX (column + s.dx) - x, dy = cellCentreY (row + s.dy) - y;
    return std::sqrt (dx * dx + dy * dy);
}

// Four candidates: the stable sort keeps the earlier of two equally good steps first, which is
// what gives a walking piece its drawn preference among ties.
void sortByDistance (StepCandidates& steps, int column, int row, float x, float y, bool nearestFirst)
{
    std::stable_sort (steps.begin(), steps.end(),
                      [=] (const StepCandidate& a, const StepCandidate& b)
                      {
                          const float da = distanceToStep (a, column, row, x, y), db = distanceToStep (b, column, row, x, y);
                          // Sorting away from the point only reverses the comparison, so tied
                          // steps still keep their drawn order rather than flipping.
                          return nearestFirst ? da < db : da > db;
                      });
}
} // namespace

void sortStepsTowardPoint (StepCandidates& steps, int column, int row, float x, float y)
{
    sortByDistance (steps, column, row, x, y, true);
}

void sortStepsAwayFromPoint (StepCandidates& steps, int column, int row, float x, float y)
{
    sortByDistance (steps, column, row, x, y, false);
}

void sortStepsTowardCentre (StepCandidates& steps, int column, int row)
{
    sortByDistance (steps, column, row, boardCentreX, boardCentreY, true);
}

void sortStepsAwayFromCentre (StepCandidates& steps, int column, int row)
{
    sortByDistance (steps, column, row, boardCentreX, boardCentreY, false);
}

void sortStepsAcrossAxis (StepCandidates& steps, int lastDir)
{
    // A piece with no last step (-1) keeps the order it has.
    if (lastDir < 0)
        return;
    // Directions 0 and 1 are vertical: with lastDir 0 the left and right steps count as across, so
    // front, back, left, right becomes left, right, front, back.
    const bool lastVertical = lastDir <= 1;
    const auto across = [lastVertical] (const StepCandidate& s) { return (s.direction <= 1) != lastVertical; };
    // The comparator only puts across before not-across, so within each group the incoming order,
    // possibly already sorted by distance, survives.
    std::stable_sort (steps.begin(), steps.end(), [&] (const StepCandidate& a, const StepCandidate& b) { return across (a) && ! across (b); });
}

//==============================================================================
namespace
{
auto memoryOrder (std::span<const MemoryKey> keys)
{
    return [keys] (int a, int b)
    {
        // An index outside keysByScene gets a default MemoryKey instead of reading past the span.
        const auto key = [keys] (int i) { return i >= 0 && (size_t) i < keys.size() ? keys[(size_t) i] : MemoryKey {}; };
        const auto ka = key (a), kb = key (b);
        // Lower stage first; at an equal stage a before-scene precedes an after-scene, and scenes
        // equal on both stay in their incoming order.
        return ka.stage < kb.stage || (ka.stage == kb.stage && ka.before && ! kb.before);
    };
}

bool castSlotBefore (int a, int b)
{
    // Only the relative size of the two keys matters: slots 4 and up get the smaller key, so they
    // sort ahead of slots 0 to 3, and each group keeps its order.
    const auto key = [] (int slot) { return slot < 4 ? 292 : 204; };
    return key (a) < key (b);
}

auto pieceYOrder (const std::vector<Piece>& pieces)
{
    // Smaller y first; the indexes go straight into pieces, so each must be within it.
    return [&pieces] (int a, int b) { return pieces[(size_t) a].y < pieces[(size_t) b].y; };
}
} // namespace

void stableSortMemories (std::span<int> sceneIndexes, std::span<const MemoryKey> keysByScene)
{
    std::stable_sort (sceneIndexes.begin(), sceneIndexes.end(), memoryOrder (keysByScene));
}

void insertionSortMemories (std::span<int> sceneIndexes, std::span<const MemoryKey> keysByScene)
{
    // Same order as stableSortMemories; the insertion form moves an element only past strictly
    // greater ones, so ties stay put.
    detail::insertionSort (sceneIndexes, memoryOrder (keysByScene));
}

void stableSortCastSlots (std::span<int> slots)
{
    std::stable_sort (slots.begin(), slots.end(), castSlotBefore);
}

void insertionSortCastSlots (std::span<int> slots)
{
    detail::insertionSort (slots, castSlotBefore);
}

void stableSortPiecesByY (std::span<int> pieceIndexes, const std::vector<Piece>& pieces)
{
    std::stable_sort (pieceIndexes.begin(), pieceIndexes.end(), pieceYOrder (pieces));
}

void insertionSortPiecesByY (std::span<int> pieceIndexes, const std::vector<Piece>& pieces)
{
    detail::insertionSort (pieceIndexes, pieceYOrder (pieces));
}

void sortStacksBySize (std::span<int> stackIndexes, const std::vector<PosStack>& stacks)
{
    // Stable, so stacks of one size are counted in the order they were made, however many.
    std::stable_sort (stackIndexes.begin(), stackIndexes.end(),
                      [&stacks] (int a, int b) { return stacks[(size_t) a].members.size() < stacks[(size_t) b].members.size(); });
}

void sortScoredIndices (std::span<std::pair<float, int>> scored)
{
    // Pairs compare by distance, then by id, so equal distances go to the smaller id.
    std::sort (scored.begin(), scored.end());
}

void sortIntList (std::span<int> values)
{
    std::sort (values.begin(), values.end());
}

} // namespace morva::game
