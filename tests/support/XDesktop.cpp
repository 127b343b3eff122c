/*
 * Carries out the desktop actions and queries declared alongside, each on a fresh Xlib connection
 * that the Connection guard opens at the start of the call and closes before it returns. Pointer
 * actions go through the XTEST extension as synthetic motion and left-button events. Queries walk
 * the window tree with XQueryTree and XQueryPointer and read properties with XGetWindowProperty.
 * While a connection is open, a process-wide error handler swallows bad-window and bad-drawable
 * errors, so a window that disappears mid-call makes only that request fail. Between calls the
 * only state kept is the handler that was installed before.
 */
#include "XDesktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace morva::test
{
namespace
{
// The handler that was installed when a Connection first replaced it. Errors other than vanished
// windows are passed on to it, and each Connection's destructor puts it back.
XErrorHandler handlerBefore = nullptr;

/** A window listed a moment ago may be gone by the next request (an app starting up makes and
    drops windows of its own): Xlib's default handler would end the whole test program over it,
    so such errors only make that request fail. A window asked for its geometry (as
    XGetWindowAttributes does) reports its going as a bad drawable rather than a bad window. */
int ignoreVanishedWindows (Display* display, XErrorEvent* event)
{
    if (event->error_code == BadWindow || event->error_code == BadDrawable)
        return 0;
    return handlerBefore != nullptr ? handlerBefore (display, event) : 0;
}

/** One connection per call: the tests and the plug-in keep their own. */
struct Connection
{
    Connection() : display (XOpenDisplay (nullptr))
    {
        // While another Connection is open, XSetErrorHandler returns ignoreVanishedWindows itself.
        // Recording that would make the forwarding call invoke itself and the destructor restore
        // the wrong handler, so only a foreign handler is saved.
        if (auto* before = XSetErrorHandler (ignoreVanishedWindows); before != ignoreVanishedWindows)
            handlerBefore = before;
    }
    ~Connection()
    {
        if (display != nullptr)
        {
            XSync (display, False); // errors of requests still under way arrive here
            XCloseDisplay (display);
        }
        // The handler is restored even when the display did not open, because the constructor
        // installed it either way.
        XSetErrorHandler (handlerBefore);
    }
    Display* display;
};
} // namespace

void pressOnDesktop (juce::Point<int> point)
{
    // The motion is synced before the press so the server has the pointer at the point when the
    // button goes down. The press itself is flushed by the destructor's XSync, and the button
    // stays held until releaseOnDesktop.
    Connection c;
    if (c.display == nullptr)
        return;
    // A screen of -1 means the screen the pointer is on.
    XTestFakeMotionEvent (c.display, -1, point.x, point.y, CurrentTime);
    XSync (c.display, False);
    XTestFakeButtonEvent (c.display, 1, True, CurrentTime);
}

void clickOnDesktop (juce::Point<int> point)
{
    // Each half opens and closes its own connection, so the press has reached the server before
    // the release is sent.
    pressOnDesktop (point);
    releaseOnDesktop();
}

void moveOnDesktop (juce::Point<int> point)
{
    Connection c;
    if (c.display != nullptr)
        XTestFakeMotionEvent (c.display, -1, point.x, point.y, CurrentTime);
}

void releaseOnDesktop()
{
    Connection c;
    if (c.display != nullptr)
        XTestFakeButtonEvent (c.display, 1, False, CurrentTime);
}

std::vector<unsigned long> windowsUnderPointer()
{
    std::vector<unsigned long> windows;
    Connection c;
    if (c.display == nullptr)
        return windows;

    // Each window's child that holds the pointer, until a window holds it with no child: a
    // window tree is shallow, and the bound keeps a window that goes meanwhile from looping.
    Window at = DefaultRootWindow (c.display);
    for (int depth = 0; depth < 64; ++depth)
    {
        Window root = 0, child = 0;
        int rootX = 0, rootY = 0, x = 0, y = 0;
        unsigned int buttons = 0;
        // XQueryPointer reports in child the child of the queried window that contains the
        // pointer, or None when no child does. A failed query, such as a window gone or the
        // pointer on another screen, ends the walk with what was found so far.
        if (XQueryPointer (c.display, at, &root, &child, &rootX, &rootY, &x, &y, &buttons) == False || child == None)
            break;
        windows.push_back (child);
        at = child;
    }
    return windows;
}

std::vector<DesktopWindow> listTopLevelWindows()
{
    std::vector<DesktopWindow> windows;
    Connection c;
    if (c.display == nullptr)
        return windows;

    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // XQueryTree lists the root's children in stacking order, bottom first, which gives the
    // returned list its order.
    if (XQueryTree (c.display, DefaultRootWindow (c.display), &root, &parent, &children, &count) == 0)
        return windows;

    for (unsigned int i = 0; i < count; ++i)
    {
        XWindowAttributes a {};
        // A window that vanished after XQueryTree makes XGetWindowAttributes fail, its error
        // swallowed, and is skipped. Because these windows sit on the root, a.x and a.y are
        // already root coordinates.
        if (XGetWindowAttributes (c.display, children[i], &a) != 0 && a.map_state == IsViewable)
            windows.push_back ({ children[i], { a.x, a.y, a.width, a.height } });
    }
    if (children != nullptr)
        XFree (children);
    return windows;
}

bool isKeptAbove (unsigned long window)
{
    Connection c;
    if (c.display == nullptr)
        return false;

    // With True, XInternAtom returns None for an atom the server never created; then no window can
    // carry it, and the property is not read at all.
    const Atom state = XInternAtom (c.display, "_NET_WM_STATE", True);
    const Atom above = XInternAtom (c.display, "_NET_WM_STATE_ABOVE", True);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* data = nullptr;
    bool found = false;
    // This reads at most 64 items, since the length is counted in 32-bit units. Xlib returns
    // 32-bit property items as longs, the size of Atom, which is why the cast below lines up.
    if (state != None && XGetWindowProperty (c.display, window, state, 0, 64, False, XA_ATOM, &type, &format, &items, &left, &data) == Success
        && data != nullptr)
    {
        const auto* atoms = reinterpret_cast<const Atom*> (data);
        for (unsigned long i = 0; i < items; ++i)
            found = found || atoms[i] == above;
        XFree (data);
    }
    return found;
}

void requestWindowClose (unsigned long window)
{
    Connection c;
    if (c.display == nullptr)
        return;

    // A WM_PROTOCOLS client message: data.l[0] names the protocol and data.l[1] carries the time.
    // With an empty event mask it goes only to the client that created the window.
    XEvent e {};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom (c.display, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = (long) XInternAtom (c.display, "WM_DELETE_WINDOW", False);
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent (c.display, window, False, NoEventMask, &e);
}

void focusElsewhere()
{
    Connection c;
    // RevertToPointerRoot only matters if the focus window becomes unviewable, which the root
    // never does.
    if (c.display != nullptr)
        XSetInputFocus (c.display, DefaultRootWindow (c.display), RevertToPointerRoot, CurrentTime);
}

std::vector<unsigned long> embeddedWindowsIn (unsigned long window)
{
    Connection c;
    std::vector<unsigned long> found;
    if (c.display == nullptr)
        return found;
    const Atom info = XInternAtom (c.display, "_XEMBED_INFO", False);
    // The walk is depth first on an explicit stack. It starts from the window itself, so only
    // descendants' properties are ever read.
    std::vector<Window> toVisit { (Window) window };
    while (! toVisit.empty())
    {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        const auto at = toVisit.back();
        toVisit.pop_back();
        if (XQueryTree (c.display, at, &root, &parent, &children, &count) == 0)
            continue;
        for (unsigned int i = 0; i < count; ++i)
        {
            // Every child is searched further, so an embedded window nested below another child is
            // still found.
            toVisit.push_back (children[i]);
            Atom type = 0;
            int format = 0;
            unsigned long items = 0, after = 0;
            unsigned char* data = nullptr;
            // The property is requested with its own atom as type. A window without it reports
            // type None and one with another type reports that type, so only a match counts.
            if (XGetWindowProperty (c.display, children[i], info, 0, 2, False, info, &type, &format, &items, &after, &data) == Success
                && type == info)
                found.push_back (children[i]);
            // Xlib may hand back a buffer even when the type does not match, so it is freed on
            // every path.
            if (data != nullptr)
                XFree (data);
        }
        if (children != nullptr)
            XFree (children);
    }
    return found;
}

void setEmbeddedWindowMapped (unsigned long window, bool mapped)
{
    Connection c;
    if (c.display == nullptr)
        return;
    const Atom info = XInternAtom (c.display, "_XEMBED_INFO", False);
    // Two 32-bit items, version then flags, with flag bit 0 meaning mapped; format 32 data is
    // passed to Xlib as longs. The destructor's XSync sends the change before the call returns.
    const long versionAndFlags[] = { 0, mapped ? 1L : 0L };
    XChangeProperty (c.display, window, info, info, 32, PropModeReplace, reinterpret_cast<const unsigned char*> (versionAndFlags), 2);
}

bool isViewable (unsigned long window)
{
    Connection c;
    XWindowAttributes attributes {};
    // This is false when no display opens, when the window has gone (its error swallowed), or when
    // it or any ancestor is unmapped.
    return c.display != nullptr && XGetWindowAttributes (c.display, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

void nudgeWindow (unsigned long window)
{
    Connection c;
    if (c.display == nullptr)
        return;
    // With False the atom is created if missing, so the change is always written. The single
    // byte's value is never read; only the change itself matters.
    const Atom nudge = XInternAtom (c.display, "MORVA_TEST_NUDGE", False);
    const unsigned char value = 1;
    XChangeProperty (c.display, window, nudge, XA_INTEGER, 8, PropModeReplace, &value, 1);
}
} // namespace morva::test
