#pragma once

// The stored scripts as the game reads them, widths of game texts as the game's 10 x 13 font
// lays them out, and the game's string table: thin views over the game's own reader
// (parseSceneScript), glyph font and interface text table.

#include "game/story/StoryRecords.h"
#include "game/text/GlyphFont.h"

#include <juce_core/juce_core.h>

#include <array>
#include <optional>
#include <vector>

namespace morva::storytest
{
using morva::game::StoryScene;

/** The game's languages in its own order, with their script resources. */
struct GameLanguage
{
    int index;
    const char* code;
    const char* script;
};
extern const std::array<GameLanguage, 5> gameLanguages;

/** A stored script: its scenes as the game's reader makes them, and how its bytes are laid out. */
struct StoredScript
{
    std::vector<StoryScene> scenes;
    bool hasByteOrderMark = false;
    int lineFeedsWithoutCarriageReturn = 0;
};

/** The script of a stored resource; no scenes when the resource is missing. */
StoredScript readStoredScript (const char* resourceName);

/** The eight cast ids in cast-kind order. */
const juce::StringArray& castIds();

/** An answer button text given by choice= (either side). */
inline bool hasChoice (const StoryScene& s) { return s.choiceLeft.isNotEmpty() || s.choiceRight.isNotEmpty(); }

/** Glyph advances in font pixels for one game language, as the game's glyph font finds them:
    its own glyph table, then the common table, then the stored typeface. A font pixel is two
    screen pixels in dialogue text, and a cell is ten font pixels. */
class GlyphAdvances
{
public:
    explicit GlyphAdvances (int gameLanguage);

    /** The advance of a code point, or nothing when no glyph draws it. */
    std::optional<int> advance (juce::juce_wchar codePoint) const;

    /** The sum of the advances of a one-line text (characters without a glyph add nothing). */
    int sumOfAdvances (const juce::String& line) const;

    /** The characters of a text that no glyph draws (line breaks aside). */
    juce::String missing (const juce::String& text) const;

private:
    morva::game::GlyphFont font;
};

/** The game's string table: 52 rows of five cells (ja, en, zh, ko, es). */
class GameStrings
{
public:
    int numRows() const;
    bool hasRow (int row) const { return row >= 0 && row < numRows(); }
    juce::String cell (int row, int gameLanguage) const;
};
} // namespace morva::storytest
