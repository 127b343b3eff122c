#pragma once

#include <juce_graphics/juce_graphics.h>

/*  Where the tour's speech bubble goes: 430 pixels wide, beside a tall target, below or above
    any other, centred when there is no target, always 18 pixels clear of the overlay's edges
    where it fits. Whole-number arithmetic throughout.
*/
namespace morva::guide
{
inline constexpr int bubbleWidth = 430;
inline constexpr int bubbleMargin = 18;

/** The bubble's height for a body text measured at 390 pixels: 72 pixels more, 96..300; 190
    when the bubble has neither title nor body. */
int bubbleHeightFor (bool noTexts, float measuredBodyHeight);

/** The bubble's rectangle for an anchor in an overlay of the given size. */
juce::Rectangle<int> placeBubble (juce::Rectangle<int> anchor, int bubbleHeight, int overlayWidth, int overlayHeight);
} // namespace morva::guide
