// The stored story scripts and the game's string table, held against what the game does with
// them: the scenes its selection, lessons, colour-restore show and ending look up, the cast and
// speakers it can put on stage, the songs its sound chip sings, the captions its demos show,
// the windows its texts must fit (measured by the glyph advances the game lays out) and the
// translations it lays over the base script.
#include "story/GameTextMeasure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

using namespace morva::storytest;

namespace
{
// The scene order the game's script holds (the translations hold the same).
const juce::StringArray sceneOrder {
    "story10", "story20", "roulette", "minna", "minna_mile", "tip_stack", "tip_chain", "tip_time", "tip_king",
    "lore30", "lore60", "lore90", "lore120", "lore150", "lore180", "lore210", "lore240", "uwasa_hikari",
    "hint_otetsuki", "hint_ranking", "hint_guide", "hint_charge", "hint_fever", "chara_kelp", "hint_241", "hint_queue",
    "chara_pidge", "hint_hurry", "chara_zarra", "hint_miss", "chara_tesk", "hint_medal", "chara_mossa", "hint_beat",
    "chara_rumbo", "chara_quib", "chara_vonny", "hint_fast", "hint_drag", "hint_double", "hint_nokori", "hint_posbonus",
    "duo_zarra_kelp", "duo_mossa_pidge", "duo_tesk_vonny", "duo_zarra_mossa", "gather_all", "duo_mossa_quib",
    "duo_zarra_tesk", "duo_vonny_pidge", "duo_kelp_quib", "duo_rumbo_tesk", "duo_zarra_kelp2", "duo_mossa_vonny",
    "duo_tesk_pidge", "duo_zarra_quib", "duo_kelp_zarra", "song_yubisaki", "song_march", "duo_kelp_pidge",
    "duo_pidge_kelp", "uwasa_vonny", "uwasa_king", "uwasa_map", "uwasa_door", "again_kelp", "again_kelp2", "again_pidge",
    "again_pidge2", "again_zarra", "again_zarra2", "again_tesk", "again_tesk2", "again_mossa", "again_mossa2",
    "again_rumbo", "again_rumbo2", "again_quib", "again_quib2", "again_vonny", "again_vonny2", "learn", "color256",
    "ending", "story257", "hint_l2color", "hint_l2page", "uwasa2_bimsy", "uwasa2_512", "hint_l2memo", "uwasa2_iro",
    "uwasa2_book", "story480", "duo2_mossa_kelp", "duo2_tesk_zarra", "duo2_pidge_rumbo", "duo2_quib_vonny",
    "duo2_zarra_kelp",
};

// One cell is 10 px, so a dialogue line holds 12 × 10 = 120 px; a line under a hanging indent
// holds 11 × 10 = 110 px.
constexpr int cell = 10;          // font pixels of advance in one cell
constexpr int lineCells = 12;     // a dialogue line; an indented line has one cell less
constexpr int windowLines = 4;    // a normal dialogue window
// checkLines uses these two counts. A page gets 2 lines in the ending and in any gathering, and 4
// lines otherwise; a done page always gets 2.
constexpr int lowWindowLines = 2; // gatherings, done pages over the map, the ending
// A caption under the key "end" gets captionLines - 1 = 2 lines.
constexpr int captionLines = 3;   // a demo caption; the end caption holds its menu row too
// The left button allows 4 × 10 = 40 px of text and the right button 5 × 10 = 50 px. A scene with
// quit=3 has one button, which is held to the right button's width.
constexpr int leftButtonCells = 4, rightButtonCells = 5;
// Compared with twice a title's advance minus 2. A title of 113 px gives 224 and fits; a title of
// 114 px gives 226 and is cut.
constexpr int memoriesTitlePixels = 224; // a MEMORIES row at scale 2

// Every script is read once, on first use, in gameLanguages order, and kept for the rest of the
// run. The tests index this vector by language.index, so each language's index must match its
// position in gameLanguages.
const std::vector<StoredScript>& storedScripts()
{
    static const std::vector<StoredScript> scripts = []
    {
        std::vector<StoredScript> out;
        for (const auto& language : gameLanguages)
            out.push_back (readStoredScript (language.script));
        return out;
    }();
    return scripts;
}

// The script at position 0 is the base: most checks run on it, and the translation test compares
// every other language against it.
const StoredScript& baseScript() { return storedScripts()[0]; }

// Linear search that returns the first scene with the id, or nullptr when there is none. The
// pointer points into the static vector, so it stays valid across tests.
const StoryScene* findScene (const StoredScript& file, const juce::String& id)
{
    for (const auto& scene : file.scenes)
        if (scene.id == id)
            return &scene;
    return nullptr;
}

// Stages up to 256 count as lap 1 and higher stages as lap 2. Stage 0 also falls in lap 1.
int lapOf (int stage) { return stage <= 256 ? 1 : 2; }

// Three or more cast ids make a gathering. Gatherings get the low window, may use here= and may
// use the dialogue fx.
bool isGathering (const StoryScene& scene) { return scene.getCharaList().size() >= 3; }

// Splits at each line feed. Empty tokens between consecutive line feeds are kept, so a blank line
// still counts against the window's line limit.
juce::StringArray linesOf (const juce::String& text)
{
    juce::StringArray lines;
    lines.addTokens (text, "\n", "");
    return lines;
}

/** Problems found, one per line, for a readable failure message. */
struct Problems
{
    juce::String text;
    int count = 0;

    // Problems are collected instead of failing at the first one, so a single failed expectation
    // can list every bad scene at once.
    void add (const juce::String& where, const juce::String& what)
    {
        ++count;
        text << "\n  " << where << ": " << what;
    }
};

// Adds one expectation per test. Its failure message is the collected list, one problem per line.
#define EXPECT_NO_PROBLEMS(problems) EXPECT_EQ ((problems).count, 0) << (problems).text

// Visits the pages first, then ask, yes and no when they are set, then the done pages. The kind
// passed along ("page", "ask", "yes", "no" or "done") lets the fit test pick the done pages'
// smaller window.
void forEveryText (const StoryScene& scene, const std::function<void (const juce::String& kind, const juce::String& text)>& visit)
{
    for (const auto& page : scene.pages)
        visit ("page", page);
    for (const auto& [key, text] : std::vector<std::pair<juce::String, juce::String>> { { "ask", scene.ask }, { "yes", scene.yes }, { "no", scene.no } })
        if (text.isNotEmpty())
            visit (key, text);
    for (const auto& page : scene.done)
        visit ("done", page);
}
} // namespace

TEST (StoryScripts, EveryLanguageHoldsTheNinetyEightScenesInOrder)
{
    // Guards the list itself, so a later mismatch can only come from a script.
    ASSERT_EQ (sceneOrder.size(), 98);
    for (const auto& language : gameLanguages)
    {
        // Tags every failure below with the language code, because the same checks repeat for each
        // script.
        SCOPED_TRACE (language.code);
        const auto& script = storedScripts()[(size_t) language.index];
        EXPECT_FALSE (script.hasByteOrderMark);
        EXPECT_EQ (script.lineFeedsWithoutCarriageReturn, 0) << "lines end in CR LF";
        juce::StringArray ids;
        for (const auto& scene : script.scenes)
            ids.add (scene.id);
        // Joining both lists into one string lets a single comparison show the whole order on
        // failure, including missing, extra or moved scenes.
        EXPECT_EQ (ids.joinIntoString (" "), sceneOrder.joinIntoString (" "));
    }
}

TEST (StoryScripts, ScenesTheGameLooksForAreThereAndPlaced)
{
    Problems problems;
    const auto& base = baseScript();
    auto expect = [&] (const juce::String& id, bool ok, const juce::String& what)
    {
        if (! ok)
            problems.add (id, what);
    };
    // Looks only in the base script; the result is null when the id is absent.
    auto scene = [&] (const juce::String& id) { return findScene (base, id); };

    // The fixed scenes are checked for presence first. The checks that follow run only for scenes
    // that were found, so a missing scene reports once instead of crashing.
    for (const auto* id : { "story10", "ending", "color256", "learn", "hint_ranking" })
        expect (id, scene (id) != nullptr, "missing");
    // story10 must be an after-scene of a lap-1 stage (1 to 256), neither before= nor pool.
    if (const auto* s = scene ("story10"))
        expect (s->id, s->stage >= 1 && s->stage <= 256 && ! s->whenBefore && ! s->pool, "the first story scene follows a lap-1 stage");
    for (const auto* id : { "ending", "color256", "learn" })
        if (const auto* s = scene (id))
            expect (id, s->stage == 0, "played by the game itself, never placed on a stage");
    if (const auto* s = scene ("learn"))
        expect (s->id, s->typeB && s->demo == "learn", "the lessons' captions are a type b scene with demo=learn");
    if (const auto* s = scene ("hint_ranking"))
        expect (s->id, s->stage > 0 && ! s->pool && ! s->whenBefore, "a fixed after-scene, so either lap can catch it up");

    const std::pair<const char*, const char*> tips[] { { "tip_stack", "stack" }, { "tip_chain", "chain" }, { "tip_time", "time" }, { "tip_king", "king" } };
    for (const auto& [id, demo] : tips)
        if (const auto* s = scene (id))
            expect (id, s->isDemo() && s->demo == demo && s->stage >= 1 && s->stage <= 256, juce::String ("a lap-1 demo of ") + demo);

    int roulettes = 0, milestones = 0, minnas = 0;
    std::set<int> poolLaps;
    for (const auto& s : base.scenes)
    {
        // A scene placed on a stage, the ending and color256 each need a name.
        if ((s.stage > 0 || s.id == "ending" || s.id == "color256") && s.name.isEmpty())
            problems.add (s.id, "listed in MEMORIES without a name");
        // Demos are left out of the roulette count and rules, so only a dialogue roulette must
        // lack auto= and carry done pages.
        if (s.roulette && ! s.isDemo())
        {
            ++roulettes;
            expect (s.id, ! s.autoAdvance, "an auto= scene would close before its roulette spins");
            expect (s.id, ! s.done.isEmpty(), "a roulette scene speaks again over the opened stage");
        }
        // A rescue list on a fixed after-scene that is not type b counts as a milestone. The
        // MEMORIES title choice in the fit test uses the same condition.
        if (! s.rescue.empty() && ! s.whenBefore && ! s.pool && ! s.typeB)
            ++milestones;
        minnas += s.minna ? 1 : 0;
        if (s.pool)
        {
            poolLaps.insert (lapOf (s.stage));
            expect (s.id, s.stage > 0, "a pool scene needs the stage it is offered from");
        }
        if (s.id.startsWith ("again_"))
        {
            // Takes the id after "again_" and drops everything but lower-case letters, so
            // "again_kelp2" gives "kelp", which must equal the scene's chara.
            const auto cast = s.id.fromFirstOccurrenceOf ("again_", false, false).retainCharacters ("abcdefghijklmnopqrstuvwxyz");
            expect (s.id, s.pool && s.chara == cast, "an again_ scene is a pool scene of its one cast member");
        }
        // An after-scene on stage 256 or 512 is flagged; before= scenes on those stages pass.
        if (! s.whenBefore && (s.stage == 256 || s.stage == 512))
            problems.add (s.id, "the last stage of a lap is followed by the ending");
        // quitMode defaults to 1, so any other value, or a choice, is flagged on a scene without
        // ask=.
        if ((s.quitMode != 1 || hasChoice (s)) && s.ask.isEmpty())
            problems.add (s.id, "quit= and choice= only act on a question (ask=)");
    }
    expect ("roulette", roulettes > 0, "no scene opens the map roulette");
    expect ("rescue", milestones > 0, "no rescue milestone");
    expect ("minna", minnas > 0, "no scene shows the friends card");
    // Pool scenes must come from both laps, and only from those two. Each scene's lap comes from
    // lapOf, so a stray stage-0 pool scene would count as lap 1 as well as being flagged above.
    expect ("pool", poolLaps == std::set<int> { 1, 2 }, "each lap offers pool scenes");

    for (const auto& cast : castIds())
    {
        // Each cast id needs a scene "chara_" + id; when it is missing the rest of that member's
        // checks are skipped.
        const auto* intro = scene ("chara_" + cast);
        expect ("chara_" + cast, intro != nullptr, "missing: pool scenes with this cast need it seen");
        if (intro == nullptr)
            continue;
        expect (intro->id, intro->chara == cast && ! intro->hasSong() && ! intro->pool && ! intro->whenBefore && intro->stage > 0,
                "an introduction: the one cast member, no song, a fixed after-scene");
        // Only lap-1 pool scenes are held to the introduction's stage. A pool scene on the same
        // stage as the introduction is flagged too, because the check is <=.
        for (const auto& s : base.scenes)
            if (s.pool && lapOf (s.stage) == 1 && s.getCharaList().contains (cast) && s.stage <= intro->stage)
                problems.add (s.id, "offered before " + cast + " is introduced");
    }
    EXPECT_NO_PROBLEMS (problems);
}

TEST (StoryScripts, CastSpeakersAndEffectsAreOnesTheGameKnows)
{
    Problems problems;
    const juce::StringArray dialogueEffects { "planes", "allhop", "whistle" };
    const juce::StringArray endingEffects { "yatta", "bread", "kick", "sing", "finale", "arigato" };
    for (const auto& s : baseScript().scenes)
    {
        const auto chara = s.getCharaList();
        // The deduplicated copy has fewer entries than chara exactly when an id repeats, so one
        // size comparison finds duplicates.
        juce::StringArray unique (chara);
        unique.removeDuplicates (false);
        if (unique.size() != chara.size() || chara.size() > 8)
            problems.add (s.id, "chara= lists up to eight different cast members");
        for (const auto& id : chara)
            if (! castIds().contains (id))
                problems.add (s.id, "unknown cast id " + id);
        // An id in here= passes only when it is also listed in chara= and the scene has at least
        // three cast members.
        for (const auto& id : s.here)
            if (! chara.contains (id) || ! isGathering (s))
                problems.add (s.id, "here= names members of a gathering: " + id);

        for (int i = 0; i < s.pages.size(); ++i)
        {
            const auto speaker = s.speakers[i];
            // The ending has its own set of speakers: any cast id, "hime", "lumo" or "all".
            // Elsewhere an empty speaker (a page= page) always passes; a scene without chara=
            // allows only "hime"; otherwise the speaker must be listed in chara=.
            const bool known = s.id == "ending" ? (castIds().contains (speaker) || speaker == "hime" || speaker == "lumo" || speaker == "all")
                                                : (speaker.isEmpty() || (chara.isEmpty() ? speaker == "hime" : chara.contains (speaker)));
            if (! known)
                problems.add (s.id, "page " + juce::String (i) + " has an unknown speaker " + speaker);
        }
        // songs and fx are indexed by page, so either list being longer than pages means a value
        // that no page can carry.
        if (s.fx.size() > s.pages.size() || s.songs.size() > s.pages.size())
            problems.add (s.id, "fx= or song= before any page");
        for (int i = 0; i < s.fx.size(); ++i)
        {
            const auto& fx = s.fx[i];
            if (fx.isEmpty())
                continue;
            // The ending accepts only its own effects. Any other scene accepts the dialogue
            // effects, and only when it is a gathering.
            const bool ok = s.id == "ending" ? endingEffects.contains (fx) : (dialogueEffects.contains (fx) && isGathering (s));
            if (! ok)
                problems.add (s.id, "fx=" + fx + " does nothing on page " + juce::String (i));
        }
        if (! juce::StringArray { "auto", "white", "black" }.contains (s.bg))
            problems.add (s.id, "bg=" + s.bg);
    }

    // The ending: every cast member and the heroine speak, the props follow their speakers,
    // and the finale page is followed by the thank-you page, the last one.
    if (const auto* ending = findScene (baseScript(), "ending"))
    {
        // The ending must give a page to every cast member plus the heroine, who does not appear
        // in castIds.
        for (const auto& speaker : [] { auto all = castIds(); all.add ("hime"); return all; }())
            if (! ending->speakers.contains (speaker))
                problems.add ("ending", speaker + " never speaks");
        const std::pair<const char*, const char*> props[] { { "bread", "tesk" }, { "kick", "quib" }, { "sing", "zarra" } };
        for (const auto& [fx, speaker] : props)
        {
            // Only the first page carrying the effect is checked; its speaker must match.
            const int page = ending->fx.indexOf (fx);
            if (page < 0 || ending->speakers[page] != speaker)
                problems.add ("ending", juce::String ("fx=") + fx + " belongs on a page of " + speaker);
        }
        const int finale = ending->fx.indexOf ("finale");
        // The finale must sit on the second-to-last page, leaving exactly one page after it, and
        // the search from finale + 1 on rejects a second finale.
        if (finale < 0 || finale != ending->pages.size() - 2 || ending->fx.indexOf ("finale", false, finale + 1) >= 0)
            problems.add ("ending", "one finale page, followed by the thank-you page");
    }
    if (const auto* colour = findScene (baseScript(), "color256"))
        for (const auto& speaker : colour->speakers)
            if (speaker.isNotEmpty() && speaker != "hime")
                problems.add ("color256", "the heroine reads these pages, not " + speaker);
    EXPECT_NO_PROBLEMS (problems);
}

TEST (StoryScripts, SongsParseAndStayWithinTheChip)
{
    // Sung Japanese pages reveal one syllable per note: small kana and these signs join the
    // character before them.
    const juce::String smallKana = juce::CharPointer_UTF8 ("\xe3\x81\x81\xe3\x81\x83\xe3\x81\x85\xe3\x81\x87\xe3\x81\x89\xe3\x82\x83\xe3\x82\x85\xe3\x82\x87\xe3\x82\x8e"
                                                           "\xe3\x82\xa1\xe3\x82\xa3\xe3\x82\xa5\xe3\x82\xa7\xe3\x82\xa9\xe3\x83\xa3\xe3\x83\xa5\xe3\x83\xa7\xe3\x83\xae");
    // Plain space, '!' and '?' are listed alongside their wide forms, so either spelling joins the
    // character before it.
    const juce::String joiningSigns = juce::CharPointer_UTF8 ("\xe3\x80\x80 \xe3\x80\x81\xe3\x80\x82\xef\xbc\x81\xef\xbc\x9f!?\xe2\x99\xaa\xe3\x80\x8c\xe3\x80\x8d\xe2\x80\xa6");
    // Counts each character except line feeds, small kana and joining signs, giving the number of
    // notes the page needs.
    auto syllables = [&] (const juce::String& page)
    {
        int n = 0;
        for (auto p = page.getCharPointer(); ! p.isEmpty(); ++p)
            if (*p != '\n' && ! smallKana.containsChar (*p) && ! joiningSigns.containsChar (*p))
                ++n;
        return n;
    };
    // Turns a note name into a MIDI-style key with A4 = 69. For example, "C4" gives 0 + 12 × 4 +
    // 12 = 60, "C#4" gives 61 and "Bb3" gives 11 - 1 + 36 + 12 = 58.
    auto noteKey = [] (const juce::String& name) -> std::optional<int>
    {
        // Semitones above C for the letters A to G, indexed by letter - 'A'.
        static const int semitones[] { 9, 11, 0, 2, 4, 5, 7 };
        // The letter is upper-cased, so "c4" and "C4" are the same note.
        const auto letter = juce::CharacterFunctions::toUpperCase (name[0]);
        if (letter < 'A' || letter > 'G')
            return std::nullopt;
        int key = semitones[letter - 'A'], at = 1;
        if (name[1] == '#' || name[1] == 'b')
            key += name[at++] == '#' ? 1 : -1;
        // At least one digit must follow the letter and optional accidental, and nothing but
        // digits. This rejects "C", "C#" and negative octaves such as "C-1".
        if (! juce::CharacterFunctions::isDigit (name[at]) || ! name.substring (at).containsOnly ("0123456789"))
            return std::nullopt;
        return key + 12 * name.substring (at).getIntValue() + 12;
    };

    Problems problems;
    int sungPages = 0;
    for (const auto& s : baseScript().scenes)
    {
        for (int i = 0; i < s.songs.size(); ++i)
        {
            if (s.songs[i].isEmpty())
                continue;
            ++sungPages;
            const auto where = s.id + " page " + juce::String (i);
            // Each sung page is flagged when its scene has no chara= or is a demo.
            if (s.chara.isEmpty() || s.isDemo())
                problems.add (where, "only a scene with cast on stage sings");
            juce::StringArray tokens;
            // A song is space-separated tokens of the form name or name:length. Repeated spaces
            // leave empty tokens, which are dropped here.
            tokens.addTokens (s.songs[i], " ", "");
            tokens.removeEmptyStrings();
            int notes = 0;
            for (const auto& token : tokens)
            {
                const auto name = token.upToFirstOccurrenceOf (":", false, false).trim();
                // A token without a colon has length 1. A length that is empty ("C4:") or not all
                // digits is reported, and the note is still checked.
                const auto length = token.containsChar (':') ? token.fromFirstOccurrenceOf (":", false, false) : juce::String ("1");
                if (! length.containsOnly ("0123456789") || length.isEmpty())
                    problems.add (where, "bad length in " + token);
                // Rests ("r" or "R") need no syllable and no period, so they are not counted as
                // notes.
                if (name.equalsIgnoreCase ("r"))
                    continue;
                const auto key = noteKey (name);
                if (! key.has_value())
                {
                    problems.add (where, "not a note: " + token);
                    continue;
                }
                ++notes;
                // The pulse voice's period register holds 8..2047 (chip clock 1789773 Hz / 16).
                const double hz = 440.0 * std::pow (2.0, (*key - 69) / 12.0);
                // Example: A4 is 440 Hz, and 1789773 / (440 × 16) ≈ 254.2 rounds to 254, giving
                // period 253, well within range. The limits allow roughly 55 Hz (period 2047) up
                // to about 12.4 kHz (period 8).
                const long period = std::lround (1789773.0 / (hz * 16.0)) - 1;
                if (period < 8 || period > 2047)
                    problems.add (where, token + " is beyond the pulse voice");
            }
            // A song that is only rests counts as empty. Otherwise each note must match one
            // syllable, so the page reveals in step with the song.
            if (notes == 0)
                problems.add (where, "a song without notes");
            else if (notes != syllables (s.pages[i]))
                problems.add (where, juce::String (notes) + " notes for " + juce::String (syllables (s.pages[i])) + " syllables");
        }
    }
    EXPECT_GT (sungPages, 0);
    EXPECT_NO_PROBLEMS (problems);
}

TEST (StoryScripts, DemosAndLessonsFindEveryCaptionTheyShow)
{
    // The caption keys each demo and the lessons look up; every one must be present and non-blank
    // in every language.
    const std::pair<const char*, juce::StringArray> captionsRead[] {
        { "tip_stack", { "title", "pair", "grab", "carry", "merge", "again", "end" } },
        { "tip_chain", { "title", "tap", "star", "fever", "end" } },
        { "tip_time", { "title", "link", "gain", "more", "also", "try", "end" } },
        { "tip_king", { "title", "grab", "merge", "wait", "dock", "press", "release", "end" } },
        { "learn", { "title_order", "order_intro", "order_try", "order_miss", "order_ok", "pos_tap", "king_star", "king_more",
                     "good", "chain_cut", "again" } },
    };
    const GameStrings strings;
    Problems problems;
    for (const auto& language : gameLanguages)
    {
        const auto& script = storedScripts()[(size_t) language.index];
        for (const auto& [id, keys] : captionsRead)
        {
            const auto* s = findScene (script, id);
            const auto where = juce::String (language.code) + " " + id;
            // A missing scene is skipped here; the scene-order test already reports it for each
            // language.
            if (s == nullptr)
                continue;
            for (const auto& key : keys)
                if (s->captions.count (key) == 0 || s->captions.at (key).trim().isEmpty())
                    problems.add (where, "no cap." + key);

            // The end menu's second word is its only tap target: each item must be one word.
            if (s->isDemo())
            {
                // The scene's own menu= wins. Without one, the end menu falls back to string-table
                // rows 6 and 7 in the same language.
                juce::StringArray items;
                if (s->menu.isNotEmpty())
                    items.addTokens (s->menu, "\n", "");
                else
                    items = { strings.cell (6, language.index), strings.cell (7, language.index) };
                // Items are trimmed first, so spaces at either end do not count as a second word.
                items.trim();
                if (items.size() < 2)
                    problems.add (where, "the end menu offers next and again");
                for (const auto& item : items)
                    if (item.containsAnyOf (juce::String (" ") + juce::String::charToString (0x3000)))
                        problems.add (where, "menu item \"" + item + "\" is more than one word");
            }
        }
    }
    EXPECT_NO_PROBLEMS (problems);
}

TEST (StoryScripts, PlaceholdersAreOnesThePagesFillIn)
{
    Problems problems;
    const juce::StringArray placeholders { "{N}", "{n}", "{RIVALS}" };
    for (const auto& language : gameLanguages)
    {
        for (const auto& s : storedScripts()[(size_t) language.index].scenes)
        {
            const auto where = juce::String (language.code) + " " + s.id;
            forEveryText (s, [&] (const juce::String&, const juce::String& text)
            {
                // Every known placeholder is removed first, so any brace left over ("{X}", a lone
                // "{") is reported with its whole text.
                auto rest = text;
                for (const auto& p : placeholders)
                    rest = rest.replace (p, {});
                if (rest.containsAnyOf ("{}"))
                    problems.add (where, "unknown placeholder in \"" + text + "\"");
            });
            // Names, captions, buttons and menus are shown as written.
            juce::StringArray shownAsWritten { s.name, s.choiceLeft, s.choiceRight, s.menu };
            for (const auto& [key, caption] : s.captions)
                shownAsWritten.add (caption);
            for (const auto& text : shownAsWritten)
                if (text.containsAnyOf ("{}"))
                    problems.add (where, "a placeholder where none is filled in: \"" + text + "\"");
        }
    }
    EXPECT_NO_PROBLEMS (problems);
}

TEST (StoryScripts, EveryTextFitsWhereTheGameShowsIt)
{
    const GameStrings strings;
    Problems problems;
    for (const auto& language : gameLanguages)
    {
        const GlyphAdvances advances (language.index);
        // {RIVALS} is filled with the wider of string-table rows 46 and 47, measured with this
        // language's advances, so the check covers the worst case.
        const auto rivals = advances.sumOfAdvances (strings.cell (46, language.index)) >= advances.sumOfAdvances (strings.cell (47, language.index))
                                ? strings.cell (46, language.index)
                                : strings.cell (47, language.index);
        auto filled = [&] (const juce::String& text)
        {
            // Both number placeholders get the widest value the check assumes.
            return text.replace ("{N}", "9,999,999").replace ("{n}", "9,999,999").replace ("{RIVALS}", rivals);
        };
        // Counts the lines after filling placeholders and measures each line in font pixels
        // against the cell limit; it also lists characters the language's font has no glyph for.
        auto checkLines = [&] (const juce::String& where, const juce::String& text, int maxLines, bool hangingIndent)
        {
            const auto lines = linesOf (filled (text));
            if (lines.size() > maxLines)
                problems.add (where, juce::String (lines.size()) + " lines where " + juce::String (maxLines) + " fit: " + text.replace ("\n", "|"));
            // When hanging indent is allowed and the first line starts with the character 0x300c,
            // every later line loses one cell (110 px instead of 120). Captions and menus pass
            // false and keep the full 120 px.
            const bool quoted = hangingIndent && lines[0].startsWithChar (0x300c);
            for (int i = 0; i < lines.size(); ++i)
            {
                const int limit = (lineCells - (quoted && i > 0 ? 1 : 0)) * cell;
                if (advances.sumOfAdvances (lines[i]) > limit)
                    problems.add (where, juce::String (advances.sumOfAdvances (lines[i])) + " px over " + juce::String (limit) + ": " + lines[i]);
                if (advances.missing (lines[i]).isNotEmpty())
                    problems.add (where, "no glyph for " + advances.missing (lines[i]));
            }
        };
        auto checkButton = [&] (const juce::String& where, const juce::String& text, int cells)
        {
            // Only the width is checked; a button text has no line limit.
            if (advances.sumOfAdvances (text) > cells * cell)
                problems.add (where, "button text wider than " + juce::String (cells) + " cells: " + text);
        };

        for (const auto& s : storedScripts()[(size_t) language.index].scenes)
        {
            const auto where = juce::String (language.code) + " " + s.id;
            // The low window applies to every page of the ending and of any gathering; the done
            // pages are set to the low window separately.
            const int pageLines = (s.id == "ending" || isGathering (s)) ? lowWindowLines : windowLines;
            forEveryText (s, [&] (const juce::String& kind, const juce::String& text)
            {
                checkLines (where + " " + kind, text, kind == "done" ? lowWindowLines : pageLines, true);
            });
            for (const auto& [key, caption] : s.captions)
                checkLines (where + " cap." + key, caption, key == "end" ? captionLines - 1 : captionLines, false);
            if (s.isDemo() && s.menu.isNotEmpty())
            {
                juce::StringArray items;
                items.addTokens (s.menu, "\n", "");
                // The menu row is built the way it is measured: the separator 0x3000 before the
                // first item, then two of them between the first two items, all on a single line.
                const auto row = juce::String::charToString (0x3000) + items[0].trim() + juce::String::charToString (0x3000)
                                 + juce::String::charToString (0x3000) + items[1].trim();
                checkLines (where + " menu", row, 1, false);
            }
            if (! s.ask.isEmpty())
            {
                // quit=3 shows one button. Its default text is row 20 and it is held to the right
                // button's width. Otherwise the left default is row 3 and the right default is row
                // 4.
                const bool oneButton = s.quitMode == 3;
                // When either choice text is set, the left button shows choiceLeft even if that
                // text is empty.
                const auto left = s.choiceLeft.isNotEmpty() || s.choiceRight.isNotEmpty() ? s.choiceLeft
                                  : strings.cell (oneButton ? 20 : 3, language.index);
                checkButton (where + " choice", left, oneButton ? rightButtonCells : leftButtonCells);
                if (! oneButton)
                    checkButton (where + " choice", hasChoice (s) ? s.choiceRight : strings.cell (4, language.index), rightButtonCells);
            }
            // MEMORIES shows the scene's title: for a base name, the part the game picks.
            auto title = s.name;
            // A name of the form "A(B)" with a non-empty A offers two titles. open > 0 skips names
            // that start with "(".
            const int open = title.indexOfChar ('('), close = title.lastIndexOfChar (')');
            if (open > 0 && close > open)
                title = (title.substring (0, open).containsChar (0x9762) || s.pool || (! s.rescue.empty() && ! s.whenBefore && ! s.typeB))
                            ? title.substring (open + 1, close)
                            : title.substring (0, open);
            if (2 * advances.sumOfAdvances (title) - 2 > memoriesTitlePixels)
                problems.add (where + " name", "the MEMORIES title is cut: " + title);
        }
    }
    EXPECT_NO_PROBLEMS (problems);
}

TEST (StoryScripts, TranslationsMatchTheBaseSceneForScene)
{
    Problems problems;
    for (const auto& language : gameLanguages)
    {
        // Index 0 is the base script itself, so it is not compared with itself.
        if (language.index == 0)
            continue;
        for (const auto& t : storedScripts()[(size_t) language.index].scenes)
        {
            // A scene missing from the base is skipped here; the scene-order test reports it.
            const auto* b = findScene (baseScript(), t.id);
            if (b == nullptr)
                continue;
            const auto where = juce::String (language.code) + " " + t.id;
            auto same = [&] (bool equal, const char* what)
            {
                if (! equal)
                    problems.add (where, what);
            };
            // Translated texts are compared only by count or by whether they are empty, because
            // their wording differs.
            same (t.pages.size() == b->pages.size(), "page count");
            same (t.speakers == b->speakers, "speakers");
            same (t.done.size() == b->done.size(), "done page count");
            same (t.ask.isEmpty() == b->ask.isEmpty() && t.yes.isEmpty() == b->yes.isEmpty() && t.no.isEmpty() == b->no.isEmpty(),
                  "question and answers");
            same (hasChoice (t) == hasChoice (*b) && t.choiceRight.isEmpty() == b->choiceRight.isEmpty(), "answer buttons");
            same (t.menu.isEmpty() == b->menu.isEmpty() && t.name.isEmpty() == b->name.isEmpty(), "menu and name");
            std::set<juce::String> tk, bk;
            for (const auto& c : t.captions)
                tk.insert (c.first);
            for (const auto& c : b->captions)
                bk.insert (c.first);
            same (tk == bk, "caption keys");
            // These are not texts, so they must match the base exactly, songs and fx included.
            same (t.stage == b->stage && t.whenBefore == b->whenBefore && t.card == b->card && t.chara == b->chara && t.pool == b->pool
                      && t.here == b->here && t.autoAdvance == b->autoAdvance && t.quitMode == b->quitMode && t.typeB == b->typeB
                      && t.demo == b->demo && t.bg == b->bg && t.every == b->every && t.roulette == b->roulette && t.minna == b->minna
                      && t.rescue == b->rescue && t.songs == b->songs && t.fx == b->fx,
                  "the fields that only the base script sets");
        }
    }
    EXPECT_NO_PROBLEMS (problems);
}

TEST (GameStrings, EveryCellIsFilledButTheCounterWordsLeftEmpty)
{
    const GameStrings strings;
    // The loop checks a fixed 52 rows regardless of numRows, so a wrong row count is reported here
    // and missing rows are reported below.
    EXPECT_EQ (strings.numRows(), 52);
    Problems problems;
    for (int row = 0; row < 52; ++row)
    {
        if (! strings.hasRow (row))
        {
            problems.add ("row " + juce::String (row), "missing");
            continue;
        }
        for (const auto& language : gameLanguages)
        {
            // Row 26 is the counter word after a number of friends: none in English and Spanish.
            const bool leftEmpty = row == 26 && (language.index == 1 || language.index == 4);
            // Fails in both directions: row 26 holding text in English or Spanish, and any other
            // cell being empty.
            if (strings.cell (row, language.index).isEmpty() != leftEmpty)
                problems.add ("row " + juce::String (row) + " " + language.code, leftEmpty ? "holds a text" : "is empty");
        }
    }
    EXPECT_NO_PROBLEMS (problems);
}
