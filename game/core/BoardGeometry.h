#pragma once

#include "PlayRecords.h"

/*  Where things stand on the 320 x 480 screen: the board's cells, the King POS's block and the
    rows of friends at the top of the play screen. Pure functions; the rules and the painters
    both use them, so a cell is where it is drawn.
*/

namespace morva::game
{

inline constexpr float boardCentreX = 160.0f, boardCentreY = 280.0f;

inline constexpr float cellCentreX (int column) noexcept { return 32.0f + 32.0f * (float) column; }
inline constexpr float cellCentreY (int row) noexcept { return 152.0f + 32.0f * (float) row; }
inline constexpr bool isOnBoard (int column, int row) noexcept
{
    return column >= 0 && column < boardColumns && row >= 0 && row < boardRows;
}
inline constexpr int cellIndex (int column, int row) noexcept { return column * boardRows + row; }

/** The box a cell blocks with: 28 wide around its centre, from 24 above it to 8 below. */
BlockZone getCellBox (int column, int row) noexcept;

/** Strict overlap on all four sides; an empty rectangle overlaps nothing. */
bool overlaps (const BlockZone& a, const BlockZone& b) noexcept;

//==============================================================================
// The King POS's block, by the count of its stack.

int getKingLevel (int count) noexcept;        ///< 0..3
int getKingUnits (int count) noexcept;        ///< 4, 6, 8, 10
int getKingQueueUnits (int count) noexcept;   ///< 2, 4, 6, 8
int getKingWidth (int count) noexcept;        ///< 16 x the King's units
float getKingX (int count) noexcept;          ///< the block's centre on the King's line
float getKingReach (int count) noexcept;      ///< count x 10 within 8..256

/** The block of a King of the given width standing at x with its base at baseY, snapped to even
    pixels. */
BlockZone getKingRect (float x, float baseY, int width) noexcept;

//==============================================================================
// The rows of friends at the top of the play screen, for n friends.

int getFriendCellSize (int friends) noexcept;
float getFriendRowX (int index, int friends) noexcept;
float getFriendRowY (int index, int friends) noexcept;

} // namespace morva::game
