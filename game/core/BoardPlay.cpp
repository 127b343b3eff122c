/*
 * Runs one frame of the board during play. BoardPlay::update calls carrying, walking, target
 * timers, stack updates, arrivals, stack spacing, chasers and returns in a fixed order, all on the
 * shared play state. Pieces move through the Board helpers, which keep the grid claims; this code
 * adds landings, hops off blocked cells, sending pieces away and bringing them back. Chasers sit
 * in their own list and claim grid cells like pieces; they move between roaming, catching and
 * running off. A caught friend is taken away for 3 s and costs 3 s of play time.
 */
#include "BoardPlay.h"

#include "BoardGeometry.h"
#include "ChaserWaves.h"
#include "Effects.h"
#include "StackHops.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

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

bool isOpen (const RescueTarget& t) noexcept
{
    return ! t.saved && ! t.flagged;
}

bool isFree (const Piece& p) noexcept
{
    return p.alive && p.entered && ! p.held && ! p.merged;
}

float easeToward (float value, float target, float dt) noexcept
{
    return value + (target - value) * std::min (1.0f, 10.0f * dt);
}

BlockZone centreOf (const BlockZone& z) noexcept
{
    return { z.x + z.width * 0.5f, z.y + z.height * 0.5f, 0.0f, 0.0f };
}
} // namespace

void BoardPlay::update (float dt)
{
    // The long-press grab comes first, so a piece or stack picked up this frame is also carried in
    // this frame.
    pickUpLongPress();
    carryStack (dt);
    carryPiece (dt);
    walkPieces (dt);
    // Only targets whose timer is already running count up; a negative timer stays where it is.
    for (auto& target : ctx.play.rescueTargets)
        if (target.timer >= 0.0f)
            target.timer += dt;
    updateStacks (ctx.play, ctx.rng, ctx.host, ctx.chip, ctx.board, dt, true);
    bringArrivals (dt);
    // Outside FEVER overlapping stacks are pushed apart; during FEVER pullStacksTogether draws
    // them together instead.
    if (! fever.running())
        keepStacksApart();
    bringChasers (dt);
    updateChasers (dt);
    bringBackAwayPieces (dt);
    // Spent chasers are removed last, after updateChasers has counted down their life for this
    // frame.
    removeSpentChasers();
}

//==============================================================================
void BoardPlay::pickUpLongPress()
{
    const auto& play = ctx.play;
    if (! play.touchActive)
        return;
    // Time since the touch went down; a pressed piece is checked before a pressed stack.
    const float held = play.gameClock - touches.state().downClock;
    if (play.pressedPiece >= 0 && held > 0.28f)
        ctx.board.grabPiece (play.pressedPiece);
    else if (play.pressedStack >= 0 && held > 0.25f)
        ctx.board.grabStack (play.pressedStack);
}

void BoardPlay::carryStack (float dt)
{
    auto& play = ctx.play;
    if (play.heldStack < 0 || (size_t) play.heldStack >= play.posStacks.size())
        return;
    auto& stack = play.posStacks[(size_t) play.heldStack];
    // Heavier stacks follow more slowly: 2 members give 14dt, while 8 members give sqrt(4) = 2 and
    // so 7dt; the factor stops at 1.
    const float k = std::min (1.0f, 14.0f * dt / std::sqrt ((float) stack.members.size() * 0.5f));
    stack.x = std::clamp (stack.x + (play.pointerX - stack.x) * k, 24.0f, 296.0f);
    // In lesson 4 the stack cannot be lifted above y 290; otherwise the top limit is 140.
    const float top = ctx.inLesson (4) ? 290.0f : 140.0f;
    stack.y = std::clamp (stack.y + (play.pointerY - 8.0f - stack.y) * k, top, 420.0f);
    stack.lift = easeToward (stack.lift, 14.0f, dt);

    for (size_t i = 0; i < play.chasers.size(); ++i)
    {
        const auto& c = play.chasers[i];
        // Only a chaser that has finished appearing (0.55 s) and is within 28 px is knocked out,
        // at most one per frame.
        if (c.chaserAppearTimer >= 0.55f && distance (c.x, c.y, stack.x, stack.y) < 28.0f)
        {
            knockOutChaser (play, ctx.rng, ctx.board, i);
            break;
        }
    }

    if (fever.running())
        pullStacksTogether (play.posStacks[(size_t) play.heldStack], dt);
}

bool BoardPlay::pullStacksTogether (PosStack& carried, float dt)
{
    // In FEVER the carried stack draws the others in, and swallows the first that comes close.
    auto& play = ctx.play;
    const int held = play.heldStack;
    for (int j = 0; j < (int) play.posStacks.size(); ++j)
    {
        if (j == held)
            continue;
        auto& other = play.posStacks[(size_t) j];
        // The distance is measured to the other stack's lifted position, y minus lift.
        const float dx = carried.x - other.x, dy = carried.y - (other.y - other.lift);
        const float d = std::sqrt (dx * dx + dy * dy);
        // Stacks 110 px or more away are out of reach, and ones within 1 px are skipped because
        // the step below divides by d.
        if (d <= 1.0f || d >= 110.0f)
            continue;
        // The pull rises from 18 px/s at the edge to 113 near the centre; at d = 55 it is 0.5 x 95
        // + 18 = 65.5 px/s.
        const float speed = (1.0f - d / 110.0f) * 95.0f + 18.0f;
        other.x += dx / d * speed * dt;
        other.y += dy / d * speed * dt;
        const float after = distance (carried.x, carried.y, other.x, other.y - other.lift);
        // The other stack is swallowed once it is closer than 0.35 of the two radii summed after
        // this move.
        if (after >= 0.35f * (getStackRadius (carried.members.size()) + getStackRadius (other.members.size())))
            continue;

        const float reachBefore = getKingReach ((int) carried.members.size());
        carried.members.insert (carried.members.end(), other.members.begin(), other.members.end());
        const auto count = (int) carried.members.size();
        ctx.host.onLessonEvent (6, count);
        spawnParticles (play.effects, ctx.rng, carried.x, carried.y, true);
        spawnFloatingText (play.effects, "POS!", carried.x, carried.y - 30.0f, 0xff7a2ea8u, 0.9f);
        // The Super King popup fires only when this merge crosses the 256 reach cap: reach is
        // count x 10, so the stack goes from 25 or fewer members to 26 or more.
        if (reachBefore < 256.0f && getKingReach (count) >= 256.0f)
        {
            spawnParticles (play.effects, ctx.rng, carried.x, carried.y - 20.0f, true);
            GameEffect popup;
            popup.kind = GameEffect::popupText;
            popup.text = ctx.host.getSuperKingText();
            popup.x = carried.x;
            popup.y = carried.y - 70.0f;
            popup.life = 1.6f;
            popup.colour = 0xff111111u;
            play.effects.push_back (std::move (popup));
            ctx.cue (GameCue::superKing);
            ctx.host.sendGameEvent (6, 0.0f);
        }
        else
        {
            ctx.cue (GameCue::pos);
        }

        // Erasing shifts the later stacks down by one, so held and pressed indices above j shift
        // too, and a press on the swallowed stack is cancelled.
        play.posStacks.erase (play.posStacks.begin() + j);
        if (play.heldStack > j)
            --play.heldStack;
        if (play.pressedStack == j)
        {
            play.pressedStack = -1;
            play.touchActive = false;
        }
        else if (play.pressedStack > j)
        {
            --play.pressedStack;
        }
        // When j was below the held index, the reference carried no longer names the carried stack
        // after the erase, so the loop stops here.
        return true; // one merge a frame
    }
    return false;
}

void BoardPlay::carryPiece (float dt)
{
    auto& play = ctx.play;
    if (play.heldPiece < 0 || (size_t) play.heldPiece >= play.pieces.size())
        return;
    auto& piece = play.pieces[(size_t) play.heldPiece];
    // The piece follows with 14dt and no weight term, faster than any stack.
    const float k = std::min (1.0f, 14.0f * dt);
    // Kept within 16..304 across and 128..424 down, 8 px above the pointer.
    piece.x = std::clamp (piece.x + (play.pointerX - piece.x) * k, 16.0f, 304.0f);
    piece.y = std::clamp (piece.y + (play.pointerY - 8.0f - piece.y) * k, 128.0f, 424.0f);
    piece.lift = easeToward (piece.lift, 14.0f, dt);
    piece.animTimer += dt;
    if (piece.animTimer > 0.2f)
    {
        piece.animTimer = 0.0f;
        piece.animFrame = 1 - piece.animFrame;
    }

    for (size_t i = 0; i < play.pieces.size(); ++i)
    {
        const auto& other = play.pieces[i];
        // A merge needs a piece of the same kind that is alive, on the board, not held, not merged
        // and not landing.
        if ((int) i == play.heldPiece || other.kind != piece.kind || ! isFree (other) || other.landing)
            continue;
        if (distance (other.x, other.y, piece.x, piece.y) < 24.0f)
        {
            // The first match merges, and carrying stops for this frame.
            score.mergePieces (play.heldPiece, (int) i);
            return;
        }
    }
}

//==============================================================================
void BoardPlay::walkPieces (float dt)
{
    auto& play = ctx.play;
    const bool inPlay = play.phase == BimsyPhase::play;
    for (size_t i = 0; i < play.pieces.size(); ++i)
    {
        auto& piece = play.pieces[i];
        // appearTimer counts down even for pieces that are held or off the board.
        if (piece.appearTimer > 0.0f)
            piece.appearTimer = std::max (0.0f, piece.appearTimer - dt);
        if (! isFree (piece))
            continue;
        // A newly arrived piece settles for settleDelay before it may walk or escape.
        if (piece.settleDelay > 0.0f)
        {
            piece.settleDelay -= dt;
            continue;
        }
        if (piece.landing)
        {
            land (piece, dt);
            continue;
        }
        if (inPlay && piece.onGrid)
        {
            escapeBlockedCell ((int) i, dt);
            // An escape may have sent the piece away or started a hop; either way it does not walk
            // this frame.
            if (! piece.entered || piece.landing)
                continue;
        }

        // Off a blocked cell the step is hurried.
        const bool leavingBlock = inPlay && piece.stepping && ctx.board.isCellBlocked (piece.col, piece.row);
        // Example: a speed of 1.4 becomes 3.36 while the piece steps off a blocked cell.
        ctx.board.updatePieceStep (piece, dt, ctx.board.getPieceSpeed (piece) * (leavingBlock ? 2.4f : 1.0f));
    }
}

bool BoardPlay::land (Piece& piece, float dt)
{
    piece.landT += dt;
    // f is the share of landDuration gone by; e eases out, so f = 0.5 gives e = 0.75 of the way.
    const float f = std::min (1.0f, piece.landT / piece.landDuration);
    const float e = 1.0f - (1.0f - f) * (1.0f - f);
    piece.x = piece.landFromX + (piece.landToX - piece.landFromX) * e;
    piece.y = piece.landFromY + (piece.landToY - piece.landFromY) * e;
    // A hop off a blocked cell arcs up to 10 px at mid-flight; a dropped piece sinks from its
    // carry height to 0.
    piece.lift = piece.arcFlag ? std::sin (f * std::numbers::pi_v<float>) * 10.0f : (1.0f - e) * piece.landFromLift;
    if (f < 1.0f)
        return false;

    piece.lift = 0.0f;
    piece.landing = false;
    // Only drops from the hand make a landing sound, with a different tone in FEVER, and none
    // while a super show runs.
    const bool dropped = ! piece.arcFlag;
    piece.arcFlag = false;
    if (dropped && ctx.soundAllowed() && ! ctx.superShowRunning())
    {
        if (fever.running())
            ctx.chip.queueTone ({ 2, 369.99, 0.0, 0.06, 0.08f, 0.5f, false });
        else
            ctx.chip.queueTone ({ 3, 0.0, 0.0, 0.08, 0.07f, 0.5f, false, 0.25f });
    }
    return true;
}

void BoardPlay::escapeBlockedCell (int index, float dt)
{
    auto& play = ctx.play;
    auto& piece = play.pieces[(size_t) index];
    // A stepping piece is judged by the cell it is stepping into.
    const int column = piece.stepping ? piece.toCol : piece.col;
    const int row = piece.stepping ? piece.toRow : piece.row;
    if (! ctx.board.isCellBlocked (column, row))
    {
        piece.blockedTimer = 0.0f;
        return;
    }
    // If any cell is free the piece hops at once; the timer below only runs while the board is
    // full.
    if (hopToFreeCell (piece, column, row))
        return;

    // The board is full: after a moment someone has to leave.
    piece.blockedTimer += dt;
    const bool pressed = play.touchActive && play.pressedPiece == index;
    // The piece waits 0.3 s, and does not leave while the player presses it.
    if (piece.blockedTimer < 0.3f || pressed)
        return;
    // A piece whose kind the next four open targets do not need leaves by itself.
    if (! needsPieceSoon (piece))
    {
        sendAway (piece);
        return;
    }
    // Otherwise the nearest spare piece leaves and the blocked piece hops to the nearest free
    // cell; with no spare, it tries again next frame.
    if (const int spare = ctx.board.findNearestSparePiece (piece); spare >= 0)
    {
        sendAway (play.pieces[(size_t) spare]);
        hopToFreeCell (piece, column, row);
    }
}

bool BoardPlay::hopToFreeCell (Piece& piece, int oldColumn, int oldRow)
{
    int column = 0, row = 0;
    // Isolated cells are not avoided here; on false the piece is left untouched.
    if (! ctx.board.findNearestFreeCell (piece.x, piece.y, column, row, false))
        return false;

    auto& play = ctx.play;
    piece.blockedTimer = 0.0f;
    // The old claims go and the new cell is claimed before the arc starts, so nothing else takes
    // it mid-flight.
    ctx.board.clearPieceCells (piece);
    play.grid[(size_t) cellIndex (column, row)] = piece.id;
    piece.col = column;
    piece.row = row;
    piece.onGrid = true;
    piece.landing = true;
    piece.arcFlag = true;
    piece.landFromX = piece.x;
    piece.landFromY = piece.y;
    piece.landToX = cellCentreX (column);
    piece.landToY = cellCentreY (row);
    piece.landT = 0.0f;
    // The hop lasts 0.18 s plus the generator's float times 0.12.
    piece.landDuration = 0.18f + ctx.rng.nextFloat() * 0.12f;
    piece.landFromLift = 0.0f;

    // It runs from whatever blocked it: a waiting King's zone, else the King.
    const auto oldBox = getCellBox (oldColumn, oldRow);
    // The centre of the King's block is the default flee point; the first block zone that overlaps
    // the old cell replaces it.
    BlockZone from = centreOf (getKingRect (play.kingPos.x, play.kingPos.y - play.kingPos.lift, getKingWidth (play.kingPos.count)));
    for (const auto& zone : play.blockZones)
    {
        if (overlaps (zone, oldBox))
        {
            from = centreOf (zone);
            break;
        }
    }
    // Two flee hops follow, away from that point and with no wait.
    piece.fleeHops = 2;
    piece.fleeX = from.x;
    piece.fleeY = from.y;
    piece.waitTimer = 0.0f;
    return true;
}

void BoardPlay::sendAway (Piece& piece)
{
    // After 0.4 s, bringBackAwayPieces puts the piece on a random free cell.
    ctx.play.dustPuffs.push_back ({ piece.x, piece.y, 0.0f, false });
    ctx.board.clearPieceCells (piece);
    piece.onGrid = false;
    piece.entered = false;
    piece.landing = piece.arcFlag = false;
    piece.away = true;
    piece.returnTimer = 0.4f;
    piece.lift = 0.0f;
    piece.fleeHops = 0;
    piece.blockedTimer = 0.0f;
}

bool BoardPlay::needsPieceSoon (const Piece& piece) const
{
    const auto& play = ctx.play;
    int others = 0;
    // Looks at open targets from nextTargetIndex until four of other kinds have been passed.
    // Example: for a kind 3 piece with open kinds 2, 5, 2, 1, 3, four others come first, so the
    // result is false.
    for (auto i = (size_t) std::max (0, play.nextTargetIndex); i < play.rescueTargets.size() && others < 4; ++i)
    {
        const auto& t = play.rescueTargets[i];
        if (! isOpen (t))
            continue;
        if (t.kind == piece.kind)
            return true;
        ++others;
    }
    return false;
}

//==============================================================================
void BoardPlay::bringArrivals (float dt)
{
    auto& play = ctx.play;
    if (play.phase != BimsyPhase::play)
        return;
    // Arrivals are checked every 0.12 s, bringing at most one piece per check.
    arrivalTimer += dt;
    if (arrivalTimer < 0.12f)
        return;
    arrivalTimer = 0.0f;

    // need counts the kinds among the next four open targets; have counts first-wave pieces that
    // are alive and unmerged, by kind. Kinds outside 0..7 are left out.
    std::array<int, 8> need {}, have {};
    int looked = 0;
    for (auto i = (size_t) std::max (0, play.nextTargetIndex); i < play.rescueTargets.size() && looked < 4; ++i)
    {
        if (const auto& t = play.rescueTargets[i]; isOpen (t))
        {
            ++looked;
            if (t.kind >= 0 && t.kind < 8)
                ++need[(size_t) t.kind];
        }
    }
    int onBoard = 0;
    for (const auto& p : play.pieces)
    {
        if (p.alive && ! p.merged && p.firstWave)
        {
            ++onBoard;
            if (p.kind >= 0 && p.kind < 8)
                ++have[(size_t) p.kind];
        }
    }

    // Takes the first alive, unmerged piece not yet brought in of the kind (any kind for -1) and
    // stops after it, placed or not; on a full board it waits for the next check.
    const auto tryToBring = [this, &play] (int kind, double frequency, double length, float volume)
    {
        for (auto& p : play.pieces)
        {
            if (! p.alive || p.merged || p.firstWave || (kind >= 0 && p.kind != kind))
                continue;
            if (ctx.board.placePieceRandomly (p))
            {
                p.firstWave = true;
                p.entered = true;
                p.age = 1.0f;
                p.settleDelay = 0.5f;
                p.appearTimer = 0.5f;
                ctx.tone ({ 2, frequency, 0.0, length, volume, 0.5f, false });
            }
            return;
        }
    };

    // A needed kind in short supply comes first, lowest kind number first; otherwise pieces keep
    // arriving while fewer than 28 first-wave pieces are counted.
    for (int k = 0; k < 8; ++k)
    {
        if (have[(size_t) k] < need[(size_t) k])
        {
            tryToBring (k, 262.0, 0.08, 0.06f);
            return;
        }
    }
    if (onBoard < 28)
        tryToBring (-1, 196.0, 0.06, 0.05f);
}

void BoardPlay::keepStacksApart()
{
    auto& stacks = ctx.play.posStacks;
    for (size_t i = 0; i < stacks.size(); ++i)
    {
        for (size_t j = i + 1; j < stacks.size(); ++j)
        {
            auto& a = stacks[i];
            auto& b = stacks[j];
            // A held stack is neither pushed nor pushes others.
            if (a.held || b.held)
                continue;
            const float dx = b.x - a.x, dy = b.y - a.y;
            const float d = std::sqrt (dx * dx + dy * dy);
            const float limit = 0.3f * (getStackRadius (a.members.size()) + getStackRadius (b.members.size()));
            // Pairs closer than 0.3 of their radii summed are parted; d below 0.01 is skipped
            // because the push direction divides by d.
            if (d >= limit || d < 0.01f)
                continue;
            // Each stack moves half the overlap: with limit 30 and d 20, each is pushed 5 px,
            // leaving them 30 apart before the clamp; each then drifts apart at 26 px/s.
            const float push = (limit - d) * 0.5f, ux = dx / d, uy = dy / d;
            a.x = std::clamp (a.x - ux * push, 24.0f, 296.0f);
            a.y = std::clamp (a.y - uy * push, 140.0f, 424.0f);
            b.x = std::clamp (b.x + ux * push, 24.0f, 296.0f);
            b.y = std::clamp (b.y + uy * push, 140.0f, 424.0f);
            a.speedX = -26.0f * ux;
            a.speedY = -26.0f * uy;
            b.speedX = 26.0f * ux;
            b.speedY = 26.0f * uy;
        }
    }
}

//==============================================================================
void BoardPlay::bringChasers (float dt)
{
    const auto& play = ctx.play;
    if (play.phase != BimsyPhase::play || ctx.inLesson())
        return;
    // An entry is due when the wave schedule has one between the previous frame's stage clock and
    // this one.
    const auto waves = getChaserWaves (play.stageNumber);
    if (! isChaserEntryDue (waves, play.stageClock - dt, play.stageClock))
        return;
    // A gulp and a bonus show hold the board: an entry then is skipped.
    if (ctx.gulpRunning() || ctx.bonusShowRunning() || (int) play.chasers.size() >= waves.most)
        return;
    int column = 0, row = 0;
    // The rise cue plays only when a chaser was placed.
    if (ctx.board.findRandomFreeCell (column, row) && placeChaser (column, row, waves.life))
        ctx.cue (GameCue::rise);
}

bool BoardPlay::placeChaser (int column, int row, float life)
{
    auto& play = ctx.play;
    // A taken or blocked cell moves the chaser to the nearest free cell; with none, false comes
    // back.
    if (! ctx.board.isCellFree (column, row) && ! ctx.board.findNearestFreeCell (cellCentreX (column), cellCentreY (row), column, row, false))
        return false;
    Piece chaser;
    chaser.isChaser = true;
    // Each chaser takes a new id from nextPieceId and claims its cell under it; it is kept in
    // play.chasers, not play.pieces.
    chaser.id = play.nextPieceId++;
    chaser.col = column;
    chaser.row = row;
    chaser.onGrid = true;
    chaser.entered = true;
    chaser.age = 1.0f;
    chaser.x = cellCentreX (column);
    chaser.y = cellCentreY (row);
    chaser.chaserLife = life;
    play.grid[(size_t) cellIndex (column, row)] = chaser.id;
    play.chasers.push_back (chaser);
    return true;
}

void BoardPlay::updateChasers (float dt)
{
    auto& play = ctx.play;
    // A chain is alive while the chain count is at least 1 and the last delivery came within 5 s
    // of the stage clock.
    const bool chainAlive = play.chainCount >= 1 && play.stageClock - score.state().lastDeliveryClock <= 5.0f;
    for (auto& chaser : play.chasers)
    {
        // Life counts down in every state, including while appearing or held still.
        chaser.chaserLife -= dt;
        if (chaser.chaserAppearTimer < 0.55f)
        {
            chaser.chaserAppearTimer += dt;
            chaser.chaserStateTimer = -1.0f;
            continue;
        }
        // A live chain keeps them still, all but the ones already running off.
        if (chainAlive && chaser.chaserState != 2)
        {
            chaser.chaserStateTimer = chaser.chaserState == 1 ? 0.1f : -1.0f;
            continue;
        }
        // State 0 roams and state 1 is catching its target. State 2 runs off after a catch for
        // 0.45 s, then roams again after a 1 s cooldown.
        switch (chaser.chaserState)
        {
            case 2:
                chaser.chaserFleeTimer += dt;
                chaser.chaserStateTimer = 0.1f;
                if (chaser.chaserFleeTimer > 0.45f)
                {
                    chaser.chaserState = 0;
                    chaser.chaserCooldown = 1.0f;
                }
                break;
            case 1:
                catchFriend (chaser, dt);
                break;
            default:
                roam (chaser, dt);
                break;
        }
    }
}

void BoardPlay::catchFriend (Piece& chaser, float dt)
{
    auto& play = ctx.play;
    chaser.chaserCatchTimer += dt;
    chaser.chaserStateTimer = 0.1f;
    const int t = chaser.chaseTarget;
    const bool valid = t >= 0 && (size_t) t < play.pieces.size();
    // The catch breaks when the target is gone, held or merged, or is 46 px or more away; it began
    // within 40 px, so a little drift does not break it at once.
    if (! valid || ! play.pieces[(size_t) t].alive || ! play.pieces[(size_t) t].entered || play.pieces[(size_t) t].held
        || play.pieces[(size_t) t].merged || distance (chaser.x, chaser.y, play.pieces[(size_t) t].x, play.pieces[(size_t) t].y) >= 46.0f)
    {
        chaser.chaserState = 0;
        chaser.chaserCooldown = 0.7f;
        chaser.chaseTarget = -1;
        return;
    }
    // Later stages' chasers are quicker at it.
    const float needed = std::max (0.42f, 0.95f - (float) (play.stageNumber - 1) * 0.07f);
    if (chaser.chaserCatchTimer >= needed)
        carryOff (chaser, play.pieces[(size_t) t]);
}

void BoardPlay::carryOff (Piece& chaser, Piece& friendPiece)
{
    auto& play = ctx.play;
    ctx.board.clearPieceCells (friendPiece);
    friendPiece.entered = false;
    friendPiece.onGrid = false;
    friendPiece.away = true;
    friendPiece.returnTimer = 3.0f;
    // The caught friend costs 3 s of play time, capped at the limit, and comes back through
    // bringBackAwayPieces after 3 s; the chain is broken.
    play.timeUsed = std::min (play.timeUsed + 3.0f, play.timeLimit);
    spawnFloatingText (play.effects, "-3.0", friendPiece.x, friendPiece.y - 24.0f, red, 1.0f);
    GameEffect puff;
    puff.kind = GameEffect::puff;
    puff.x = friendPiece.x;
    puff.y = friendPiece.y - 8.0f;
    puff.life = 0.4f;
    play.effects.push_back (std::move (puff));
    play.chainCount = 0;
    ctx.cue (GameCue::buzz);
    chaser.chaserState = 2;
    chaser.chaserFleeTimer = 0.0f;
    chaser.chaseTarget = -1;
}

void BoardPlay::roam (Piece& chaser, float dt)
{
    auto& play = ctx.play;
    chaser.chaserCooldown = std::max (0.0f, chaser.chaserCooldown - dt);
    chaser.chaserStateTimer = -1.0f;

    int target = -1;
    // The target is the nearest free piece of the next open target's kind that is not away; with
    // no open target the chaser has none.
    if (ctx.targetsOpen())
    {
        const int kind = play.rescueTargets[(size_t) play.nextTargetIndex].kind;
        float best = std::numeric_limits<float>::max();
        for (size_t i = 0; i < play.pieces.size(); ++i)
        {
            const auto& p = play.pieces[i];
            if (p.kind != kind || ! isFree (p) || p.away)
                continue;
            if (const float d = distance (p.x, p.y, chaser.x, chaser.y); d < best)
            {
                best = d;
                target = (int) i;
            }
        }
    }
    chaser.chaseTarget = target;

    int column = 0, row = 0;
    // A chaser standing on a blocked cell jumps at once to the nearest free cell, with isolated
    // cells costed up and no hop.
    if (! chaser.stepping && chaser.onGrid && ctx.board.isCellBlocked (chaser.col, chaser.row)
        && ctx.board.findNearestFreeCell (chaser.x, chaser.y, column, row, true))
    {
        ctx.board.clearPieceCells (chaser);
        chaser.col = column;
        chaser.row = row;
        chaser.x = cellCentreX (column);
        chaser.y = cellCentreY (row);
        play.grid[(size_t) cellIndex (column, row)] = chaser.id;
    }

    // With chaseTarget set, orderSteps heads the walk toward that piece.
    ctx.board.updatePieceStep (chaser, dt, ctx.board.getPieceSpeed (chaser));
    // Within 40 px, once its cooldown is over, the chaser starts catching with its catch timer at
    // 0.
    if (target >= 0 && chaser.chaserCooldown <= 0.0f
        && distance (chaser.x, chaser.y, play.pieces[(size_t) target].x, play.pieces[(size_t) target].y) < 40.0f)
    {
        chaser.chaserState = 1;
        chaser.chaserCatchTimer = 0.0f;
    }
}

//==============================================================================
void BoardPlay::bringBackAwayPieces (float dt)
{
    for (auto& p : ctx.play.pieces)
    {
        if (! p.away)
            continue;
        // A dead or merged piece just stops being away.
        if (! p.alive || p.merged)
        {
            p.away = false;
            continue;
        }
        p.returnTimer -= dt;
        // While it waits, returnTimer keeps falling below 0.
        if (p.returnTimer > 0.0f || ! ctx.board.placePieceRandomly (p))
            continue; // a full board: it tries again next frame
        p.away = false;
        p.entered = true;
        p.age = 1.0f;
        p.settleDelay = 0.5f;
        p.appearTimer = 0.5f;
        ctx.tone ({ 2, 440.0, 0.0, 0.04, 0.05f, 0.5f, false });
    }
}

void BoardPlay::removeSpentChasers()
{
    auto& chasers = ctx.play.chasers;
    // Walks backwards so that an erase does not skip the next chaser.
    for (auto i = (int) chasers.size() - 1; i >= 0; --i)
    {
        if (chasers[(size_t) i].chaserLife > 0.0f)
            continue;
        // Its grid claims are given back before it is erased.
        ctx.board.clearPieceCells (chasers[(size_t) i]);
        chasers.erase (chasers.begin() + i);
    }
}

} // namespace morva::game
