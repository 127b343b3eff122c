#pragma once

#include <juce_graphics/juce_graphics.h>

namespace morva::game
{

/** Where the game's 320 x 480 logical screen and its strip of icon buttons lie in a window of
    a given size, and how window points map back to the logical screen. Derived from the size
    alone whenever it is needed; nothing is stored. */
class ScreenLayout
{
public:
    static constexpr int logicalWidth = 320, logicalHeight = 480;
    /** The icon slots of the side strip. */
    enum Slot { backSlot = 0, soundSlot = 1, phoneSlot = 2, numSlots = 3 };

    ScreenLayout (int componentWidth, int componentHeight) noexcept;

    /** The screen rectangle: as large as the height allows, beside the strip, the two centred
        together; at least 1 x 1. */
    juce::Rectangle<int> getScreenRect() const noexcept { return screen; }
    /** The strip's width: 32 pixels, or one fifteenth of the height when that is more. */
    int getStripWidth() const noexcept { return stripWidth; }

    /** The strip's grid: its origin at the screen's top right, the size of one cell (a 2 x 2
        block of the logical screen, shrunk to fit ten cells across the strip) and the offsets
        in cells that centre a 10-cell icon. */
    struct StripMetrics
    {
        float x0 = 0.0f, y0 = 0.0f;
        int width = 0;
        float cell = 1.0f;
        float columnOffset = 0.0f, rowOffset = 2.0f;
    };
    StripMetrics getStripMetrics() const noexcept { return strip; }

    /** The top left of a slot's 10 x 10-cell icon area. */
    juce::Point<float> getIconOrigin (int slot) const noexcept;
    /** A slot's button: its icon area and 1.5 cells around it, clipped to the strip's width and
        rounded to whole pixels. May be empty in a very narrow window. */
    juce::Rectangle<int> getSlotRect (int slot) const noexcept;
    /** The slot a point hits, or -1. */
    int findSlotAt (juce::Point<float> point) const noexcept;

    /** A window point on the logical screen; points outside the screen map outside 0..320 x
        0..480, unchanged. */
    juce::Point<float> toScreenPoint (juce::Point<float> point) const noexcept;

private:
    juce::Rectangle<int> screen;
    int stripWidth = 32;
    StripMetrics strip;
};

} // namespace morva::game
