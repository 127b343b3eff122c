#pragma once

#include <juce_core/juce_core.h>

namespace morva::test
{
/** Polls a condition that another thread or process makes true, until it holds or a generous
    limit passes; false when the limit passed first. Runs no message loop (see settleUntil). */
template <typename Condition>
bool waitUntil (Condition condition, int limitMs = 5000)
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

/** Reads something another process changes (a folder's files, say) until two readings an
    interval apart agree, or a generous limit passes; false when the limit passed first. */
template <typename Reading>
bool waitUntilSteady (Reading read, int intervalMs = 200, int limitMs = 10000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) limitMs;
    auto last = read();
    for (;;)
    {
        juce::Thread::sleep (intervalMs);
        auto now = read();
        if (now == last)
            return true;
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        last = std::move (now);
    }
}
} // namespace morva::test
