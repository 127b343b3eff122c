#pragma once

namespace juce
{
class ComponentPeer;
}

/** Events of the window system that one of our requests read off the X connection while it
    waited for its reply (the tick asks whether the window is shown, the painter looks for its
    finished blits, the web view's embedding asks its page window's size). They wait in Xlib's
    queue, where JUCE's loop does not look: it wakes only when the connection's socket has
    something new to read. A close button pressed at that moment went unanswered until the
    pointer next moved, and with nothing moving, for ever; the web page's window, told by its
    engine that it may be shown, stayed hidden. Every window with a tick of its own sends the
    wake, so none depends on another being open. */
class StrandedXEvents
{
public:
    /** When events wait in the queue, has the server send one more to `window` (one of ours),
        which wakes the loop to deliver them all. True when it did. */
    static bool release (juce::ComponentPeer* window);
};
