#pragma once

// The private X server's desktop as a user and a window manager see it: real pointer clicks
// (through the XTEST extension, so they reach whichever process owns the window under the
// pointer, a hosted plug-in included) and the top-level windows with their state.

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace morva::test
{
struct DesktopWindow
{
    unsigned long id = 0;
    juce::Rectangle<int> bounds; ///< on the root window
};

/** Moves the pointer to a point of the root window and clicks the left button there. */
void clickOnDesktop (juce::Point<int> point);

/** The three parts of a drag: press the left button at a point, move with it held, let go
    where the pointer is. The receiving process needs its message loop run between them. */
void pressOnDesktop (juce::Point<int> point);
void moveOnDesktop (juce::Point<int> point);
void releaseOnDesktop();

/** The windows the X server has under the pointer now, from the root window's child down to the
    deepest: a button pressed now is delivered to the deepest (or to a window holding a grab). */
std::vector<unsigned long> windowsUnderPointer();

/** The mapped windows directly on the root window, bottom to top (a window that goes while
    they are read is left out). */
std::vector<DesktopWindow> listTopLevelWindows();

/** True when the window asks to stay above others (_NET_WM_STATE_ABOVE). */
bool isKeptAbove (unsigned long window);

/** Sends what a window manager's close button sends: WM_DELETE_WINDOW. */
void requestWindowClose (unsigned long window);

/** Moves the keyboard focus to the root window, as a click into another program (or a host
    taking the focus back) does: every window of this process loses it. */
void focusElsewhere();

/** The windows inside `window` (not itself) that another program embeds there, as the web view
    embeds its engine's page window: those carrying the embedding protocol's _XEMBED_INFO. */
std::vector<unsigned long> embeddedWindowsIn (unsigned long window);

/** Writes the embedded window's _XEMBED_INFO as its own program does to ask its embedder to
    show it or hide it. Returns once the X server has sent the change to whoever watches it. */
void setEmbeddedWindowMapped (unsigned long window, bool mapped);

/** True when the window and all it lies in are mapped (it could be seen where not covered). */
bool isViewable (unsigned long window);

/** Changes a property of the window that nobody reads. Its owner's requests can fetch events
    into its connection's queue, which the owner reads only when something more arrives: this
    is the something more. */
void nudgeWindow (unsigned long window);
} // namespace morva::test
