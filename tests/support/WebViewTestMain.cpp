// GoogleTest main for tests that open the web view in-process. Like the display tests' main it
// starts a private X server and makes the test thread JUCE's message thread; in addition the
// program serves as the web view's own child process, as an app does: the framework starts
// this executable again with its child switch, and that run hosts the web engine and nothing
// else.
#include "XvfbDisplay.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

extern "C" int juce_gtkWebkitMain (int argc, const char* const* argv);

namespace
{
/** Never run: its presence marks this program as an app, so the web view starts this
    executable as its child rather than a helper that would load it as a library. */
juce::JUCEApplicationBase* noApplication()
{
    return nullptr;
}
} // namespace

// In a sanitized build the web child skips the leak check at its exit, as every web view's child
// does (cmake/SanitizerDefaults.cpp). The parent leaves without exit handlers, below, so no leak
// check runs there either; memory errors are still caught in both as they happen.

int main (int argc, char** argv)
{
    if (argc >= 2 && juce::String (argv[1]) == "--juce-gtkwebkitfork-child")
        return juce_gtkWebkitMain (argc, argv);

    juce::JUCEApplicationBase::createInstance = &noApplication;
    ::testing::InitGoogleTest (&argc, argv);

    std::unique_ptr<morva::test::XvfbDisplay> display;
    if (! ::testing::GTEST_FLAG (list_tests))
    {
        display = std::make_unique<morva::test::XvfbDisplay>();
        if (! display->isRunning() || ! display->getError().empty())
        {
            std::fprintf (stderr, "web view tests: %s\n", display->getError().c_str());
            return 1;
        }
    }

    juce::ScopedJuceInitialiser_GUI juce;
    const int result = RUN_ALL_TESTS();
    // The framework's shutdown unloads the web engine's libraries while a thread of the engine's
    // script runtime still runs in this process, which crashes now and then once every test has
    // passed. The results are written: leave without that shutdown (the private X server goes
    // with this process).
    std::fflush (stdout);
    std::fflush (stderr);
    std::_Exit (result);
}
