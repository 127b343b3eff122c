#pragma once

#include <juce_core/juce_core.h>

#include <string_view>
#include <vector>

/*  The guidance texts of the tutorial, the help sheet and the credits page, by key, in the
    editor's languages (index 0..4: ja, en, ko, zh, es). They are kept in
    assets/strings/guide_text.txt; the code names them by key only.
*/
namespace morva::guide
{
/** The text of a key in a language (an index outside 0..4 reads English); empty for a key the
    text source does not hold. */
juce::String guideText (std::string_view key, int language);

/** The text source holds the key. */
bool hasGuideText (std::string_view key);

/** Every key of the text source, in sorted order (for tests and tools). */
std::vector<std::string_view> guideTextKeys();
} // namespace morva::guide
