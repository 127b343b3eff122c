/*
 * Fits the 320 x 480 logical screen and the icon strip into a window. The constructor sizes the
 * strip from the height, then the screen from the width that is left, then the strip's cell grid
 * from the screen's scale. The slot queries derive their rectangles from that grid alone.
 */
#include "ScreenLayout.h"

#include <cmath>

namespace morva::game
{
namespace
{
/** Nearest integer, ties to even. */
int nearest (double v) { return (int) std::nearbyint (v); }
} // namespace

ScreenLayout::ScreenLayout (int w, int h) noexcept
{
    // Example: a window 960 high gives a strip of 960 * 32 / 480 = 64 pixels.
    stripWidth = std::max (32, nearest (h * 32.0 / logicalHeight));
    const int available = std::max (1, w - stripWidth);

    int screenH = std::max (1, h);
    int screenW = nearest (screenH * (double) logicalWidth / logicalHeight);
    // When the width is what limits, the screen takes all of it. Example: w 400, h 960 gives a
    // strip of 64 and 336 available; a screen 960 high would be 640 wide, so it becomes 336 x 504.
    if (screenW > available)
    {
        screenW = available;
        screenH = std::max (1, nearest (available * (double) logicalHeight / logicalWidth));
    }
    screen = { std::max (0, (w - screenW - stripWidth) / 2), std::max (0, (h - screenH) / 2), screenW, screenH };

    strip.x0 = (float) screen.getRight();
    strip.y0 = (float) screen.getY();
    strip.width = stripWidth;

    // One cell is two logical pixels at the screen's scale: 960 high gives a cell of 4.
    float c = (float) screenH * 2.0f / logicalHeight;
    if (c > stripWidth / 10.0f)
        c = std::max (1.0f, std::floor (stripWidth / 10.0f * 2.0f) * 0.5f);
    strip.cell = std::max (c, 0.5f);
    // Centres ten cells in the strip, rounded down to whole cells: a strip of 64 with a cell of 4
    // gives floor((16 - 10) / 2) = 3.
    strip.columnOffset = std::max (0.0f, std::floor ((stripWidth / strip.cell - 10.0f) * 0.5f));
    strip.rowOffset = 2.0f;
}

juce::Point<float> ScreenLayout::getIconOrigin (int slot) const noexcept
{
    const float c = strip.cell;
    // Slots sit 13 cells apart, a 10-cell icon plus a 3-cell gap, starting rowOffset cells down.
    return { strip.x0 + strip.columnOffset * c, strip.y0 + (13.0f * (float) slot + strip.rowOffset) * c };
}

juce::Rectangle<int> ScreenLayout::getSlotRect (int slot) const noexcept
{
    const float c = strip.cell;
    const auto origin = getIconOrigin (slot);
    // The button spans 13 cells starting 1.5 cells before the icon; only the sides are clipped to
    // the strip.
    const float left = std::max (origin.x - 1.5f * c, strip.x0);
    const float right = std::min (origin.x - 1.5f * c + 13.0f * c, strip.x0 + (float) strip.width);
    const float top = origin.y - 1.5f * c;
    const float bottom = top + 13.0f * c;

    const int l = nearest (left), r = nearest (right), t = nearest (top), b = nearest (bottom);
    return { l, t, std::max (0, r - l), std::max (0, b - t) };
}

int ScreenLayout::findSlotAt (juce::Point<float> point) const noexcept
{
    for (int slot = 0; slot < numSlots; ++slot)
        if (getSlotRect (slot).toFloat().contains (point))
            return slot;
    return -1;
}

juce::Point<float> ScreenLayout::toScreenPoint (juce::Point<float> p) const noexcept
{
    // Undoes the screen's placement: subtract its origin, then scale by the logical size over the
    // screen size.
    return { (p.x - (float) screen.getX()) * logicalWidth / (float) screen.getWidth(),
             (p.y - (float) screen.getY()) * logicalHeight / (float) screen.getHeight() };
}

} // namespace morva::game
