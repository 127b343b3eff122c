#pragma once

#include "StoryRecords.h"

#include <array>
#include <vector>

/*  The story script: a UTF-8 text of scenes, each a "[id]" header line followed by "key=value"
    lines. The Japanese script is the base; a translation is a whole script in the same format
    whose texts are laid over the base by scene id. These are plain functions: they need no
    window, no overlay and no stored resource, so tests and tools read scripts with them too.
*/

namespace morva::game
{

/** The game's language codes, in the order of its language index. */
inline constexpr std::array<const char*, 5> languageCodes { "ja", "en", "zh", "ko", "es" };

/** The scenes of a script, in script order. Never fails: malformed lines are skipped, numbers
    are clamped, and an empty text gives an empty list. */
std::vector<StoryScene> parseSceneScript (const juce::String& text);

/** Lays the texts of a translation over the base scenes with the same id (exact comparison):
    pages (the base speakers padded or cut to the new count), done pages, the ask, yes, no,
    menu and name texts when not empty, both answer texts when either is set, and captions by
    name. Nothing else is copied; translated scenes without a base scene are dropped. */
void mergeSceneTexts (std::vector<StoryScene>& base, const std::vector<StoryScene>& translation);

/** Full-width forms U+FF01..U+FF5E become ASCII, the ideographic space a blank and the music
    sharp sign "#"; then the text is trimmed. */
juce::String toHalfWidthTrimmed (const juce::String& text);

/** A script number as C reads one (leading blanks, a sign, then digits up to the first
    non-digit; no digits give 0), saturated to the int range instead of overflowing. */
int parseScriptInteger (const juce::String& text);

} // namespace morva::game
