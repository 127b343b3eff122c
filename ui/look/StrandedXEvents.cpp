// Xlib's own queue is only reachable through the window system's headers, which JUCE keeps
// out of its public header unless asked; this file asks, before anything includes it.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "StrandedXEvents.h"

bool StrandedXEvents::release (juce::ComponentPeer* window)
{
#if JUCE_LINUX
    auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
    if (window == nullptr || system == nullptr || system->getDisplay() == nullptr)
        return false;

    auto* x = juce::X11Symbols::getInstance();
    auto* display = system->getDisplay();
    juce::XWindowSystemUtilities::ScopedXLock lock;
    if (x->xEventsQueued (display, QueuedAlready) == 0)
        return false;

    // A message of a type nobody handles, sent to our own window with no mask: the server hands
    // it to us alone, and the loop drains the whole queue when it arrives.
    XEvent wake {};
    wake.xclient.type = ClientMessage;
    wake.xclient.window = (::Window) window->getNativeHandle();
    wake.xclient.message_type = x->xInternAtom (display, "MORVA_WAKE", False);
    wake.xclient.format = 32;
    x->xSendEvent (display, wake.xclient.window, False, NoEventMask, &wake);
    x->xFlush (display);
    return true;
#else
    juce::ignoreUnused (window);
    return false;
#endif
}
