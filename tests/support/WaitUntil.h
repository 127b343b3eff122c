#pragma once

#include <juce_core/juce_core.h>

namespace morva::test
{
/** Polls a condition that another thread or process makes true, until it holds or a generous
    limit for a loaded machine passes; false when the limit passed first. Runs no message loop
    (see settleUntil). */
template <typename Condition>
bool waitUntil (Condition condition, int limitMs = 30000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) limitMs;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::Thread::sleep (2);
    }
    return true;
}
} // namespace morva::test
