// The eight friends go by one set of names in every language: the Latin names that their name
// cards, speaker labels, MEMORIES rows and the ending's labels draw (game/core/CastNames.h).
// A story text that spelled a friend in katakana, hanzi or hangul would put a second name under
// the label of the first. The texts are read from the stored scripts and the game's string
// table, as the game reads them.
#include "story/GameTextMeasure.h"

#include "game/core/CastNames.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

using namespace morva::storytest;

namespace
{
/** The friends as the game's cast data has them: id and shown name, by cast kind. */
struct Friend
{
    juce::String id, name;
};

std::vector<Friend> friends()
{
    std::vector<Friend> out;
    for (int kind = 0; kind < castIds().size(); ++kind)
        out.push_back ({ castIds()[kind], juce::String::fromUTF8 (morva::game::getCastDisplayName (kind)) });
    return out;
}

/** How the Japanese, Chinese and Korean texts spelled the friends before they took the Latin
    names (the story as of commit 399b7aa): the forms a translation drifting back to its own
    spelling takes. The Korean forms also tell how each name is read, which the particles after
    it follow. */
struct FormerSpelling
{
    const char* id;
    const char* ja;
    const char* zh;
    const char* ko;
};
const FormerSpelling formerSpellings[] {
    { "rumbo", "\xe3\x83\xab\xe3\x83\xb3\xe3\x83\x9c", "\xe4\xbc\xa6\xe6\xb3\xa2", "\xeb\xa3\xb8\xeb\xb3\xb4" },             // ルンボ 伦波 룸보
    { "pidge", "\xe3\x83\x94\xe3\x83\x83\xe3\x82\xb8", "\xe7\x9a\xae\xe5\x90\x89", "\xed\x94\xbc\xec\xa7\x80" },             // ピッジ 皮吉 피지
    { "mossa", "\xe3\x83\xa2\xe3\x83\x83\xe3\x82\xb5", "\xe8\x8e\xab\xe8\x8e\x8e", "\xeb\xaa\xa8\xec\x82\xac" },             // モッサ 莫莎 모사
    { "tesk", "\xe3\x83\x86\xe3\x82\xb9\xe3\x82\xaf", "\xe6\xb3\xb0\xe6\x96\xaf\xe5\x85\x8b", "\xed\x85\x8c\xec\x8a\xa4\xed\x81\xac" }, // テスク 泰斯克 테스크
    { "vonny", "\xe3\x83\x9c\xe3\x83\x8b\xe3\x83\xbc", "\xe5\x8d\x9a\xe5\xa6\xae", "\xeb\xb3\xb4\xeb\x8b\x88" },             // ボニー 博妮 보니
    { "quib", "\xe3\x82\xaf\xe3\x82\xa4\xe3\x83\x96", "\xe5\xa5\x8e\xe5\xb8\x83", "\xed\x80\xb4\xeb\xb8\x8c" },              // クイブ 奎布 퀴브
    { "zarra", "\xe3\x82\xb6\xe3\x83\xa9", "\xe6\x89\x8e\xe6\x8b\x89", "\xec\x9e\x90\xeb\x9d\xbc" },                         // ザラ 扎拉 자라
    { "kelp", "\xe3\x82\xb1\xe3\x83\xab\xe3\x83\x97", "\xe5\x87\xaf\xe6\x99\xae", "\xec\xbc\x88\xed\x94\x84" },              // ケルプ 凯普 켈프
};

juce::String utf8 (const char* text) { return juce::String::fromUTF8 (text); }

/** A text on one line of a failure message, its line breaks written as in the story source. */
juce::String oneLine (const juce::String& text) { return text.replace ("\n", "|"); }

bool isKatakana (juce::juce_wchar c) { return (c >= 0x30a1 && c <= 0x30fa) || c == 0x30fc; }
bool isHanzi (juce::juce_wchar c) { return c >= 0x4e00 && c <= 0x9fff; }
bool isHangul (juce::juce_wchar c) { return c >= 0xac00 && c <= 0xd7a3; }
bool isLatinLetter (juce::juce_wchar c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

/** The longest runs of characters of one script in a text. */
juce::StringArray runsOf (const juce::String& text, bool (*inRun) (juce::juce_wchar))
{
    juce::StringArray runs;
    juce::String run;
    for (auto p = text.getCharPointer(); ; ++p)
    {
        const auto c = *p;
        if (c != 0 && inRun (c))
        {
            run += juce::String::charToString (c);
            continue;
        }
        if (run.isNotEmpty())
            runs.add (run);
        run.clear();
        if (c == 0)
            return runs;
    }
}

/** Korean particles that a name takes directly after it. The pairs differ by the name's final
    sound as read: the first of each after a consonant, the second after a vowel. The longer
    forms come first, so that a word is told by its whole particle (이야 before 이). */
const std::pair<const char*, const char*> koreanParticlePairs[] {
    { "\xec\x9d\xb4\xec\x97\x90\xec\x9a\x94", "\xec\x98\x88\xec\x9a\x94" }, // 이에요 / 예요
    { "\xec\x9d\xb4\xeb\x9d\xbc\xea\xb3\xa0", "\xeb\x9d\xbc\xea\xb3\xa0" }, // 이라고 / 라고
    { "\xec\x9d\xb4\xeb\x9e\x91", "\xeb\x9e\x91" },             // 이랑 / 랑
    { "\xec\x9d\xb4\xec\x95\xbc", "\xec\x95\xbc" },             // 이야 / 야
    { "\xec\x9c\xbc\xeb\xa1\x9c", "\xeb\xa1\x9c" },             // 으로 / 로
    { "\xec\x9d\x80", "\xeb\x8a\x94" },                         // 은 / 는
    { "\xec\x9d\xb4", "\xea\xb0\x80" },                         // 이 / 가
    { "\xec\x9d\x84", "\xeb\xa5\xbc" },                         // 을 / 를
    { "\xea\xb3\xbc", "\xec\x99\x80" },                         // 과 / 와
    { "\xec\x95\x84", "\xec\x95\xbc" },                         // 아 / 야 (calling someone)
};

/** A Korean word that is a former spelling, alone or with a particle: a name, not a word that
    merely begins like one (자라서 "growing up", 보니까 "seeing that"). */
bool isKoreanNameWord (const juce::String& run, const juce::String& former)
{
    if (! run.startsWith (former))
        return false;
    const auto rest = run.substring (former.length());
    if (rest.isEmpty())
        return true;
    for (const auto& [afterConsonant, afterVowel] : koreanParticlePairs)
        if (rest == utf8 (afterConsonant) || rest == utf8 (afterVowel))
            return true;
    for (const auto* other : { "\xec\x9d\x98", "\xeb\x8f\x84", "\xeb\xa7\x8c", "\xec\x97\x90\xea\xb2\x8c", "\xed\x95\x9c\xed\x85\x8c", "\xec\x94\xa8" }) // 의 도 만 에게 한테 씨
        if (rest == utf8 (other))
            return true;
    return false;
}

/** Does the Korean reading end in a consonant (a final under its last syllable)? */
bool readingEndsInConsonant (const juce::String& hangul)
{
    const auto last = hangul.getLastCharacter();
    return isHangul (last) && (last - 0xac00) % 28 != 0;
}

/** Is the name in the text as a word of its own (not inside a longer Latin word)? */
bool namesAsWord (const juce::String& text, const juce::String& name, int* endOfFirst = nullptr)
{
    for (int at = text.indexOf (name); at >= 0; at = text.indexOf (at + 1, name))
    {
        const auto end = at + name.length();
        if ((at == 0 || ! isLatinLetter (text[at - 1])) && ! isLatinLetter (text[end]))
        {
            if (endOfFirst != nullptr)
                *endOfFirst = end;
            return true;
        }
    }
    return false;
}

/** Every text of a scene that the game can show, keyed by its place in the scene. */
std::map<juce::String, juce::String> shownTexts (const StoryScene& s)
{
    std::map<juce::String, juce::String> texts;
    auto add = [&] (const juce::String& key, const juce::String& text)
    {
        if (text.isNotEmpty())
            texts[key] = text;
    };
    add ("name", s.name);
    for (int i = 0; i < s.pages.size(); ++i)
        add ("page " + juce::String (i), s.pages[i]);
    for (int i = 0; i < s.done.size(); ++i)
        add ("done " + juce::String (i), s.done[i]);
    add ("ask", s.ask);
    add ("yes", s.yes);
    add ("no", s.no);
    add ("choice left", s.choiceLeft);
    add ("choice right", s.choiceRight);
    add ("menu", s.menu);
    for (const auto& [key, caption] : s.captions)
        add ("cap." + key, caption);
    return texts;
}

/** Calls visit for every text the game shows in a language: the story and the string table. */
void forEveryShownText (const GameLanguage& language, const std::function<void (const juce::String& where, const juce::String& text)>& visit)
{
    for (const auto& s : readStoredScript (language.script).scenes)
        for (const auto& [key, text] : shownTexts (s))
            visit (juce::String (language.code) + " " + s.id + " " + key, text);
    const GameStrings strings;
    for (int row = 0; row < strings.numRows(); ++row)
        visit (juce::String (language.code) + " string row " + juce::String (row), strings.cell (row, language.index));
}

struct Findings
{
    juce::String text;
    int count = 0;

    void add (const juce::String& where, const juce::String& what)
    {
        ++count;
        text << "\n  " << where << ": " << what;
    }
};
} // namespace

TEST (CastNames, TheFormerSpellingsAreOfTheGamesFriends)
{
    // Guards the table below the tests against a misspelt id: each row must be a friend.
    std::set<juce::String> ids;
    for (const auto& f : friends())
        ids.insert (f.id);
    EXPECT_EQ (ids.size(), 8u);
    for (const auto& former : formerSpellings)
        EXPECT_EQ (ids.count (former.id), 1u) << former.id;
    for (const auto& f : friends())
        EXPECT_TRUE (f.name.containsOnly ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") && f.name.isNotEmpty())
            << f.id << ": the shown names are Latin words, which every language's glyphs draw";
}

TEST (CastNames, NoShownTextSpellsAFriendTheFormerWay)
{
    Findings problems;
    for (const auto& language : gameLanguages)
    {
        forEveryShownText (language, [&] (const juce::String& where, const juce::String& text)
        {
            for (const auto& former : formerSpellings)
            {
                for (const auto& run : runsOf (text, isKatakana))
                    if (run.contains (utf8 (former.ja)))
                        problems.add (where, utf8 (former.ja) + " for " + former.id + " in \"" + oneLine (text) + "\"");
                for (const auto& run : runsOf (text, isHanzi))
                    if (run.contains (utf8 (former.zh)))
                        problems.add (where, utf8 (former.zh) + " for " + former.id + " in \"" + oneLine (text) + "\"");
                for (const auto& run : runsOf (text, isHangul))
                    if (isKoreanNameWord (run, utf8 (former.ko)))
                        problems.add (where, utf8 (former.ko) + " for " + former.id + " in \"" + oneLine (text) + "\"");
            }
        });
    }
    EXPECT_EQ (problems.count, 0) << problems.text;
}

TEST (CastNames, EveryLanguageNamesTheSameFriendsInEachText)
{
    // A translation names a friend wherever the others do, by the one name: so a friend spelled
    // in any other way, in any script, is missed here.
    std::vector<StoredScript> scripts;
    for (const auto& language : gameLanguages)
        scripts.push_back (readStoredScript (language.script));
    ASSERT_FALSE (scripts[0].scenes.empty());

    auto namedIn = [] (const juce::String& text)
    {
        juce::StringArray named;
        for (const auto& f : friends())
            if (namesAsWord (text, f.name))
                named.add (f.name);
        return named.joinIntoString (", ");
    };

    Findings problems;
    int textsNamingAFriend = 0;
    for (size_t i = 0; i < scripts[0].scenes.size(); ++i)
    {
        std::vector<std::map<juce::String, juce::String>> texts;
        for (const auto& script : scripts)
            texts.push_back (i < script.scenes.size() ? shownTexts (script.scenes[i]) : std::map<juce::String, juce::String> {});
        for (const auto& [key, baseText] : texts[0])
        {
            const auto named = namedIn (baseText);
            bool anyNames = named.isNotEmpty();
            for (const auto& language : gameLanguages)
            {
                const auto& inLanguage = texts[(size_t) language.index];
                const auto found = inLanguage.find (key);
                const auto theirs = found == inLanguage.end() ? juce::String() : namedIn (found->second);
                anyNames = anyNames || theirs.isNotEmpty();
                if (theirs != named)
                    problems.add (juce::String (language.code) + " " + scripts[0].scenes[i].id + " " + key,
                                  "names {" + theirs + "} where ja names {" + named + "}");
            }
            textsNamingAFriend += anyNames ? 1 : 0;
        }
    }
    EXPECT_GT (textsNamingAFriend, 60) << "the friends call each other by name in many texts";
    EXPECT_EQ (problems.count, 0) << problems.text;
}

TEST (CastNames, KoreanParticlesFollowTheNamesAsTheyAreRead)
{
    // A Korean reader reads "Kelp" as the former spelling reads; the particle after it has the
    // form for that final sound (Kelp는, not Kelp은).
    std::map<juce::String, bool> endsInConsonant;
    for (const auto& former : formerSpellings)
        for (const auto& f : friends())
            if (f.id == former.id)
                endsInConsonant[f.name] = readingEndsInConsonant (utf8 (former.ko));

    const auto& korean = gameLanguages[3];
    ASSERT_STREQ (korean.code, "ko");
    Findings problems;
    int particlesSeen = 0;
    forEveryShownText (korean, [&] (const juce::String& where, const juce::String& text)
    {
        for (const auto& [name, consonant] : endsInConsonant)
        {
            for (int from = 0;;)
            {
                int end = 0;
                const auto rest = text.substring (from);
                if (! namesAsWord (rest, name, &end))
                    break;
                from += end;
                const auto after = runsOf (rest.substring (end), isHangul);
                if (after.isEmpty() || ! isHangul (rest[end]))
                    continue;
                for (const auto& [afterConsonant, afterVowel] : koreanParticlePairs)
                {
                    const auto right = utf8 (consonant ? afterConsonant : afterVowel);
                    const auto wrong = utf8 (consonant ? afterVowel : afterConsonant);
                    if (after[0].startsWith (right) || after[0].startsWith (wrong))
                    {
                        ++particlesSeen;
                        if (! after[0].startsWith (right))
                            problems.add (where, name + wrong + " should be " + name + right + " in \"" + oneLine (text) + "\"");
                        break;
                    }
                }
            }
        }
    });
    EXPECT_GT (particlesSeen, 5);
    EXPECT_EQ (problems.count, 0) << problems.text;
}
