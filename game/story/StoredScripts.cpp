/*
 * Maps a game language to the resource name of its stored script, and reads a named resource as
 * UTF-8 text while telling a missing resource apart from an empty one.
 */
#include "StoredScripts.h"

#include "NamedResources.h"
#include "SceneScript.h"

#include <algorithm>

namespace morva::game
{

juce::String storedScriptName (int language)
{
    const int index = std::clamp (language, 0, (int) languageCodes.size() - 1);
    return index == 0 ? juce::String ("hime_scenes_txt")
                      : "hime_scenes_" + juce::String (languageCodes[(size_t) index]) + "_txt";
}

std::optional<juce::String> readStoredText (const juce::String& resourceName)
{
    int size = 0;
    const char* bytes = getNamedResource (resourceName.toRawUTF8(), size);
    if (bytes == nullptr)
        return std::nullopt;
    // A size of zero returns the empty text without decoding any bytes.
    return size > 0 ? juce::String::fromUTF8 (bytes, size) : juce::String();
}

} // namespace morva::game
