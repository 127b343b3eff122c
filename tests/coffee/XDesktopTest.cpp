// The private X server's desktop as the tests read it while another client makes and drops
// windows, as an app does while it starts: a window that goes between two requests of a
// reading must not end the test program.

#include "XDesktop.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <atomic>
#include <thread>

TEST (XDesktop, ReadingTheDesktopOutlivesWindowsThatGoMeanwhile)
{
    std::atomic<bool> done { false };
    std::atomic<int> rounds { 0 };
    std::thread churn ([&done, &rounds]
    {
        Display* display = XOpenDisplay (nullptr);
        if (display == nullptr)
            return;
        while (! done)
        {
            Window windows[8];
            for (auto& w : windows)
            {
                w = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 20, 20, 0, 0, 0);
                XMapWindow (display, w);
            }
            XSync (display, False);
            for (const auto w : windows)
                XDestroyWindow (display, w);
            XSync (display, False);
            ++rounds;
        }
        XCloseDisplay (display);
    });

    for (int readings = 0; readings < 20000 && (readings < 300 || rounds < 300); ++readings)
        for (const auto& w : morva::test::listTopLevelWindows())
            morva::test::isKeptAbove (w.id);
    done = true;
    churn.join();
    EXPECT_GE (rounds.load(), 300) << "the other client made and dropped its windows";
}
