#pragma once

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <vector>

namespace morva::game
{

/** The stage map's layout: the map picture's cells (one per stage, in stage order, as picture
    pixels) and the picture's size, each pixel a 14 x 14 cell on the screen, the picture centred
    on x 160 from y 4. Without a picture the map is one cell wide and one high. Only the first
    25 rows are ever drawn or hit. */
struct MapGeometry
{
    static constexpr int cell = 14, top = 4, mostRows = 25;

    const std::vector<juce::Point<int>>* cells = nullptr;
    int columns = 0, rows = 0; ///< the picture's size in pixels (0 without a picture)

    int stageCount() const noexcept { return cells != nullptr ? (int) cells->size() : 0; }
    /** W and H: the picture's size as the map counts it. */
    int width() const noexcept { return std::max (1, columns); }
    int height() const noexcept { return std::clamp (rows, 1, mostRows); }
    /** The map's left edge (20 for the stored 20-pixel-wide picture). */
    int left() const noexcept { return (320 - cell * width()) / 2; }
    bool isStage (int index) const noexcept { return index >= 0 && index < stageCount(); }
    /** The picture pixel of a stage (its column and row); (0, 0) for no stage. */
    juce::Point<int> cellOf (int index) const noexcept { return isStage (index) ? (*cells)[(size_t) index] : juce::Point<int>(); }
    /** The top-left corner of a stage's cell on the screen. */
    juce::Point<int> cellOrigin (int index) const noexcept
    {
        const auto c = cellOf (index);
        return { left() + cell * c.x, top + cell * c.y };
    }
    /** The point lies on the map's drawn rows. */
    bool contains (float x, float y) const noexcept
    {
        return x >= (float) left() && x < (float) (left() + cell * width()) && y >= (float) top && y < (float) (top + cell * height());
    }
    /** The stage whose cell lies under the point, or -1 (off the map, or a cell of no stage). */
    int stageAt (float x, float y) const noexcept
    {
        if (! contains (x, y))
            return -1;
        const int c = (int) ((x - (float) left()) / (float) cell), r = (int) ((y - (float) top) / (float) cell);
        for (int i = 0; i < stageCount(); ++i)
            if ((*cells)[(size_t) i] == juce::Point<int> (c, r))
                return i;
        return -1;
    }
};

} // namespace morva::game
