#pragma once

// Waits for what a user would see on the private X server: a window drawn, or a window gone.
// Each runs the message loop while it polls, so that the plug-in and the host can paint and
// handle their events, and gives up only after a generous limit meant for a slow machine.

#include "MessagePump.h"
#include "Pixels.h"
#include "ScreenGrab.h"
#include "XDesktop.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <memory>

namespace morva::test
{
/** True while a top-level window is mapped on the desktop. */
inline bool isOnDesktop (unsigned long window)
{
    const auto windows = listTopLevelWindows();
    return std::any_of (windows.begin(), windows.end(), [window] (const DesktopWindow& w) { return w.id == window; });
}

/** Until an area of the screen shows a drawn picture: more colours than a flat background, a
    window that has not painted yet, or the few of the pixel-art game window that covered it.
    False when the limit passed first. */
inline bool settleUntilDrawn (juce::Rectangle<int> area, int limitMs = 30000)
{
    return settleUntil ([area] { return distinctColours (grabScreen (area)) > 200; }, limitMs);
}

/** Until a top-level window has left the desktop; false when the limit passed first. */
inline bool settleUntilGone (unsigned long window, int limitMs = 30000)
{
    return settleUntil ([window] { return ! isOnDesktop (window); }, limitMs);
}

/** Closes a window of this process and waits until it has left the desktop, where the next
    window drawn in its place is looked for; false when the limit passed first. */
template <typename WindowType>
bool closeAndSettle (std::unique_ptr<WindowType>& window, int limitMs = 30000)
{
    const auto id = (unsigned long) (juce::pointer_sized_uint) window->getWindowHandle();
    window.reset();
    return settleUntilGone (id, limitMs);
}
} // namespace morva::test
