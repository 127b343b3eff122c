/*
 * Sizes and places the tour's speech bubble in an overlay: the height comes from the measured body
 * text, and the rectangle is centred when there is no anchor, set beside an anchor taller than
 * half the overlay, and otherwise set below or above it, clamped inside the margins.
 */
#include "BubblePlacement.h"

#include <cmath>

namespace morva::guide
{
int bubbleHeightFor (bool noTexts, float measuredBodyHeight)
{
    if (noTexts)
        return 190;
    // The ceil keeps a fractional height from losing a pixel: a measured 100.4 becomes 101 and
    // gives 173, and anything from 228 up gives 300.
    return juce::jlimit (96, 300, (int) std::ceil (measuredBodyHeight) + 72);
}

juce::Rectangle<int> placeBubble (juce::Rectangle<int> anchor, int h, int W, int H)
{
    if (anchor.isEmpty())
        return { (W - bubbleWidth) / 2, (H - h) / 2, bubbleWidth, h };

    if (anchor.getHeight() > H / 2)
    {
        // Beside a tall target: to its right where it fits, else to its left.
        const int x = anchor.getRight() + bubbleWidth + bubbleMargin <= W - bubbleMargin
                          ? anchor.getRight() + bubbleMargin
                          : juce::jmax (anchor.getX() - bubbleWidth - bubbleMargin, bubbleMargin);
        // The inner jmax keeps the range valid when the overlay is shorter than the bubble plus
        // both margins; the bubble then sits at the top margin.
        const int y = juce::jlimit (bubbleMargin, juce::jmax (H - h - bubbleMargin, bubbleMargin), anchor.getCentreY() - h / 2);
        return { x, y, bubbleWidth, h };
    }

    // Below the target where it fits, else above it.
    const int x = juce::jlimit (bubbleMargin, juce::jmax (W - bubbleWidth - bubbleMargin, bubbleMargin), anchor.getCentreX() - bubbleWidth / 2);
    const int y = anchor.getBottom() + bubbleMargin + h <= H - bubbleMargin ? anchor.getBottom() + bubbleMargin
                                                                             : juce::jmax (anchor.getY() - h - bubbleMargin, bubbleMargin);
    return { x, y, bubbleWidth, h };
}
} // namespace morva::guide
