#pragma once

#include <juce_core/juce_core.h>

namespace morva::game
{

/** The heroine's lines that stay in Japanese whatever the game language. They are drawn with
    the glyphs built into the game (GlyphChoice::builtInOnly), so they look the same in every
    language. */
enum class HeroineLine
{
    stageCodeFirst,    ///< the stage code panel after a game over
    stageCodeSecond,
    codeEntryFirst,    ///< the title's stage-code entry
    codeEntrySecond,
    codeEntryWrong     ///< the entry's answer to a wrong code
};

inline constexpr int heroineLineCount = 5;

/** The lines as UTF-8, by HeroineLine. Generated at build time from
    assets/strings/heroine_lines.tsv, the one place they are kept. */
extern const char* const heroineLineTable[heroineLineCount];

juce::String getHeroineLine (HeroineLine line);

} // namespace morva::game
