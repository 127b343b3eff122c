// The phase machine on fixed 16 ms frames: a whole game without input after one tap, and the
// per-phase rules of start, intro, deal, clear and time-up.

#include "RulesHarness.h"

#include "apu/ExactlyEqual.h"
#include "core/BoardGeometry.h"

#include <gtest/gtest.h>

#include <set>

using namespace morva::game;
using morva::game::testing::RulesHarness;

namespace
{
/** What one headless game leaves behind: its phases, its chip calls and its board. */
struct Record
{
    // Phases in the order the host saw them entered, then every call the rules made to the chip,
    // so a later comparison also covers the sound side of the game.
    std::vector<BimsyPhase> phases;
    std::vector<ChipCall> chip;
    // Includes pieces that are away as well as entered ones, so a friend carried off by a chaser
    // still counts in the board record.
    std::vector<std::tuple<int, int, int, float, float>> board; ///< id, column, row, x, y of each piece
    // Each cell holds the id of the piece standing on it, as the deal test checks.
    std::array<int, boardCells> grid {};

    // The defaulted comparison covers all four members, so two games equal only when phases, chip
    // calls, board and grid all match.
    bool operator== (const Record&) const = default;
};

/** The title, one PUSH START after its 2.4 s entrance, then 16 ms frames and nothing else. */
Record playHeadless (std::int64_t seed, float seconds, bool soundOpen = true)
{
    // The seed fixes the deal, which is what lets two runs with one seed produce equal records.
    RulesHarness h (seed);
    h.host.soundOutputOpen = soundOpen;
    h.rules.setPhase (BimsyPhase::title);
    // The title's 2.4 s entrance takes about 150 frames of 16 ms before the tap is allowed.
    while (h.play().phaseClock < 2.4f)
        h.frame();
    h.rules.startFromTitle();
    // 30 s of 16 ms frames is about 1875 frames, with no input after the single tap.
    for (float t = 0.0f; t < seconds; t += 0.016f)
        h.frame();

    Record r;
    r.phases = h.host.phases;
    r.chip = h.chip.calls();
    for (const auto& p : h.play().pieces)
        if (p.entered || p.away) // a chaser may have carried one off for a while
            r.board.emplace_back (p.id, p.col, p.row, p.x, p.y);
    r.grid = h.play().grid;
    return r;
}
} // namespace

TEST (GameLoop, OneTapOnTheTitlePlaysAStageToItsResults)
{
    // Seed 7 and 30 s are enough to reach the results of a lost stage 1.
    const auto game = playHeadless (7, 30.0f);
    // Only one stage is played: the game stays in results and never reaches a second intro.
    EXPECT_EQ (game.phases, (std::vector<BimsyPhase> { BimsyPhase::title, BimsyPhase::start, BimsyPhase::intro, BimsyPhase::deal,
                                                       BimsyPhase::play, BimsyPhase::timeUp, BimsyPhase::results }));
    EXPECT_EQ (game.board.size(), 3u) << "stage 1's three friends walked the board";

    // The song: started by the tap, kept through the stage, stopped at time-up; the results of
    // a lost stage run the result loop.
    const auto& chip = game.chip;
    ASSERT_FALSE (chip.empty());
    // The first startBgm call must exist before its position means anything.
    const auto firstStart = std::find_if (chip.begin(), chip.end(), [] (const ChipCall& c) { return c.op == ChipCall::Op::startBgm; });
    ASSERT_NE (firstStart, chip.end());
    // Counting over the whole run shows the deal and play never restart the song the tap started.
    EXPECT_EQ (std::count_if (chip.begin(), chip.end(), [] (const ChipCall& c) { return c.op == ChipCall::Op::startBgm; }), 1)
        << "the deal finds the song playing";
    // Searched from the end, so this finds the last stopSong, the one at time-up.
    const auto lastStop = std::find_if (chip.rbegin(), chip.rend(), [] (const ChipCall& c) { return c.op == ChipCall::Op::stopSong; });
    ASSERT_NE (lastStop, chip.rend());
    // For a reverse iterator, base() points just past the stopSong in forward order, so this takes
    // up to three calls right after it; min keeps the range inside the vector when fewer remain.
    const std::vector<ChipCall> resultLoop (lastStop.base(), std::min (lastStop.base() + 3, chip.end()));
    EXPECT_EQ (resultLoop, (std::vector<ChipCall> { { ChipCall::Op::setResultLoop, 1.0, {} },
                                                    { ChipCall::Op::setSongSpeed, 1.12, {} },
                                                    { ChipCall::Op::setBeatLoop, 1.0, {} } }));
    // Blips are queued tones at exactly 1319.0, compared exactly rather than with a tolerance.
    const int blips = (int) std::count_if (chip.begin(), chip.end(), [] (const ChipCall& c)
                                           { return c.op == ChipCall::Op::queueTone && exactlyEqual (c.tone.frequency, 1319.0); });
    EXPECT_EQ (blips, 3) << "one intro blip per friend";

    // One seed, one game; another seed, another board.
    EXPECT_EQ (playHeadless (7, 30.0f), game);
    // Only the boards are compared, since two seeds may well share the same phases.
    EXPECT_NE (playHeadless (8, 30.0f).board, game.board);
}

TEST (GameLoop, TheStartPhaseGoesToTheFirstStageOrTheResumedOne)
{
    RulesHarness h (1);
    h.rules.startFromTitle();
    // Returns whether the start phase was left within the 5 s limit.
    ASSERT_TRUE (h.runUntilPhaseLeaves (BimsyPhase::start, 5.0f));
    // Checked at once after the change, so the intro's clock must have been reset to zero on
    // entry.
    EXPECT_NEAR (h.play().phaseClock, 0.0f, 1.0e-6f);
    EXPECT_EQ (h.play().phase, BimsyPhase::intro);
    EXPECT_EQ (h.play().stageNumber, 1);
    EXPECT_TRUE (h.play().quickStart) << "the intro after the start skips its lead-in";

    RulesHarness resumed (1);
    // The resume request is made before the tap, and the start phase then goes to stage 42.
    resumed.rules.requestResume (42);
    resumed.rules.startFromTitle();
    float waited = 0.0f;
    // Counted by hand to measure how long the start phase lasts: 1.7 s is about 106 frames.
    while (resumed.play().phase == BimsyPhase::start && waited < 5.0f)
    {
        resumed.frame();
        waited += 0.016f;
    }
    EXPECT_NEAR (waited, 1.7f, 0.02f);
    EXPECT_EQ (resumed.play().stageNumber, 42);
    EXPECT_EQ (resumed.play().score, 0);
    // The resume is used up by this start, so a later start would not resume again.
    EXPECT_FALSE (resumed.rules.parts().phases.resumePending);
}

TEST (GameLoop, TheIntroRunsFasterWhileHeldAndSkippedWindowsStaySilent)
{
    struct Case
    {
        const char* what;
        bool held, timeAttack;
    };
    const Case cases[] { { "as it comes", false, false }, { "pointer held", true, false }, { "time attack", false, true } };
    for (const auto& c : cases)
    {
        // Stage 9: 38 friends of eight kinds, with the 1.7 s lead.
        RulesHarness h (3);
        h.host.soundOutputOpen = true;
        h.rules.setTimeAttack (c.timeAttack);
        h.rules.enterStage (9, false);
        // Read after entering the stage, since the length depends on the stage's friends and its
        // lead.
        const float length = h.rules.parts().phases.introLength;
        if (c.held)
            h.rules.controls().touches.pressPointer (160.0f, 300.0f);
        int frames = 0;
        while (h.play().phase == BimsyPhase::intro && frames < 1000)
        {
            h.frame();
            ++frames;
        }
        // Four times as fast while held; in time attack after the first second.
        const float expected = c.held ? length / 4.0f : c.timeAttack ? 1.0f + (length - 1.0f) / 4.0f : length;
        // 0.05 s is about three frames of slack.
        EXPECT_NEAR ((float) frames * 0.016f, expected, 0.05f) << c.what;

        int blips = 0;
        for (const auto& call : h.chip.calls())
            blips += call.op == ChipCall::Op::queueTone && exactlyEqual (call.tone.frequency, 1319.0) ? 1 : 0;
        if (! c.held && ! c.timeAttack)
            EXPECT_EQ (blips, 38) << "every window sounds once";
        else
            EXPECT_LT (blips, 38) << "windows passed within one frame stay silent: " << c.what;
        // The count of blips is capped by the number of frames run.
        EXPECT_LE (blips, frames) << "at most one blip a frame";
    }
}

TEST (GameLoop, TheDealFillsTheBoardAndNoMore)
{
    // Stage 117 asks for 900 friends: the deal fills all 81 cells and places nobody else.
    RulesHarness h (11);
    h.host.soundOutputOpen = true;
    h.rules.enterStage (117, true);
    // All 900 pieces exist before the deal, even though only 81 can land.
    ASSERT_EQ (h.play().pieces.size(), 900u);
    ASSERT_TRUE (h.runUntilPhaseLeaves (BimsyPhase::intro));
    ASSERT_EQ (h.play().phase, BimsyPhase::deal);

    float dealt = 0.0f;
    // The deal is timed frame by frame until it hands over to play.
    while (h.play().phase == BimsyPhase::deal)
    {
        h.frame();
        dealt += 0.016f;
    }
    // 900 × 0.05 + 0.55 = 45.55 s, about 2847 frames: the deal lasts until the last drop time,
    // even for pieces that find no cell.
    EXPECT_NEAR (dealt, 900 * 0.05f + 0.55f, 0.05f) << "the deal waits for every drop time";
    EXPECT_EQ (h.play().phase, BimsyPhase::play);

    std::set<int> ids;
    for (const auto& p : h.play().pieces)
    {
        // Pieces that got no cell stay not entered and are left out.
        if (! p.entered)
            continue;
        ids.insert (p.id);
        EXPECT_TRUE (isOnBoard (p.col, p.row)) << p.id;
        EXPECT_TRUE (p.firstWave);
    }
    EXPECT_EQ (ids.size(), 81u);
    for (int v : h.play().grid)
        EXPECT_TRUE (ids.count (v) == 1) << "every cell claimed by an entered piece: " << v;
    // One tap cue for each piece that landed: 81, not 900.
    EXPECT_EQ (std::count_if (h.host.cues.begin(), h.host.cues.end(), [] (auto& c) { return c.first == GameCue::tap; }), 81);

    int column = 0, row = 0;
    // With every cell taken, a search for a free cell reports failure.
    EXPECT_FALSE (h.rules.board().findRandomFreeCell (column, row));
    // `auto` copies the piece, so the failed placement is tried on the copy and not on the play's
    // own piece.
    auto spare = h.play().pieces[500];
    EXPECT_FALSE (h.rules.board().placePieceRandomly (spare));
}

TEST (GameLoop, ClearAndTimeUpLeadToTheResultsOrTheNextTimeAttackStage)
{
    struct Case
    {
        const char* what;
        BimsyPhase phase;
        bool timeAttack;
        int stage;
        float seconds;
        BimsyPhase next;
        int nextStage;
        std::vector<bool> runEnds;
    };
    // `seconds` is how long the phase lasts before `next`; `runEnds` is what the host heard about
    // the end of a time-attack run.
    const Case cases[] {
        { "clear", BimsyPhase::clear, false, 4, 1.5f, BimsyPhase::results, 4, {} },
        { "time up", BimsyPhase::timeUp, false, 4, 1.4f, BimsyPhase::results, 4, {} },
        { "time attack clear", BimsyPhase::clear, true, 4, 1.0f, BimsyPhase::intro, 5, {} },
        { "time attack's last clear", BimsyPhase::clear, true, 10, 1.0f, BimsyPhase::title, 1, { true } },
        { "time attack time up", BimsyPhase::timeUp, true, 4, 1.4f, BimsyPhase::title, 1, { false } },
    };
    for (const auto& c : cases)
    {
        RulesHarness h (5);
        h.rules.setTimeAttack (c.timeAttack);
        h.rules.setStage (c.stage, false);
        h.rules.setPhase (c.phase);
        float t = 0.0f;
        // The loop also stops as soon as the host hears a run end, with a 3 s cap in case neither
        // change happens.
        while (h.play().phase == c.phase && h.host.timeAttackEnds.empty() && t < 3.0f)
        {
            h.frame();
            t += 0.016f;
        }
        // 0.02 s is just over one frame of slack.
        EXPECT_NEAR (t, c.seconds, 0.02f) << c.what;
        EXPECT_EQ (h.play().phase, c.next) << c.what;
        EXPECT_EQ (h.play().stageNumber, c.nextStage) << c.what;
        EXPECT_EQ (h.host.timeAttackEnds, c.runEnds) << c.what;
    }
}

TEST (GameLoop, TheTitleCountsUpTheBestScoreOnce)
{
    RulesHarness h (1);
    h.host.soundOutputOpen = true;
    h.rules.setPhase (BimsyPhase::title);
    h.rules.startTitleCountUp();
    // 118 × 0.016 = 1.888 s, still within the entrance, so the count-up must not have started.
    for (int i = 0; i < 118; ++i) // 1.888 s: the title's entrance
        h.frame();
    EXPECT_EQ (h.rules.parts().phases.titleCountUpTimer, 0.0f) << "it waits for the title's entrance";
    // 100 more frames, or 1.6 s, outlast the 1.4 s count-up, so the timer ends at -1, the idle
    // value.
    for (int i = 0; i < 100; ++i)
        h.frame();
    EXPECT_EQ (h.rules.parts().phases.titleCountUpTimer, -1.0f);
    int ticks = 0, successes = 0;
    for (const auto& [cue, value] : h.host.cues)
    {
        ticks += cue == GameCue::countUpTick ? 1 : 0;
        successes += cue == GameCue::success ? 1 : 0;
    }
    // 1.4 / 0.06 is about 23.3 ticks, so one either way is allowed.
    EXPECT_NEAR (ticks, 23, 1) << "a tick every 0.06 s for 1.4 s";
    EXPECT_EQ (successes, 1);

    // Covered by the map (or any other title screen), the count-up is dropped for good.
    RulesHarness covered (1);
    covered.rules.setPhase (BimsyPhase::title);
    covered.rules.startTitleCountUp();
    // A single frame started with false is enough to drop a pending count-up to -1.
    covered.rules.startFrame (0.016f, false);
    EXPECT_EQ (covered.rules.parts().phases.titleCountUpTimer, -1.0f);
}

TEST (GameLoop, EffectsAgeWithTheFrameInEveryPhase)
{
    RulesHarness h (1);
    // Effects are aged here outside play, in the phase that entering a stage leads to.
    h.rules.enterStage (2, true);
    GameEffect e;
    e.life = 0.1f;
    h.rules.addEffect (e);
    // Six frames are 0.096 s, still within the 0.1 s life; the seventh reaches 0.112 s and removes
    // the effect.
    for (int i = 0; i < 6; ++i)
        h.frame();
    EXPECT_EQ (h.play().effects.size(), 1u);
    h.frame();
    EXPECT_TRUE (h.play().effects.empty());
}
