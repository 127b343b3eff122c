/*
 * Parses a scene script into ScriptScene records: readSceneScript splits the text into lines,
 * starts a scene at each [id] header and hands each key=value line to readKey for the latest
 * scene. readKey sets flags and numbers for the keys it knows and passes every other key to
 * readText, which treats it as shown text. Blank lines, lines starting with '#', lines without '='
 * and key lines before the first header are dropped. song and fx values attach to the latest page
 * read, so their order among the page lines matters; the ScriptScene helpers then derive demo,
 * song and window kind from the parsed fields.
 */
#include "story/SceneScriptReader.h"

#include "ui/look/NamedResources.h"

#include <algorithm>

namespace morva::storytest
{
namespace
{
// A value stays on one script line, with '|' standing for a line break: "a|b" becomes two lines.
juce::String withLineBreaks (const juce::String& value) { return value.replaceCharacter ('|', '\n'); }

// Text that is not a nonzero integer, such as "yes", reads as off, because getIntValue yields 0
// for it.
bool isNonZero (const juce::String& value) { return value.trim().getIntValue() != 0; }

void setAtCurrentPage (juce::StringArray& list, const ScriptScene& scene, const juce::String& value)
{
    // The slot is that of the last page read so far, or 0 before any page. The list is padded with
    // empty strings up to it, so a song after the third page lands at index 2, with slots 0 and 1
    // left empty.
    const int index = std::max (0, scene.pages.size() - 1);
    while (list.size() <= index)
        list.add ({});
    list.set (index, value);
}

void readRescue (ScriptScene& scene, const juce::String& raw)
{
    scene.rescue.clear();
    // After full-width forms become ASCII, the ideographic comma (U+3001) and the katakana middle
    // dot (U+30FB) also separate items.
    auto text = toHalfWidthTrimmed (raw).replaceCharacter ((juce::juce_wchar) 0x3001, ',')
                                        .replaceCharacter ((juce::juce_wchar) 0x30fb, ',');
    juce::StringArray items;
    items.addTokens (text, ",", "");
    for (const auto& item : items)
    {
        const int v = item.trim().getIntValue();
        // Zero, negative and non-numeric items and repeats are skipped: "3,1,x,3" keeps 3 and 1,
        // and sorting then gives 1,3.
        if (v > 0 && std::find (scene.rescue.begin(), scene.rescue.end(), v) == scene.rescue.end())
            scene.rescue.push_back (v);
    }
    std::sort (scene.rescue.begin(), scene.rescue.end());
}

void readText (ScriptScene& scene, const juce::String& key, const juce::String& raw)
{
    // Every text value is kept raw here, including values whose keys match none of the branches
    // below.
    scene.rawTexts.push_back (raw);
    if (key == "page" || key.startsWith ("page."))
    {
        scene.pages.add (withLineBreaks (raw));
        // speakers stays parallel to pages: "page" gives an empty speaker and "page.x" gives "x".
        scene.speakers.add (key == "page" ? juce::String() : key.fromFirstOccurrenceOf ("page.", false, false).trim());
    }
    else if (key == "name")
        scene.name = raw.trim();
    else if (key == "ask")
        scene.ask = withLineBreaks (raw);
    else if (key == "yes")
        scene.yes = withLineBreaks (raw);
    else if (key == "no")
        scene.no = withLineBreaks (raw);
    else if (key == "menu")
    {
        scene.hasMenu = true;
        scene.menu = withLineBreaks (raw);
    }
    else if (key == "done")
        scene.done.add (withLineBreaks (raw));
    else if (key.startsWith ("cap."))
        scene.captions[key.fromFirstOccurrenceOf ("cap.", false, false).trim()] = withLineBreaks (raw);
    else if (key == "choice")
    {
        scene.hasChoice = true;
        const auto value = raw.trim();
        // "choice=L|R" splits at the first '|'. Without a '|', the whole value is the left side
        // and the right side is empty.
        scene.choiceLeft = value.containsChar ('|') ? value.upToFirstOccurrenceOf ("|", false, false).trim() : value;
        scene.choiceRight = value.containsChar ('|') ? value.fromFirstOccurrenceOf ("|", false, false).trim() : juce::String();
    }
}

void readKey (ScriptScene& scene, const juce::String& key, const juce::String& raw)
{
    // Most keys take the trimmed value; song and rescue get the raw text, which toHalfWidthTrimmed
    // converts before it trims.
    const auto value = raw.trim();
    if (key == "stage")
        scene.stage = juce::jlimit (0, 512, value.getIntValue());
    else if (key == "when")
        scene.whenBefore = value.equalsIgnoreCase ("before");
    else if (key == "card")
        scene.card = isNonZero (value);
    else if (key == "chara")
        scene.chara = value.toLowerCase();
    else if (key == "song")
        setAtCurrentPage (scene.songs, scene, toHalfWidthTrimmed (raw));
    else if (key == "fx")
        setAtCurrentPage (scene.fx, scene, value.toLowerCase());
    else if (key == "pool")
        scene.pool = isNonZero (value);
    else if (key == "here")
    {
        // A later here= line replaces the earlier one. Items are lowercased and trimmed, and empty
        // items are removed, so "A, ,b" gives a and b.
        scene.here.clear();
        scene.here.addTokens (value.toLowerCase(), ",", "");
        scene.here.trim();
        scene.here.removeEmptyStrings();
    }
    else if (key == "auto")
        scene.autoAdvance = isNonZero (value);
    else if (key == "quit")
    {
        scene.hasQuit = true;
        // Case is ignored: "no" gives 2, "none" 0 and "map" 3, and anything else, including an
        // empty value, gives 1.
        scene.quitMode = value.equalsIgnoreCase ("no") ? 2 : value.equalsIgnoreCase ("none") ? 0 : value.equalsIgnoreCase ("map") ? 3 : 1;
    }
    else if (key == "type")
        scene.typeB = value.equalsIgnoreCase ("b");
    else if (key == "demo")
        scene.demo = value.toLowerCase();
    else if (key == "bg")
        scene.bg = value.toLowerCase();
    else if (key == "every")
        scene.every = juce::jlimit (0, 255, value.getIntValue());
    else if (key == "roulette")
        scene.roulette = isNonZero (value);
    else if (key == "minna")
        scene.minna = isNonZero (value);
    else if (key == "rescue")
        readRescue (scene, raw);
    else
        readText (scene, key, raw);
}
} // namespace

juce::String toHalfWidthTrimmed (const juce::String& text)
{
    juce::String out;
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        auto c = *p;
        // Full-width forms U+FF01..U+FF5E map to ASCII by subtracting 0xFEE0 (U+FF21 'Ａ' becomes
        // U+0041 'A'). The ideographic space becomes a space and the music sharp sign becomes '#'.
        if (c >= 0xff01 && c <= 0xff5e)
            c -= 0xfee0;
        else if (c == 0x3000)
            c = ' ';
        else if (c == 0x266f)
            c = '#';
        out += juce::String::charToString (c);
    }
    // Trimming after the conversion also removes converted ideographic spaces at either end.
    return out.trim();
}

const juce::StringArray& castIds()
{
    static const juce::StringArray ids { "rumbo", "pidge", "mossa", "tesk", "vonny", "quib", "zarra", "kelp" };
    return ids;
}

juce::StringArray ScriptScene::getCharaList() const
{
    juce::StringArray list;
    list.addTokens (chara, ",", "");
    list.trim();
    list.removeEmptyStrings();
    return list;
}

bool ScriptScene::isDemo() const
{
    // Only type b scenes whose demo is one of these four names count as demos.
    return typeB && juce::StringArray { "stack", "chain", "king", "time" }.contains (demo);
}

bool ScriptScene::hasSong() const
{
    // Needs a character, no demo and at least one nonempty song slot; the empty padding that
    // setAtCurrentPage adds never counts as a song.
    return chara.isNotEmpty() && ! isDemo()
           && std::any_of (songs.begin(), songs.end(), [] (const juce::String& s) { return s.isNotEmpty(); });
}

int ScriptScene::getWindowKind() const
{
    // The rules run in order and the first match wins: a tip_ scene with a chara gives 1, and a
    // hint_ scene without a chara gives 2, not 0.
    if (isDemo() || (typeB && demo == "learn") || id.startsWith ("tip_"))
        return 1;
    if (id.startsWith ("hint_"))
        return 2;
    if (chara.isEmpty() || id.startsWith ("lore") || id.startsWith ("uwasa"))
        return 0;
    return 3;
}

ScriptFile readSceneScript (const char* data, size_t size)
{
    ScriptFile file;
    // Null data gives a file with no scenes and no counts.
    if (data == nullptr)
        return file;
    const auto text = juce::String::fromUTF8 (data, (int) size);
    file.hasByteOrderMark = size >= 3 && (unsigned char) data[0] == 0xef && (unsigned char) data[1] == 0xbb
                            && (unsigned char) data[2] == 0xbf;
    for (size_t i = 0; i < size; ++i)
        if (data[i] == '\n' && (i == 0 || data[i - 1] != '\r'))
            ++file.lineFeedsWithoutCarriageReturn;

    juce::StringArray lines;
    // Lines split at either break style, so no line keeps a trailing '\r'.
    lines.addLines (text);
    for (const auto& line : lines)
    {
        // Lines are not trimmed first, so an indented '#' line that holds '=' is read as a key
        // line.
        if (line.isEmpty() || line.startsWithChar ('#'))
            continue;
        if (line.startsWithChar ('['))
        {
            ScriptScene scene;
            // "[intro] x" gives the id "intro"; without a ']', the id is the rest of the line.
            scene.id = line.substring (1).upToFirstOccurrenceOf ("]", false, false).trim();
            file.scenes.push_back (std::move (scene));
            continue;
        }
        if (! line.containsChar ('=') || file.scenes.empty())
            continue;
        // The key is trimmed and lowercased. The value is everything after the first '=', so a
        // value may itself contain '='.
        readKey (file.scenes.back(), line.upToFirstOccurrenceOf ("=", false, false).trim().toLowerCase(),
                 line.fromFirstOccurrenceOf ("=", false, false));
    }
    return file;
}

ScriptFile readStoredScript (const char* resourceName)
{
    int size = 0;
    const char* data = getNamedResource (resourceName, size);
    return readSceneScript (data, (size_t) size);
}
} // namespace morva::storytest
