// GoogleTest main for tests that need windows: the test thread is JUCE's message thread, and a
// private X server stands in for a desktop so that components can be shown and clicked for real.
#include "XvfbDisplay.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <memory>

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    // Listing the tests (at build time) needs no display.
    std::unique_ptr<morva::test::XvfbDisplay> display;
    if (! ::testing::GTEST_FLAG (list_tests))
    {
        display = std::make_unique<morva::test::XvfbDisplay>();
        if (! display->isRunning() || ! display->getError().empty())
        {
            std::fprintf (stderr, "display tests: %s\n", display->getError().c_str());
            return 1;
        }
    }

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }
    return result;
}
