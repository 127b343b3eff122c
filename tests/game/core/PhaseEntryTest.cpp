// Entering a phase: the chip's song and loops, the title logo, the intro's cue windows, the
// deal's drop times, the clear fanfare and the tallies owed.

#include "RulesHarness.h"

#include "core/IntroCues.h"

#include <gtest/gtest.h>

#include <functional>

using namespace morva::game;
using morva::game::testing::RulesHarness;

namespace
{
/** Plays a stage until its time runs out and the results show. */
void loseAStage (RulesHarness& h)
{
    // Runs stage 1 and lets each phase in turn finish on its own until the results are reached.
    h.rules.enterStage (1, true);
    for (auto phase : { BimsyPhase::intro, BimsyPhase::deal, BimsyPhase::play, BimsyPhase::timeUp })
        ASSERT_TRUE (h.runUntilPhaseLeaves (phase)) << (int) phase;
    ASSERT_EQ (h.play().phase, BimsyPhase::results);
}

// Counts how many recorded chip calls have the given operation.
int count (const std::vector<ChipCall>& calls, ChipCall::Op op)
{
    return (int) std::count_if (calls.begin(), calls.end(), [op] (const ChipCall& c) { return c.op == op; });
}
} // namespace

// Each case sets time attack, optionally starts the song, and switches both loops on, then enters
// one phase. The table shows that start and intro only keep a song already playing, deal starts
// one, play runs the loop without a song, and clear keeps the song only in time attack.
TEST (PhaseEntry, TheChipFollowsThePhase)
{
    struct Case
    {
        const char* what;
        BimsyPhase phase;
        bool songBefore, timeAttack;
        bool songAfter, running, result;
    };
    const Case cases[] {
        { "title", BimsyPhase::title, true, false, false, false, false },
        { "start with the song", BimsyPhase::start, true, false, true, true, false },
        { "start without it", BimsyPhase::start, false, false, false, false, false },
        { "intro with the song", BimsyPhase::intro, true, false, true, true, false },
        { "intro without it", BimsyPhase::intro, false, false, false, false, false },
        { "deal starts the song", BimsyPhase::deal, false, false, true, true, false },
        { "deal keeps it", BimsyPhase::deal, true, false, true, true, false },
        { "play", BimsyPhase::play, false, false, false, true, false },
        { "clear", BimsyPhase::clear, true, false, false, false, false },
        { "clear in time attack", BimsyPhase::clear, true, true, true, true, false },
        { "clear in time attack, song over", BimsyPhase::clear, false, true, false, false, false },
        { "time up", BimsyPhase::timeUp, true, false, false, false, false },
        { "results", BimsyPhase::results, true, false, false, false, false },
    };
    for (const auto& c : cases)
    {
        RulesHarness h (1);
        h.rules.setTimeAttack (c.timeAttack);
        if (c.songBefore)
            h.chip.startBgm (0.0);
        // Both loops are switched on before the phase change, so each case shows what the phase
        // itself turns off.
        h.chip.setBeatLoop (true);
        h.chip.setResultLoop (true);
        h.rules.setPhase (c.phase);
        const auto& chip = h.chip.switches();
        EXPECT_EQ (chip.songPlaying, c.songAfter) << c.what;
        EXPECT_EQ (chip.running, c.running) << c.what;
        EXPECT_EQ (chip.result, c.result) << c.what;
    }

    // The results of a lost stage keep the loop running on its result tables, slower.
    RulesHarness h (1);
    // A lost stage reaches results through the real phase sequence, not through setPhase alone.
    loseAStage (h);
    EXPECT_FALSE (h.chip.switches().songPlaying);
    EXPECT_TRUE (h.chip.switches().running);
    EXPECT_TRUE (h.chip.switches().result);
    EXPECT_DOUBLE_EQ (h.chip.switches().songSpeed, 1.12);
}

// setBeatDrumsOnly is called exactly once on entering any phase except play. Lesson event 0 is
// raised only on entering play. The host records exactly one phase entry each time.
TEST (PhaseEntry, EveryPhaseButPlayEndsTheKingsChargeAndFever)
{
    for (auto phase : { BimsyPhase::title, BimsyPhase::start, BimsyPhase::intro, BimsyPhase::deal, BimsyPhase::play,
                        BimsyPhase::clear, BimsyPhase::timeUp, BimsyPhase::results })
    {
        RulesHarness h (1);
        h.rules.setPhase (phase);
        const auto& calls = h.chip.calls();
        const bool reset = count (calls, ChipCall::Op::setBeatDrumsOnly) == 1;
        EXPECT_EQ (reset, phase != BimsyPhase::play) << (int) phase;
        EXPECT_EQ (h.host.lessonEvents == std::vector<int> { 0 }, phase == BimsyPhase::play) << (int) phase;
        EXPECT_EQ (h.host.phases, std::vector<BimsyPhase> { phase });
    }
}

// The harness starts with logo mode 5. Entering the title from the title leaves it at 5, while
// each trip through results moves it 5→6→4→5→6, a cycle over 4 to 6.
TEST (PhaseEntry, TheTitleLogoChangesOnEachNewVisit)
{
    RulesHarness h (1, 5);
    h.rules.setPhase (BimsyPhase::title);
    EXPECT_EQ (h.rules.parts().phases.logoEffectMode, 5) << "from the title to the title: unchanged";
    const int expected[] { 6, 4, 5, 6 };
    for (int mode : expected)
    {
        h.rules.setPhase (BimsyPhase::results);
        h.rules.setPhase (BimsyPhase::title);
        EXPECT_EQ (h.rules.parts().phases.logoEffectMode, mode);
    }
}

// For stage 1 the windows last 0.56, 0.26 and 0.26 s. The intro ends 0.3 s after the last window
// (2.98 + 0.3 = 3.28), which matches the tail scaled in the 900 case below.
TEST (PhaseEntry, IntroCueWindows)
{
    // Three friends of one kind, with the 1.7 s lead-in.
    RulesHarness h (1);
    h.rules.enterStage (1, false);
    const auto& cues = h.rules.parts().phases.introCues;
    ASSERT_EQ (cues.size(), 3u);
    const float starts[] { 1.9f, 2.46f, 2.72f }, ends[] { 2.46f, 2.72f, 2.98f };
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_NEAR (cues[i].start, starts[i], 1.0e-4f) << i;
        EXPECT_NEAR (cues[i].end, ends[i], 1.0e-4f) << i;
        EXPECT_EQ (cues[i].firstOfKind, i == 0);
    }
    EXPECT_NEAR (h.rules.parts().phases.introLength, 3.28f, 1.0e-4f);

    struct Case
    {
        int friends;
        bool quick;
        float length;
    };
    // At 40 friends and at 900, the full form is 1.7 s longer than the quick form (4.76 against
    // 3.06, 6.7 against 5.0), which is the lead-in. With 900 the quick form stops at 5 s.
    const Case cases[] { { 40, true, 3.06f }, { 40, false, 4.76f }, { 900, true, 5.0f }, { 900, false, 6.7f }, { 0, false, 2.2f } };
    for (const auto& c : cases)
    {
        std::vector<int> order;
        for (int i = 0; i < c.friends; ++i)
            order.push_back (i % 8);
        const auto layout = layoutIntroCues (order, c.quick, false);
        EXPECT_NEAR (layout.length, c.length, 1.0e-3f) << c.friends << (c.quick ? " quick" : "");
        ASSERT_EQ ((int) layout.cues.size(), c.friends);
        for (size_t i = 1; i < layout.cues.size(); ++i)
            EXPECT_FLOAT_EQ (layout.cues[i].start, layout.cues[i - 1].end) << "windows follow each other";
        if (c.friends == 900)
        {
            // Scaled by 5 / 24.14: the first window (a new kind) is 0.056 s before scaling.
            EXPECT_NEAR (layout.cues[0].end - layout.cues[0].start, 0.056f * 5.0f / 24.14f, 1.0e-4f);
            EXPECT_NEAR (layout.cues.back().end, layout.length - 0.3f * 5.0f / 24.14f, 1.0e-3f);
        }
    }
}

// Stage 4 deals 10 pieces. Piece i is due at 0.1 + 0.05·i s, so the last drops at 0.55 s, and none
// has entered yet on entry.
TEST (PhaseEntry, TheDealDropsPiecesOneAfterAnother)
{
    RulesHarness h (1);
    h.rules.enterStage (4, true);
    h.rules.setPhase (BimsyPhase::deal);
    const auto& pieces = h.play().pieces;
    ASSERT_EQ (pieces.size(), 10u);
    for (size_t i = 0; i < pieces.size(); ++i)
    {
        EXPECT_FLOAT_EQ (pieces[i].enterTime, 0.1f + 0.05f * (float) i);
        EXPECT_FALSE (pieces[i].entered);
    }
}

TEST (PhaseEntry, TheClearFanfareIsMusicAndNeedsAnOpenOutput)
{
    for (bool open : { false, true })
    {
        RulesHarness h (1);
        h.host.soundOutputOpen = open;
        h.rules.setPhase (BimsyPhase::clear);
        // Game event 28 is sent whether or not the output is open. Only the tones depend on it.
        EXPECT_EQ (h.host.gameEvents, (std::vector<std::pair<int, float>> { { 28, 0.0f } }));

        std::vector<ChipTone> tones;
        for (const auto& c : h.chip.calls())
            if (c.op == ChipCall::Op::queueTone)
                tones.push_back (c.tone);
        if (! open)
        {
            EXPECT_TRUE (tones.empty());
            continue;
        }
        ASSERT_EQ (tones.size(), 9u);
        // The first eight tones come in pairs on voices 0 and 1, each pair 0.1 s after the one
        // before. So tones 6 and 7 start at 0.3 s, and every tone lasts 0.11 s.
        for (size_t i = 0; i < 8; ++i)
        {
            const auto& t = tones[i];
            EXPECT_TRUE (t.music);
            EXPECT_EQ (t.voice, (int) (i % 2));
            EXPECT_NEAR (t.delay, 0.1 * (double) (i / 2), 1.0e-9);
            EXPECT_DOUBLE_EQ (t.length, 0.11);
        }
        EXPECT_DOUBLE_EQ (tones[0].frequency, 523.0);
        EXPECT_DOUBLE_EQ (tones[7].frequency, 1.5 * 1047.0);
        EXPECT_EQ (tones[8], (ChipTone { 1, 1319.0, 0.4, 0.28, 0.08f, 0.125f, true }));
    }
}

// Marks tally 3 as owed and loads that record, so the next phase change must write it.
TEST (PhaseEntry, OwedTalliesAreWrittenBeforeThePhaseChanges)
{
    RulesHarness h (1);
    auto progress = h.rules.progress();
    progress.rescueTallies[3] = 12;
    progress.rescueTalliesDirty = true;
    h.rules.controls().progress.restoreProgress (progress);

    h.rules.setPhase (BimsyPhase::title);
    EXPECT_EQ (h.host.tallySaves, 1);
    EXPECT_FALSE (h.rules.progress().rescueTalliesDirty);
    // The flag was cleared by the first save, so entering start writes nothing more.
    h.rules.setPhase (BimsyPhase::start);
    EXPECT_EQ (h.host.tallySaves, 1) << "nothing owed any more";
}
