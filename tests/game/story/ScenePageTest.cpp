// One page entering the dialogue window: placeholders, lines and their hanging indent, the
// window that keeps or clears its lines with the speaker, the delays, a gathering's member
// walking on, and a sung page's song: its tokens, its parts and when each character shows.

#include "RecordingSceneHost.h"

#include "game/story/SceneCast.h"
#include "game/story/ScenePage.h"
#include "game/story/SceneSong.h"

#include <gtest/gtest.h>

namespace morva::game::testing
{
namespace
{
// Builds a juce::String from UTF-8 bytes, so multi-byte literals keep their characters instead of
// being read in the default narrow encoding.
juce::String utf8 (const char* text)
{
    return juce::String::fromUTF8 (text);
}

/** A scene's state as the player starts it: pages (and the ask) pending, the cast on stage. */
ScenePlayState startState (const StoryScene& scene)
{
    ScenePlayState s;
    s.active = true;
    // The ask is added after all the pages, which is why the question test below sees askPage only
    // on its third page.
    s.pendingPages = scene.pages;
    if (scene.ask.isNotEmpty())
        s.pendingPages.add (scene.ask);
    // Casting seats the scene's chara list, which the speaker and gathering checks below read.
    s.cast.castScene (scene);
    return s;
}

// Copies the per-line indent info so EXPECT_EQ can compare it with a plain vector.
std::vector<int> lineInfo (const ScenePlayState& s)
{
    return s.pageLineInfo;
}

TEST (ScenePage, PlaceholdersAreFilledOnlyWhereABraceIs)
{
    // A count above the cap prints as 9,999,999 with thousands commas; here the cap applies to
    // 12345678.
    EXPECT_EQ (fillPagePlaceholders ("You saved {N} friends", 12345678, "R"), "You saved 9,999,999 friends");
    // Lower- and upper-case n both take the count, so 1234 prints as 1,234 twice.
    EXPECT_EQ (fillPagePlaceholders ("{n} and {N}", 1234, "R"), "1,234 and 1,234");
    // {RIVALS} takes the third argument, and the count goes unused.
    EXPECT_EQ (fillPagePlaceholders ("Beat {RIVALS}!", 0, "Team Test"), "Beat Team Test!");
    // Without braces, N and RIVALS are ordinary text and stay as they are.
    EXPECT_EQ (fillPagePlaceholders ("No braces N RIVALS", 5, "R"), "No braces N RIVALS");
}

TEST (ScenePage, LinesAreTheScriptsBreaksAndAnOpeningQuoteIndentsTheRest)
{
    // Each of \n, \r\n and \r is one break, so \r\n yields no empty line between b and c.
    EXPECT_EQ (splitPageLines ("a\nb\r\nc\rd"), juce::StringArray ({ "a", "b", "c", "d" }));
    EXPECT_TRUE (splitPageLines ({}).isEmpty());

    struct Case
    {
        const char* page;
        std::vector<int> info;
    };
    // Lines are split at | in the script. Only a page whose first line opens with the escaped
    // quote gives its later lines info 1, a hanging indent. A quote on a later line indents
    // nothing.
    for (const auto& c : { Case { "\xe3\x80\x8c" "aa|bb|cc", { 0, 1, 1 } }, Case { "aa|bb|cc", { 0, 0, 0 } },
                           Case { "aa|\xe3\x80\x8c" "bb", { 0, 0 } } })
    {
        // readFixture parses the bracketed scene script; page.hime= gives a page spoken by hime.
        const auto scenes = readFixture ((std::string ("[s]\npage.hime=") + c.page + "\n").c_str());
        auto s = startState (scenes[0]);
        RecordingSceneHost host;
        beginScenePage (s, scenes[0], 0, host);
        EXPECT_EQ (lineInfo (s), c.info) << c.page;
    }
}

TEST (ScenePage, OneSpeakersPagesScrollInOneWindowAndANewSpeakerClearsIt)
{
    const auto scenes = readFixture (R"([duo]
chara=kelp,pidge
page.kelp=one|two
page.kelp=three
page.pidge=four|five|six
)");
    const auto& scene = scenes[0];
    auto s = startState (scene);
    RecordingSceneHost host;

    // kelp's first page opens on an empty window, so nothing scrolls and nothing waits;
    // speakerCast reports 7 for kelp here.
    beginScenePage (s, scene, 1, host);
    EXPECT_EQ (s.windowRows, 0);
    EXPECT_EQ (s.holdDelay, 0.0f) << "the first page waits for nothing";
    EXPECT_EQ (s.openDelay, 0.0f);
    EXPECT_EQ (s.pageClock, 0.0f);
    EXPECT_EQ (s.cast.speakerCast(), 7);

    // The same speaker's next page is appended to the window. The two old lines stay as windowRows
    // 2, and openDelay is the 0.1 s hold plus 1/15 s. pageChars counts only the new page: 5 for
    // "three".
    beginScenePage (s, scene, 1, host);
    EXPECT_EQ (s.pageLines, juce::StringArray ({ "one", "two", "three" }));
    EXPECT_EQ (s.windowRows, 2);
    EXPECT_FLOAT_EQ (s.openDelay, 0.1f + 1.0f / 15.0f);
    EXPECT_FLOAT_EQ (s.holdDelay, 0.1f);
    EXPECT_EQ (s.pageClock, 9.0f);
    EXPECT_EQ (s.pageChars, 5);

    // pidge is a new speaker, so the window is cleared: no old rows, no pageClock, and only the
    // 0.1 s delay.
    beginScenePage (s, scene, 1, host);
    EXPECT_EQ (s.pageLines, juce::StringArray ({ "four", "five", "six" }));
    EXPECT_EQ (s.windowRows, 0);
    EXPECT_FLOAT_EQ (s.openDelay, 0.1f);
    EXPECT_EQ (s.pageClock, 0.0f);
    EXPECT_EQ (s.cast.speakerCast(), 1);
}

TEST (ScenePage, ASingleSpeakerNeverChangesSoAnswerPagesAddToItsWindow)
{
    const auto scenes = readFixture (R"([q]
page.hime=first
page.hime=second
ask=Well?
yes=Yes page
)");
    const auto& scene = scenes[0];
    auto s = startState (scene);
    RecordingSceneHost host;
    // Without a chara line there is one speaker, so every page, the ask and the answer pile into
    // one window.
    beginScenePage (s, scene, 1, host);
    beginScenePage (s, scene, 1, host);
    EXPECT_FALSE (s.askPage);
    beginScenePage (s, scene, 1, host);
    EXPECT_TRUE (s.askPage) << "the ask comes last";
    // With no song and no cast, both report -1.
    EXPECT_EQ (s.song.pageSong(), -1);
    EXPECT_EQ (s.cast.speakerCast(), -1);
    EXPECT_EQ (s.pageLines.size(), 3);

    // Marking the question answered and queuing the yes page makes the next page the closing page,
    // which is still added to the same window as a fourth line.
    s.answered = true;
    s.pendingPages.add (scene.yes);
    beginScenePage (s, scene, 1, host);
    EXPECT_TRUE (s.closingPage);
    EXPECT_FALSE (s.askPage);
    EXPECT_EQ (s.pageLines.size(), 4);
}

TEST (ScenePage, AGatheringMemberWalksOnWhenFirstSpeakingAndTheTypingWaitsForIt)
{
    const auto scenes = readFixture (R"([g]
chara=kelp,pidge,mossa
here=kelp
page.kelp=I am here
page.mossa=Coming!
fx=planes
page.kelp=Again me
)");
    const auto& scene = scenes[0];
    auto s = startState (scene);
    // here= lists who is on stage from the start, which makes this a gathering.
    ASSERT_TRUE (s.cast.gather());
    RecordingSceneHost host;

    // kelp is present already, so her first page queues no sound and waits for nothing.
    beginScenePage (s, scene, 1, host);
    EXPECT_TRUE (host.queued.empty()) << "kelp stands there already";
    EXPECT_EQ (s.holdDelay, 0.0f);

    // mossa speaks for the first time, so she walks on. Her entrance clock starts at 0, and both
    // delays are her 0.45 s entrance plus the usual 0.1 s.
    beginScenePage (s, scene, 1, host);
    const auto& mossa = s.cast.slot (2);
    EXPECT_TRUE (mossa.present);
    EXPECT_EQ (mossa.entranceClock, 0.0f);
    EXPECT_FLOAT_EQ (s.holdDelay, 0.45f + 0.1f);
    EXPECT_FLOAT_EQ (s.openDelay, 0.45f + 0.1f);
    ASSERT_EQ (host.queued.size(), 2u) << "her arrival, then the planes";
    // The arrival sound is queued before the page's fx, whose planes take six notes and are tied
    // to mossa's slot 2.
    EXPECT_EQ (host.queued[0].notes[0].event.glideFrequency, 880.0) << "mossa's slide";
    EXPECT_EQ (host.queued[1].notes.size(), 6u);
    EXPECT_EQ (s.cast.planesClock(), 0.0f);
    EXPECT_EQ (s.cast.planesSlot(), 2);
    EXPECT_EQ (s.windowRows, 0) << "a gathering's every page gets a fresh window";

    // On kelp's return there is only the usual 0.1 s hold, and nothing new is queued.
    beginScenePage (s, scene, 1, host);
    EXPECT_FLOAT_EQ (s.holdDelay, 0.1f);
    EXPECT_EQ (host.queued.size(), 2u);
}

TEST (ScenePage, SongTokensNameNotesAndRestsAndAnythingElseTakesNoTime)
{
    ParsedSong song;
    int p = 0;
    // Traced with keys 12 per octave and C4 at 60: C5:0 is key 72 at 0, its zero length raised to
    // 1. H4 is skipped and R2 takes no time. c#4:2 is key 61 at 1 for 2, then r:3 rests 3, moving
    // to 6. Bb3 is key 58 at 6. E, lacking an octave, is skipped. G4:x is key 67 at 7 with length
    // 1, and Q is skipped, leaving p at 8.
    for (const char* token : { "C5:0", "H4", "R2", "c#4:2", "r:3", "Bb3", "E", "G4:x", "Q" })
        appendSongToken (song, p, token);
    EXPECT_EQ (song.keys, (std::vector<int> { 72, 61, 58, 67 }));
    EXPECT_EQ (song.starts, (std::vector<int> { 0, 1, 6, 7 }));
    EXPECT_EQ (song.lengths, (std::vector<int> { 1, 2, 1, 1 }));
    EXPECT_EQ (p, 8);
}

TEST (ScenePage, SungTextShowsBySyllableInJapaneseAndEvenlyElsewhere)
{
    // An opening quote, ki, small ya, an ideographic comma, a: the syllables end at 4 and 5.
    const juce::StringArray kya { utf8 ("\xe3\x80\x8c\xe3\x81\x8d\xe3\x82\x83\xe3\x80\x81\xe3\x81\x82") };
    // Two notes reveal up to each syllable end, 4 then 5, with the quote and comma riding along;
    // notes beyond the syllables repeat the final count.
    EXPECT_EQ (computeRevealCounts (kya, 0, 2), (std::vector<int> { 4, 5 }));
    EXPECT_EQ (computeRevealCounts (kya, 0, 4), (std::vector<int> { 4, 5, 5, 5 }));
    // With the second argument 1, ten characters over four notes step evenly: 2, 5, 8, 10, with
    // the last note reaching the end.
    EXPECT_EQ (computeRevealCounts ({ "abcde", "fghij" }, 1, 4), (std::vector<int> { 2, 5, 8, 10 }));
    // One note shows everything; zero notes give no counts.
    EXPECT_EQ (computeRevealCounts ({ "abc" }, 4, 1), (std::vector<int> { 3 }));
    EXPECT_TRUE (computeRevealCounts ({ "abc" }, 1, 0).empty());
}

TEST (ScenePage, ASungPageStartsItsSongAndTheNextSungPageContinuesIt)
{
    const auto scenes = readFixture (R"([song]
chara=zarra
page.zarra=la la
song=C5 D5:2
page.zarra=lo
song=E5:3
page.zarra=spoken
)");
    const auto& scene = scenes[0];
    auto s = startState (scene);
    RecordingSceneHost host;
    // Marks are song positions at each sung page: C5 then D5:2 end at 3, and E5:3 ends at 6.
    beginScenePage (s, scene, 1, host);
    EXPECT_TRUE (s.song.singing());
    EXPECT_TRUE (s.song.songActive());
    EXPECT_EQ (s.song.songPageMarks(), (std::vector<int> { 0, 3, 6 }));
    // One unit is 0.24 s here: notes start at 0 and 0.24, the page ends at 3 units (0.72 s), and
    // the clock begins 0.96 s (four units) before the first note.
    EXPECT_EQ (s.song.songClock(), -0.96f);
    EXPECT_EQ (s.song.clockOrigin(), host.nowMs + 980.0);
    ASSERT_EQ (host.songQueues.size(), 1u);
    EXPECT_EQ (host.songQueues[0], std::make_pair (0.0, 0.96));
    EXPECT_EQ (s.song.noteTimes(), (std::vector<float> { 0.0f, 0.24f }));
    EXPECT_FLOAT_EQ (s.song.songEnd(), 0.72f);
    // "la la" has five characters over two notes, so they show 2 then 5.
    EXPECT_EQ (s.song.revealCounts(), (std::vector<int> { 2, 5 }));

    // The second sung page reuses the running song: its note starts at unit 3 (0.72 s) and ends at
    // unit 6 (1.44 s).
    beginScenePage (s, scene, 1, host);
    EXPECT_EQ (host.songQueues.size(), 1u) << "the running song is not queued again";
    EXPECT_EQ (s.song.noteTimes(), (std::vector<float> { 0.72f }));
    EXPECT_FLOAT_EQ (s.song.songEnd(), 1.44f);

    // With the song ended, the spoken page neither sings nor keeps the sung lines.
    s.song.endSong();
    beginScenePage (s, scene, 1, host);
    EXPECT_FALSE (s.song.singing());
    EXPECT_EQ (s.windowRows, 0) << "the page after a song gets a fresh window";
}

} // namespace
} // namespace morva::game::testing
