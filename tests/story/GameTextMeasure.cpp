/*
 * Gives the story tests the game's own views of its data: stored scripts parsed by the game's
 * scene reader together with counts of how their bytes are laid out, the cast ids in cast-kind
 * order, glyph advances from the game's glyph font, and the interface string table. GlyphAdvances
 * holds one GlyphFont built for a language, and both sumOfAdvances and missing go through advance.
 */
#include "story/GameTextMeasure.h"

#include "game/sprites/GameSprites.h"
#include "game/sprites/NamedImages.h"
#include "game/story/SceneScript.h"
#include "game/text/UiText.h"
#include "ui/look/NamedResources.h"

namespace morva::storytest
{
// Each index is both the entry's place in this array and the column handed to the font and string
// table; CastNamesTest takes gameLanguages[3] and checks that its code is ko.
const std::array<GameLanguage, 5> gameLanguages { {
    { 0, "ja", "hime_scenes_txt" },
    { 1, "en", "hime_scenes_en_txt" },
    { 2, "zh", "hime_scenes_zh_txt" },
    { 3, "ko", "hime_scenes_ko_txt" },
    { 4, "es", "hime_scenes_es_txt" },
} };

StoredScript readStoredScript (const char* resourceName)
{
    StoredScript script;
    int size = 0;
    const char* data = getNamedResource (resourceName, size);
    if (data == nullptr || size <= 0)
        return script;

    // The flag only records a UTF-8 byte order mark (EF BB BF) at the start.
    script.hasByteOrderMark = size >= 3 && (juce::uint8) data[0] == 0xef && (juce::uint8) data[1] == 0xbb && (juce::uint8) data[2] == 0xbf;
    // Counts each LF without a CR before it, so a file with CRLF endings throughout counts 0, and
    // "a\r\nb\n" counts 1.
    for (int i = 0; i < size; ++i)
        if (data[i] == '\n' && (i == 0 || data[i - 1] != '\r'))
            ++script.lineFeedsWithoutCarriageReturn;

    script.scenes = morva::game::parseSceneScript (juce::String::fromUTF8 (data, size));
    return script;
}

const juce::StringArray& castIds()
{
    // Built once, on the first call, from the sprite table's cast ids; later calls return that
    // same array.
    static const juce::StringArray ids = []
    {
        juce::StringArray out;
        for (int kind = 0; kind < morva::game::GameSprites::castKinds; ++kind)
            out.add (morva::game::GameSprites::castId (kind));
        return out;
    }();
    return ids;
}

GlyphAdvances::GlyphAdvances (int gameLanguage)
    : font (gameLanguage, morva::game::GlyphRasteriser::forStoredTypeface (morva::game::loadNamedTypeface ("BestTenDOT_otf")))
{
}

std::optional<int> GlyphAdvances::advance (juce::juce_wchar cp) const
{
    // A null glyph means no table and no stored typeface draws the code point, and it is reported
    // as nullopt.
    if (const auto* g = font.findGlyph ((std::uint32_t) cp))
        return (int) g->advance;
    return std::nullopt;
}

int GlyphAdvances::sumOfAdvances (const juce::String& line) const
{
    int sum = 0;
    for (auto p = line.getCharPointer(); ! p.isEmpty(); ++p)
        sum += advance (*p).value_or (0);
    return sum;
}

juce::String GlyphAdvances::missing (const juce::String& text) const
{
    juce::String out;
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        if (*p != '\n' && ! advance (*p).has_value())
            out += juce::String::charToString (*p);
    return out;
}

int GameStrings::numRows() const
{
    return morva::game::uiTextRows;
}

juce::String GameStrings::cell (int row, int gameLanguage) const
{
    // The language is clamped to 0..4, so -1 reads the ja column and 7 reads the es column.
    return morva::game::getUiText (row, juce::jlimit (0, 4, gameLanguage));
}
} // namespace morva::storytest
