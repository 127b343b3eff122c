// What the rules keep for the screens to show: when the row of next friends moves on, the
// colours a saved friend shows for a moment in a world without colours, and the sprouting
// of a friend that comes back onto the board.

#include "RulesHarness.h"

#include <gtest/gtest.h>

using namespace morva::game;
using morva::game::testing::RulesHarness;

namespace
{
/** The friend the next target wants, standing free on the board. */
int findNextFriend (const PlayState& play)
{
    const int kind = play.rescueTargets[(size_t) play.nextTargetIndex].kind;
    for (size_t i = 0; i < play.pieces.size(); ++i)
    {
        const auto& p = play.pieces[i];
        if (p.kind == kind && p.alive && p.entered && ! p.merged && ! p.held && ! p.landing && p.settleDelay <= 0.0f)
            return (int) i;
    }
    return -1;
}
} // namespace

TEST (ScreenRecords, TheRowOfNextFriendsMovesOnWithEachDelivery)
{
    RulesHarness h;
    h.playStage (3);
    ASSERT_EQ (h.play().phase, BimsyPhase::play);
    h.frame();
    EXPECT_EQ (h.rules.parts().phases.targetRowSeen, 0);
    EXPECT_LT (h.rules.parts().phases.targetRowShiftClock, 0.0f) << "the first row does not slide in";

    for (int i = 0; i < 60 && findNextFriend (h.play()) < 0; ++i)
        h.frame();
    const int index = findNextFriend (h.play());
    ASSERT_GE (index, 0);
    const auto& piece = h.play().pieces[(size_t) index];
    h.tap (piece.x, piece.y - 8.0f);
    ASSERT_EQ (h.play().nextTargetIndex, 1) << "delivered";
    h.frame();
    EXPECT_EQ (h.rules.parts().phases.targetRowSeen, 1);
    EXPECT_FLOAT_EQ (h.rules.parts().phases.targetRowShiftClock, h.play().gameClock);
}

TEST (ScreenRecords, EveryFriendSavedInAGreyWorldShowsItsColoursFor130Ms)
{
    RulesHarness h;
    h.playStage (300);
    auto moment = h.rules.moment();
    moment.phases.useFadedSprites = true;
    h.rules.restorePlay (moment);
    for (int i = 0; i < 60 && findNextFriend (h.play()) < 0; ++i)
        h.frame();
    const int index = findNextFriend (h.play());
    ASSERT_GE (index, 0);

    // Picking a friend up saves nothing: nothing shows.
    h.rules.board().grabPiece (index);
    EXPECT_TRUE (h.rules.parts().scoring.state().deliveryLog.empty());
    h.rules.board().releasePiece();
    for (int i = 0; i < 60 && findNextFriend (h.play()) < 0; ++i)
        h.frame();

    // A tap saves one, the usual way: it shows where it stood, lifted by its height.
    const int tapped = findNextFriend (h.play());
    ASSERT_GE (tapped, 0);
    const auto friendBefore = h.play().pieces[(size_t) tapped];
    const int saved = h.play().nextTargetIndex;
    h.tap (friendBefore.x, friendBefore.y - 8.0f);
    ASSERT_EQ (h.play().nextTargetIndex, saved + 1) << "delivered";
    ASSERT_EQ (h.rules.parts().scoring.state().deliveryLog.size(), 1u);
    const auto& shown = h.rules.parts().scoring.state().deliveryLog[0];
    EXPECT_EQ (shown.kind, friendBefore.kind);
    EXPECT_EQ (shown.facing, friendBefore.facing);
    EXPECT_FLOAT_EQ (shown.x, friendBefore.x);
    EXPECT_FLOAT_EQ (shown.y, friendBefore.y - friendBefore.lift);
    EXPECT_FLOAT_EQ (shown.time, h.play().gameClock);
    for (int i = 0; i < 8; ++i) // 0.128 s
        h.frame();
    EXPECT_EQ (h.rules.parts().scoring.state().deliveryLog.size(), 1u);
    h.frame();
    EXPECT_TRUE (h.rules.parts().scoring.state().deliveryLog.empty()) << "gone once 0.13 s have passed";

    // In a world with its colours, or in the first lap, a delivery shows nothing.
    for (const auto& [stage, faded] : { std::pair { 300, false }, std::pair { 30, true } })
    {
        RulesHarness other;
        other.playStage (stage);
        auto m = other.rules.moment();
        m.phases.useFadedSprites = faded;
        other.rules.restorePlay (m);
        for (int i = 0; i < 60 && findNextFriend (other.play()) < 0; ++i)
            other.frame();
        const auto& p = other.play().pieces[(size_t) findNextFriend (other.play())];
        const int before = other.play().nextTargetIndex;
        other.tap (p.x, p.y - 8.0f);
        ASSERT_EQ (other.play().nextTargetIndex, before + 1) << stage;
        EXPECT_TRUE (other.rules.parts().scoring.state().deliveryLog.empty()) << stage;
    }
}

TEST (ScreenRecords, AFriendComingBackSproutsForHalfASecond)
{
    RulesHarness h;
    h.playStage (3);
    for (int i = 0; i < 60 && findNextFriend (h.play()) < 0; ++i)
        h.frame();
    const int index = findNextFriend (h.play());
    ASSERT_GE (index, 0);

    // Sent away as a friend pushed off the board is: it comes back after its timer.
    auto whole = h.rules.moment();
    auto& moment = whole.play;
    auto& away = moment.pieces[(size_t) index];
    h.rules.board().clearPieceCells (away);
    away.entered = false;
    away.onGrid = false;
    away.away = true;
    away.returnTimer = 0.05f;
    h.rules.restorePlay (whole);

    for (int i = 0; i < 10 && h.play().pieces[(size_t) index].away; ++i)
        h.frame();
    const auto& back = h.play().pieces[(size_t) index];
    ASSERT_FALSE (back.away);
    EXPECT_NEAR (back.appearTimer, 0.5f, 0.02f);
    for (int i = 0; i < 32; ++i)
        h.frame();
    EXPECT_EQ (h.play().pieces[(size_t) index].appearTimer, 0.0f);
    EXPECT_EQ (h.play().pieces[(size_t) index].settleDelay <= 0.0f, true);
}
