#pragma once

// A private X server for the tests that need real windows. Started before JUCE opens a display;
// stopped (and, should the test process die, killed by the kernel) with the process.

#include <string>
#include <sys/types.h>

namespace morva::test
{
class XvfbDisplay
{
public:
    /** Starts Xvfb on a free, high-numbered display, points DISPLAY at it and creates the window-manager atoms
        that JUCE expects a desktop to have (a bare server lacks them, and using a missing atom
        ends the process). */
    XvfbDisplay();
    ~XvfbDisplay();

    XvfbDisplay (const XvfbDisplay&) = delete;
    XvfbDisplay& operator= (const XvfbDisplay&) = delete;

    bool isRunning() const noexcept { return pid > 0; }
    const std::string& getError() const noexcept { return error; }

private:
    pid_t pid = -1;
    std::string error;
};
} // namespace morva::test
