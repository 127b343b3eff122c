// The story script reader and the translation merge.

#include "game/story/GameLanguage.h"
#include "game/story/SceneScript.h"
#include "game/story/StoredScripts.h"

#include <gtest/gtest.h>

using namespace morva::game;

namespace
{
// Reads the bytes as UTF-8, so escaped multi-byte literals in the tables come through as the
// intended characters. Scripts and expected values both pass through it, so each comparison
// matches like with like.
juce::String utf8 (const char* text)
{
    return juce::String::fromUTF8 (text);
}

// Joins with "/" so that empty entries still take a slot: {"", "kelp", ""} becomes "/kelp/". This
// lets a table check positions and padding as well as contents.
juce::String joined (const juce::StringArray& list)
{
    return list.joinIntoString ("/");
}

// Number lists are joined with "," instead, so rescue thresholds read as "2,4,8,16". An empty
// vector gives an empty string.
juce::String joined (const std::vector<int>& list)
{
    juce::StringArray items;
    for (int n : list)
        items.add (juce::String (n));
    return items.joinIntoString (",");
}

/** One field of a scene as text, so that a table can name what it checks. */
juce::String field (const StoryScene& s, const juce::String& name)
{
    // Each name picks one StoryScene member. Flags are cast to int so they print as "0" or "1",
    // the form the tables expect.
    if (name == "name") return s.name;
    if (name == "stage") return juce::String (s.stage);
    if (name == "every") return juce::String (s.every);
    if (name == "whenBefore") return juce::String ((int) s.whenBefore);
    if (name == "card") return juce::String ((int) s.card);
    if (name == "pool") return juce::String ((int) s.pool);
    if (name == "autoAdvance") return juce::String ((int) s.autoAdvance);
    if (name == "roulette") return juce::String ((int) s.roulette);
    if (name == "minna") return juce::String ((int) s.minna);
    if (name == "typeB") return juce::String ((int) s.typeB);
    if (name == "quitMode") return juce::String (s.quitMode);
    if (name == "chara") return s.chara;
    if (name == "here") return joined (s.here);
    if (name == "pages") return joined (s.pages);
    if (name == "speakers") return joined (s.speakers);
    if (name == "songs") return joined (s.songs);
    if (name == "fx") return joined (s.fx);
    if (name == "done") return joined (s.done);
    if (name == "ask") return s.ask;
    if (name == "menu") return s.menu;
    // The two answers are joined with "|" so that an empty right answer still shows, as in "OK|".
    if (name == "choice") return s.choiceLeft + "|" + s.choiceRight;
    if (name == "demo") return s.demo;
    if (name == "bg") return s.bg;
    if (name == "rescue") return joined (s.rescue);
    // Each caption becomes key=text, in the order the captions container yields them. The merge
    // table expects "one=1/three=III/two=II", so it relies on that order.
    if (name == "captions")
    {
        juce::StringArray items;
        for (const auto& [key, text] : s.captions)
            items.add (key + "=" + text);
        return joined (items);
    }
    // A mistyped field name fails only the current case and returns an empty string. The
    // comparison then fails too, rather than a wrong table row passing silently.
    ADD_FAILURE() << "no field " << name;
    return {};
}
} // namespace

// Each case parses a whole script and checks the order of scene ids plus the first scene's name.
// This covers the three line-end styles, header trimming and the lines the reader skips.
TEST (SceneScript, HeadersCommentsAndLineEnds)
{
    // A null firstName means the name is not checked. An empty string checks that the first scene
    // got no name.
    struct Case { const char* what; const char* script; const char* ids; const char* firstName; };
    const Case cases[] {
        { "CR LF", "# comment\r\n[a]\r\nname=one\r\n\r\n[b]\r\n", "a/b", "one" },
        { "LF", "# comment\n[a]\nname=one\n\n[b]\n", "a/b", "one" },
        { "CR", "# comment\r[a]\rname=one\r\r[b]\r", "a/b", "one" },
        { "no end after the last line", "[a]\nname=one", "a", "one" },
        { "blanks inside the brackets are trimmed", "[ story 10 ]\nname=one", "story 10", "one" },
        { "no closing bracket takes the rest of the line", "[open  \nname=one", "open", "one" },
        { "text after the closing bracket is dropped", "[a]x]\nname=one", "a", "one" },
        { "a repeated id opens another scene", "[a]\nname=one\n[a]\nname=two", "a/a", "one" },
        { "key lines before the first header are dropped", "name=lost\n[a]\n", "a", "" },
        { "only a first character makes a comment", "[a]\n #name=x\nname=one", "a", "one" },
        { "a line starting with a blank is no header", " [b]\n[a]\nname=one", "a", "one" },
        { "a comment may hold brackets", "#[b]\n[a]\nname=one", "a", "one" },
        { "a line without = is ignored", "[a]\nname one\nname=one", "a", "one" },
        { "a byte-order mark does not hide the first header", "\xef\xbb\xbf[a]\nname=one", "a", "one" },
        { "an empty text", "", "", nullptr },
    };

    for (const auto& c : cases)
    {
        // Labels any failure inside this iteration with the case description, since all cases
        // share one test.
        SCOPED_TRACE (c.what);
        const auto scenes = parseSceneScript (utf8 (c.script));
        juce::StringArray ids;
        for (const auto& s : scenes)
            ids.add (s.id);
        EXPECT_EQ (joined (ids), c.ids);
        // The name is read only when one is expected and a scene exists. The empty-text case has
        // neither and checks only that the id list is "".
        if (c.firstName != nullptr && ! scenes.empty())
        {
            EXPECT_EQ (scenes.front().name, c.firstName);
        }
    }
}

// Each line is placed alone under a header [s], and one field is read back as text. Unknown keys
// must still leave exactly one scene with default values, as "unknown=5" shows with stage 0.
TEST (SceneScript, KeysAndTheirValues)
{
    struct Case { const char* line; const char* field; const char* expected; };
    const Case cases[] {
        // Keys: case and blanks around them do not matter; the first = splits.
        { "Stage = 7", "stage", "7" },
        { "NAME=  a = b  ", "name", "a = b" },
        { "unknown=5", "stage", "0" },
        // Numbers read as C reads them, saturating instead of overflowing, then clamped.
        { "stage=25 # the second one", "stage", "25" },
        { "stage=  +30x", "stage", "30" },
        { "stage=no digits", "stage", "0" },
        { "stage=600", "stage", "512" },
        { "stage=-4", "stage", "0" },
        { "stage=99999999999999999999", "stage", "512" },
        { "stage=4294967297", "stage", "512" },
        { "stage=-99999999999999999999", "stage", "0" },
        { "every=300", "every", "255" },
        { "every=4294967296", "every", "255" },
        { "every=12", "every", "12" },
        // Words in any case; anything else takes the default meaning.
        { "when=BEFORE", "whenBefore", "1" },
        { "when=after", "whenBefore", "0" },
        { "when=soon", "whenBefore", "0" },
        { "quit=YES", "quitMode", "1" },
        { "quit=No", "quitMode", "2" },
        { "quit=none", "quitMode", "0" },
        { "quit=MAP", "quitMode", "3" },
        { "quit=", "quitMode", "1" },
        { "quit=whatever", "quitMode", "1" },
        { "type=B", "typeB", "1" },
        { "type=a", "typeB", "0" },
        { "card=2", "card", "1" },
        { "card=0", "card", "0" },
        { "pool=x", "pool", "0" },
        { "auto=-1", "autoAdvance", "1" },
        { "roulette=1", "roulette", "1" },
        { "minna=1", "minna", "1" },
        // Ids and names lower-cased where the reader compares them.
        { "chara= Kelp,Pidge ", "chara", "kelp,pidge" },
        { "here= Kelp, ,PIDGE,", "here", "kelp/pidge" },
        { "demo= Stack", "demo", "stack" },
        { "bg=BLACK", "bg", "black" },
        { "fx= Planes ", "fx", "planes" },
        { "cap.Top Left = a|b", "captions", "top left= a\nb" },
        // Texts keep their blanks; "|" is a line break, except in choice= where it splits.
        { "page= a|b ", "pages", " a\nb " },
        { "page.Kelp = hi", "speakers", "kelp" },
        { "page.=hi", "speakers", "" },
        { "ask= sure?|really? ", "ask", " sure?\nreally? " },
        { "menu=one|two", "menu", "one\ntwo" },
        { "done=x|y", "done", "x\ny" },
        { "choice= OK ", "choice", "OK|" },
        { "choice= Yes | No | Maybe ", "choice", "Yes|No | Maybe" },
        // Songs and rescue thresholds may be written full-width.
        { "song= \xef\xbc\xa3\xef\xbc\x95\xef\xbc\x9a\xef\xbc\x92 R \xe2\x99\xaf" "C5\xe3\x80\x80", "songs", "C5:2 R #C5" },
        { "rescue=\xef\xbc\x91\xef\xbc\x8c\xef\xbc\x90\xef\xbc\x90\xef\xbc\x90", "rescue", "1" },
        { "rescue=8\xe3\x80\x81" "4\xe3\x83\xbb" "8, 16,2", "rescue", "2,4,8,16" },
        { "rescue=0,-3,x,", "rescue", "" },
        { "rescue=99999999999,5", "rescue", "5,2147483647" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.line);
        // The header and trailing newline make every case a complete one-scene script, so only the
        // key line varies.
        const auto scenes = parseSceneScript ("[s]\n" + utf8 (c.line) + "\n");
        // ASSERT_EQ returns from the whole test, not just this iteration. A wrong scene count
        // therefore skips all later cases.
        ASSERT_EQ (scenes.size(), 1u);
        EXPECT_EQ (field (scenes[0], c.field), utf8 (c.expected));
    }
}

// Lines are read in order under one scene, checking which keys accumulate, which replace and which
// attach to the latest page.
TEST (SceneScript, RepeatedKeysAppendReplaceOrFollowThePage)
{
    struct Case { const char* what; const char* lines; const char* field; const char* expected; };
    const Case cases[] {
        { "pages append with their speakers", "page=a\npage.kelp=b\npage=c", "speakers", "/kelp/" },
        { "a song before the first page is page 0's", "song=C5\npage=a\npage=b", "songs", "C5" },
        { "the last song of a page wins", "page=a\nsong=C5\nsong=D5", "songs", "D5" },
        { "songs are padded up to their page", "page=a\npage=b\npage=c\nsong=E5", "songs", "//E5" },
        { "effects follow the page too", "page=a\npage=b\nfx=Kick", "fx", "/kick" },
        { "done pages append", "done=a\ndone=b", "done", "a/b" },
        { "a caption name keeps its last text", "cap.x=a\ncap.X=b\ncap.y=c", "captions", "x=b/y=c" },
        { "here starts again", "here=kelp\nhere=pidge", "here", "pidge" },
        { "rescue starts again", "rescue=4,8\nrescue=16", "rescue", "16" },
        { "other keys keep the last value", "name=a\nname=b", "name", "b" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // No trailing newline is added here, so each case also exercises a last line without an
        // end.
        const auto scenes = parseSceneScript ("[s]\n" + utf8 (c.lines));
        ASSERT_EQ (scenes.size(), 1u);
        EXPECT_EQ (field (scenes[0], c.field), utf8 (c.expected));
    }
}

// Each input is converted and compared; the cases include the edges of the block that is mapped
// and one character just past it.
TEST (SceneScript, ToHalfWidthTrimmed)
{
    struct Case { const char* in; const char* out; };
    const Case cases[] {
        { "\xef\xbc\x81\xef\xbd\x9e", "!~" },              // the ends of the full-width block
        { "\xef\xbd\x9f", "\xef\xbd\x9f" },                // one past it stays
        { "\xe3\x80\x80" "a\xe3\x80\x80" "b\xe3\x80\x80", "a b" }, // ideographic spaces, then trimmed
        { "F\xe2\x99\xaf" "4", "F#4" },
        { "\xe3\x81\x82", "\xe3\x81\x82" },
        { "", "" },
    };
    // Streaming c.in attaches the raw input to a failure message, which helps when the bytes are
    // not printable.
    for (const auto& c : cases)
        EXPECT_EQ (toHalfWidthTrimmed (utf8 (c.in)), utf8 (c.out)) << c.in;
}

// Six scenes, each built to show one query result, are parsed together, so ids and flags of one
// scene must not leak into the next.
TEST (SceneScript, RecordQueries)
{
    const auto scenes = parseSceneScript (utf8 ("[tip_stack]\nchara=kelp\ntype=b\ndemo=learn\n"
                                                "[d]\ntype=b\ndemo=king\nchara=kelp\nsong=C5\npage=x\n"
                                                "[hint_x]\nchara=kelp\n"
                                                "[lore30]\nchara=kelp\n"
                                                "[duo]\nchara= kelp, ,pidge\npage=x\nsong=C5\nrescue=8\n"
                                                "[quiet]\nrescue=8\nwhen=before\n"));
    ASSERT_EQ (scenes.size(), 6u);
    // std::tie makes a tuple of const references, so the structured binding names the six scenes
    // without copying them.
    const auto& [tip, demo, hint, lore, duo, quiet] = std::tie (scenes[0], scenes[1], scenes[2], scenes[3], scenes[4], scenes[5]);

    // Per these expectations, the tip_ scene and the type b demo scene both give kind 1, the hint_
    // scene 2, and the two-character scene 3. The lore30 scene and the scene with no chara give 0.
    EXPECT_EQ (tip.getWindowKind(), 1);
    EXPECT_EQ (demo.getWindowKind(), 1);
    EXPECT_EQ (hint.getWindowKind(), 2);
    EXPECT_EQ (lore.getWindowKind(), 0);
    EXPECT_EQ (quiet.getWindowKind(), 0);
    EXPECT_EQ (duo.getWindowKind(), 3);

    EXPECT_TRUE (demo.isDemo());
    EXPECT_FALSE (tip.isDemo()) << "the lesson is a type b scene but no play demo";
    // The demo scene has both song=C5 and a page, yet hasSong must stay false.
    EXPECT_FALSE (demo.hasSong()) << "demos never sing";
    EXPECT_TRUE (duo.hasSong());
    // The blank entry between the commas is dropped and the names come back trimmed.
    EXPECT_EQ (duo.getCharaList(), juce::StringArray ({ "kelp", "pidge" }));
    EXPECT_TRUE (duo.isRescueMilestone());
    // Both scenes have rescue=8; only when=before separates them here.
    EXPECT_FALSE (quiet.isRescueMilestone()) << "shown before its stage";

    EXPECT_TRUE (isLoreSceneId ("uwasa2_512"));
    // "Lore30" fails while a lower-case id passes, so no case folding happens before the compare.
    EXPECT_FALSE (isLoreSceneId ("Lore30")) << "ids compare exactly";
}

TEST (SceneScript, TranslationsLayTheirTextsOverTheBase)
{
    // The base holds three scenes: two with id "s" and one with "S". This lets the merge show both
    // that duplicates are all updated and that ids are case sensitive.
    const auto base = parseSceneScript (utf8 (
        "[s]\nname=N\nstage=40\nchara=kelp,pidge\npage.kelp=a\nsong=C5\npage.pidge=b\nfx=kick\npage=c\n"
        "ask=A\nyes=Y\nno=O\nmenu=M\nchoice=L|R\ncap.one=1\ncap.two=2\nrescue=8\ndone=d\n"
        "[s]\npage=second\n[S]\npage=upper\n"));

    struct Case { const char* what; const char* translation; const char* field; const char* expected; };
    const Case cases[] {
        { "fewer pages cut the speakers", "[s]\npage=A", "speakers", "kelp" },
        { "fewer pages", "[s]\npage=A", "pages", "A" },
        { "more pages get plain speakers", "[s]\npage.rumbo=A\npage=B\npage=C\npage=D", "speakers", "kelp/pidge//" },
        { "no pages keep the base pages", "[s]\nname=n", "pages", "a/b/c" },
        { "done pages replace whole", "[s]\ndone=x\ndone=y", "done", "x/y" },
        { "an empty text keeps the base", "[s]\nname=\nask=", "name", "N" },
        { "a text replaces", "[s]\nmenu=m|n", "menu", "m\nn" },
        { "a left answer alone clears the right one", "[s]\nchoice=Si", "choice", "Si|" },
        { "no answers keep both", "[s]\npage=A", "choice", "L|R" },
        { "captions merge by name", "[s]\ncap.two=II\ncap.three=III", "captions", "one=1/three=III/two=II" },
        { "stage, songs, effects and thresholds stay", "[s]\nstage=99\nsong=D5\nfx=bread\nrescue=1", "stage", "40" },
        { "songs stay", "[s]\nsong=D5\npage=A", "songs", "C5" },
        { "effects stay", "[s]\npage=A\nfx=bread", "fx", "/kick" },
        { "thresholds stay", "[s]\nrescue=1", "rescue", "8" },
        { "an unknown scene is dropped", "[t]\npage=A\nname=T", "name", "N" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The merge changes its first argument in place, so each case starts from a fresh copy of
        // the base.
        auto scenes = base;
        mergeSceneTexts (scenes, parseSceneScript (utf8 (c.translation)));
        // The scene count stays at three even when the translation names an unknown id, so merging
        // never adds scenes.
        ASSERT_EQ (scenes.size(), 3u);
        EXPECT_EQ (field (scenes[0], c.field), utf8 (c.expected));
    }

    auto scenes = base;
    // One translated scene for "s" is applied to both base scenes with that id.
    mergeSceneTexts (scenes, parseSceneScript ("[s]\npage=both\n"));
    EXPECT_EQ (joined (scenes[1].pages), "both") << "every base scene of the id takes the texts";
    EXPECT_EQ (joined (scenes[2].pages), "upper") << "ids compare exactly";
}

TEST (SceneScript, StoredTranslationsCoverTheBaseScenes)
{
    // The Japanese script serves as the base. If it is missing, value_or gives an empty text, the
    // parse gives no scenes, and the ASSERT stops the test.
    const auto base = parseSceneScript (readStoredText (storedScriptName (japanese)).value_or (juce::String()));
    ASSERT_FALSE (base.empty());

    // This walks every language value from english to spanish as plain ints, so those constants
    // must be contiguous.
    for (int language = english; language <= spanish; ++language)
    {
        SCOPED_TRACE (storedScriptName (language));
        const auto text = readStoredText (storedScriptName (language));
        ASSERT_TRUE (text.has_value());
        const auto translation = parseSceneScript (*text);
        // Each translation must list the same scenes as the base, in the same order, compared by
        // position and exact id.
        ASSERT_EQ (translation.size(), base.size());
        for (size_t i = 0; i < base.size(); ++i)
            EXPECT_EQ (translation[i].id, base[i].id);
    }
    // Language numbers outside that range still yield a name: -3 gives the plain base name and 9
    // the Spanish one.
    EXPECT_EQ (storedScriptName (-3), "hime_scenes_txt");
    EXPECT_EQ (storedScriptName (9), "hime_scenes_es_txt");
    // A name with no stored text gives an empty optional, not an empty string.
    EXPECT_FALSE (readStoredText ("hime_scenes_fr_txt").has_value());
}
