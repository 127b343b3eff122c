/*
 * Bounds-checks row and language before indexing the generated table, then decodes the UTF-8 cell.
 */
#include "UiText.h"

namespace morva::game
{

juce::String getUiText (int row, int language)
{
    if (row < 0 || row >= uiTextRows || language < 0 || language >= uiTextLanguages)
        return {};
    return juce::String::fromUTF8 (uiTextTable[row][language]);
}

} // namespace morva::game
