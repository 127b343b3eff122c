// The finger on the board: a press only notes what it is on, the release decides. Deliveries,
// misses, harmless taps, presses that wander off, the star, the King, chasers and blocks.

#include "PlayParts.h"
#include "apu/ExactlyEqual.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace morva::game;
using morva::game::testing::PlayParts;
using morva::game::testing::RulesHarness;

namespace
{
/** Friends of kinds 1, 2, 1 to save: piece 0 (kind 1) is next, piece 1 (kind 2) is not. */
void standTwoFriends (PlayParts& parts)
{
    // rescueTargets[0] is the first target, of kind 1. Whether piece 0 was delivered is judged by
    // its saved flag in the cases below.
    parts.setTargets ({ 1, 2, 1 });
    parts.stand (0, 2, 4); // (96, 280)
    parts.stand (1, 6, 4); // (224, 280)
    // With 5 of the 20 s used, the half-second penalty of a miss shows as timeUsed going from 5 to
    // 5.5.
    parts.play.timeLimit = 20.0f;
    parts.play.timeUsed = 5.0f;
    parts.play.gameClock = 10.0f;
}

// Sets the play state's pointer point and down flag, then hands the press to the touch controls,
// as a finger down would.
void down (PlayParts& parts, float x, float y)
{
    parts.play.pointerX = x;
    parts.play.pointerY = y;
    parts.play.pointerDown = true;
    parts.touches.press (x, y, false);
}

// Releases in the same order as RulesHarness::touchUp: the pointer first, then the touch controls,
// whose release judges the press.
void up (PlayParts& parts)
{
    parts.touches.releasePointer();
    parts.touches.release();
}
} // namespace

TEST (PlayTouch, ThePressDecidesNothingTheReleaseDoes)
{
    struct Case
    {
        const char* what;
        float x, y;          ///< the press
        float dx;            ///< how far it then moves right
        bool fever;
        bool friendLeaves;   ///< the pressed friend is carried off before the release
        bool saved;
        int misses;
        bool held;           ///< the press picked the friend up
        bool harmless;       ///< the friends scatter without a miss
    };
    // The wander rows bracket a threshold. An empty-point press dragged 15 px still costs a miss
    // and one dragged 17 px does not. The next friend dragged 11 px is picked up, so it is neither
    // delivered nor missed.
    const Case cases[] {
        { "the next friend", 96.0f, 272.0f, 0.0f, false, false, true, 0, false, false },
        { "a friend of another kind", 224.0f, 272.0f, 0.0f, false, false, false, 1, false, false },
        { "an empty point of the board", 160.0f, 200.0f, 0.0f, false, false, false, 1, false, false },
        { "an empty point, wandering 15 px", 160.0f, 200.0f, 15.0f, false, false, false, 1, false, false },
        { "an empty point, wandering 17 px", 160.0f, 200.0f, 17.0f, false, false, false, 0, false, false },
        { "the next friend, moved 11 px: carried", 96.0f, 272.0f, 11.0f, false, false, false, 0, true, false },
        { "above the board", 160.0f, 100.0f, 0.0f, false, false, false, 0, false, false },
        { "FEVER: another kind costs nothing", 224.0f, 272.0f, 0.0f, true, false, false, 0, false, true },
        { "FEVER: an empty point scatters them", 160.0f, 200.0f, 0.0f, true, false, false, 0, false, true },
        { "FEVER: the friend counts though it left", 96.0f, 272.0f, 0.0f, true, true, true, 0, false, false },
        { "no FEVER: a friend that left is a miss", 96.0f, 272.0f, 0.0f, false, true, false, 1, false, false },
    };
    for (const auto& c : cases)
    {
        PlayParts parts;
        standTwoFriends (parts);
        // A positive feverTimer is what these rows mean by FEVER; 0 turns it off.
        parts.changeFever ([&] (FeverState& f) { f.feverTimer = c.fever ? 5.0f : 0.0f; });
        // A chain of 2 lets the miss rows see it fall to 0.
        parts.play.chainCount = 2;
        // The last delivery is set far before the game clock of 10.
        parts.changeScoring ([] (ScoringState& s) { s.lastDeliveryClock = -99.0f; });

        down (parts, c.x, c.y);
        EXPECT_FALSE (parts.play.rescueTargets[0].saved) << c.what << ": nothing happens on the press";
        // Only the wandering rows drag; the others release at the very point they pressed.
        if (! exactlyEqual (c.dx, 0.0f))
            parts.touches.drag (c.x + c.dx, c.y);
        if (c.friendLeaves)
        {
            // The friend leaves: its cells are cleared from the board and it is flagged away and
            // not entered, all before the release that is to judge it.
            parts.board.clearPieceCells (parts.play.pieces[0]);
            parts.play.pieces[0].entered = false;
            parts.play.pieces[0].away = true;
        }
        // The hold is checked before the release, since letting go ends it.
        EXPECT_EQ (parts.play.heldPiece == 0, c.held) << c.what;
        up (parts);

        EXPECT_EQ (parts.play.rescueTargets[0].saved, c.saved) << c.what;
        EXPECT_EQ (parts.touches.state().missCount, c.misses) << c.what;
        EXPECT_FALSE (parts.play.touchActive) << c.what;
        // Only a harmless scatter plays an arpeggio, and it plays exactly one.
        EXPECT_EQ (parts.countCues (GameCue::arpeggio), c.harmless ? 1 : 0) << c.what;
        // A miss resets the chain and adds 0.5 s to timeUsed (5 to 5.5). It also shows "!" and
        // "-0.5", buzzes once and sends piece 1 two hops away.
        if (c.misses > 0)
        {
            EXPECT_EQ (parts.play.chainCount, 0) << c.what;
            EXPECT_FLOAT_EQ (parts.play.timeUsed, 5.5f) << c.what << ": half a second";
            EXPECT_TRUE (parts.hasText ("!") && parts.hasText ("-0.5")) << c.what;
            EXPECT_EQ (parts.countCues (GameCue::buzz), 1) << c.what;
            EXPECT_EQ (parts.play.pieces[1].fleeHops, 2) << c.what << ": the friends run from the finger";
        }
        if (c.held)
        {
            // A carried friend that is let go is left landing rather than saved.
            EXPECT_TRUE (parts.play.pieces[0].landing) << c.what << ": let go, it lands on the nearest free cell";
        }
    }
}

TEST (PlayTouch, AChaserBitesBackButNotDuringAShow)
{
    struct Case
    {
        const char* what;
        std::int64_t score;
        bool fever, show;
        std::int64_t after;
    };
    // From 500 a bite leaves 400. From 60 the loss stops at 0 rather than reaching -40. During a
    // bonus show the score and the chain both stay.
    const Case cases[] {
        { "a chaser costs 100 and the chain", 500, false, false, 400 },
        { "in FEVER as well", 500, true, false, 400 },
        { "not below 0", 60, false, false, 0 },
        { "not while a bonus show runs", 500, false, true, 500 },
    };
    for (const auto& c : cases)
    {
        PlayParts parts;
        standTwoFriends (parts);
        parts.play.score = parts.play.stageScore = c.score;
        parts.play.chainCount = 3;
        parts.changeFever ([&] (FeverState& f) { f.feverTimer = c.fever ? 5.0f : 0.0f; });
        parts.play.bonusShowTimer = c.show ? 2.0f : 0.0f;
        // The chaser stands at (160, 344), so the press at (160, 340) is 4 px above it.
        parts.boardPlay.placeChaser (4, 6, 30.0f); // (160, 344)
        ASSERT_EQ (parts.play.chasers.size(), 1u);
        down (parts, 160.0f, 340.0f);
        up (parts);
        EXPECT_EQ (parts.play.score, c.after) << c.what;
        // The chain drops from 3 to 0 in exactly the rows where the score changed. A non-negative
        // chaserStateTimer marks the chaser as having bitten in those same rows.
        EXPECT_EQ (parts.play.chainCount, c.after != c.score ? 0 : 3) << c.what;
        EXPECT_EQ (parts.play.chasers[0].chaserStateTimer >= 0.0f, c.after != c.score) << c.what;
    }
}

TEST (PlayTouch, TheStarWithin34PixelsStartsFever)
{
    // 33 and 35 px lie on either side of the 34 px reach, so only the first is taken.
    for (const float off : { 33.0f, 35.0f })
    {
        PlayParts parts;
        standTwoFriends (parts);
        parts.scoring.spawnStar (160.0f, 300.0f); // its head at (160, 0)
        parts.changeFever ([] (FeverState& f) { f.star.height = 100.0f; });
        // The presses land at (193, 200) and (195, 200), beside the star's line at x 160.
        down (parts, 160.0f + off, 200.0f);
        up (parts);
        const bool taken = off < 34.0f;
        // A taken star fills feverTimer to feverLength, puts the star away, turns on the chip's
        // fever switch and shows "FEVER!!".
        EXPECT_EQ (parts.fever.state().feverTimer, taken ? parts.fever.state().feverLength : 0.0f) << off;
        EXPECT_EQ (parts.fever.state().star.active, ! taken) << off;
        EXPECT_EQ (parts.chip.switches().fever, taken) << off;
        EXPECT_EQ (parts.hasText ("FEVER!!"), taken) << off;
        EXPECT_EQ (parts.touches.state().missCount, taken ? 0 : 1) << off << ": beside the star is an empty point";
    }
}

TEST (PlayTouch, TheKingTakesPressesAroundItUnlessAFriendStandsThere)
{
    struct Case
    {
        const char* what;
        float x, y;
        bool friendBeside;
        bool taken;
    };
    // A King of 4: a 64 x 72 block from (244, 358); the border grows by 4 sides-ways and up.
    const Case cases[] {
        { "inside the block", 276.0f, 400.0f, false, true },
        { "in the border", 241.0f, 400.0f, false, true },
        { "in the border where a friend stands", 241.0f, 400.0f, true, false },
        { "beyond the border", 238.0f, 400.0f, false, false },
    };
    // The block spans x 244 to 308 and its border starts at x 240, so x 241 is in and x 238 is
    // out. A friend placed at x 228 covers x 241 at y 400, and the press then goes to the friend
    // instead of the King.
    for (const auto& c : cases)
    {
        PlayParts parts;
        standTwoFriends (parts);
        parts.crownKing (4);
        if (c.friendBeside)
            parts.stand (2, 7, 8).x = 228.0f; // its box reaches to x 244, at y 392..424
        down (parts, c.x, c.y);
        // The press holds the King and switches the chip to drums only; the release ends both.
        EXPECT_EQ (parts.play.kingHeld, c.taken) << c.what;
        EXPECT_EQ (parts.chip.switches().drumsOnly, c.taken) << c.what;
        up (parts);
        EXPECT_FALSE (parts.play.kingHeld) << c.what;
        EXPECT_FALSE (parts.chip.switches().drumsOnly) << c.what;
    }
}

TEST (PlayTouch, PressesAtTheScreensEdgesDoNothingHarmful)
{
    PlayParts parts;
    standTwoFriends (parts);
    // The four corners and the bottom middle. Each press drags to the mirrored point (320 - x, 480
    // - y), so (0, 0) is dragged to (320, 480) and each press crosses the screen.
    for (const auto& [x, y] : { std::pair { 0.0f, 0.0f }, { 320.0f, 480.0f }, { 320.0f, 0.0f }, { 0.0f, 480.0f }, { 160.0f, 480.0f } })
    {
        down (parts, x, y);
        parts.touches.drag (320.0f - x, 480.0f - y);
        up (parts);
    }
    EXPECT_EQ (parts.touches.state().missCount, 0) << "off the board a press is nobody's";
    EXPECT_EQ (parts.play.score, 0);
    EXPECT_EQ (parts.play.heldPiece, -1);
}

TEST (PlayTouch, APressDuringTheDealStartsPlayAndIsNoMiss)
{
    // Seed 3, stage 6 entered with a quick start. After the intro the phase is the deal, and one
    // frame of it runs before the press.
    RulesHarness h (3);
    h.rules.enterStage (6, true);
    h.runUntilPhaseLeaves (BimsyPhase::intro);
    ASSERT_EQ (h.play().phase, BimsyPhase::deal);
    h.frame();
    // Pressed during the deal, the board moves straight to play.
    h.touchDown (160.0f, 136.0f);
    EXPECT_EQ (h.play().phase, BimsyPhase::play);
    int entered = 0;
    for (const auto& p : h.play().pieces)
    {
        if (! p.entered)
            continue;
        ++entered;
        // Each dealt piece waits between 0.5 s and 0.5 + 11 × 0.05 = 1.05 s, with 1e-4 of slack
        // for float rounding.
        EXPECT_GE (p.settleDelay, 0.5f);
        EXPECT_LE (p.settleDelay, 0.5f + 11 * 0.05f + 1.0e-4f);
    }
    EXPECT_EQ (entered, (int) h.play().pieces.size()) << "the whole first wave is dealt at once";
    h.touchUp();
    // The press that started play is not counted as a miss on its release.
    EXPECT_EQ (h.rules.parts().touches.state().missCount, 0);
}
