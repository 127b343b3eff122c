#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

/** The rack's unit rows in design coordinates (980 wide). Row 1 has no height: it exists only
    to keep the row numbering of the rack, and nothing of it shows. */
namespace morva::rack
{
inline constexpr int numRows = 6;
inline constexpr int designWidth = 980;
inline constexpr int rackBottom = 827;
inline constexpr int headerHeight = 64;
inline constexpr int collapsedHeight = 34;
inline constexpr int footerHeight = 18;

/** Unit 0..4 (trim, tone stage, compressor, stereo stage, limiter) to its row. */
inline constexpr std::array<int, 5> rowOfUnit { 0, 2, 3, 4, 5 };

/** The row's unfolded rectangle; empty for an index outside 0..5. */
juce::Rectangle<int> rackRowRect (int row);

/** Rows with a height. */
int countRackRows();

/** Nearest integer, halves away from zero: the rounding of every fold product. */
inline int nearest (float v) { return (int) std::lround (v); }
} // namespace morva::rack

using morva::rack::countRackRows;
using morva::rack::rackRowRect;
