#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

namespace morva::test
{
/** A fixture's bytes, gunzipped when its name ends in .gz (a large one, such as a deeply
    nested state, is kept compressed). */
inline std::vector<std::uint8_t> readFixtureBytes (const juce::File& file)
{
    juce::MemoryBlock block;
    if (file.hasFileExtension ("gz"))
    {
        juce::FileInputStream raw (file);
        juce::GZIPDecompressorInputStream unzipped (&raw, false, juce::GZIPDecompressorInputStream::gzipFormat);
        unzipped.readIntoMemoryBlock (block);
    }
    else
    {
        file.loadFileAsData (block);
    }
    const auto* data = static_cast<const std::uint8_t*> (block.getData());
    return { data, data + block.getSize() };
}
} // namespace morva::test
