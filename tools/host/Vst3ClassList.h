#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace morva::host
{

/** One class that a VST3 module's factory announces, as the factory itself reports it. */
struct Vst3ClassInfo
{
    juce::String category, name, subCategories, vendor, version, sdkVersion;
    juce::String classIdHex; // the sixteen identifier bytes in memory order
    int cardinality = 0;
    juce::uint32 classFlags = 0;
};

struct Vst3FactoryInfo
{
    juce::String vendor, url, email;
    int flags = 0;
    std::vector<Vst3ClassInfo> classes;
};

/** Opens the bundle's shared object, enters the module and reads its factory.
    Returns false with a reason when the bundle cannot be read. */
bool readVst3Factory (const juce::File& bundle, Vst3FactoryInfo& info, juce::String& error);

} // namespace morva::host
