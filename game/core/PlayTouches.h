#pragma once

#include "FeverAndStar.h"
#include "KingPlay.h"

namespace morva::game
{

/** The finger on the play board. A press only notes what lies under it (the star, the King, a
    friend, a stack, a chaser, a block); the release decides: a delivery, a miss, a harmless
    tap, or the King's gulp. A press that wanders off before release does not count. */
class PlayTouches
{
public:
    PlayTouches (PlayContext& context, Scoring& scoring, KingPlay& kingPlay, KingQueue& kingQueue, FeverAndStar& fever) noexcept
        : ctx (context), score (scoring), king (kingPlay), queue (kingQueue), star (fever) {}

    /** The pointer as the touch handlers see it, in logical screen coordinates. */
    void pressPointer (float x, float y) noexcept
    {
        ctx.play.pointerX = x;
        ctx.play.pointerY = y;
        ctx.play.pointerDown = true;
    }
    /** A press on the board in Play; startedInDeal: the press ended the deal (it is no miss). */
    void press (float x, float y, bool startedInDeal);
    /** The finger moves: a pressed friend or stack is picked up once it moves away. */
    void drag (float x, float y);
    /** The finger lifts: the pointer is up. */
    void releasePointer();
    /** The release of a press on the board: a delivery, a miss, a gulp, a drop. */
    void release();
    /** The press is dropped: its release will do nothing. */
    void forgetPress() noexcept { ctx.play.touchActive = false; }
    /** A piece, a stack or the King is carried. */
    bool isHolding() const noexcept { return ctx.play.heldPiece >= 0 || ctx.play.heldStack >= 0 || ctx.play.kingHeld; }

    /** A lesson lets the player tap freely: a failed press scatters the friends. */
    bool isLessonFreePlay() const noexcept;

    /** When the last press went down, and the stage's misses. */
    const TouchState& state() const noexcept { return own; }
    /** Puts a moment's touches in place (tools and tests that build one). */
    void restore (const TouchState& moment) noexcept { own = moment; }
    /** A stage begins: no misses yet, and a failed press is a miss again. */
    void resetForStage() noexcept
    {
        own.missCount = 0;
        down.tapHarmless = down.tapFree = false;
    }

private:
    bool tryTakeKing (float x, float y);
    int findPressedPiece (float x, float y, bool& busy, float& distanceOfTaken) const;
    bool tryPressStack (float x, float y);
    bool tryHitChaser (float x, float y, float distanceOfTaken);
    bool isOnBlock (float x, float y) const;
    void recordPress (float x, float y);
    void harmlessTap (float x);
    void miss();

    /** Where the finger went down, and what a failed press there means. */
    struct PressStart
    {
        float downX = 0.0f, downY = 0.0f;
        bool tapHarmless = false;  ///< a failed press is no miss
        bool tapFree = false;      ///< a failed press scatters the friends instead
    };

    PlayContext& ctx;
    Scoring& score;
    KingPlay& king;
    KingQueue& queue;
    FeverAndStar& star;
    PressStart down;
    TouchState own;
};

} // namespace morva::game
