#include "PresetDrop.h"

#include "BoundedFileRead.h"
#include "PresetFile.h"

namespace morva
{

namespace
{
bool holds (const juce::File& file, const juce::MemoryBlock& bytes)
{
    juce::MemoryBlock held;
    return readBoundedFile (file, maxPresetFileBytes, held) == BoundedRead::ok && held == bytes;
}
} // namespace

bool isPresetDrag (const juce::StringArray& paths)
{
    for (const auto& path : paths)
        if (hasPresetExtension (path))
            return true;
    return false;
}

juce::String pickDroppedPreset (const juce::StringArray& paths)
{
    for (const auto& path : paths)
        if (hasPresetExtension (path))
            return path;
    return {};
}

juce::File keepDroppedPreset (const juce::File& dropped, const juce::MemoryBlock& bytes, const juce::File& userPresetFolder)
{
    auto target = userPresetFolder.getChildFile (dropped.getFileName());
    if (target.getFullPathName() == dropped.getFullPathName())
        return dropped;

    if (target.exists())
    {
        if (target.existsAsFile() && holds (target, bytes))
            return target;
        target = target.getNonexistentSibling (true);
    }

    // Written from the bytes that were checked, through a temporary file beside the target: the
    // copy is whole or not there at all.
    if (! target.replaceWithData (bytes.getData(), bytes.getSize()))
        return dropped;
    return target;
}

} // namespace morva
