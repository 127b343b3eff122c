#include "RackRows.h"

namespace morva::rack
{

namespace
{
const std::array<juce::Rectangle<int>, numRows> rows { {
    { 0, 64, 980, 137 },  // trim
    { 0, 201, 980, 0 },   // RIDE: no unit in this build
    { 0, 201, 980, 152 }, // tone stage
    { 0, 353, 980, 160 }, // three-band compressor
    { 0, 513, 980, 158 }, // stereo stage
    { 0, 671, 980, 156 }, // limiter
} };
} // namespace

juce::Rectangle<int> rackRowRect (int row)
{
    return row >= 0 && row < numRows ? rows[(size_t) row] : juce::Rectangle<int>();
}

int countRackRows()
{
    int count = 0;
    for (const auto& r : rows)
        count += r.getHeight() > 0 ? 1 : 0;
    return count;
}

} // namespace morva::rack
