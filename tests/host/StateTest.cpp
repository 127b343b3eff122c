#include "HostFixture.h"

using morva::test::HostTest;

TEST_F (HostTest, StateRoundTripRestoresEveryParameter)
{
    host->prepare (48000.0, 512);
    auto params = host->instance().getParameters();

    // Values away from the defaults, typed in as a user would so that each is a legal value of
    // its parameter (the host keeps whatever it sent, snapped or not).
    for (int i = 0; i < 55; ++i)
    {
        auto* p = params[i];
        const float v = (p->getDefaultValue() < 0.5f ? 0.8f : 0.2f) + 0.003f * (float) i;
        p->setValueNotifyingHost (p->getValueForText (p->getText (v, 64)));
    }
    morva::host::PluginHost::pumpMessages();

    std::vector<float> chosen;
    for (int i = 0; i < 55; ++i)
    {
        chosen.push_back (params[i]->getValue());
        EXPECT_NE (chosen.back(), params[i]->getDefaultValue()) << params[i]->getName (64) << " stayed at its default";
    }

    const auto saved = host->saveState();
    EXPECT_EQ (saved, host->saveState()) << "two saves of one state differ";

    for (int i = 0; i < 55; ++i)
        params[i]->setValueNotifyingHost (params[i]->getDefaultValue());
    host->restoreState (saved);

    for (int i = 0; i < 55; ++i)
        EXPECT_NEAR (params[i]->getValue(), chosen[(size_t) i], 1.0e-6f) << params[i]->getName (64);
}

TEST_F (HostTest, GarbageStateLeavesTheCurrentValues)
{
    ASSERT_TRUE (host->setFromText ("trim_gain", "4.5"));
    const auto good = host->saveState();

    juce::MemoryBlock truncated (good.getData(), good.getSize() / 2);
    juce::MemoryBlock garbage;
    for (int i = 0; i < 300; ++i)
        garbage.append ("\x13\x37\xff", 3);

    for (const auto* block : { &truncated, &garbage })
    {
        host->restoreState (*block);
        EXPECT_EQ (host->getText ("trim_gain"), juce::String ("4.5"));
    }
}

// The wrapper keeps its own bypass switch in a section at the end of the state, read back
// through the bounds it applies to that section: the switch must survive them both ways.
TEST_F (HostTest, TheBypassSwitchComesBackWithTheState)
{
    auto* bypass = host->findParameter ("Bypass");
    ASSERT_NE (bypass, nullptr);

    for (const float engaged : { 1.0f, 0.0f })
    {
        bypass->setValueNotifyingHost (engaged);
        morva::host::PluginHost::pumpMessages();
        const auto saved = host->saveState();

        bypass->setValueNotifyingHost (1.0f - engaged);
        morva::host::PluginHost::pumpMessages();
        host->restoreState (saved);
        EXPECT_EQ (bypass->getValue(), engaged);
    }
}
