#pragma once

#include "PlayContext.h"

namespace morva::game
{

/** The King POS and the line of crowned stacks waiting to its left: who is crowned, when the
    King changes ("CHANGE!"), where each waiting King stands in its narrowing lane, and the
    zones of the board those blocks cover. */
class KingQueue
{
public:
    explicit KingQueue (PlayContext& context) noexcept : ctx (context) {}

    /** Takes the stack off the field as the King (asKing) or into the queue. */
    void crownStack (int stackIndex, bool asKing);
    /** The biggest free stack of four or more is crowned, queued or takes the King's place. */
    void promoteBiggestStack();
    /** The King steps down into the queue. */
    void demoteKing();
    /** The first waiting King takes the King's place. */
    void promoteQueuedKing();
    /** Stacks above 16 are crowned or queued; repeat: until none is left (at most 64). */
    void collectBigStacks (bool repeat);
    /** Files a record behind every entry at least its size; returns its place. */
    int insertKingCandidate (const KingPos& record);

    /** Every waiting King hops to its lane; the block zones follow. */
    void layoutKingQueue();
    /** Every hop ends where it was going. */
    void settleKingAnimations();
    void rebuildBlockZones();

    /** The centre x of queue entry n's lane (276 with an empty queue). */
    int getLaneX (int n) const;
    /** The width of queue entry n's lane: never wider than the lanes to its right. */
    int getLaneSlotWidth (int n) const;

    /** The King as drawn now: its block, lifted while charged. */
    BlockZone getKingBlock() const noexcept;

private:
    int getSlotUnits (int n) const;
    int findBiggestFreeStack (int above) const;
    void sayKingText (const char* text, float x, float y, float life);

    PlayContext& ctx;
};

/** Where a hopping block is shown: on its arc from the hop's start to its place. */
void getShownKingPosition (const KingPos& k, float& x, float& y) noexcept;

} // namespace morva::game
