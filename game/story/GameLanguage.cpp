/*
 * Maps locale codes to the game's five languages and gathers the user's preferred codes from the
 * environment. chooseGameLanguage takes the first code that maps to one of the five.
 */
#include "GameLanguage.h"

#include <cstdlib>

namespace morva::game
{

int languageIndexFromCode (const juce::String& code)
{
    // "en_US.UTF-8" becomes "en-us.utf-8", which gives 1. "C" or "POSIX" give 5.
    const auto c = code.trim().toLowerCase().replaceCharacter ('_', '-');
    static const char* const prefixes[] { "ja", "en", "zh", "ko", "es" };
    for (int i = 0; i < 5; ++i)
        if (c.startsWith (prefixes[i]))
            return i;
    return 5;
}

int chooseGameLanguage (const juce::StringArray& preferredCodes)
{
    for (const auto& code : preferredCodes)
        if (const int index = languageIndexFromCode (code); index <= spanish)
            return index;
    return english;
}

juce::StringArray readPreferredLanguageCodes()
{
    juce::StringArray codes;

    if (const char* list = std::getenv ("LANGUAGE"))
        codes.addTokens (juce::String::fromUTF8 (list), ":", {});

    for (const char* name : { "LC_ALL", "LC_MESSAGES", "LANG" })
        if (const char* value = std::getenv (name))
            codes.add (juce::String::fromUTF8 (value));

    // Trimming comes before removing empty strings, so entries made only of spaces and empty
    // tokens from "a::b" are both dropped.
    codes.trim();
    codes.removeEmptyStrings();
    return codes;
}

} // namespace morva::game
