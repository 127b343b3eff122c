/*
 * Recomputes the window bounds during a resize from a single content height: the height implied by
 * the dragged edge, capped by the limits and raised to the minimum, from which the WindowFit
 * proportions give the width before the border is added back.
 */
#include "BareConstrainer.h"

#include "WindowFit.h"

namespace morva::game
{

void BareConstrainer::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                                   const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                                   bool isStretchingBottom, bool isStretchingRight)
{
    const int fw = border.getLeftAndRight(), fh = border.getTopAndBottom();
    int h = contentHeightForWidth (bounds.getWidth() - fw);

    // The edge being dragged leads: a vertical edge sets the height, a horizontal one the
    // width; a corner drag takes whichever makes the window larger.
    const bool horizontal = isStretchingLeft || isStretchingRight;
    const bool vertical = isStretchingTop || isStretchingBottom;
    // A top or bottom drag or a corner uses the dragged height; a left or right drag alone keeps
    // the height from the width. On a corner, width-height 600 and dragged 550 keep 600, the
    // larger.
    if (! horizontal || vertical)
    {
        const int fromHeight = bounds.getHeight() - fh;
        if (! (horizontal && vertical && fromHeight < h))
            h = fromHeight;
    }

    if (limits.getWidth() > 0 && limits.getHeight() > 0)
    {
        // The limits cap the height both by what fits their width and by their height, yet the
        // minimum content height still wins over them.
        const int fromLimits = std::min (contentHeightForWidth (limits.getWidth() - fw), limits.getHeight() - fh);
        h = std::min (h, std::max (minimumContentHeight, fromLimits));
    }
    h = std::max ({ minimumContentHeight, h, 1 });

    const int width = fw + contentWidthForHeight (h);
    const int height = fh + h;
    // Dragging the left or top edge pins the right or bottom edge at its previous place.
    const int x = isStretchingLeft ? previousBounds.getRight() - width : bounds.getX();
    const int y = isStretchingTop ? previousBounds.getBottom() - height : bounds.getY();
    bounds = { x, y, width, height };
}

} // namespace morva::game
