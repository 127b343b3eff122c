/*
 * Turns the finger's press, drag and release on the play field into actions. press picks one
 * target by priority (STAR!!, the King, a piece, a stack, a chaser, then a block zone or open
 * board) and records it in PlayState (pressedPiece, pressedStack with -2 for a block, touchActive)
 * and in the private down record. drag turns a piece or stack press into a grab once the finger
 * moves past 10 pixels, or drops an empty press past 16. release reads that record to start the
 * King's gulp, drop what is held, bounce a stack, deliver the wanted friend, scatter harmlessly or
 * count a miss, so press must come before drag and release.
 */
#include "PlayTouches.h"

#include "BoardGeometry.h"
#include "Effects.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace morva::game
{
namespace
{
constexpr std::uint32_t red = 0xffdd2222u;

float distance (float ax, float ay, float bx, float by) noexcept
{
    const float dx = ax - bx, dy = ay - by;
    return std::sqrt (dx * dx + dy * dy);
}

bool contains (const BlockZone& r, float x, float y) noexcept
{
    // Half-open box: the right and bottom edges are outside, and a zone with no width or height
    // contains nothing.
    return r.width > 0.0f && r.height > 0.0f && x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

bool isOnBoardArea (float x, float y) noexcept
{
    // The board's press area on the logical screen; presses outside it never start an open-board
    // press or a near-miss search.
    return x >= 8.0f && x <= 312.0f && y >= 120.0f && y <= 440.0f;
}

bool isPressable (const Piece& p) noexcept
{
    // A piece can be pressed only once it has entered, while alive and neither held nor merged
    // into a stack.
    return p.alive && p.entered && ! p.held && ! p.merged;
}
} // namespace

bool PlayTouches::isLessonFreePlay() const noexcept
{
    const auto& lesson = ctx.play.lesson;
    // A lesson's free mode, or its wait before a retry (lessonRetryTimer at or above 0), where
    // pressing a friend scatters pieces instead of delivering.
    return lesson.lessonMode && (lesson.lessonFreeMode || lesson.lessonRetryTimer >= 0.0f);
}

//==============================================================================
void PlayTouches::press (float x, float y, bool startedInDeal)
{
    auto& play = ctx.play;
    // No presses outside play, during a Super show or gulp, or once no target is open.
    if (play.phase != BimsyPhase::play || ctx.superShowRunning() || ctx.gulpRunning() || ! ctx.targetsOpen())
        return;
    if (play.kingHeld)
    {
        // A second finger lets the King go.
        releasePointer();
        // release still sees kingHeld set and takes its King branch, so the gulp starts from here.
        release();
        return;
    }
    // STAR!! takes the press before anything else on the board, then the King.
    if (star.takeStar (x, y) || tryTakeKing (x, y))
        return;

    bool busy = false;
    float distanceOfTaken = std::numeric_limits<float>::max();
    // busy reports a direct hit on a piece still landing or settling; distanceOfTaken is 0 for a
    // direct hit, the near-miss distance otherwise, and it bounds the chaser search.
    const int piece = findPressedPiece (x, y, busy, distanceOfTaken);

    // While STAR!! runs, a stack under the finger wins even over a piece.
    if ((piece < 0 || star.running()) && tryPressStack (x, y))
        return;
    // In lesson free play, pressing near a friend only scatters the pieces and sends event 1, as a
    // harmless tap does.
    if (piece >= 0 && isLessonFreePlay())
    {
        ctx.board.scatterPieces (x, y);
        ctx.cue (GameCue::arpeggio, (int) x);
        ctx.host.sendGameEvent (1, 0.0f);
        return;
    }
    // A chaser takes the press only if it is nearer than the chosen piece and within 26 px.
    if (tryHitChaser (x, y, distanceOfTaken))
        return;

    if (piece < 0)
    {
        if (isOnBlock (x, y))
        {
            play.touchActive = true;
            // -2 marks a press on a queued King's block; release only ticks for it.
            play.pressedPiece = -2;
            play.pressedStack = -1;
            recordPress (x, y);
            return;
        }
        // An open-board press starts only away from a busy piece, outside a press carried over
        // from the deal, on the board area and off the lesson's controls.
        if (busy || startedInDeal || ! isOnBoardArea (x, y) || ctx.host.isPointOnLessonUi (x, y))
            return;
    }

    // tapFree lets a release that delivers nothing scatter pieces instead of counting a miss;
    // tapHarmless also spares a press begun in the deal, whose release then does nothing.
    down.tapFree = ctx.bonusShowRunning() || star.running() || isLessonFreePlay();
    down.tapHarmless = startedInDeal || down.tapFree;
    play.touchActive = true;
    play.pressedPiece = piece;
    play.pressedStack = -1;
    recordPress (x, y);
}

void PlayTouches::recordPress (float x, float y)
{
    // downClock on the play clock times a long press; downX and downY anchor the drag distance and
    // the scatter point.
    own.downClock = ctx.play.gameClock;
    down.downX = x;
    down.downY = y;
}

bool PlayTouches::tryTakeKing (float x, float y)
{
    const auto& play = ctx.play;
    const auto& k = play.kingPos;
    if (star.running() || ! k.exists || k.gulped || k.reach < 1.0f || k.hopT >= 0.0f || ctx.gulpRunning()
        || ctx.bonusShowRunning())
        return false;

    // Small Kings are easier to hit: the box grows to at least 48 pixels.
    const auto r = queue.getKingBlock();
    // Each side grows by half the shortfall to 48 px, at least 4 px: a 20 px block grows 14 px a
    // side to 48, a 60 px block 4 px a side to 68.
    const float gx = std::max (4.0f, (48.0f - r.width) * 0.5f), gy = std::max (4.0f, (48.0f - r.height) * 0.5f);
    const BlockZone grown { r.x - gx, r.y - gy, r.width + 2.0f * gx, r.height + 2.0f * gy };
    if (! contains (grown, x, y))
        return false;
    if (! contains (r, x, y))
    {
        // In the border a friend standing there wins the press.
        for (const auto& p : play.pieces)
        {
            // A friend's 32 px box over its lifted foot point.
            if (isPressable (p) && contains ({ p.x - 16.0f, p.y - p.lift - 24.0f, 32.0f, 32.0f }, x, y))
                return false;
        }
    }
    king.takeKing();
    return true;
}

int PlayTouches::findPressedPiece (float x, float y, bool& busy, float& distanceOfTaken) const
{
    const auto& play = ctx.play;
    int hit = -1;
    for (size_t i = 0; i < play.pieces.size(); ++i)
    {
        const auto& p = play.pieces[i];
        // Pieces with more than 0.25 s of settling left are skipped; those with less are found but
        // then reported busy.
        if (! isPressable (p) || p.settleDelay > 0.25f)
            continue;
        if (! contains ({ p.x - 18.0f, p.y - p.lift - 26.0f, 36.0f, 36.0f }, x, y))
            continue;
        // Larger y is lower on screen and in front, so the front-most overlapping piece wins; on
        // equal y the earlier one stays.
        if (hit < 0 || p.y > play.pieces[(size_t) hit].y)
            hit = (int) i; // the front-most
    }
    if (hit >= 0)
    {
        const auto& p = play.pieces[(size_t) hit];
        // A direct hit on a landing or settling piece yields no piece rather than falling through
        // to a nearby one.
        if (p.landing || p.settleDelay > 0.0f)
        {
            busy = true;
            return -1;
        }
        distanceOfTaken = 0.0f;
        return hit;
    }

    if (! isOnBoardArea (x, y) || ctx.host.isPointOnLessonUi (x, y))
        return -1;
    // Near-miss search when no box was hit: the nearest pressable piece within 28 px of a point 8
    // px above its lifted foot.
    float best = 28.0f;
    for (size_t i = 0; i < play.pieces.size(); ++i)
    {
        const auto& p = play.pieces[i];
        if (! isPressable (p) || p.landing || p.settleDelay > 0.0f)
            continue;
        if (const float d = distance (x, y, p.x, p.y - 8.0f - p.lift); d < best)
        {
            best = d;
            hit = (int) i;
        }
    }
    if (hit >= 0)
        distanceOfTaken = best;
    return hit;
}

bool PlayTouches::tryPressStack (float x, float y)
{
    auto& play = ctx.play;
    int nearest = -1;
    float best = std::numeric_limits<float>::max();
    for (size_t i = 0; i < play.posStacks.size(); ++i)
    {
        const auto& s = play.posStacks[i];
        const float d = distance (x, y, s.x, s.y - s.lift);
        // A stack answers within three quarters of its circle: a stack of 3 has radius 48, so
        // presses up to 36 px from its lifted centre count.
        if (d <= 0.75f * getStackRadius (s.members.size()) && d < best)
        {
            best = d;
            nearest = (int) i;
        }
    }
    if (nearest < 0)
        return false;
    play.touchActive = true;
    play.pressedStack = nearest;
    play.pressedPiece = -1;
    down.tapFree = ctx.bonusShowRunning() || star.running();
    recordPress (x, y);
    return true;
}

bool PlayTouches::tryHitChaser (float x, float y, float distanceOfTaken)
{
    auto& play = ctx.play;
    int nearest = -1;
    // Only chasers nearer than both 26 px and the chosen piece count.
    float best = std::min (26.0f, distanceOfTaken);
    for (size_t i = 0; i < play.chasers.size(); ++i)
    {
        const auto& c = play.chasers[i];
        // A chaser whose state timer is running (at or above 0) is skipped.
        if (c.chaserStateTimer >= 0.0f)
            continue;
        if (const float d = distance (x, y, c.x, c.y); d < best)
        {
            best = d;
            nearest = (int) i;
        }
    }
    // During a bonus show the chaser is not hit, and the press goes on as if no chaser were near.
    if (nearest < 0 || ctx.bonusShowRunning())
        return false;

    // A chaser bites back: it costs points and the chain.
    auto& chaser = play.chasers[(size_t) nearest];
    chaser.chaserStateTimer = 0.0f;
    // Both scores are floored at 0: a score of 60 drops to 0, not -40.
    play.score = std::max<std::int64_t> (0, play.score - 100);
    play.stageScore = std::max<std::int64_t> (0, play.stageScore - 100);
    play.chainCount = 0;
    spawnFloatingText (play.effects, "-100", chaser.x, chaser.y - 20.0f, red, 0.8f);
    return true;
}

bool PlayTouches::isOnBlock (float x, float y) const
{
    const auto& play = ctx.play;
    if (std::any_of (play.blockZones.begin(), play.blockZones.end(), [x, y] (const BlockZone& z) { return contains (z, x, y); }))
        return true;
    // The King's own block counts even when blockZones does not list it.
    return play.kingPos.exists && contains (queue.getKingBlock(), x, y);
}

//==============================================================================
void PlayTouches::drag (float x, float y)
{
    auto& play = ctx.play;
    play.pointerX = x;
    play.pointerY = y;
    if (play.kingHeld || ctx.superShowRunning() || ctx.gulpRunning() || ! play.touchActive)
        return;

    const float moved = distance (x, y, down.downX, down.downY);
    // Movement is measured from the press point, not from the last drag position.
    if (play.pressedPiece >= 0)
    {
        if (moved > 10.0f)
            ctx.board.grabPiece (play.pressedPiece);
    }
    else if (play.pressedStack >= 0)
    {
        if (moved > 10.0f)
            ctx.board.grabStack (play.pressedStack);
    }
    else if (moved > 16.0f)
    {
        play.touchActive = false; // a press that wandered off counts for nothing
    }
}

void PlayTouches::releasePointer()
{
    ctx.play.pointerDown = false;
}

void PlayTouches::release()
{
    auto& play = ctx.play;
    // Captured before clearing, so the tap checks below still know whether a press was live.
    const bool wasActive = play.touchActive;
    play.touchActive = false;

    if (play.kingHeld)
    {
        play.kingHeld = false;
        // Leaving the hold turns off the drums-only beat and stops the charge's ticking before the
        // gulp.
        ctx.chip.setBeatDrumsOnly (false);
        ctx.setTicker (0.0);
        // A host may refuse the gulp; the King is then only let go.
        if (! ctx.host.refusesKingGulp())
            king.startKingGulp();
        return;
    }
    // Dropping a held piece or stack ends the release; it is never also a tap.
    if (play.heldPiece >= 0 || play.heldStack >= 0)
    {
        if (play.heldPiece >= 0)
            ctx.board.releasePiece();
        if (play.heldStack >= 0)
            ctx.board.releaseStack();
        return;
    }
    if (ctx.superShowRunning() || ctx.gulpRunning() || ! ctx.targetsOpen() || ! wasActive || play.phase != BimsyPhase::play)
        return;

    if (play.pressedStack >= 0 && (size_t) play.pressedStack < play.posStacks.size())
    {
        auto& stack = play.posStacks[(size_t) play.pressedStack];
        // A tapped stack hops: its vertical speed is raised to at least 220.
        stack.verticalSpeed = std::max (stack.verticalSpeed, 220.0f);
        ctx.cue (GameCue::tick);
        return;
    }
    if (play.pressedPiece == -2)
    {
        ctx.cue (GameCue::tick);
        return;
    }

    if (play.pressedPiece >= 0 && (size_t) play.pressedPiece < play.pieces.size())
    {
        const auto& p = play.pieces[(size_t) play.pressedPiece];
        // The wanted kind is the next open target's entry in rescueOrder.
        const int wanted = play.rescueOrder[(size_t) play.nextTargetIndex];
        // In FEVER a friend counts wherever it is, even while it waits to come back.
        if (p.kind == wanted && p.alive && ! p.merged && (star.running() || p.entered))
        {
            score.deliverPiece (play.pressedPiece);
            return;
        }
    }
    // While STAR!! runs, a wrong press is never a miss; otherwise a harmless press scatters only
    // if tapFree.
    if (star.running() || down.tapHarmless)
    {
        if (star.running() || down.tapFree)
            harmlessTap (down.downX);
        return;
    }
    miss();
}

void PlayTouches::harmlessTap (float x)
{
    // Scatters from the press point; x only feeds the cue's value.
    ctx.board.scatterPieces (down.downX, down.downY);
    ctx.cue (GameCue::arpeggio, (int) x);
    ctx.host.sendGameEvent (1, 0.0f);
}

void PlayTouches::miss()
{
    auto& play = ctx.play;
    ctx.cue (GameCue::buzz);
    ctx.host.sendGameEvent (0, 0.0f);
    play.chainCount = 0;

    float x = down.downX, y = down.downY;
    // The mark goes over the pressed piece when there is one, else at the press point.
    if (play.pressedPiece >= 0 && (size_t) play.pressedPiece < play.pieces.size())
    {
        x = play.pieces[(size_t) play.pressedPiece].x;
        y = play.pieces[(size_t) play.pressedPiece].y;
    }
    spawnFloatingText (play.effects, "!", x, y - 20.0f, red, 0.6f);
    // Misses are counted even in lessons and shows; only the time penalty below depends on them.
    ++own.missCount;
    if (play.phase == BimsyPhase::play && ! star.running() && ! ctx.gulpRunning() && ! ctx.bonusShowRunning() && ! ctx.inLesson())
    {
        // A miss in live play costs half a second, held at the limit: timeUsed 19.8 of 20 becomes
        // 20.
        play.timeUsed = std::min (play.timeUsed + 0.5f, play.timeLimit);
        spawnFloatingText (play.effects, "-0.5", x, y - 36.0f, red, 0.9f);
    }
    ctx.board.scatterPieces (down.downX, down.downY);
    // Lesson event 2 reports the miss to the host.
    ctx.host.onLessonEvent (2, 0);
}

} // namespace morva::game
