#pragma once

#include <juce_core/juce_core.h>

/** The editor's two time bases, read by the editor, all its parts and the widgets that animate: the framework's 32-bit
    millisecond counter (differences taken as unsigned 32-bit values) for the refresh tick's
    timings, and the high-resolution counter in milliseconds for smooth animations. Tests hold
    it and move it by hand, so that every timing can be stepped through without waiting. */
class EditorClock
{
public:
    /** The millisecond counter. */
    juce::uint32 wallMs() const noexcept;
    /** The animation clock, in milliseconds. */
    double animationMs() const noexcept;

    /** Stops following the system's counters: both stand at their current values until moved. */
    void hold() noexcept;
    /** Moves a held clock by ms (negative: back), both time bases alike. */
    void advance (double ms) noexcept;
    bool isHeld() const noexcept { return held; }

private:
    bool held = false;
    juce::uint32 heldWallMs = 0;
    double heldAnimationMs = 0.0;
    double movedMs = 0.0;
};
