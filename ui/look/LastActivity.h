#pragma once

#include <juce_core/juce_core.h>

/*  The shared last-activity time: one process-wide millisecond stamp of the system's
    millisecond counter, which user-interface handlers keep fresh (the coffee window on every
    tick while it is open), so the editor can tell whether the user is still around. Any
    thread.
*/

namespace morva
{

/** Stores now when it is later than the stored time, or when it is more than 1000 ms earlier
    (the counter wrapped); otherwise the stored time stays. */
void stampLastActivity (juce::uint32 nowMs) noexcept;

/** Stamps the system's millisecond counter. */
void stampLastActivity() noexcept;

/** The stored time; 0 before the first stamp. */
juce::uint32 getLastActivityTime() noexcept;

} // namespace morva
