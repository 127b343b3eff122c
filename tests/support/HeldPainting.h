#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace morva::test
{
/** While it lives, a component and its children are not painted: their repaints stop at the
    component and never reach the window, and a paint the window asks for anyway draws nothing
    of them. Everything else runs as before (timers, ticks, messages, the component showing).
    When it goes the component is repainted whole, so the next frame shows the state it reached.
    (For a component without a cached image of its own: that one would be replaced.)

    For a test that runs many refresh ticks and looks only at the frame after the last: painting
    every tick's frame adds nothing to what it checks, and under the sanitizers a frame of the
    whole editor at twice the zoom takes seconds (JUCE's renderer maps and unmaps a scratch
    table for nearly every shape it fills). */
class HeldPainting
{
public:
    explicit HeldPainting (juce::Component& c) : component (c)
    {
        component.setCachedComponentImage (new NothingPainted());
    }

    ~HeldPainting()
    {
        component.setCachedComponentImage (nullptr);
        component.repaint();
    }

private:
    struct NothingPainted : juce::CachedComponentImage
    {
        void paint (juce::Graphics&) override {}
        bool invalidateAll() override { return false; }
        bool invalidate (const juce::Rectangle<int>&) override { return false; }
        void releaseResources() override {}
    };

    juce::Component& component;

    JUCE_DECLARE_NON_COPYABLE (HeldPainting)
};
} // namespace morva::test
