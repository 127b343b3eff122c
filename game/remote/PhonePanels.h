#pragma once

#include "QrModules.h"

#include <juce_graphics/juce_graphics.h>

namespace morva::game
{

/** The two phone layers drawn over the 320 x 480 game screen. */
struct PhonePanels
{
    /** The square cell of a QR grid of n rows: 190 / n rounded down to even, at least 2. */
    static int qrCellSize (int rows) noexcept;

    /** The QR panel: the screen dimmed, a white card, the code centred on it from y 126, the
        title above it and the hint and address below it, in the framework's plain typeface. */
    static void paintQrPanel (juce::Graphics& g, const QrModules& modules, const juce::String& url,
                              const juce::String& title, const juce::String& hint);
};

} // namespace morva::game
