/*
 * Paints a stage picture at 14 screen pixels per picture pixel, colouring each cell from the image
 * and shading it by the pose's fade level. drawStagePicture works in three passes. First come the
 * listed cells except the sparkle and highlighted ones, then the sparkles as the pose sets them,
 * and last the highlighted cell so it lies on top. bodyRows gives the body pass and the highlight
 * the same vertical placement.
 */
#include "StagePicture.h"

#include "paint/PaletteFade.h"

#include <algorithm>

namespace morva::game
{
namespace
{
constexpr int cell = 14;

/** The two plus shapes are the picture's decoration: they twinkle and are never plain cells. */
struct Sparkle
{
    int column, row;
};
constexpr std::array<Sparkle, 2> sparkleCentres { { { 16, 3 }, { 2, 20 } } };

// Each centre covers five cells: itself and its four neighbours.
bool isSparkleCell (int c, int r) noexcept
{
    for (const auto& s : sparkleCentres)
        if ((c == s.column && std::abs (r - s.row) <= 1) || (r == s.row && std::abs (c - s.column) <= 1))
            return true;
    return false;
}

bool isEyeCell (int c, int r) noexcept
{
    return (c == 7 || c == 12) && (r == 15 || r == 16);
}

juce::uint32 pixelOf (const juce::Image& picture, int c, int r) noexcept
{
    // Off the image, or with no valid image, the colour is 0.
    if (! picture.isValid() || c < 0 || r < 0 || c >= picture.getWidth() || r >= picture.getHeight())
        return 0;
    return picture.getPixelAt (c, r).getARGB();
}

void fill (juce::Graphics& g, juce::uint32 argb, int level, int x, int y, int w, int h)
{
    g.setColour (juce::Colour (paletteShade (argb, level)));
    g.fillRect (x, y, w, h);
}

/** A body cell's top and height: rows up to 19 rise with the bounce, row 19 stretching down to
    the feet, which stay. */
std::pair<int, int> bodyRows (int top, int r, const StagePicturePose& pose) noexcept
{
    int y = top + pose.dropY + cell * r;
    if (r <= 19)
        y -= pose.bounce;
    // With bounce 6, row 19 starts 6 pixels higher and is 20 pixels tall, so it still reaches its
    // unbounced bottom and no gap opens above row 20.
    const int h = r == 19 && pose.bounce > 0 ? pose.bounce + cell : cell;
    return { y, h };
}
} // namespace

int getStagePictureLeft (const juce::Image& picture) noexcept
{
    // A 20-wide picture gives (320 - 280) / 2 = 20; an invalid one counts as width 1 and gives
    // 153.
    return (320 - std::max (picture.isValid() ? picture.getWidth() : 1, 1) * cell) / 2;
}

void drawStagePicture (juce::Graphics& g, const juce::Image& picture, const std::vector<juce::Point<int>>& cells, int left,
                       int top, const StagePicturePose& pose)
{
    const int level = pose.fadeLevel;
    // Closed eyes take their fill and lid colours from these two fixed picture pixels.
    const auto skin = pixelOf (picture, 8, 15);
    const auto eye = pixelOf (picture, 7, 15);

    for (int u = 0; u < (int) cells.size(); ++u)
    {
        const int c = cells[(size_t) u].x, r = cells[(size_t) u].y;
        if (u == pose.highlightIndex || isSparkleCell (c, r))
            continue;
        const bool shut = pose.eyesClosed && isEyeCell (c, r);
        const auto [y, h] = bodyRows (top, r, pose);
        fill (g, shut ? skin : pixelOf (picture, c, r), level, left + cell * c, y, cell, h);
        // The lid is a 4-pixel strip of the eye colour centred on row 16's top edge.
        if (shut && r == 16)
            fill (g, eye, level, left + cell * c, y - 2, cell, 4);
    }

    for (size_t k = 0; k < sparkleCentres.size(); ++k)
    {
        if (pose.sparkles[k] == 0)
            continue;
        const auto [c, r] = sparkleCentres[k];
        // Sparkles are placed from top alone, ignoring dropY and bounce.
        const int x = left + cell * c, y = top + cell * r;
        fill (g, pixelOf (picture, c, r), level, x, y, cell, cell);
        if (pose.sparkles[k] != 2)
            continue;
        // The four arms take the colour of the pixel just above the centre.
        const auto arm = pixelOf (picture, c, r - 1);
        fill (g, arm, level, x - cell, y, cell, cell);
        fill (g, arm, level, x + cell, y, cell, cell);
        fill (g, arm, level, x, y - cell, cell, cell);
        fill (g, arm, level, x, y + cell, cell, cell);
    }

    if (pose.highlightIndex >= 0 && pose.highlightIndex < (int) cells.size())
    {
        const int c = cells[(size_t) pose.highlightIndex].x, r = cells[(size_t) pose.highlightIndex].y;
        // The highlighted cell is placed like a body cell and then lifted; its outline covers one
        // cell even when row 19 stretches.
        auto [y, h] = bodyRows (top, r, pose);
        y -= pose.highlightLift;
        const int x = left + cell * c;
        fill (g, pixelOf (picture, c, r), level, x, y, cell, h);
        g.setColour (juce::Colour (paletteShade (0xffffffff, level)));
        g.drawRect (x, y, cell, cell, 2);
    }
    g.setColour (juce::Colours::black);
}

} // namespace morva::game
