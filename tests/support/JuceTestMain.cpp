// GoogleTest main for tests that need JUCE's message thread (timers, async updates, plug-in
// hosting): the test thread is the message thread.
#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
