/*
 * Counts open change gestures per parameter index. The constructor sizes one atomic counter for
 * each of the processor's parameters and subscribes to every parameter; gesture callbacks raise or
 * lower the counter at that parameter's index, and isOpen reports a count above zero. The
 * destructor unsubscribes from the same list.
 */
#include "GestureTracker.h"

#include "MORVAProcessor.h"

GestureTracker::GestureTracker (MORVAProcessor& p)
    : processor (p),
      numParameters (p.getParameters().size()),
      openGestures (std::make_unique<std::atomic<int>[]> ((size_t) numParameters))
{
    for (auto* parameter : processor.getParameters())
        parameter->addListener (this);
}

GestureTracker::~GestureTracker()
{
    for (auto* parameter : processor.getParameters())
        parameter->removeListener (this);
}

bool GestureTracker::isOpen (const juce::AudioProcessorParameter& parameter) const noexcept
{
    const int index = parameter.getParameterIndex();
    return index >= 0 && index < numParameters && openGestures[(size_t) index].load() > 0;
}

void GestureTracker::parameterGestureChanged (int index, bool starting)
{
    if (index < 0 || index >= numParameters)
        return;

    auto& open = openGestures[(size_t) index];
    // An end with no matching start leaves the count at zero rather than taking it negative.
    if (starting)
        open.fetch_add (1);
    else if (open.load() > 0)
        open.fetch_sub (1);
}
