/*
 * Draws the stage map's figure one 14-pixel cell per stage, passing each colour through the
 * palette fade. Each cell's top comes from cellTop and its height from cellHeight, which let the
 * bounce and drop move whole bands of rows. Cells are painted in three passes so that later layers
 * cover earlier ones: ordinary cells, then the two sparkles, then the highlighted cell lifted with
 * its outline. drawPixelMedal is separate: it paints a small medal from its own pixel table on a
 * 2-pixel grid.
 */
#include "StagePicture.h"

#include "PaletteFade.h"
#include "sprites/ShowSprites.h"
#include "story/EndingCelebration.h"

#include <cmath>

namespace morva::game
{
namespace
{
constexpr int cell = 14;

struct Sparkle
{
    int column, row;
};
// The sparkle cells are skipped in the main pass and painted by drawSparkles from these column and
// row pairs.
constexpr std::array<Sparkle, 2> sparkleCentres { { { 16, 3 }, { 2, 20 } } };

bool isEyeColumn (int c) noexcept
{
    // Columns 7 and 12 hold the eyes, on rows 15 and 16.
    return c == 7 || c == 12;
}

void fill (juce::Graphics& g, std::uint32_t argb, int level, int x, int y, int w, int h)
{
    g.setColour (juce::Colour (paletteShade (argb, level)));
    g.fillRect (x, y, w, h);
}

// Rows 0..19 are raised by the bounce while later rows stay put. With top 4, bounce 6 and row 19:
// 4 + 266 − 6 = 264.
int cellTop (const StagePictureLook& look, int row) noexcept
{
    return look.top + look.dropY + cell * row - (row <= 19 ? look.bounce : 0);
}

int cellHeight (const StagePictureLook& look, int row) noexcept
{
    // Row 19 grows by the bounce: in the example it spans 264..284, which meets row 20's top at
    // 284, so no gap opens.
    return row == 19 && look.bounce > 0 ? look.bounce + cell : cell;
}

void drawSparkles (juce::Graphics& g, const StagePicture& picture, const StagePictureLook& look)
{
    for (size_t k = 0; k < sparkleCentres.size(); ++k)
    {
        const int state = look.sparkles[k];
        if (state == 0)
            continue;
        const auto [c, r] = sparkleCentres[k];
        // Sparkles use look.top alone, without dropY or bounce, so they stay where they are when
        // the stage cells drop.
        const int x = look.left + cell * c, y = look.top + cell * r;
        fill (g, picture.pixel (c, r), look.fadeLevel, x, y, cell, cell);
        if (state != 2)
            continue;
        // The four arms of the plus take the colour of the cell just above the centre and sit one
        // cell away on each side.
        const auto arm = picture.pixel (c, r - 1);
        fill (g, arm, look.fadeLevel, x - cell, y, cell, cell);
        fill (g, arm, look.fadeLevel, x + cell, y, cell, cell);
        fill (g, arm, look.fadeLevel, x, y - cell, cell, cell);
        fill (g, arm, look.fadeLevel, x, y + cell, cell, cell);
    }
}
} // namespace

int getStagePictureLeft (const StagePicture& picture) noexcept
{
    // A width of 20 gives (320 − 280) / 2 = 20. A zero width is treated as 1, giving 153.
    return (320 - std::max (picture.width(), 1) * cell) / 2;
}

void drawStagePicture (juce::Graphics& g, const StagePicture& picture, const StagePictureLook& look)
{
    const int count = picture.cellCount();
    // The skin and eye colours are read from the picture itself, at (8, 15) and (7, 15).
    const auto skin = picture.pixel (8, 15), eye = picture.pixel (7, 15);
    for (int u = 0; u < count; ++u)
    {
        const auto [c, r] = (*picture.cells)[(size_t) u];
        if (u == look.highlightIndex || isStagePictureSparkleCell (c, r))
            continue;
        // With eyes closed, both eye cells on rows 15 and 16 are painted in skin colour. Row 16
        // then gets a 4-pixel lid strip that straddles the boundary with row 15.
        const bool eyeCell = look.eyesClosed && isEyeColumn (c) && (r == 15 || r == 16);
        const int y = cellTop (look, r);
        fill (g, eyeCell ? skin : picture.pixel (c, r), look.fadeLevel, look.left + cell * c, y, cell, cellHeight (look, r));
        if (eyeCell && r == 16)
            fill (g, eye, look.fadeLevel, look.left + cell * c, y - 2, cell, 4); // the closed lid
    }

    drawSparkles (g, picture, look);

    // Drawn last so its lift and 2-pixel white outline lie over its neighbours. An index outside
    // the cell list draws nothing.
    if (look.highlightIndex >= 0 && look.highlightIndex < count)
    {
        const auto [c, r] = (*picture.cells)[(size_t) look.highlightIndex];
        const int x = look.left + cell * c, y = cellTop (look, r) - look.highlightLift;
        fill (g, picture.pixel (c, r), look.fadeLevel, x, y, cell, cellHeight (look, r));
        g.setColour (juce::Colour (paletteShade (0xffffffff, look.fadeLevel)));
        g.drawRect (x - 2, y - 2, cell + 4, cell + 4, 2);
    }
    g.setColour (juce::Colours::black);
}

void drawPixelMedal (juce::Graphics& g, int x, int y, int fadeLevel)
{
    // Snaps the origin down to an even pixel: 5 becomes 4, and −3 becomes −4 because of floor.
    x = (int) std::floor (x / 2.0) * 2;
    y = (int) std::floor (y / 2.0) * 2;
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 7; ++c)
            if (const auto colour = medalPixelColour (medalPixelArt[(size_t) r][c]); colour != 0)
                fill (g, colour, fadeLevel, x + 2 * c, y + 2 * r, 2, 2);
    g.setColour (juce::Colours::black);
}

} // namespace morva::game
