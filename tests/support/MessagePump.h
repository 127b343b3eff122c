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
} // namespace morva::test
