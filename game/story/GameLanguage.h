#pragma once

#include <juce_core/juce_core.h>

namespace morva::game
{

/** The game's languages, in the order of its text tables (not the editor's order). */
enum GameLanguage : int
{
    japanese = 0,
    english = 1,
    chinese = 2,
    korean = 3,
    spanish = 4
};

/** The game language of a locale code: the code is trimmed, lower-cased and "_" becomes "-";
    then "ja..." gives 0, "en..." 1, "zh..." 2, "ko..." 3, "es..." 4 and anything else 5. */
int languageIndexFromCode (const juce::String& code);

/** The first of the user's preferred languages, in order, that the game speaks; English when
    none does. */
int chooseGameLanguage (const juce::StringArray& preferredCodes);

/** The user's preferred interface languages, most wanted first, as the environment gives them:
    each entry of the colon-separated LANGUAGE list, then LC_ALL, LC_MESSAGES and LANG. Unset
    and empty variables are skipped. */
juce::StringArray readPreferredLanguageCodes();

} // namespace morva::game
