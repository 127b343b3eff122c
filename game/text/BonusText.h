#pragma once

#include "GlyphFont.h"
#include "core/PlayRecords.h"

namespace morva::game
{

/** The lit dots of a text in the glyph font, for the Super King POS show's big word: a dot
    for every set pixel of every glyph (its pen position plus the column, the row, the index of
    its character), and the range of their x. A character without a glyph draws nothing but
    still counts in the indexes. */
BonusTextLayout makeBonusTextLayout (const GlyphFont& font, const juce::String& text);

} // namespace morva::game
