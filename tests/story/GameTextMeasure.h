#pragma once

// Widths of game texts as the game's 10 x 13 font lays them out, and the game's string table.

#include <juce_core/juce_core.h>

#include <array>
#include <map>
#include <optional>

namespace morva::storytest
{
/** The game's languages in its own order, with their script resources. */
struct GameLanguage
{
    int index;
    const char* code;
    const char* script;
};
extern const std::array<GameLanguage, 5> gameLanguages;

/** Glyph advances in font pixels for one game language: its own glyph table, then the common
    table, then the stored typeface the game's fallback rasterises. A font pixel is two screen
    pixels in dialogue text, and a cell is ten font pixels. */
class GlyphAdvances
{
public:
    explicit GlyphAdvances (int gameLanguage);

    /** The advance of a code point, or nothing when no glyph draws it. */
    std::optional<int> advance (juce::juce_wchar codePoint) const;

    /** The sum of the advances of a one-line text (characters without a glyph add nothing). */
    int sumOfAdvances (const juce::String& line) const;

    /** The characters of a text that no glyph draws. */
    juce::String missing (const juce::String& text) const;

private:
    int language;
};

/** The game's string table: 52 rows of five cells (ja, en, zh, ko, es). */
class GameStrings
{
public:
    GameStrings();
    int numRows() const { return (int) rows.size(); }
    bool hasRow (int row) const { return rows.count (row) != 0; }
    juce::String cell (int row, int gameLanguage) const;

private:
    std::map<int, std::array<juce::String, 5>> rows;
};
} // namespace morva::storytest
