/*
 * Two clocks that follow the system counters until hold() freezes both; then each returns its
 * frozen value plus the shared offset from advance().
 */
#include "EditorClock.h"

#include <cmath>

juce::uint32 EditorClock::wallMs() const noexcept
{
    if (! held)
        return juce::Time::getMillisecondCounter();
    // The offset is floored, and a negative offset wraps through uint32, so it lands back earlier
    // on the counter.
    return heldWallMs + (juce::uint32) (juce::int64) std::floor (movedMs);
}

double EditorClock::animationMs() const noexcept
{
    return held ? heldAnimationMs + movedMs : juce::Time::getMillisecondCounterHiRes();
}

void EditorClock::hold() noexcept
{
    heldWallMs = juce::Time::getMillisecondCounter();
    heldAnimationMs = juce::Time::getMillisecondCounterHiRes();
    movedMs = 0.0;
    held = true;
}

void EditorClock::advance (double ms) noexcept
{
    movedMs += ms;
}
