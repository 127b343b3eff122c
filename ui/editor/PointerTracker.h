#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class EditorClock;

/** Follows the pointer over the whole editor, its children included, as a mouse listener on it:
    where the pointer is in the editor's coordinates, whether it is inside, and when the user last
    pressed a button or turned the wheel anywhere in the editor. */
class PointerTracker : private juce::MouseListener
{
public:
    PointerTracker (juce::Component& editor, const EditorClock&);
    ~PointerTracker() override;

    /** Listens to the editor and all its nested children, until stopFollowing. */
    void startFollowing();
    void stopFollowing();

    bool isInside() const noexcept { return inside; }
    juce::Point<int> getPosition() const noexcept { return position; }
    /** The pointer is inside and over an area. */
    bool isOver (juce::Rectangle<int> area) const noexcept { return inside && area.contains (position); }
    /** The clock's millisecond counter at the last press or wheel turn (0 before any). */
    juce::uint32 getLastPressMs() const noexcept { return lastPressMs; }

    /** Told where the pointer is (editor coordinates) whenever it moves, buttons up, over the
        editor or any of its children: the editor's own handlers never see the moves over a child. */
    void onMove (std::function<void (juce::Point<int>)> callback) { moved = std::move (callback); }

private:
    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

    void track (const juce::MouseEvent&, bool nowInside);
    void follow (const juce::MouseEvent&); // a move that hovers (not a drag)

    juce::Component& editor;
    const EditorClock& clock;
    juce::Point<int> position { -9999, -9999 };
    bool inside = false;
    juce::uint32 lastPressMs = 0;
    std::function<void (juce::Point<int>)> moved;
};
