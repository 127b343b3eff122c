/*
 * Starts Xvfb as a child process on a display number derived from this process's id, and learns it
 * is ready when the server writes its number into a pipe through -displayfd. It then points
 * DISPLAY at that server and interns the window-manager atoms listed here. Numbers whose lock file
 * or socket already exist are skipped, and a server that fails to start is terminated and reaped
 * before the next number is tried, up to 40 attempts. On success pid holds the server, which the
 * destructor terminates and reaps; on failure pid stays -1 and error says why.
 */
#include "XvfbDisplay.h"

#include <X11/Xlib.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace morva::test
{
namespace
{
const char* const desktopAtoms[] = {
    "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_CHANGE_STATE", "WM_STATE",
    "_NET_WM_PING", "_NET_WM_NAME", "_NET_WM_ICON", "_NET_WM_PID", "_NET_WM_USER_TIME",
    "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_DIALOG",
    "_NET_WM_WINDOW_TYPE_COMBO", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN",
    "_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_ABOVE",
    "_NET_WM_MOVERESIZE", "_NET_FRAME_EXTENTS", "_NET_WORKAREA", "_NET_ACTIVE_WINDOW",
    "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_ACTION_MOVE", "_NET_WM_ACTION_RESIZE",
    "_NET_WM_ACTION_FULLSCREEN", "_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_CLOSE",
    "_MOTIF_WM_HINTS", "_XEMBED", "_XEMBED_INFO", "XdndAware",
};

// Reads the number one byte at a time up to the newline. The result is true only when some bytes
// arrived, so a pipe closed empty or a read error means the server is not ready.
bool readDisplayNumber (int fd, std::string& number)
{
    char c = 0;
    for (;;)
    {
        const auto n = ::read (fd, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return ! number.empty();
        if (c == '\n')
            return ! number.empty();
        number += c;
    }
}
} // namespace

XvfbDisplay::XvfbDisplay()
{
    // JUCE falls back to display :0 when DISPLAY is unset, so a server on a low number would be
    // found by every other JUCE program on the machine. Pick a high number nobody holds.
    const int base = 400 + (int) (::getpid() % 4000);
    std::string number;

    // For pid 1234, base is 400 + 1234 = 1634, and the attempts try 1634, 1641 and so on up to
    // 1634 + 39 * 7 = 1907.
    for (int attempt = 0; attempt < 40 && pid <= 0; ++attempt)
    {
        const auto candidate = std::to_string (base + attempt * 7);
        if (::access (("/tmp/.X" + candidate + "-lock").c_str(), F_OK) == 0
            || ::access (("/tmp/.X11-unix/X" + candidate).c_str(), F_OK) == 0)
            continue;

        int fds[2];
        if (::pipe (fds) != 0)
        {
            error = "pipe failed";
            return;
        }

        const auto child = ::fork();
        // In the child, the read end is closed and the write end's descriptor number goes to
        // -displayfd; pipe() left it open across exec. If execlp fails, _exit(127) closes the pipe
        // empty, and the parent treats that as not ready.
        if (child == 0)
        {
            ::prctl (PR_SET_PDEATHSIG, SIGTERM);
            ::close (fds[0]);
            const auto display = ":" + candidate;
            const auto fd = std::to_string (fds[1]);
            ::execlp ("Xvfb", "Xvfb", display.c_str(), "-displayfd", fd.c_str(), "-noreset", "-nolisten", "tcp",
                      "-screen", "0", "2560x2048x24", static_cast<char*> (nullptr));
            ::_exit (127);
        }

        ::close (fds[1]);
        if (child < 0)
        {
            ::close (fds[0]);
            error = "fork failed";
            return;
        }

        // The server writes its number once it accepts connections; a server that cannot
        // take the display exits, and the pipe closes empty.
        number.clear();
        const bool ready = readDisplayNumber (fds[0], number);
        ::close (fds[0]);

        if (ready)
        {
            pid = child;
        }
        else
        {
            ::kill (child, SIGTERM);
            ::waitpid (child, nullptr, 0);
        }
    }

    if (pid <= 0)
    {
        error = "Xvfb did not start (is it installed?)";
        return;
    }

    // The display is named from the number the server wrote back, not from the candidate.
    const auto name = ":" + number;
    ::setenv ("DISPLAY", name.c_str(), 1);

    // -noreset keeps the atoms alive after this connection closes.
    if (auto* display = XOpenDisplay (name.c_str()))
    {
        for (const auto* atom : desktopAtoms)
            XInternAtom (display, atom, False);
        XSync (display, False);
        XCloseDisplay (display);
    }
    else
    {
        error = "cannot open " + name;
    }
}

XvfbDisplay::~XvfbDisplay()
{
    if (pid > 0)
    {
        ::kill (pid, SIGTERM);
        ::waitpid (pid, nullptr, 0);
    }
}
} // namespace morva::test
