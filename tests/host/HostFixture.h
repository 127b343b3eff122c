#pragma once

#include "PluginHost.h"

#include <gtest/gtest.h>

#include "../../engine/ParameterIds.h"
#include "TestPaths.h"

namespace morva::test
{

inline juce::File bundleUnderTest() { return juce::File (morva::test::pathFromEnvironment ("MORVA_TEST_BUNDLE")); }

/** A fresh instance of the built plug-in, loaded through JUCE's VST3 hosting. */
class HostTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        juce::String error;
        host = host::PluginHost::load (bundleUnderTest(), error);
        ASSERT_NE (host, nullptr) << error;
    }

    void TearDown() override { host.reset(); }

    std::unique_ptr<host::PluginHost> host;
};

} // namespace morva::test
