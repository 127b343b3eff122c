// Saving friends: the points of a delivery by chain, speed and beat; the chain's star and time
// back; merges into POS stacks; the tallies; the gauge; scores that cannot overflow.

#include "PlayParts.h"

#include "core/GameNumbers.h"

#include <gtest/gtest.h>

#include <limits>

using namespace morva::game;
using morva::game::testing::PlayParts;

namespace
{
/** A board whose next friend (kind 2) stands ready, with the clocks and chain of a case. */
struct DeliveryCase
{
    const char* what;
    int chainBefore;
    float sinceLast;     ///< stage clock minus the last delivery's
    float stageClock, beatClock;
    bool fever;
    int chain;           ///< the chain after the delivery
    std::int64_t points;
};

// Stands piece 0, the first friend (kind 2), on cell (4, 4) with the case's chain, clocks and
// FEVER, delivers it and returns what parts.points reports for the delivery. Each case compares
// that value with its points and with the stage score.
std::int64_t deliver (PlayParts& parts, const DeliveryCase& c)
{
    parts.setTargets ({ 2, 2, 2 });
    parts.stand (0, 4, 4);
    // chainCount is the chain before the delivery; the case's chain field holds the value expected
    // after it.
    parts.play.chainCount = c.chainBefore;
    parts.play.stageClock = c.stageClock;
    // Setting the last delivery's clock this way makes the gap seen by deliverPiece equal
    // sinceLast. A gap of 99 s leaves any chain broken, so the delivery starts a new one.
    parts.changeScoring ([&] (ScoringState& s) { s.lastDeliveryClock = c.stageClock - c.sinceLast; });
    // Only the beat clock decides on or off the beat. The cases put 10.125 and 0.30 on it, and
    // 10.0, 10.12 and 0.31 off it.
    parts.music.restore ({ .beatClock = c.beatClock });
    parts.changeFever ([&] (FeverState& f) {
        // A running feverTimer is what makes the delivery count as FEVER; 5 s outlasts the single
        // delivery.
        f.feverTimer = c.fever ? 5.0f : 0.0f;
        f.star.active = true; // keeps the star's draws out of the way
    });
    return parts.points ([&parts] { parts.scoring.deliverPiece (0); });
}
} // namespace

TEST (Delivery, PointsByChainSpeedAndBeat)
{
    // The cases split a delivery's points into parts: a chain share (50 at chain 2, 100 at chain
    // 3) and 100 more for a fast one (a 1.0 s gap is fast, 2.0 s is not). To these go a
    // stage-clock share, 150 at 0 s, 149 at 0.3 s, 90 at 10 s and nothing from 25 s, and 150 on
    // the beat or 100 off it. A 5.0 s gap keeps the chain, 5.01 s breaks it, and FEVER doubles the
    // sum, 440 to 880.
    const DeliveryCase cases[] {
        { "first delivery, off beat, at 10 s", 0, 99.0f, 10.0f, 10.0f, false, 1, 190 },
        { "chain 3, not fast, on beat", 2, 2.0f, 10.0f, 10.125f, false, 3, 340 },
        { "chain 3, fast, on beat", 2, 1.0f, 10.0f, 10.125f, false, 3, 440 },
        { "chain 6, fast, off beat, at 30 s", 5, 0.5f, 30.0f, 30.12f, false, 6, 600 },
        { "5.0 s after the last keeps the chain", 1, 5.0f, 10.0f, 10.0f, false, 2, 50 + 90 + 100 },
        { "5.01 s after the last starts again", 1, 5.01f, 10.0f, 10.0f, false, 1, 90 + 100 },
        { "1.0 s after the first is fast", 1, 1.0f, 10.0f, 10.0f, false, 2, 100 + 90 + 100 },
        { "a chain's first delivery is never fast", 0, 0.5f, 10.0f, 10.0f, false, 1, 90 + 100 },
        { "beat clock 0.30: on the beat", 0, 99.0f, 0.3f, 0.30f, false, 1, 149 + 150 },
        { "beat clock 0.31: off the beat", 0, 99.0f, 0.3f, 0.31f, false, 1, 149 + 100 },
        { "the stage's start is worth 150", 0, 99.0f, 0.0f, 0.12f, false, 1, 150 + 100 },
        { "from 25 s speed is worth nothing", 0, 99.0f, 25.0f, 25.12f, false, 1, 100 },
        { "FEVER doubles", 2, 1.0f, 10.0f, 10.125f, true, 3, 880 },
    };
    for (const auto& c : cases)
    {
        PlayParts parts;
        EXPECT_EQ (deliver (parts, c), c.points) << c.what;
        EXPECT_EQ (parts.play.chainCount, c.chain) << c.what;
        EXPECT_EQ (parts.play.stageScore, c.points) << c.what;
        // The delivery saves target 0, moves the next target on, takes the piece off the board and
        // frees its cell.
        EXPECT_TRUE (parts.play.rescueTargets[0].saved) << c.what;
        EXPECT_EQ (parts.play.nextTargetIndex, 1) << c.what;
        EXPECT_FALSE (parts.play.pieces[0].alive) << c.what;
        EXPECT_EQ (parts.play.grid[(size_t) cellIndex (4, 4)], 0) << c.what << ": its cell is free";
    }
}

TEST (Delivery, ChainsCallTheStarAndGiveTimeBack)
{
    struct Case
    {
        const char* what;
        int chain;
        bool fever;
        float timeLeft;
        float warning;
        bool star;
        float timeLeftAfter;
        const char* timeText;
    };
    // Time back grows by 0.9 s per chain step up to 2.7 s at chain 4 and stays there, and the time
    // left is capped at 40 s (39 + 2.7 gives 40). Chain 4 only starts the star's 1.2 s warning,
    // chain 5 drops the star itself, and FEVER stops both.
    const Case cases[] {
        { "chain 2", 2, false, 10.0f, 0.0f, false, 10.9f, "+0.9" },
        { "chain 3", 3, false, 10.0f, 0.0f, false, 11.8f, "+1.8" },
        { "chain 4 announces the star", 4, false, 10.0f, 1.2f, false, 12.7f, "+2.7" },
        { "chain 5 drops it", 5, false, 10.0f, 0.0f, true, 12.7f, "+2.7" },
        { "no star during FEVER", 5, true, 10.0f, 0.0f, false, 12.7f, "+2.7" },
        { "no warning during FEVER", 4, true, 10.0f, 0.0f, false, 12.7f, "+2.7" },
        { "35 s left", 4, false, 35.0f, 1.2f, false, 37.7f, "+2.7" },
        { "never above 40 s", 4, false, 39.0f, 1.2f, false, 40.0f, "+2.7" },
    };
    for (const auto& c : cases)
    {
        PlayParts parts;
        parts.setTargets ({ 1, 1 });
        parts.stand (0, 2, 2);
        // Time left is read as timeLimit minus timeUsed, so a 20 s limit with timeUsed = 20 -
        // timeLeft gives each case its time left.
        parts.play.timeLimit = 20.0f;
        parts.play.timeUsed = 20.0f - c.timeLeft;
        // One below the wanted chain, since the delivery adds one. A last delivery at 8 s against
        // a stage clock of 10 s keeps the chain, but a 2 s gap is not fast.
        parts.play.chainCount = c.chain - 1;
        parts.play.stageClock = 10.0f;
        parts.changeScoring ([] (ScoringState& s) { s.lastDeliveryClock = 8.0f; });
        parts.changeFever ([&] (FeverState& f) { f.feverTimer = c.fever ? 4.0f : 0.0f; });
        parts.scoring.deliverPiece (0);

        EXPECT_EQ (parts.play.chainCount, c.chain) << c.what;
        EXPECT_FLOAT_EQ (parts.fever.state().starWarnTimer, c.warning) << c.what;
        EXPECT_EQ (parts.fever.state().star.active, c.star) << c.what;
        // Event 8 goes out once with the star, the same count the star test checks after
        // spawnStar.
        EXPECT_EQ (parts.countEvents (8), c.star ? 1 : 0) << c.what;
        EXPECT_NEAR (parts.play.timeLimit - parts.play.timeUsed, c.timeLeftAfter, 1.0e-4f) << c.what;
        EXPECT_TRUE (parts.hasText (c.timeText)) << c.what;
        EXPECT_TRUE (parts.hasText (std::to_string (c.chain) + " CHAIN!")) << c.what << ": 2 s is not fast";
    }
}

TEST (Delivery, AfterADeliveryOneChainPopupAndOneTimePopupRemain)
{
    PlayParts parts;
    parts.setTargets ({ 3, 3 });
    parts.stand (0, 1, 1);
    // One banner and one time popup are already showing before the delivery. Afterwards the old
    // banner gives way to the chain's and the old time popup to the new one, while the rising text
    // stays.
    parts.play.effects.push_back ({ GameEffect::banner, "FEVER!!" });
    parts.play.effects.push_back ({ GameEffect::timePopup, "+0.9" });
    parts.play.effects.push_back ({ GameEffect::risingText, "POS! 100" });
    parts.play.chainCount = 2;
    parts.play.stageClock = 3.0f;
    parts.changeScoring ([] (ScoringState& s) { s.lastDeliveryClock = 2.5f; });
    parts.scoring.deliverPiece (0);

    EXPECT_EQ (parts.countEffects (GameEffect::banner), 1);
    EXPECT_EQ (parts.countEffects (GameEffect::timePopup), 1);
    // Two exclamation marks here against one in the chain test, because this delivery comes 0.5 s
    // after the last and so is fast.
    EXPECT_TRUE (parts.hasText ("3 CHAIN!!"));
    EXPECT_TRUE (parts.hasText ("+1.8"));
    EXPECT_FALSE (parts.hasText ("FEVER!!"));
    EXPECT_TRUE (parts.hasText ("POS! 100")) << "other effects stay";
}

TEST (Merge, SavesTheLastTwoOpenFriendsOfItsKind)
{
    struct Case
    {
        const char* what;
        std::vector<int> kinds;
        std::vector<int> savedBefore;
        bool lesson, replay;
        std::vector<int> savedAfter;
        std::int64_t tally;
    };
    // Pieces 0 and 1 (kind 5) merge; the targets are the friends of the stage in order.
    const Case cases[] {
        { "three open: the last two", { 5, 5, 0, 5, 1, 5 }, {}, false, false, { 3, 5 }, 2 },
        { "saved ones are skipped", { 5, 5, 0, 5, 1, 5 }, { 5 }, false, false, { 1, 3, 5 }, 2 },
        { "none open: a stack all the same", { 5, 5, 0, 1 }, { 0, 1 }, false, false, { 0, 1 }, 0 },
        { "a lesson counts nothing", { 5, 5, 0, 5 }, {}, true, false, { 1, 3 }, 0 },
        { "a replay counts nothing", { 5, 5, 0, 5 }, {}, false, true, { 1, 3 }, 0 },
    };
    // With kinds 5, 5, 0, 5, 1, 5 and nothing saved, targets 1, 3 and 5 are open friends of kind
    // 5, and the merge saves the last two, 3 and 5, tallying 2. When 5 is already saved it saves 1
    // and 3. A lesson or a replay still saves but tallies nothing.
    for (const auto& c : cases)
    {
        PlayParts parts;
        parts.setTargets (c.kinds);
        for (int i : c.savedBefore)
            parts.play.rescueTargets[(size_t) i].saved = true;
        parts.play.lesson.lessonMode = c.lesson;
        parts.play.replayFromMap = c.replay;
        parts.stand (0, 2, 2);
        parts.stand (1, 3, 2);
        // Piece 0 is held, and the next target is worked out again from the saved flags before the
        // merge; the merge ends the hold.
        parts.play.heldPiece = 0;
        parts.board.updateNextTarget();

        // A merge is worth 100 whichever targets it saves, even when none is open.
        EXPECT_EQ (parts.points ([&parts] { parts.scoring.mergePieces (0, 1); }), 100) << c.what;
        std::vector<int> saved;
        for (size_t i = 0; i < parts.play.rescueTargets.size(); ++i)
            if (parts.play.rescueTargets[i].saved)
                saved.push_back ((int) i);
        EXPECT_EQ (saved, c.savedAfter) << c.what;
        EXPECT_EQ (parts.records.rescueTallies[5], c.tally) << c.what;

        ASSERT_EQ (parts.play.posStacks.size(), 1u) << c.what;
        const auto& stack = parts.play.posStacks[0];
        EXPECT_EQ (stack.members, (std::vector<int> { 0, 1 })) << c.what;
        // The stack stands halfway between the centres of columns 2 and 3, where the two pieces
        // stood.
        EXPECT_FLOAT_EQ (stack.x, (cellCentreX (2) + cellCentreX (3)) / 2.0f) << c.what;
        EXPECT_EQ (parts.play.heldPiece, -1) << c.what;
        EXPECT_TRUE (parts.play.pieces[0].merged && parts.play.pieces[1].merged) << c.what;
        EXPECT_EQ (parts.play.grid[(size_t) cellIndex (2, 2)], 0) << c.what;
        EXPECT_TRUE (parts.hasText ("POS! 100")) << c.what;
    }
}

TEST (Merge, ASavedFriendIsCountedOnce)
{
    PlayParts parts;
    parts.setTargets ({ 4, 7 });
    // Target 1 is kind 7. The second call finds it already saved and adds nothing, and indices 2
    // and -1 fall outside the two targets and count nowhere.
    parts.scoring.markTargetSaved (1);
    parts.scoring.markTargetSaved (1);
    parts.scoring.markTargetSaved (2);  // outside the list
    parts.scoring.markTargetSaved (-1);
    EXPECT_EQ (parts.records.rescueTallies[7], 1);
    EXPECT_EQ (parts.records.rescueTallies[4], 0);
    // A counted save marks the tallies for writing.
    EXPECT_TRUE (parts.records.rescueTalliesDirty);

    parts.host.suspended = true; // the stage preview counts nobody
    parts.scoring.markTargetSaved (0);
    EXPECT_EQ (parts.records.rescueTallies[4], 0);
}

TEST (Star, StartsInsideTheBoardAndAnnouncesItself)
{
    PlayParts parts;
    // Asked for at x 10 and y 500, the star comes out at x 48 with its base at 400, inside the
    // board. Its horizontal speed is at least 40 and below 80, either way.
    parts.scoring.spawnStar (10.0f, 500.0f);
    const auto& star = parts.fever.state().star;
    EXPECT_TRUE (star.active);
    EXPECT_EQ (star.x, 48.0f);
    EXPECT_EQ (star.baseY, 400.0f);
    EXPECT_EQ (star.height, 300.0f);
    EXPECT_EQ (star.life, 6.0f);
    EXPECT_GE (std::abs (star.speedX), 40.0f);
    EXPECT_LT (std::abs (star.speedX), 80.0f);
    EXPECT_TRUE (parts.hasText ("STAR!!"));
    EXPECT_EQ (parts.countEvents (8), 1);
    EXPECT_EQ (parts.countCues (GameCue::starBonus), 1);
    ASSERT_FALSE (parts.chip.calls().empty());
    // Reserving voices with 0.4 is the chip's first call for the star.
    EXPECT_EQ (parts.chip.calls().front(), (ChipCall { ChipCall::Op::reserveVoices, 0.4, {} }));
}

TEST (Score, GaugeSegments)
{
    struct Case
    {
        std::int64_t value, max;
        int segments;
    };
    // Eighteen segments make a full gauge. Zero and negative values show none, and any positive
    // value shows at least one. 99 of 100 stays one short of full, 50 gives 9 and 51 gives 10.
    // Anything at or above the max, or a max of 0, fills it, and values near the int64 top give 17
    // without overflowing.
    const Case cases[] { { 0, 100, 0 },   { -5, 100, 0 }, { 1, 100, 1 },     { 99, 100, 17 }, { 100, 100, 18 },
                         { 101, 100, 18 }, { 5, 0, 18 },  { 50, 100, 9 },    { 51, 100, 10 },
                         { std::numeric_limits<std::int64_t>::max() - 1, std::numeric_limits<std::int64_t>::max(), 17 } };
    for (const auto& c : cases)
        EXPECT_EQ (getGaugeSegments (c.value, c.max), c.segments) << c.value << " of " << c.max;
}

TEST (Score, SumsHoldAtTheTopInsteadOfWrapping)
{
    constexpr auto top = std::numeric_limits<std::int64_t>::max();
    // Sums past either end of int64 stop there, while 4,000,000,000, past 32 bits, stays exact.
    EXPECT_EQ (addSaturating (top - 10, 100), top);
    EXPECT_EQ (addSaturating (std::numeric_limits<std::int64_t>::min() + 5, -100), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ (addSaturating (2'000'000'000, 2'000'000'000), 4'000'000'000);

    // A delivery on a score at the very top stays there, and so does the stage's share.
    PlayParts parts;
    parts.setTargets ({ 0, 0 });
    parts.stand (0, 0, 0);
    // Ten below the top, the delivery's points push both the score and the stage score onto the
    // top instead of wrapping.
    parts.play.score = top - 10;
    parts.play.stageScore = top - 10;
    parts.scoring.deliverPiece (0);
    EXPECT_EQ (parts.play.score, top);
    EXPECT_EQ (parts.play.stageScore, top);
}
