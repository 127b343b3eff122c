// The results screen: the count-up and each bonus step, the early stages' silent bonuses, a
// stage lost to time, the POS and King steps, the fast-forward of a held press, the new best
// score and the buttons. Frames of 1/64 s keep the clocks exact.

#include "PlayParts.h"
#include "apu/ExactlyEqual.h"

#include <gtest/gtest.h>

#include <set>

using namespace morva::game;
using morva::game::testing::PlayParts;

namespace
{
// 1/64 is an exact binary fraction, so frames add up to whole seconds with no rounding: 64 frames
// make exactly 1.0.
constexpr float frame = 1.0f / 64.0f;

/** A stage that ended with these bonuses; the score already holds them. */
struct Ending
{
    // The fields are in aggregate order, so { 12, 500, 1420, 2400, 2, 2 } reads stage 12, chain
    // 500, friends 1420, time 2400, two stacks and two medals.
    int stage = 12;
    std::int64_t chain = 0, friends = 0, time = 0;
    int stacks = 0;
    int medals = 0;
    bool timeUp = false;
    std::int64_t scoreBefore = 10000, deliveries = 3000;
};

void endStage (PlayParts& parts, const Ending& e)
{
    auto& p = parts.play;
    p.phase = BimsyPhase::results;
    p.stageNumber = e.stage;
    p.timeUp = e.timeUp;
    std::int64_t pos = 0, value = 100;
    // Each stack is worth double the one before, starting at 100 and capped at 8000. Nine stacks
    // give 100+200+400+800+1600+3200+6400+8000+8000 = 28700, the posBonus that NineStacks checks.
    for (int i = 0; i < e.stacks; ++i, value = std::min<std::int64_t> (value * 2, 8000))
    {
        // The stacks stand side by side, 28 px apart, at y 300.
        parts.addStack (2, 30.0f + 28.0f * (float) i, 300.0f);
        pos += value;
    }
    parts.changeStageEnd ([&e, pos] (StageEndState& s) {
        s.chainBonus = e.chain;
        s.friendsBonus = e.friends;
        s.timeBonus = e.time;
        // Integer division at 200 points a second: a time bonus of 2400 means 12 seconds were
        // left.
        s.secondsLeftAtEnd = (float) (e.time / 200);
        s.posBonus = pos;
        s.medalsEarned = e.medals;
    });
    // The stage score is the deliveries plus every bonus. For "every bonus" that is
    // 3000+500+1420+2400+300 = 7620, for a score of 17620.
    p.stageScore = e.deliveries + e.chain + e.friends + e.time + pos;
    p.score = e.scoreBefore + p.stageScore;
    parts.records.hiScore = std::numeric_limits<std::int64_t>::max(); // no new best unless a case wants one
    // begin() comes last, once the stage-end state and the scores are final.
    parts.results.begin();
}

/** What the screen went through, frame by frame, until its buttons took taps. */
struct Trace
{
    // Each step in the order it was reached, with repeats collapsed.
    std::vector<int> steps;
    std::set<int> labels;
    // Turns false on any frame whose shownScore is below the previous frame's.
    bool shownOnlyRose = true;
    int frames = 0;
    int countDoneAt = -1;
    std::vector<int> medalFrames;
};

// Runs 1/64 s frames until the buttons take taps or the limit is reached (60 s, or 3840 frames).
// holdPointer sets pressHeld on every frame.
Trace runResults (PlayParts& parts, bool holdPointer = false, int limit = 64 * 60)
{
    auto& p = parts.play;
    Trace t;
    double lastShown = parts.results.state().shownScore;
    for (; t.frames < limit && ! parts.results.isResultReadyForTap(); ++t.frames)
    {
        if (holdPointer)
        {
            p.pointerDown = true;
            parts.changeResults ([] (ResultsState& r) { r.pressHeld = true; });
        }
        if (t.steps.empty() || t.steps.back() != parts.results.state().step)
            t.steps.push_back (parts.results.state().step);
        p.phaseClock += frame;
        // One speed drives both the King's bonus and the results update, so a held press quickens
        // both.
        const float s = parts.results.updateSpeed (frame);
        parts.king.updateKingBonus (s);
        const int medals = parts.results.state().medalsShown;
        parts.results.update (s, frame);
        // A medal frame is one whose update raised medalsShown.
        if (parts.results.state().medalsShown != medals)
            t.medalFrames.push_back (t.frames);
        if (parts.results.state().countDone && t.countDoneAt < 0)
            t.countDoneAt = t.frames;
        t.labels.insert (parts.results.state().bonusLabel);
        t.shownOnlyRose = t.shownOnlyRose && parts.results.state().shownScore >= lastShown;
        lastShown = parts.results.state().shownScore;
    }
    if (t.steps.back() != parts.results.state().step)
        t.steps.push_back (parts.results.state().step);
    return t;
}

std::vector<std::string> texts (const PlayParts& parts, const std::string& prefix)
{
    // rfind from position 0 matches only at the start, so this keeps the effect texts that begin
    // with the prefix.
    std::vector<std::string> found;
    for (const auto& e : parts.play.effects)
        if (e.text.rfind (prefix, 0) == 0)
            found.push_back (e.text);
    return found;
}
} // namespace

TEST (Results, EachStepInTurnFromStageTenOn)
{
    struct Case
    {
        const char* what;
        Ending ending;
        std::vector<int> steps;
        std::set<int> labels;
    };
    // Steps 3, 1, 2 and 5 appear only with stacks, chain, friends and time bonuses, and every run
    // ends on step 4. Before stage 8 the chain and friends bonuses pass without their own step.
    // Stage 3 has no time step either, but stage 7 does. At stage 8 the friends step runs without
    // label 2.
    const Case cases[] {
        { "every bonus", { 12, 500, 1420, 2400, 2, 2 }, { 0, 3, 1, 2, 5, 4 }, { 0, 1, 2, 3 } },
        { "no stacks: straight to the chain", { 12, 500, 1420, 2400, 0, 2 }, { 0, 1, 2, 5, 4 }, { 0, 1, 2, 3 } },
        { "friends only", { 12, 0, 1420, 0, 0, 1 }, { 0, 2, 4 }, { 0, 2 } },
        { "time only", { 12, 0, 0, 2400, 0, 1 }, { 0, 5, 4 }, { 0, 3 } },
        { "nothing but the deliveries", { 12, 0, 0, 0, 0, 1 }, { 0, 4 }, { 0 } },
        { "stage 3: every bonus but the stacks' in the first count", { 3, 300, 600, 4000, 2, 3 }, { 0, 3, 4 }, { 0 } },
        { "stage 7: the chain and friends silent, the time its own", { 7, 300, 600, 4000, 0, 3 }, { 0, 5, 4 }, { 0, 3 } },
        { "stage 8 introduces the chain bonus", { 8, 300, 600, 4000, 0, 3 }, { 0, 1, 2, 5, 4 }, { 0, 1, 3 } },
    };
    for (const auto& c : cases)
    {
        PlayParts parts;
        endStage (parts, c.ending);
        const auto trace = runResults (parts);
        const auto& r = parts.results.state();
        EXPECT_EQ (trace.steps, c.steps) << c.what;
        EXPECT_EQ (trace.labels, c.labels) << c.what;
        EXPECT_TRUE (trace.shownOnlyRose) << c.what << ": the score on screen never goes back";
        EXPECT_EQ (r.shownScore, (double) parts.play.score) << c.what;
        EXPECT_TRUE (r.countDone) << c.what;
        EXPECT_EQ (r.stageScoreShown, (double) parts.play.stageScore) << c.what;
        EXPECT_EQ (r.medalsShown, c.ending.medals) << c.what;
        EXPECT_EQ (parts.countEvents (29), c.ending.medals) << c.what;
        // Exactly one success cue sounds, whichever steps run.
        EXPECT_EQ (parts.countCues (GameCue::success), 1) << c.what;
    }
}

TEST (Results, AStageLostToTimeShowsNoStageScoreAndNoMedals)
{
    PlayParts parts;
    endStage (parts, { 3, 0, 0, 0, 0, 0, true });
    const auto trace = runResults (parts);
    // A stage lost to time goes from step 0 straight to 4. Its stageScoreClock stays -1 and the
    // count is never done.
    EXPECT_EQ (trace.steps, (std::vector<int> { 0, 4 }));
    EXPECT_EQ (parts.results.state().stageScoreClock, -1.0f);
    EXPECT_FALSE (parts.results.state().countDone);
    // 1.2 s × 64 = 76.8, so the 77th frame is the first one past it.
    EXPECT_EQ (trace.frames, 77) << "ready once 1.2 s have passed, the score being shown";
    EXPECT_TRUE (parts.results.isResultReadyForTap());
}

TEST (Results, NineStacksOfOneSizeSpinEvenly)
{
    PlayParts parts;
    endStage (parts, { 12, 0, 0, 0, 9, 1 });
    EXPECT_EQ (parts.stageEnd.state().posBonus, 28700);
    std::vector<int> spunAt;
    size_t seen = 0;
    float firstInterval = 0.0f;
    for (int f = 0; f < 64 * 10 && parts.results.state().step != ResultsState::final; ++f)
    {
        parts.results.update (parts.results.updateSpeed (frame), frame);
        // The interval is read on the first frame that posIndex is 0 or more, then kept.
        if (parts.results.state().posIndex >= 0 && exactlyEqual (firstInterval, 0.0f))
            firstInterval = parts.results.state().posInterval;
        // The frame is recorded each time a new "+" text appears.
        if (const auto shown = texts (parts, "+").size(); shown > seen)
        {
            seen = shown;
            spunAt.push_back (f);
        }
    }
    EXPECT_EQ (texts (parts, "+"), (std::vector<std::string> { "+100", "+200", "+400", "+800", "+1600", "+3200", "+6400", "+8000", "+8000" }));
    EXPECT_FLOAT_EQ (firstInterval, 4.0f / 9.0f);
    ASSERT_EQ (spunAt.size(), 9u);
    // 0.444 s apart; the sixth comes as the step passes 3 s, the rest every 0.08 s.
    for (size_t i = 1; i < spunAt.size(); ++i)
    {
        // 4/9 s is about 28.4 frames, hence gaps of 29 ± 1. The sixth may come sooner. 0.08 s is
        // 5.12 frames, hence 6 ± 1.
        const int gap = spunAt[i] - spunAt[i - 1];
        if (i < 5)
            EXPECT_NEAR (gap, 29, 1) << i;
        else if (i == 5)
            EXPECT_LE (gap, 29) << i;
        else
            EXPECT_NEAR (gap, 6, 1) << i;
    }
    EXPECT_NEAR (spunAt[5] - spunAt[0] + 50, 3 * 64, 1) << "the first at 0.35 + 0.444 s, the sixth at 3 s";
}

TEST (Results, AKingAfterAMagnetClearIsWorthFiveTimesItsSquare)
{
    PlayParts parts;
    // A King of 9, gulped after a magnet clear. The 8000 POS bonus is added to both the stage
    // score and the score, and begin() is called again because endStage already began.
    auto& king = parts.crownKing (9);
    king.gulped = true;
    parts.changeKing ([] (KingPlayState& k) { k.magnetClear = true; });
    endStage (parts, { 12, 0, 0, 0, 0, 1 });
    parts.changeStageEnd ([] (StageEndState& s) { s.posBonus = 8000; });
    parts.play.stageScore += 8000;
    parts.play.score += 8000;
    parts.results.begin();

    const auto trace = runResults (parts);
    // Only the POS step runs between the first and the last.
    EXPECT_EQ (trace.steps, (std::vector<int> { 0, 3, 4 }));
    EXPECT_FALSE (texts (parts, "KING BONUS!").empty());
    EXPECT_EQ (texts (parts, "+"), (std::vector<std::string> { "+8000" }));
    EXPECT_FALSE (parts.play.kingPos.exists) << "it leaves after its bonus";
    EXPECT_EQ (parts.results.state().shownScore, (double) parts.play.score);
}

TEST (Results, AHeldPressRunsEightTimesAsFastButNotTheMedals)
{
    PlayParts slow, fast;
    const Ending ending { 12, 500, 1420, 2400, 4, 3 };
    endStage (slow, ending);
    endStage (fast, ending);
    const auto normal = runResults (slow);
    const auto held = runResults (fast, true);

    // The held run finishes its count about eight times sooner, within ±1.
    EXPECT_NEAR ((double) normal.countDoneAt / (double) held.countDoneAt, 8.0, 1.0);
    ASSERT_EQ (normal.medalFrames.size(), 3u);
    ASSERT_EQ (held.medalFrames.size(), 3u);
    // In both runs each medal comes the same number of frames after the count is done, so holding
    // does not hurry the medals.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ (held.medalFrames[i] - held.countDoneAt, normal.medalFrames[i] - normal.countDoneAt) << "medal " << i + 1;
    EXPECT_EQ (fast.results.state().shownScore, (double) fast.play.score);

    // While held the ticker sings; letting go stops it.
    EXPECT_TRUE (std::any_of (fast.chip.calls().begin(), fast.chip.calls().end(),
                              [] (const ChipCall& c) { return c.op == ChipCall::Op::setTickerTone && c.value >= 600.0; }));
    // After the run the ticker is silent.
    EXPECT_EQ (fast.chip.switches().tickerFrequency, 0.0);
    EXPECT_LT (fast.countCues (GameCue::beep), slow.countCues (GameCue::beep)) << "the count ticks are muted";
}

TEST (Results, ANewBestOnlyOnceTheScoreIsShown)
{
    for (const bool replay : { false, true })
    {
        PlayParts parts;
        endStage (parts, { 12, 500, 0, 0, 0, 1 });
        // The best score is 100 below the new score, so it is beaten.
        parts.records.hiScore = parts.play.score - 100;
        parts.play.replayFromMap = replay;
        bool takenEarly = false;
        for (int f = 0; f < 64 * 10; ++f)
        {
            parts.results.update (parts.results.updateSpeed (frame), frame);
            // Flags any frame where the best was taken while the score on screen still lagged
            // behind.
            takenEarly = takenEarly || (parts.results.state().hiScoreTaken && parts.results.state().shownScore < (double) parts.play.score);
        }
        EXPECT_FALSE (takenEarly);
        // A replay from the map leaves the best untouched, saves no record and plays no fanfare.
        EXPECT_EQ (parts.records.hiScore, replay ? parts.play.score - 100 : parts.play.score) << replay;
        EXPECT_EQ (std::count (parts.host.savedRecords.begin(), parts.host.savedRecords.end(), RecordFile::hiScore), replay ? 0 : 1);
        EXPECT_EQ (parts.countCues (GameCue::fanfare), replay ? 0 : 1);
    }
}

TEST (Results, ButtonsAndWhereAPressFindsThem)
{
    struct Case
    {
        const char* what;
        bool timeUp, backToMap;
        float x, y;
        int id;
    };
    // Read from the rows: TITLE starts at x 48 and RETRY ends before x 192. The row's top lies
    // between y 357 and 360, and y 421.9 is still inside. After a time-up TITLE and RETRY move and
    // NEXT goes away; backToMap gives button 3 at (200, 390).
    const Case cases[] {
        { "TITLE's left edge", false, false, 48.0f, 390.0f, 0 },
        { "left of it", false, false, 47.9f, 390.0f, -1 },
        { "RETRY's right edge is outside", false, false, 192.0f, 390.0f, -1 },
        { "just inside it", false, false, 191.9f, 421.9f, 1 },
        { "NEXT", false, false, 240.0f, 360.0f, 2 },
        { "after a time-up RETRY moves right", true, false, 200.0f, 390.0f, 1 },
        { "and TITLE left", true, false, 120.0f, 390.0f, 0 },
        { "no NEXT then", true, false, 250.0f, 390.0f, -1 },
        { "a stage opened ahead offers the map", false, true, 200.0f, 390.0f, 3 },
        { "above the row", false, false, 160.0f, 357.0f, -1 },
    };
    for (const auto& c : cases)
    {
        PlayParts parts;
        parts.play.timeUp = c.timeUp;
        parts.play.backToMap = c.backToMap;
        EXPECT_EQ (parts.results.getResultButtonAt (c.x, c.y), c.id) << c.what;
    }
}

TEST (Results, AfterTheTimeRanOutTheStageCodeShowsOnceUntilAPress)
{
    struct Case { const char* what; bool timeUp, timeAttack; bool shown; };
    for (const auto& c : { Case { "lost to time", true, false, true }, Case { "cleared", false, false, false },
                           Case { "a time-attack run", true, true, false } })
    {
        SCOPED_TRACE (c.what);
        PlayParts parts;
        parts.play.timeAttack = c.timeAttack;
        endStage (parts, { 3, 0, 0, 0, 0, 0, c.timeUp });
        // With the phase clock reset, a single frame is not yet enough for the results to take
        // taps.
        parts.play.phaseClock = 0.0f;
        parts.results.update (frame, frame);
        EXPECT_FALSE (parts.results.state().codeShown) << "not before the results take taps";
        runResults (parts);
        EXPECT_EQ (parts.results.state().codeShown, c.shown) << "from the frame they do";
        if (! c.shown)
            continue;

        // A press on RETRY only puts the code away; the button is not taken.
        parts.changeResults ([] (ResultsState& r) { r.readyClock = 1.0f; });
        parts.results.press (200.0f, 390.0f);
        EXPECT_FALSE (parts.results.state().codeShown);
        EXPECT_EQ (parts.results.state().pressedButton, -1);
        // A further 64 frames, one second, do not bring the code back.
        for (int i = 0; i < 64; ++i)
            parts.results.update (frame, frame);
        EXPECT_FALSE (parts.results.state().codeShown) << "once per results";
        parts.results.press (200.0f, 390.0f);
        EXPECT_EQ (parts.results.state().pressedButton, 1) << "the next press is the button's";
    }
}
