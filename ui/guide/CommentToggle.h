#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace morva
{
/** The ✍ toggle in a bubble's corner: on, the bubble shows the maker's comment instead of the
    step's body. Drawn as a pen on the theme's button face, muted when off, bright when on. */
class CommentToggle : public juce::Button
{
public:
    CommentToggle();

protected:
    void paintButton (juce::Graphics&, bool highlighted, bool down) override;
};
} // namespace morva
