/*
 * Draws the strip's three icons as cell patterns on the layout's grid. Each icon is placed by cell
 * offsets from its slot's icon origin, and its colour follows the Look it is given. A muted sound
 * also gets a red diagonal of single cells over the note.
 */
#include "SideStrip.h"

#include <cmath>

namespace morva::game
{

const PixelPattern SideStrip::backIcon { ".#.###..", ".##...#.", ".###...#", ".......#", "#......#", "#......#", ".#....#.", "..####.." };
const PixelPattern SideStrip::noteIcon { "...#..", "...##.", "...###", "...#.#", "...#.#", ".###..", "####..", ".##..." };
const PixelPattern SideStrip::phoneIcon { ".#####.", "#######", "#.....#", "#.....#", "#.....#", "#.....#", "#.....#",
                                          "#######", "###.###", ".#####." };

void drawPixelPattern (juce::Graphics& g, PixelPattern rows, juce::Point<float> origin, float cell, juce::Colour colour)
{
    // Rounding to multiples of 1/scale puts every edge on a device pixel; the scale is held at
    // least 1.
    const float scale = std::max (1.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
    const auto snap = [scale] (float v) { return std::round (v * scale) / scale; };

    g.setColour (colour);
    float y = origin.y;
    for (const char* row : rows)
    {
        // Each row is scanned up to its terminating NUL; any character other than '#' is a gap.
        for (int x = 0; row[x] != '\0';)
        {
            if (row[x] != '#')
            {
                ++x;
                continue;
            }
            const int start = x;
            while (row[x] == '#')
                ++x;
            // Each edge is snapped from its own exact position, not from a snapped neighbour, so
            // rounding never adds up along a row.
            const float left = snap (origin.x + (float) start * cell), right = snap (origin.x + (float) x * cell);
            const float top = snap (y), bottom = snap (y + cell);
            g.fillRect (juce::Rectangle<float>::leftTopRightBottom (left, top, right, bottom));
        }
        y += cell;
    }
}

void SideStrip::paint (juce::Graphics& g, const ScreenLayout& layout, Look look)
{
    const float c = layout.getStripMetrics().cell;
    const auto cellAt = [&layout, c] (int slot, int column, int row)
    {
        // Offsets a slot's icon origin by whole cells, so the icons scale with the strip's cell.
        return layout.getIconOrigin (slot) + juce::Point<float> ((float) column * c, (float) row * c);
    };

    drawPixelPattern (g, backIcon, cellAt (ScreenLayout::backSlot, 1, 1), c, juce::Colour (white));

    drawPixelPattern (g, noteIcon, cellAt (ScreenLayout::soundSlot, 1, 1), c, juce::Colour (look.soundAudible ? white : grey));
    if (! look.soundAudible)
    {
        // The slash runs from column 0, row 9 to column 9, row 0, across the icon area.
        for (int i = 0; i < 10; ++i)
            drawPixelPattern (g, { "#" }, cellAt (ScreenLayout::soundSlot, i, 9 - i), c, juce::Colour (slashRed));
    }

    // The phone pattern is ten rows tall, so it starts at row 0, where the other icons start one
    // cell in.
    drawPixelPattern (g, phoneIcon, cellAt (ScreenLayout::phoneSlot, 1, 0), c, juce::Colour (look.phoneConnected ? phoneGreen : white));
}

} // namespace morva::game
