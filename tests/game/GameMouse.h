#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  Mouse events and keys for a component that is not on the desktop: the overlay's handlers
    run as the platform would call them, through the component, without a window. */

namespace morva::test
{
inline juce::MouseEvent mouseAt (juce::Component& component, juce::Point<float> position)
{
    return { juce::Desktop::getInstance().getMainMouseSource(), position, juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f,
             0.0f, 0.0f, 0.0f, &component, &component, juce::Time(), position, juce::Time(), 1, false };
}

/** A press and its release at one point. */
inline void click (juce::Component& component, juce::Point<float> position)
{
    component.mouseDown (mouseAt (component, position));
    component.mouseUp (mouseAt (component, position));
}

inline void press (juce::Component& component, juce::Point<float> position) { component.mouseDown (mouseAt (component, position)); }
inline void drag (juce::Component& component, juce::Point<float> position) { component.mouseDrag (mouseAt (component, position)); }
inline void release (juce::Component& component, juce::Point<float> position) { component.mouseUp (mouseAt (component, position)); }

/** A key as the window hands it to the focused component. */
inline bool pressKey (juce::Component& component, const juce::KeyPress& key) { return component.keyPressed (key); }
} // namespace morva::test
