#pragma once

#include "TutTarget.h"

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

namespace morva
{
/** What the tour asks of the editor it lies over. Each is optional: an absent one gives an empty
    rectangle, an empty list, progress 0 or no action. */
struct TutorialCallbacks
{
    /** A target's rectangle in the overlay's (= the editor's design) coordinates; empty for none. */
    std::function<juce::Rectangle<int> (TutTarget)> getTargetBounds;
    /** A step's title card starts (true) or ends (false). */
    std::function<void (TutTarget, bool cardStarting)> onStepTarget;
    /** Where the FIRE WATCH sparks glow, in order; the last one gets a halo. */
    std::function<std::vector<juce::Rectangle<int>>()> getSparkSpots;
    /** Where the DUZUR! fader stands in its range, 0..1. */
    std::function<float()> getMissionProgress;
    /** The tour is over: the editor ends it. */
    std::function<void()> onFinish;

    juce::Rectangle<int> targetBounds (TutTarget target) const { return getTargetBounds ? getTargetBounds (target) : juce::Rectangle<int>(); }
    std::vector<juce::Rectangle<int>> sparkSpots() const { return getSparkSpots ? getSparkSpots() : std::vector<juce::Rectangle<int>>(); }
    float missionProgress() const { return getMissionProgress ? getMissionProgress() : 0.0f; }
    void stepTarget (TutTarget target, bool cardStarting) const
    {
        if (onStepTarget)
            onStepTarget (target, cardStarting);
    }
};
} // namespace morva
