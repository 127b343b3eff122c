#pragma once

#include <juce_core/juce_core.h>

/*  The per-user settings folder and the one-value preference files in it.

    Every function here is stateless and meant for the message thread. Readers never create the
    folder and fall back to their defaults silently; writers create the folder first and replace
    the file through a hidden temporary file, so a reader never sees half a value.
*/

/** The per-user settings folder: the XDG configuration folder ($XDG_CONFIG_HOME, else
    ~/.config) followed by "DRAVIK/MORVA". It may not exist. When no home folder can be found the
    result is an empty File, which every reader treats as missing and every writer skips. */
juce::File getSettingsFolder();

/** Theme number 0..15 from theme.txt; 0 when missing or invalid. */
int loadThemeIndex();
/** Writes 0..15 to theme.txt; other values do nothing. */
void saveThemeIndex (int index);

/** Editor language index in the order ja, en, ko, zh, es: from language.txt, else from the
    user's locale, else 1 (English). */
int loadLanguageIndex();
/** Writes the code of index 0..4 to language.txt; other values do nothing. */
void saveLanguageIndex (int index);

/** Zoom step index 0..4 (0.5, 0.75, 1.0, 1.5, 2.0) from scale.txt; 2 when missing or invalid. */
int loadScaleIndex();
/** Zoom factor 0.5..2.5 from scale.txt (a decimal factor, or the step of an index). */
float loadUiScale();
/** Writes the step index 0..4 to scale.txt; other values do nothing. */
void saveScaleIndex (int index);
/** Writes a decimal zoom factor with three decimals to scale.txt (the editor shell's form). */
void saveUiScale (float factor);

/** Output-meter mode 0..4 from outmeter.txt; 0 when missing or invalid. */
int loadOutMeterMode();

namespace morva::prefs
{
/** The zoom steps of scale.txt's index form. */
inline constexpr float scaleSteps[] { 0.5f, 0.75f, 1.0f, 1.5f, 2.0f };
/** The editor's language codes, by language index. */
inline constexpr const char* languageCodes[] { "ja", "en", "ko", "zh", "es" };

/** The largest preference file a reader looks at; a longer one counts as invalid. */
inline constexpr int maxPreferenceFileBytes = 4096;

/** Reads a preference file as trimmed text. False when the path is empty, names no regular
    file, cannot be read or is longer than maxPreferenceFileBytes. */
bool readPreferenceText (const juce::File& file, juce::String& text);

/** Replaces the file's content with text (exact bytes, no line end) through a hidden temporary
    file in the same folder, creating the folder first. False when anything failed; the old
    content is then left as it was. */
bool writePreferenceText (const juce::File& file, const juce::String& text);

/** Decimal-to-integer conversion like strtol: leading white space, optional sign, digits up
    to the first other character; no digits gives 0; out-of-range magnitudes saturate. */
juce::int64 parseLeadingInteger (const juce::String& text);

/** The language index a locale name such as "ja_JP.UTF-8" starts with, else 1. */
int languageIndexFromLocaleName (const juce::String& localeName);

/** The user's locale name for messages (LC_ALL, LC_MESSAGES, then LANG), or "en" when none
    is set. Read from the environment, so the process's C locale is never touched. */
juce::String getUserLocaleName();
} // namespace morva::prefs
