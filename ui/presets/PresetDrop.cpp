#include "PresetDrop.h"

#include "BoundedFileRead.h"
#include "PresetFile.h"

namespace morva
{

namespace
{
bool sameContent (const juce::File& a, const juce::File& b)
{
    juce::MemoryBlock first, second;
    return readBoundedFile (a, maxPresetFileBytes, first) == BoundedRead::ok
           && readBoundedFile (b, maxPresetFileBytes, second) == BoundedRead::ok
           && first == second;
}

/** The copy is made from the bytes read, through a temporary file beside the target: the copy
    is whole or not there at all. */
bool copyPreset (const juce::File& from, const juce::File& to)
{
    juce::MemoryBlock bytes;
    return readBoundedFile (from, maxPresetFileBytes, bytes) == BoundedRead::ok
           && to.replaceWithData (bytes.getData(), bytes.getSize());
}
} // namespace

bool isPresetDrag (const juce::StringArray& paths)
{
    for (const auto& path : paths)
        if (hasPresetExtension (path))
            return true;
    return false;
}

juce::File pickDroppedPreset (const juce::StringArray& paths)
{
    for (const auto& path : paths)
    {
        if (! hasPresetExtension (path))
            continue;
        if (! juce::File::isAbsolutePath (path))
            return {};
        const juce::File file (path);
        return file.existsAsFile() && file.getSize() <= maxPresetFileBytes ? file : juce::File();
    }
    return {};
}

juce::File keepDroppedPreset (const juce::File& dropped, const juce::File& userPresetFolder)
{
    auto target = userPresetFolder.getChildFile (dropped.getFileName());
    if (target.getFullPathName() == dropped.getFullPathName())
        return dropped;

    if (target.exists())
    {
        if (target.existsAsFile() && sameContent (target, dropped))
            return target;
        target = target.getNonexistentSibling (true);
    }

    if (! copyPreset (dropped, target))
        return dropped;
    return target;
}

} // namespace morva
