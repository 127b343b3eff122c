#pragma once

#include <juce_events/juce_events.h>

#include <memory>

namespace juce::detail
{
// JUCE's Linux message loop step (the plug-in wrappers drive the loop through it too).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce::detail

namespace morva::test
{
/** Runs the message loop until every message posted before the call has been delivered. */
inline bool deliverPostedMessages()
{
    auto reached = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([reached] { *reached = true; });

    for (int i = 0; i < 20000 && ! *reached; ++i)
        if (! juce::detail::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);

    return *reached;
}

/** Lets both sides of a plug-in boundary deliver their messages (and paint) until the condition
    holds or a generous limit for a loaded machine passes; false when the limit passed first. */
template <typename Condition>
bool settleUntil (Condition condition, int limitMs = 30000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) limitMs;
    for (;;)
    {
        deliverPostedMessages();
        if (condition())
            return true;
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::Thread::sleep (5);
    }
}
} // namespace morva::test
