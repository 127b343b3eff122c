#pragma once

#include <juce_core/juce_core.h>

namespace morva::game
{

inline constexpr int uiTextRows = 52, uiTextLanguages = 5;

/** The game's short interface texts by row and game language (0 ja, 1 en, 2 zh, 3 ko, 4 es),
    as UTF-8; an empty cell is "". Generated at build time from assets/strings/ui_text.tsv,
    the one place the texts are kept. */
extern const char* const uiTextTable[uiTextRows][uiTextLanguages];

/** The text of a row in a language; "" for a row or language outside the table. */
juce::String getUiText (int row, int language);

} // namespace morva::game
