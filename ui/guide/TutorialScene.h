#pragma once

#include <juce_graphics/juce_graphics.h>

namespace morva
{
/** What the tour shows where, as its last paint left it: the spotlight (also the area clicks
    pass through during the mission), the bubble's anchor and the bubble itself; and the demo
    finger the editor aims at a control, lifted by a press that sinks back tick by tick. */
class TutorialScene
{
public:
    juce::Rectangle<int> getSpotlight() const noexcept { return spotlight; }
    juce::Rectangle<int> getAnchor() const noexcept { return anchor; }
    juce::Rectangle<int> getBubble() const noexcept { return bubble; }
    void setSpotlight (juce::Rectangle<int> r) noexcept { spotlight = r; }
    void setAnchor (juce::Rectangle<int> r) noexcept { anchor = r; }
    void setBubble (juce::Rectangle<int> r) noexcept { bubble = r; }

    /** Aims the finger at a control: press lifts it (1 = fully lifted), bob makes it sway. */
    void setFinger (juce::Rectangle<int> target, bool press, bool bob) noexcept
    {
        fingerTarget = target;
        if (press)
            fingerPress = 1.0f;
        fingerBob = bob;
    }
    void clearFinger() noexcept
    {
        fingerTarget = {};
        fingerPress = 0.0f;
        fingerBob = false;
    }
    /** One timer tick: the press sinks back by 16 %. */
    void decayFingerPress() noexcept
    {
        if (fingerPress > 0.0f)
            fingerPress *= 0.84f;
    }
    juce::Rectangle<int> getFingerTarget() const noexcept { return fingerTarget; }
    float getFingerPress() const noexcept { return fingerPress; }
    bool isFingerBobbing() const noexcept { return fingerBob; }

private:
    juce::Rectangle<int> spotlight, anchor, bubble;
    juce::Rectangle<int> fingerTarget;
    float fingerPress = 0.0f;
    bool fingerBob = false;
};
} // namespace morva
