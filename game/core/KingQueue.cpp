/*
 * Decides which POS stack becomes the King and lays out the waiting crowns beside it. crownStack
 * turns a stack either into the King at getKingX or into a candidate in kingQueue, which is kept
 * sorted by count, largest first. layoutKingQueue hops each entry to the lane getLaneX gives it,
 * and rebuildBlockZones mirrors those lanes as rectangles. promoteBiggestStack and
 * collectBigStacks pick the stacks, and demoteKing moves a smaller idle King back into the queue.
 * Every erase of a stack fixes up the held and pressed indices in play.
 */
#include "KingQueue.h"

#include "BoardGeometry.h"
#include "Effects.h"
#include "apu/ExactlyEqual.h"

#include <algorithm>
#include <cmath>

namespace morva::game
{
namespace
{
constexpr float kingLineY = 414.0f;

float snapEven (float v) noexcept
{
    // Rounds to the nearest even number, halves upward: 5 gives 6, 7 gives 8 and 6.9 gives 6.
    return std::floor (v / 2.0f + 0.5f) * 2.0f;
}

int clampUnits (int width) noexcept
{
    // Converts a width to 16-unit slots, rounded to nearest and held to 2..12, so a width of 40
    // gives 3.
    return std::clamp ((width + 8) / 16, 2, 12);
}

/** Index fix-up after erasing entry `erased` of a list: -1 when it was the entry, one less when
    it came after it. */
int afterErase (int index, int erased) noexcept
{
    if (index == erased)
        return -1;
    return index > erased ? index - 1 : index;
}
} // namespace

void getShownKingPosition (const KingPos& k, float& x, float& y) noexcept
{
    if (k.hopT < 0.0f)
    {
        x = k.x;
        y = k.y;
        return;
    }
    const float t = k.hopT;
    // Along a hop the position eases in with t squared and is lifted by an arc of up to 40 at t =
    // 0.5.
    x = k.hopFromX + t * t * (k.x - k.hopFromX);
    y = k.hopFromY + t * t * (k.y - k.hopFromY) - 160.0f * t * (1.0f - t);
}

BlockZone KingQueue::getKingBlock() const noexcept
{
    const auto& k = ctx.play.kingPos;
    return getKingRect (k.x, k.y - k.lift, getKingWidth (k.count));
}

void KingQueue::sayKingText (const char* text, float x, float y, float life)
{
    spawnFloatingText (ctx.play.effects, text, x, y, 0xffe07818u, life);
}

//==============================================================================
int KingQueue::getSlotUnits (int n) const
{
    const auto& play = ctx.play;
    // A lane is never wider than the King or any entry ahead of it. The result is the least slot
    // count from the King through entry n, starting from 12 when there is no King.
    int units = play.kingPos.exists ? clampUnits (getKingWidth (play.kingPos.count)) : 12;
    if (n < 0)
        return units;
    for (int i = 0; i <= n && (size_t) i < play.kingQueue.size(); ++i)
        units = std::min (units, getKingQueueUnits (play.kingQueue[(size_t) i].count));
    return units;
}

int KingQueue::getLaneSlotWidth (int n) const
{
    return 16 * getSlotUnits (n);
}

int KingQueue::getLaneX (int n) const
{
    const auto c = (int) ctx.play.kingQueue.size();
    if (c == 0)
        return 276;
    n = std::clamp (n, 0, c - 1);

    const float f = (float) (16 * getSlotUnits (0));
    const float gap = std::min (2.0f * (float) ((int) f / 8), 20.0f);
    // Lanes are laid out leftward from h, the King's block x, or from 244 when there is no King.
    const float h = ctx.play.kingPos.exists ? getKingBlock().x : 244.0f;

    std::vector<float> widths ((size_t) c, 0.0f);
    float sum = 0.0f;
    for (int i = 1; i < c; ++i)
    {
        const int t = getSlotUnits (i);
        // Each further lane steps left by its width less 4 per unit, at most 20, so 4 units step
        // 48.
        widths[(size_t) i] = (float) (16 * t - std::min (4 * t, 20));
        sum += widths[(size_t) i];
    }

    // With no King and a front entry of 4 units, f = 64, gap = 16 and u = 196. Lane 0 then sits at
    // 228, and a second 4-unit lane at 180.
    const float u = gap + h - f;
    const float room = std::max (u - 8.0f, 0.0f);
    if (room < sum && c > 1)
    {
        // Too many to fit: lanes shrink by one common factor, but none below D.
        const float d = std::min (room / (float) (c - 1), 12.0f);
        std::vector<bool> fixed ((size_t) c, false);
        float factor = 0.0f;
        // Each pass scales the free lanes into the room the fixed ones leave, fixes at d any lane
        // that would fall under d, and repeats until no new lane is fixed, for at most c passes.
        for (int repetition = 0; repetition < c; ++repetition)
        {
            int fixedCount = 0;
            float total = 0.0f;
            for (int i = 1; i < c; ++i)
            {
                if (fixed[(size_t) i])
                    ++fixedCount;
                else
                    total += widths[(size_t) i];
            }
            const float e = room - d * (float) fixedCount;
            factor = total > 0.0f ? std::max (e, 0.0f) / total : 0.0f;
            bool fixedSome = false;
            for (int i = 1; i < c; ++i)
            {
                if (! fixed[(size_t) i] && factor * widths[(size_t) i] < d)
                {
                    fixed[(size_t) i] = true;
                    fixedSome = true;
                }
            }
            if (! fixedSome || repetition == c - 1)
                break;
        }
        for (int i = 1; i < c; ++i)
            widths[(size_t) i] = fixed[(size_t) i] ? d : factor * widths[(size_t) i];
    }

    float un = u;
    for (int i = 1; i <= n; ++i)
        un -= widths[(size_t) i];
    // un is where lane n begins. Half its slot width is added, then the sum is snapped to an even
    // value.
    return (int) snapEven (un + 8.0f * (float) getSlotUnits (n));
}

void KingQueue::rebuildBlockZones()
{
    auto& play = ctx.play;
    play.blockZones.clear();
    for (size_t i = 0; i < play.kingQueue.size(); ++i)
        play.blockZones.push_back (getKingRect (play.kingQueue[i].x, kingLineY, getLaneSlotWidth ((int) i)));
}

void KingQueue::layoutKingQueue()
{
    auto& queue = ctx.play.kingQueue;
    for (size_t i = 0; i < queue.size(); ++i)
    {
        auto& entry = queue[i];
        const auto lane = (float) getLaneX ((int) i);
        // Entries already resting within 0.5 of their lane on the line are left alone.
        if (entry.hopT < 0.0f && std::abs (entry.x - lane) <= 0.5f && exactlyEqual (entry.y, kingLineY))
            continue;
        // A moving entry starts its new hop from where it is shown, so it changes course without a
        // jump.
        getShownKingPosition (entry, entry.hopFromX, entry.hopFromY);
        entry.x = lane;
        entry.y = kingLineY;
        entry.hopT = 0.0f;
    }
    rebuildBlockZones();
}

void KingQueue::settleKingAnimations()
{
    auto& play = ctx.play;
    if (play.kingPos.exists && play.kingPos.hopT >= 0.0f)
        play.kingPos.hopT = -1.0f;
    for (auto& entry : play.kingQueue)
        entry.hopT = -1.0f;
    rebuildBlockZones();
}

int KingQueue::insertKingCandidate (const KingPos& record)
{
    auto& queue = ctx.play.kingQueue;
    // The queue stays sorted by count, largest first, and a new entry goes after any of equal
    // count.
    const auto at = std::find_if (queue.begin(), queue.end(), [&record] (const KingPos& k) { return k.count < record.count; });
    const auto index = (int) (at - queue.begin());
    queue.insert (at, record);
    layoutKingQueue();
    return index;
}

//==============================================================================
void KingQueue::crownStack (int stackIndex, bool asKing)
{
    auto& play = ctx.play;
    if (stackIndex < 0 || (size_t) stackIndex >= play.posStacks.size())
        return;

    const auto& stack = play.posStacks[(size_t) stackIndex];
    const int n = (int) stack.members.size();
    const float reach = getKingReach (n);
    // The stack's values are copied first because the erase below ends the reference.
    const float x = stack.x, y = stack.y, lift = stack.lift;

    // posStacks indices shift after the erase. A held or pressed index that was this stack becomes
    // -1 and later ones drop by one, and a press on this stack also ends the touch.
    play.heldStack = afterErase (play.heldStack, stackIndex);
    if (play.pressedStack == stackIndex)
        play.touchActive = false;
    play.pressedStack = afterErase (play.pressedStack, stackIndex);
    play.posStacks.erase (play.posStacks.begin() + stackIndex);

    KingPos record;
    record.exists = true;
    record.count = n;
    record.reach = reach;
    record.y = kingLineY;
    record.hopT = 0.0f;
    record.hopFromX = x;
    record.hopFromY = y - lift;
    if (asKing)
    {
        record.x = getKingX (n);
        play.kingPos = record;
        sayKingText ("KING POS!", record.x, 356.0f, 1.2f);
        if (! play.kingQueue.empty())
            layoutKingQueue(); // the King's width may have changed
        return;
    }

    // A waiting crown first rests at the stack's spot. The layout run by insertKingCandidate then
    // hops it to its lane.
    record.x = x;
    record.y = y - lift;
    const int index = insertKingCandidate (record);
    sayKingText ("KING POS!", (float) getLaneX (index), 364.0f, 1.0f);
}

int KingQueue::findBiggestFreeStack (int above) const
{
    const auto& stacks = ctx.play.posStacks;
    int best = -1;
    // Only unheld stacks with more than above members count, and on equal sizes the first one
    // found is kept.
    size_t bestCount = (size_t) above;
    for (size_t i = 0; i < stacks.size(); ++i)
    {
        if (! stacks[i].held && stacks[i].members.size() > bestCount)
        {
            best = (int) i;
            bestCount = stacks[i].members.size();
        }
    }
    return best;
}

void KingQueue::promoteBiggestStack()
{
    auto& play = ctx.play;
    // Here stacks of 4 or more can become King.
    const int a = findBiggestFreeStack (3);
    const int b = a >= 0 ? (int) play.posStacks[(size_t) a].members.size() : 0;
    const auto firstQueuedBelow = [&play] (int count) { return play.kingQueue.empty() || play.kingQueue.front().count < count; };

    if (! play.kingPos.exists && ! play.kingQueue.empty())
    {
        // With no King but a queue, the front of the queue wins ties against the biggest stack.
        if (a < 0 || play.kingQueue.front().count >= b)
            promoteQueuedKing();
        else
            crownStack (a, true);
    }
    else if (a >= 0)
    {
        if (! play.kingPos.exists)
        {
            crownStack (a, true);
        }
        else if (play.kingPos.count < b && firstQueuedBelow (b) && ctx.isKingIdle())
        {
            // A smaller idle King gives way when no queued King is as big as the stack. The King
            // joins the queue and the stack is crowned.
            demoteKing();
            crownStack (a, true);
            collectBigStacks (true);
            return;
        }
        else if (b > 16)
        {
            // Otherwise only stacks over 16 are crowned, as waiting Kings.
            crownStack (a, false);
        }
    }
    collectBigStacks (true);
}

void KingQueue::demoteKing()
{
    auto& play = ctx.play;
    KingPos record = play.kingPos;
    record.hopT = 0.0f;
    record.hopFromX = record.x;
    record.hopFromY = record.y;
    play.kingPos = KingPos {};
    insertKingCandidate (record);
    sayKingText ("CHANGE!", 248.0f, 356.0f, 0.9f);
}

void KingQueue::promoteQueuedKing()
{
    auto& play = ctx.play;
    if (play.kingQueue.empty())
        return;
    KingPos king = play.kingQueue.front();
    // The front entry, the largest waiting crown, hops from where it is shown to the King's spot.
    getShownKingPosition (king, king.hopFromX, king.hopFromY);
    play.kingQueue.erase (play.kingQueue.begin());
    king.x = getKingX (king.count);
    king.y = kingLineY;
    king.hopT = 0.0f;
    play.kingPos = king;
    sayKingText ("KING POS!", king.x, 356.0f, 1.0f);
    layoutKingQueue();
}

void KingQueue::collectBigStacks (bool repeat)
{
    auto& play = ctx.play;
    if (! play.kingPos.exists)
        return;
    // Each pass crowns at most one stack over 16, so a repeat runs until none is left or 64 passes
    // are done.
    const int passes = repeat ? 64 : 1;
    for (int pass = 0; pass < passes; ++pass)
    {
        const int a = findBiggestFreeStack (16);
        if (a < 0)
            return;
        const int b = (int) play.posStacks[(size_t) a].members.size();
        const bool firstQueuedBelow = play.kingQueue.empty() || play.kingQueue.front().count < b;
        if (play.kingPos.exists && play.kingPos.count < b && firstQueuedBelow && ctx.isKingIdle())
        {
            demoteKing();
            crownStack (a, true);
        }
        else
        {
            crownStack (a, false);
        }
    }
}

} // namespace morva::game
