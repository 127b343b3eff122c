/*
 * Reads a scene script into StoryScene records. The text is split into lines; a "[id]" line starts
 * a new scene, and each "key=value" line after it is applied to the newest scene through the key
 * table, or through the "page." and "cap." prefixes. Lines starting with "#", lines without "=",
 * and keys before any header are skipped. `mergeSceneTexts` lays a translated script's texts over
 * the base scenes with matching ids. The half-width conversion and the saturating integer reader
 * serve the key rules and are also exported.
 */
#include "SceneScript.h"

#include <algorithm>
#include <limits>

namespace morva::game
{
namespace
{
//==============================================================================
// Values

juce::String withLineBreaks (const juce::String& raw)
{
    // "a|b" becomes two lines, "a" and "b".
    return raw.replaceCharacter ('|', '\n');
}

bool isFlagSet (const juce::String& value)
{
    // Only a nonzero number counts: "1" and "-2" are set, while "yes" reads as 0 and is not.
    return parseScriptInteger (value) != 0;
}

/** song= and fx= belong to the page written last (the first page before any page=). */
void setForCurrentPage (juce::StringArray& list, const StoryScene& scene, const juce::String& value)
{
    // A song= after the third page goes to index 2, and the list is padded with two empty entries
    // to reach it.
    const int index = std::max (0, scene.pages.size() - 1);
    while (list.size() <= index)
        list.add ({});
    list.set (index, value);
}

void addPage (StoryScene& scene, const juce::String& raw, const juce::String& speaker)
{
    scene.pages.add (withLineBreaks (raw));
    // Speakers are kept parallel to pages, one entry each, empty when unnamed.
    scene.speakers.add (speaker);
}

void readHere (StoryScene& scene, const juce::String& value)
{
    scene.here.clear();
    // "Aki, ,Bo" becomes "aki" and "bo": the value is lowercased, items are trimmed and blanks
    // removed.
    scene.here.addTokens (value.toLowerCase(), ",", {});
    scene.here.trim();
    scene.here.removeEmptyStrings();
}

void readChoice (StoryScene& scene, const juce::String& value)
{
    const int bar = value.indexOfChar ('|');
    // "Yes | No" gives "Yes" and "No"; without a bar the whole value is the left choice and the
    // right one is empty.
    scene.choiceLeft = bar < 0 ? value : value.substring (0, bar).trim();
    scene.choiceRight = bar < 0 ? juce::String() : value.substring (bar + 1).trim();
}

int readQuitMode (const juce::String& value)
{
    if (value.equalsIgnoreCase ("no"))
        return 2;
    if (value.equalsIgnoreCase ("none"))
        return 0;
    if (value.equalsIgnoreCase ("map"))
        return 3;
    // Anything else, including an empty value, reads as mode 1.
    return 1;
}

/** Thresholds may be written with full-width digits and Japanese separators. */
void readRescue (StoryScene& scene, const juce::String& raw)
{
    // Full-width digits become ASCII, and the two separator characters become commas before the
    // split.
    const auto value = toHalfWidthTrimmed (raw).replaceCharacter ((juce::juce_wchar) 0x3001, ',')
                                               .replaceCharacter ((juce::juce_wchar) 0x30fb, ',');
    juce::StringArray items;
    items.addTokens (value, ",", {});

    scene.rescue.clear();
    // Zero, negative and repeated thresholds are dropped and the rest sorted: "30,10,10,0" gives
    // 10 and 30.
    for (const auto& item : items)
        if (const int n = parseScriptInteger (item.trim());
            n > 0 && std::find (scene.rescue.begin(), scene.rescue.end(), n) == scene.rescue.end())
            scene.rescue.push_back (n);
    std::sort (scene.rescue.begin(), scene.rescue.end());
}

//==============================================================================
// Keys. Each rule gets the raw value (everything after the first "="); most trim it.

using KeySetter = void (*) (StoryScene&, const juce::String& raw);

struct KeyRule
{
    const char* key;
    KeySetter set;
};

// Keys arrive lowercased and must match exactly; an unknown key is ignored. A key given twice sets
// its field again, except page= and done=, which add an entry each time.
const KeyRule keyRules[] {
    { "name", [] (StoryScene& s, const juce::String& v) { s.name = v.trim(); } },
    { "stage", [] (StoryScene& s, const juce::String& v) { s.stage = std::clamp (parseScriptInteger (v), 0, 512); } },
    { "when", [] (StoryScene& s, const juce::String& v) { s.whenBefore = v.trim().equalsIgnoreCase ("before"); } },
    { "card", [] (StoryScene& s, const juce::String& v) { s.card = isFlagSet (v); } },
    { "chara", [] (StoryScene& s, const juce::String& v) { s.chara = v.trim().toLowerCase(); } },
    { "page", [] (StoryScene& s, const juce::String& v) { addPage (s, v, {}); } },
    { "song", [] (StoryScene& s, const juce::String& v) { setForCurrentPage (s.songs, s, toHalfWidthTrimmed (v)); } },
    { "fx", [] (StoryScene& s, const juce::String& v) { setForCurrentPage (s.fx, s, v.trim().toLowerCase()); } },
    { "pool", [] (StoryScene& s, const juce::String& v) { s.pool = isFlagSet (v); } },
    { "here", [] (StoryScene& s, const juce::String& v) { readHere (s, v.trim()); } },
    { "auto", [] (StoryScene& s, const juce::String& v) { s.autoAdvance = isFlagSet (v); } },
    { "ask", [] (StoryScene& s, const juce::String& v) { s.ask = withLineBreaks (v); } },
    { "yes", [] (StoryScene& s, const juce::String& v) { s.yes = withLineBreaks (v); } },
    { "no", [] (StoryScene& s, const juce::String& v) { s.no = withLineBreaks (v); } },
    { "choice", [] (StoryScene& s, const juce::String& v) { readChoice (s, v.trim()); } },
    { "quit", [] (StoryScene& s, const juce::String& v) { s.quitMode = readQuitMode (v.trim()); } },
    { "type", [] (StoryScene& s, const juce::String& v) { s.typeB = v.trim().equalsIgnoreCase ("b"); } },
    { "demo", [] (StoryScene& s, const juce::String& v) { s.demo = v.trim().toLowerCase(); } },
    { "bg", [] (StoryScene& s, const juce::String& v) { s.bg = v.trim().toLowerCase(); } },
    { "menu", [] (StoryScene& s, const juce::String& v) { s.menu = withLineBreaks (v); } },
    { "every", [] (StoryScene& s, const juce::String& v) { s.every = std::clamp (parseScriptInteger (v), 0, 255); } },
    { "roulette", [] (StoryScene& s, const juce::String& v) { s.roulette = isFlagSet (v); } },
    { "minna", [] (StoryScene& s, const juce::String& v) { s.minna = isFlagSet (v); } },
    { "rescue", [] (StoryScene& s, const juce::String& v) { readRescue (s, v); } },
    { "done", [] (StoryScene& s, const juce::String& v) { s.done.add (withLineBreaks (v)); } },
};

void applyKey (StoryScene& scene, const juce::String& key, const juce::String& raw)
{
    // The key was lowercased in `readLine`, so "page.Aki" gives the speaker "aki".
    if (key.startsWith ("page."))
    {
        addPage (scene, raw, key.substring (5).trim());
        return;
    }
    if (key.startsWith ("cap."))
    {
        // A later caption with the same name replaces the earlier one.
        scene.captions[key.substring (4).trim()] = withLineBreaks (raw);
        return;
    }
    for (const auto& rule : keyRules)
        if (key == rule.key)
        {
            rule.set (scene, raw);
            return;
        }
}

//==============================================================================
// Lines

/** Lines end in CR LF, LF or CR; the line ends are not part of the lines. */
juce::StringArray splitLines (const juce::String& text)
{
    juce::StringArray lines;
    auto p = text.getCharPointer();
    // Only a mark at the very start of the text is skipped.
    if (*p == (juce::juce_wchar) 0xfeff) // a byte-order mark would hide the first header
        ++p;

    auto start = p;
    while (! p.isEmpty())
    {
        const auto c = *p;
        if (c != '\r' && c != '\n')
        {
            ++p;
            continue;
        }
        lines.add (juce::String (start, p));
        ++p;
        // CR LF ends one line, while a lone CR or LF ends one each, so "a\n\nb" keeps an empty
        // middle line.
        if (c == '\r' && *p == '\n')
            ++p;
        start = p;
    }
    // The last line is kept even without a line end.
    if (start != p)
        lines.add (juce::String (start, p));
    return lines;
}

juce::String headerId (const juce::String& line)
{
    const auto rest = line.substring (1);
    const int close = rest.indexOfChar (']');
    // "[ intro ]" gives "intro"; without a closing bracket the rest of the line is the id.
    return (close < 0 ? rest : rest.substring (0, close)).trim();
}

void readLine (std::vector<StoryScene>& scenes, const juce::String& line)
{
    // Lines are not trimmed, so "#" and "[" only count in the first column.
    if (line.isEmpty() || line[0] == '#')
        return;

    if (line[0] == '[')
    {
        scenes.emplace_back().id = headerId (line);
        return;
    }

    // Only the first "=" splits, so values may contain "=".
    const int equals = line.indexOfChar ('=');
    if (equals < 0 || scenes.empty())
        return;
    applyKey (scenes.back(), line.substring (0, equals).trim().toLowerCase(), line.substring (equals + 1));
}

//==============================================================================
// Merging

void mergeInto (StoryScene& base, const StoryScene& text)
{
    if (! text.pages.isEmpty())
    {
        base.pages = text.pages;
        // Base speakers are kept and the list is fitted to the new page count: three named pages
        // and a four-page translation leave the fourth speaker empty.
        while (base.speakers.size() < base.pages.size())
            base.speakers.add ({});
        base.speakers.removeRange (base.pages.size(), base.speakers.size());
    }
    if (! text.done.isEmpty())
        base.done = text.done;

    // Empty translated texts keep the base text; songs, fx and flags are never taken from the
    // translation.
    for (auto member : { &StoryScene::ask, &StoryScene::yes, &StoryScene::no, &StoryScene::menu, &StoryScene::name })
        if ((text.*member).isNotEmpty())
            base.*member = text.*member;

    // Both sides are taken together, so a translation naming only one side clears the other.
    if (text.choiceLeft.isNotEmpty() || text.choiceRight.isNotEmpty())
    {
        base.choiceLeft = text.choiceLeft;
        base.choiceRight = text.choiceRight;
    }

    for (const auto& [name, caption] : text.captions)
        base.captions[name] = caption;
}
} // namespace

//==============================================================================
std::vector<StoryScene> parseSceneScript (const juce::String& text)
{
    std::vector<StoryScene> scenes;
    for (const auto& line : splitLines (text))
        readLine (scenes, line);
    return scenes;
}

void mergeSceneTexts (std::vector<StoryScene>& base, const std::vector<StoryScene>& translation)
{
    // Each translated scene updates every base scene with its id; ids with no match are ignored.
    for (const auto& text : translation)
        for (auto& scene : base)
            if (scene.id == text.id)
                mergeInto (scene, text);
}

juce::String toHalfWidthTrimmed (const juce::String& text)
{
    juce::String out;
    out.preallocateBytes (text.getNumBytesAsUTF8());
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        auto c = p.getAndAdvance();
        // Full-width ASCII forms are moved down to ASCII, so a full-width "1" becomes "1"; two
        // more characters become a space and "#".
        if (c >= 0xff01 && c <= 0xff5e)
            c -= 0xfee0;
        else if (c == 0x3000)
            c = ' ';
        else if (c == 0x266f)
            c = '#';
        out += juce::String::charToString (c);
    }
    return out.trim();
}

int parseScriptInteger (const juce::String& text)
{
    auto p = text.getCharPointer();
    // Leading spaces and tab-to-CR control characters are skipped, then one sign is allowed.
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;

    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;

    // Past the int range the value only saturates, so one more than INT_MAX is enough to hold.
    constexpr auto limit = (std::int64_t) std::numeric_limits<int>::max() + 1;
    std::int64_t value = 0;
    // Reading stops at the first non-digit: " 12abc" gives 12, and "abc" gives 0.
    for (; *p >= '0' && *p <= '9'; ++p)
        value = std::min (limit, value * 10 + (*p - '0'));

    // "99999999999" saturates to INT_MAX, and its negative reaches INT_MIN exactly, because the
    // held value can be INT_MAX + 1.
    return (int) std::clamp (negative ? -value : value,
                             (std::int64_t) std::numeric_limits<int>::min(),
                             (std::int64_t) std::numeric_limits<int>::max());
}

} // namespace morva::game
