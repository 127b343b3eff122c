#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace morva
{
/*  The guided tour's back, next and close buttons. The bounds carry a 14-pixel margin on every
    side for the glow; only the inner box reacts to the mouse. The owner animates pulse, glow and
    flash and repaints.
*/
class NavIconButton : public juce::Button
{
public:
    static constexpr int kindBack = 0, kindNext = 1, kindClose = 2;
    /** Room around the icon box for the glow. */
    static constexpr int glowMargin = 14;

    explicit NavIconButton (int kind);
    ~NavIconButton() override;

    bool hitTest (int x, int y) override;

    /** 0 back (triangle pointing left), 1 next (pointing right), 2 close (a cross). */
    int kind = kindBack;
    /** Breathing phase, 0..1. */
    float pulse = 0.0f;
    /** Glow strength, 0..1. */
    float glow = 0.0f;
    /** A ring that closes in on the box, 1 at its start down to 0. */
    float flash = 0.0f;

protected:
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NavIconButton)
};
} // namespace morva
