/*
 * Looks up stored resources by their exact names and decodes them. Images are found under the key
 * name + "_" + extension; the typeface is found under its raw key.
 */
#include "NamedImages.h"

#include "NamedResources.h"

namespace morva::game
{

bool isStoredResourceName (const juce::String& key)
{
    // A linear scan over every stored name, compared as UTF-8. Checking first means
    // getNamedResource is only asked for names that exist.
    const auto n = getNumNamedResources();
    for (int i = 0; i < n; ++i)
        if (key == juce::String::fromUTF8 (getNamedResourceName (i)))
            return true;
    return false;
}

juce::Image loadNamedImage (const juce::String& name, const juce::String& extension)
{
    const auto key = name + "_" + extension;
    if (! isStoredResourceName (key))
        return {};

    int size = 0;
    const char* bytes = getNamedResource (key.toRawUTF8(), size);
    // Fewer than 5 bytes is treated as unreadable before any format detection.
    if (bytes == nullptr || size < 5)
        return {};

    juce::MemoryInputStream in (bytes, (size_t) size, false);
    if (auto* format = juce::ImageFileFormat::findImageFormatForStream (in))
        return format->decodeImage (in);
    return {};
}

juce::Typeface::Ptr loadNamedTypeface (const juce::String& key)
{
    if (! isStoredResourceName (key))
        return {};

    int size = 0;
    const char* bytes = getNamedResource (key.toRawUTF8(), size);
    if (bytes == nullptr || size <= 0)
        return {};
    return juce::Typeface::createSystemTypefaceFor (bytes, (size_t) size);
}

} // namespace morva::game
