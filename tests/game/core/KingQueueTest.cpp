// The King POS and the Kings waiting beside it: crowning, CHANGE!, the lanes of the queue and
// the zones the blocks take from the board.

#include "PlayParts.h"

#include <gtest/gtest.h>

using namespace morva::game;
using morva::game::testing::PlayParts;

namespace
{
// Gathers only the rising-text effects, in the order they were recorded, so a case can check both
// which texts appeared and their order, for example "CHANGE!" before "KING POS!".
std::vector<std::string> kingTexts (const PlayParts& parts)
{
    std::vector<std::string> texts;
    for (const auto& e : parts.play.effects)
        if (e.kind == GameEffect::risingText)
            texts.push_back (e.text);
    return texts;
}
} // namespace

// The counts sit on each side of the level changes. The block width steps 64, 96, 128, 160, and
// the King's x moves from 276 to 268 only at the top level. Count 900 shows that the width and x
// stop growing there.
TEST (KingQueue, BlocksGrowWithTheStack)
{
    struct Case
    {
        int count, width;
        float x;
    };
    // The level changes after 8, 16 and 25 members; the biggest King steps left to fit.
    for (const auto& c : { Case { 8, 64, 276.0f }, Case { 9, 96, 276.0f }, Case { 16, 96, 276.0f }, Case { 17, 128, 276.0f },
                           Case { 25, 128, 276.0f }, Case { 26, 160, 268.0f }, Case { 900, 160, 268.0f } })
    {
        // A fresh set of parts for each case, so no King, stack or effect carries over from the
        // case before.
        PlayParts parts;
        parts.addStack ((size_t) c.count, 100.0f, 300.0f);
        // Crowns stack 0, the only one. The last check of the loop shows that the crowned stack
        // leaves the field's stack list.
        parts.queue.crownStack (0, true);
        const auto& king = parts.play.kingPos;
        ASSERT_TRUE (king.exists) << c.count;
        EXPECT_EQ (king.x, c.x) << c.count;
        EXPECT_EQ (king.count, c.count);
        const auto block = parts.queue.getKingBlock();
        EXPECT_EQ (block.width, (float) c.width) << c.count;
        EXPECT_LE (block.x + block.width, 348.0f) << c.count << ": big Kings lean out of the screen's right edge, no further";
        EXPECT_GE (block.x, 160.0f) << c.count << ": and leave the left half of the line to the queue";
        EXPECT_TRUE (parts.play.posStacks.empty());
    }
    // The biggest level is exactly the Kings whose reach is the whole board.
    for (int n = 1; n <= 40; ++n)
        EXPECT_EQ (getKingLevel (n) == 3, getKingReach (n) >= 256.0f) << n;
}

// Each case runs promoteBiggestStack on one new stack. Size against the King alone does not decide
// the outcome: beside a King of 20, an 18 is queued but a 10 stays on the field. A charging King
// is never replaced.
TEST (KingQueue, WhoIsCrownedAndWhen)
{
    struct Case
    {
        const char* what;
        int king;            ///< count of the King in place, 0 none
        bool kingBusy;       ///< charging
        int stack;           ///< the new stack
        // The expected King count after promotion (0 for none), then the waiting counts in queue
        // order, the stacks still on the field, and the rising texts in order.
        int kingAfter;
        std::vector<int> queueAfter;
        int stacksLeft;
        std::vector<std::string> texts;
    };
    const Case cases[] {
        { "a stack of 3 is no King", 0, false, 3, 0, {}, 1, {} },
        { "a stack of 4 is", 0, false, 4, 4, {}, 0, { "KING POS!" } },
        { "18 beside a King of 20 waits in the queue", 20, false, 18, 20, { 18 }, 0, { "KING POS!" } },
        { "10 beside a King of 20 stays on the field", 20, false, 10, 20, {}, 1, {} },
        { "a bigger stack takes an idle King's place", 10, false, 12, 12, { 10 }, 0, { "CHANGE!", "KING POS!" } },
        { "a charging King keeps it: 20 is queued", 10, true, 20, 10, { 20 }, 0, { "KING POS!" } },
        { "a charging King keeps it: 12 waits on the field", 10, true, 12, 10, {}, 1, {} },
    };
    for (const auto& c : cases)
    {
        PlayParts parts;
        // With 0, crownKing is skipped and kingPos keeps its default, which is no King.
        if (c.king > 0)
            parts.crownKing (c.king);
        // The charging flag is on the play state, not in KingPos, so crownKing's reset of KingPos
        // does not clear it.
        parts.play.kingHeld = c.kingBusy;
        parts.addStack ((size_t) c.stack, 120.0f, 300.0f);
        parts.queue.promoteBiggestStack();

        EXPECT_EQ (parts.play.kingPos.count, c.kingAfter) << c.what;
        std::vector<int> queued;
        for (const auto& k : parts.play.kingQueue)
            queued.push_back (k.count);
        EXPECT_EQ (queued, c.queueAfter) << c.what;
        EXPECT_EQ ((int) parts.play.posStacks.size(), c.stacksLeft) << c.what;
        EXPECT_EQ (kingTexts (parts), c.texts) << c.what;
        // This also holds when nothing is queued: then no zones may remain.
        EXPECT_EQ (parts.play.blockZones.size(), queued.size()) << c.what << ": one zone per waiting King";
    }
}

// Three stacks are set up. Stack 1 (5 members) is both the biggest and the one pressed, and stack
// 2 is being carried.
TEST (KingQueue, ACrownedStackLeavesThePressAndTheHandInOrder)
{
    PlayParts parts;
    parts.addStack (2, 50.0f, 200.0f);
    parts.addStack (5, 150.0f, 300.0f);
    parts.addStack (2, 250.0f, 200.0f);
    parts.play.heldStack = 2;
    parts.play.pressedStack = 1;
    parts.play.touchActive = true;
    // Removing stack 1 shifts stack 2 down to index 1. The press pointed at the removed stack, so
    // it is cleared along with the touch.
    parts.queue.promoteBiggestStack();
    EXPECT_EQ (parts.play.kingPos.count, 5);
    EXPECT_EQ (parts.play.heldStack, 1) << "the carried stack moved up one place";
    EXPECT_EQ (parts.play.pressedStack, -1);
    EXPECT_FALSE (parts.play.touchActive) << "a press on the crowned stack is forgotten";
    EXPECT_EQ (parts.play.kingPos.hopT, 0.0f) << "it hops to its place";
    // The hop starts from the crowned stack's own x (150), which was set by addStack.
    EXPECT_EQ (parts.play.kingPos.hopFromX, 150.0f);
}

TEST (KingQueue, LanesOnlyNarrowTowardsTheLeft)
{
    PlayParts parts;
    parts.crownKing (30);
    // The counts are inserted out of order (5, 30, 12). The checks below show that the queue keeps
    // them by count, largest first.
    for (int count : { 5, 30, 12 })
        parts.queue.insertKingCandidate ({ true, false, count, getKingReach (count), 0.0f, 414.0f });
    ASSERT_EQ (parts.play.kingQueue.size(), 3u);
    EXPECT_EQ (parts.play.kingQueue[0].count, 30) << "the biggest waits first";
    EXPECT_EQ (parts.play.kingQueue[2].count, 5);

    // Counts 30, 12, 5 give lanes of 8, then 4, then 2 units.
    EXPECT_EQ (parts.queue.getLaneSlotWidth (0), 128);
    EXPECT_EQ (parts.queue.getLaneSlotWidth (1), 64);
    EXPECT_EQ (parts.queue.getLaneSlotWidth (2), 32);

    const auto king = parts.queue.getKingBlock();
    const auto& zones = parts.play.blockZones;
    ASSERT_EQ (zones.size(), 3u);
    for (size_t i = 0; i < zones.size(); ++i)
    {
        // The first lane may reach at most 20 pixels past the King block's left edge. Each later
        // lane may reach at most 16 pixels past the left edge of the lane before it.
        EXPECT_LE (zones[i].x + zones[i].width, i == 0 ? king.x + 20.0f : zones[i - 1].x + 16.0f) << i << ": lanes overlap at most by their rims";
        EXPECT_GE (zones[i].x, 0.0f) << i;
        // getLaneX returns whole pixels, and each waiting King stands exactly on its lane's x.
        EXPECT_EQ (parts.play.kingQueue[i].x, (float) parts.queue.getLaneX ((int) i));
        EXPECT_EQ (parts.play.kingQueue[i].hopT, 0.0f) << i << ": each hops to its lane";
    }
}

// Fourteen equal Kings of 20 wait behind a King of 30, so lanes 1 to 13 must split the space left
// of the first lane.
TEST (KingQueue, ALongQueueShrinksItsLanesEvenly)
{
    PlayParts parts;
    parts.crownKing (30);
    for (int i = 0; i < 14; ++i)
        parts.queue.insertKingCandidate ({ true, false, 20, getKingReach (20), 0.0f, 414.0f });

    // Room left of the King: its left edge plus the 20-pixel gap, less the first lane (6 units)
    // and 8; thirteen lanes share it.
    const float room = std::max (parts.queue.getKingBlock().x + 20.0f - 96.0f - 8.0f, 0.0f);
    // Each step must be at least room/13, capped at 12, with 2 pixels of slack for getLaneX
    // rounding to whole pixels.
    const float least = std::min (room / 13.0f, 12.0f);
    for (int n = 1; n < 14; ++n)
    {
        const int step = parts.queue.getLaneX (n - 1) - parts.queue.getLaneX (n);
        EXPECT_GE ((float) step, least - 2.0f) << n;
        EXPECT_GE (parts.queue.getLaneX (n), 0) << n;
    }
    // An index past the end is clamped to the last lane.
    EXPECT_EQ (parts.queue.getLaneX (99), parts.queue.getLaneX (13)) << "beyond the last: the last";
}

// With no King and no queue, any index, even -1, gives 276. That is the same x a small King takes
// in the first test.
TEST (KingQueue, WithoutKingsEveryLaneIsTheKingsPlace)
{
    PlayParts parts;
    for (int n : { -1, 0, 5 })
        EXPECT_EQ (parts.queue.getLaneX (n), 276);
}

// No King is in place and two candidates wait. Promotion takes the head of the queue (20), moves
// it to getKingX(20) with a fresh hop, and leaves the 18 waiting with its single zone.
TEST (KingQueue, TheFirstWaitingKingTakesAnEmptyThrone)
{
    PlayParts parts;
    parts.queue.insertKingCandidate ({ true, false, 20, getKingReach (20), 100.0f, 414.0f });
    parts.queue.insertKingCandidate ({ true, false, 18, getKingReach (18), 60.0f, 414.0f });
    parts.queue.settleKingAnimations();
    parts.queue.promoteQueuedKing();
    EXPECT_EQ (parts.play.kingPos.count, 20);
    EXPECT_EQ (parts.play.kingPos.x, getKingX (20));
    EXPECT_EQ (parts.play.kingQueue.size(), 1u);
    EXPECT_EQ (parts.play.kingPos.hopT, 0.0f);
    EXPECT_EQ (parts.play.blockZones.size(), 1u);
}
