#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace morva::game
{

/** Keeps the game window's content at the shape of the game screen beside its side strip
    while the user resizes the window: the edge being dragged leads and the other dimension
    follows, a corner drag keeps the opposite corner in place, and the content never gets
    lower than the minimum height nor larger than the limits. */
class BareConstrainer : public juce::ComponentBoundsConstrainer
{
public:
    /** What the bounds being checked hold around the content (frame and title bar). */
    void setBorder (juce::BorderSize<int> frame) noexcept { border = frame; }
    juce::BorderSize<int> getBorder() const noexcept { return border; }

    void setMinimumContentHeight (int height) noexcept { minimumContentHeight = height; }
    int getMinimumContentHeight() const noexcept { return minimumContentHeight; }

    void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                      const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                      bool isStretchingBottom, bool isStretchingRight) override;

private:
    juce::BorderSize<int> border;
    int minimumContentHeight = 0;
};

} // namespace morva::game
