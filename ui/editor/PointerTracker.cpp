/*
 * Records, from mouse events on the editor and its nested children, the pointer position in editor
 * coordinates and whether it is inside, plus the clock time of the last press or wheel turn. Hover
 * moves and enters also call the onMove callback; drags and exits only record.
 */
#include "PointerTracker.h"

#include "EditorClock.h"

PointerTracker::PointerTracker (juce::Component& e, const EditorClock& c) : editor (e), clock (c) {}

PointerTracker::~PointerTracker()
{
    // Removes the listener, so the editor is not left holding a pointer to a destroyed tracker.
    stopFollowing();
}

void PointerTracker::startFollowing()
{
    editor.addMouseListener (this, true);
}

void PointerTracker::stopFollowing()
{
    editor.removeMouseListener (this);
}

void PointerTracker::track (const juce::MouseEvent& e, bool nowInside)
{
    position = e.getEventRelativeTo (&editor).getPosition();
    inside = nowInside;
}

void PointerTracker::follow (const juce::MouseEvent& e)
{
    track (e, true);
    if (moved)
        moved (position);
}

void PointerTracker::mouseMove (const juce::MouseEvent& e) { follow (e); }
void PointerTracker::mouseEnter (const juce::MouseEvent& e) { follow (e); }
void PointerTracker::mouseDrag (const juce::MouseEvent& e) { track (e, true); }
void PointerTracker::mouseExit (const juce::MouseEvent& e) { track (e, false); }
void PointerTracker::mouseDown (const juce::MouseEvent&) { lastPressMs = clock.wallMs(); }

void PointerTracker::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&)
{
    lastPressMs = clock.wallMs();
}
