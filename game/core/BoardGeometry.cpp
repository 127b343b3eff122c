/*
 * Turns board cells, the King's stack count and friend indices into screen positions and boxes.
 * The King's size steps through four levels of stack count, and every other King measure is built
 * from that level.
 */
#include "BoardGeometry.h"

#include <algorithm>
#include <cmath>

namespace morva::game
{

BlockZone getCellBox (int column, int row) noexcept
{
    // Example: cell (0,0) is centred at (32,152), so its box spans x 18..46 and y 128..160.
    return { cellCentreX (column) - 14.0f, cellCentreY (row) - 24.0f, 28.0f, 32.0f };
}

bool overlaps (const BlockZone& a, const BlockZone& b) noexcept
{
    // A zone of zero size, such as a centre point, overlaps nothing.
    if (a.width <= 0.0f || a.height <= 0.0f || b.width <= 0.0f || b.height <= 0.0f)
        return false;
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

int getKingLevel (int count) noexcept
{
    // Example: counts up to 8 give level 0, 9..16 level 1, 17..25 level 2, and 26 and up level 3.
    return count <= 8 ? 0 : count <= 16 ? 1 : count <= 25 ? 2 : 3;
}

int getKingUnits (int count) noexcept
{
    return 4 + 2 * getKingLevel (count);
}

int getKingQueueUnits (int count) noexcept
{
    return 2 + 2 * getKingLevel (count);
}

int getKingWidth (int count) noexcept
{
    return 16 * getKingUnits (count);
}

float getKingX (int count) noexcept
{
    // Example: a count of 30 has 10 units and sits at min(276, 268) = 268; at 8 units or fewer the
    // block stays at 276.
    return (float) std::min (276, 348 - 8 * getKingUnits (count));
}

float getKingReach (int count) noexcept
{
    return std::clamp ((float) count * 10.0f, 8.0f, 256.0f);
}

BlockZone getKingRect (float x, float baseY, int width) noexcept
{
    // Halves go up, so a block never wobbles by a pixel between two frames of one position.
    const auto even = [] (float v) { return std::floor (v / 2.0f + 0.5f) * 2.0f; };
    // Example: width 128 gives 136 / 16 = 8 units, which is a 128 x 144 block whose bottom sits 32
    // px below baseY.
    const int units = std::clamp ((width + 8) / 16, 2, 12);
    const float w = 16.0f * (float) units, h = 18.0f * (float) units;
    return { even (x) - 8.0f * (float) units, even (baseY) + 4.0f * (float) std::min (units, 9) - h, w, h };
}

namespace
{
struct FriendRows
{
    int size, perRow;
    float spacing;
};

FriendRows friendRows (int friends) noexcept
{
    if (friends <= 16)
        return { 24, 8, 36.0f };
    if (friends <= 36)
        return { 16, 12, 25.0f };
    return { 12, 16, 19.0f };
}
} // namespace

int getFriendCellSize (int friends) noexcept
{
    return friendRows (friends).size;
}

float getFriendRowX (int index, int friends) noexcept
{
    const auto rows = friendRows (friends);
    // k is the column within the row, kept non-negative for a negative index; m is the count in
    // that row, smaller in a short last row.
    const int k = ((index % rows.perRow) + rows.perRow) % rows.perRow;
    const int m = std::min (rows.perRow, friends - (index - k));
    // Example: with 10 friends, index 9 has k = 1 and m = 2, so x = 0.5 x 36 + 160 = 178.
    return ((float) k - (float) (m - 1) * 0.5f) * rows.spacing + 160.0f;
}

float getFriendRowY (int index, int friends) noexcept
{
    const auto rows = friendRows (friends);
    return (float) (index / rows.perRow) * rows.spacing * 0.92f + 52.0f;
}

} // namespace morva::game
