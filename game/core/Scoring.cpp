/*
 * Scores each delivered friend and each merge into a POS stack, working on the shared play state
 * in `ctx.play`, this object's own log and chain clock, and the fever and music states.
 * `deliverPiece` runs the full path for a delivery: it frees the piece's cells, saves the next
 * target, extends or restarts the chain, checks the beat, then scores it, calls a star, shows
 * banners and gives time back. `mergePieces` turns two pieces into one POS stack and saves up to
 * two waiting targets of that kind. Each save, from either path, goes through `countSave`, which
 * updates the rescue tallies.
 */
#include "Scoring.h"

#include "Effects.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace morva::game
{
namespace
{
constexpr std::uint32_t orange = 0xffe07818u, purple = 0xff7a2ea8u;

// A target still waits while it is neither saved nor flagged.
bool isOpen (const RescueTarget& t) noexcept
{
    return ! t.saved && ! t.flagged;
}
} // namespace

void Scoring::countSave (int kind)
{
    // Kinds outside the cast range, and games that do not count saves, leave the tallies alone.
    if (kind < 0 || kind >= ProgressRecords::castKinds || ! ctx.countsSaves())
        return;
    auto& tally = ctx.records.rescueTallies[(size_t) kind];
    // The tally saturates instead of wrapping, and the dirty flag marks the records as needing a
    // write.
    tally = addSaturating (tally, 1);
    ctx.records.rescueTalliesDirty = true;
}

void Scoring::markTargetSaved (int index)
{
    auto& targets = ctx.play.rescueTargets;
    if (index < 0 || (size_t) index >= targets.size())
        return;
    auto& target = targets[(size_t) index];
    // Only the first save of a target is counted, so marking the same index twice does not count
    // it twice.
    if (! target.saved)
        countSave (target.kind);
    target.saved = true;
    target.timer = 0.0f;
}

int Scoring::countOpenTargets() const noexcept
{
    const auto& king = ctx.play.kingPos;
    if (! king.exists)
        return 0;
    const auto& targets = ctx.play.rescueTargets;
    const auto open = (int) std::count_if (targets.begin(), targets.end(), isOpen);
    // The count is capped by the King's reach: 5 open targets and a reach of 3 give 3. With no
    // King the count is 0.
    return std::min (open, (int) king.reach);
}

void Scoring::removeEffects (int kind)
{
    auto& effects = ctx.play.effects;
    effects.erase (std::remove_if (effects.begin(), effects.end(), [kind] (const GameEffect& e) { return e.kind == kind; }),
                   effects.end());
}

float Scoring::bannerY() const noexcept
{
    const auto& p = ctx.play;
    const bool showHoldsMiddle = p.phase == BimsyPhase::play && p.bonusShowTimer > 0.0f && ! p.superBonusShow;
    // The banner moves up to 132 while a regular bonus show holds the middle of the board during
    // play. A Super King show does not move it.
    return showHoldsMiddle ? 132.0f : 168.0f;
}

//==============================================================================
void Scoring::deliverPiece (int pieceIndex)
{
    auto& play = ctx.play;
    if (pieceIndex < 0 || (size_t) pieceIndex >= play.pieces.size())
        return;
    auto& piece = play.pieces[(size_t) pieceIndex];
    piece.alive = false;
    ctx.board.clearPieceCells (piece);
    // The flash log is kept only with faded sprites on stages past the first lap.
    if (ctx.phases.useFadedSprites && play.stageNumber > ProgressRecords::stagesPerLap)
        own.deliveryLog.push_back ({ piece.kind, piece.facing, piece.x, piece.y - piece.lift, play.gameClock });

    markTargetSaved (play.nextTargetIndex);
    ctx.board.updateNextTarget();

    const float sinceLast = play.stageClock - own.lastDeliveryClock;
    bool fast = false;
    // A delivery within 5 s of the last one extends the chain, and one within 1 s makes it fast.
    // For example, deliveries at 10.0 s and 10.8 s give a chain of 2, fast. A later delivery at
    // 17.0 s restarts the chain at 1.
    if (sinceLast <= 5.0f)
    {
        ++play.chainCount;
        fast = play.chainCount > 1 && sinceLast <= 1.0f;
    }
    else
    {
        play.chainCount = 1;
    }
    own.maxChain = std::max (own.maxChain, play.chainCount);
    own.lastDeliveryClock = play.stageClock;
    ctx.cue (GameCue::chain, play.chainCount);
    spawnParticles (play.effects, ctx.rng, piece.x, piece.y, true);

    const double e = std::fmod ((double) music.state().beatClock, 0.24);
    // A delivery is on the beat within 0.07 s of a multiple of 0.24 s. A beat clock of 1.0 leaves
    // 0.04, which counts as on the beat.
    const bool onBeat = std::min (e, 0.24 - e) < 0.07;
    play.onBeatStreak = onBeat ? play.onBeatStreak + 1 : 0;

    scoreChain (piece, fast, onBeat);
    callStar (piece);

    if (play.chainCount > 1)
    {
        removeEffects (GameEffect::banner);
        GameEffect popup;
        popup.kind = GameEffect::banner;
        popup.text = std::to_string (play.chainCount) + (fast ? " CHAIN!!" : " CHAIN!");
        popup.variant = fast ? 1 : 0;
        popup.life = 0.9f;
        popup.y = bannerY();
        play.effects.push_back (std::move (popup));
    }

    if (play.chainCount >= 2 && (! ctx.inLesson() || ctx.inLesson (3)))
        giveTimeBack();

    ctx.host.onLessonEvent (1, play.chainCount);
}

void Scoring::scoreChain (const Piece& piece, bool fast, bool onBeat)
{
    const auto& play = ctx.play;
    const std::int64_t chainPart = play.chainCount < 2 ? 0 : (fast ? 100 : 50) * (std::int64_t) (play.chainCount - 1);
    const std::int64_t speedPart = std::max<std::int64_t> (0, 150 - (std::int64_t) std::floor (play.stageClock * 6.0f));
    // For example, a fast chain of 3 at 10 s on the beat gives 200 + (150 − 60) + 150 = 440, and
    // 880 in fever. The speed part reaches 0 after 25 s.
    std::int64_t total = chainPart + speedPart + (onBeat ? 150 : 100);
    if (fever.running())
        total *= 2;
    ctx.addPoints (total);

    if (onBeat)
        spawnFloatingText (ctx.play.effects, "ON BEAT!", piece.x, piece.y - 34.0f, orange, 0.6f);
}

void Scoring::callStar (const Piece& piece)
{
    auto& play = ctx.play;
    // No star is called during fever or while a star is out. In lessons, only lesson 2 calls one.
    if (fever.running() || fever.state().star.active || (ctx.inLesson() && ! ctx.inLesson (2)))
        return;
    if (play.chainCount == 4)
    {
        fever.warnOfStar();
        ctx.cue (GameCue::drumRoll);
    }
    else if (play.chainCount >= 5)
    {
        spawnStar (piece.x, piece.y);
    }
}

void Scoring::fadeDeliveries()
{
    auto& flashes = own.deliveryLog;
    const float now = ctx.play.gameClock;
    // Flashes older than 0.13 s are dropped, as are any stamped after the current clock.
    flashes.erase (std::remove_if (flashes.begin(), flashes.end(),
                                   [now] (const DeliveredFriend& f) { return now - f.time >= 0.13f || f.time > now; }),
                   flashes.end());
}

void Scoring::giveTimeBack()
{
    auto& play = ctx.play;
    // A chain of 2 gives back 0.9 s, a chain of 3 gives 1.8 s, and longer chains give 2.7 s.
    const float g = (play.chainCount == 2 ? 0.5f : play.chainCount == 3 ? 1.0f : 1.5f) * 1.8f;
    // Time back never leaves more than 40 s on the clock.
    play.timeUsed = std::max (play.timeUsed - g, play.timeLimit - 40.0f);
    own.timeBonusPopupTimer = 0.6f;
    ctx.cue (GameCue::timeBonus);

    // Only the newest time popup is shown.
    removeEffects (GameEffect::timePopup);
    char text[16];
    std::snprintf (text, sizeof (text), "+%.1f", (double) g);
    GameEffect popup;
    popup.kind = GameEffect::timePopup;
    popup.text = text;
    popup.life = 0.8f;
    play.effects.push_back (std::move (popup));
}

//==============================================================================
void Scoring::mergePieces (int a, int b)
{
    auto& play = ctx.play;
    const auto count = (int) play.pieces.size();
    // Out-of-range or identical indices merge nothing. A held piece that is merged stops being
    // held.
    if (a < 0 || b < 0 || a >= count || b >= count || a == b)
        return;
    if (play.heldPiece == a)
        play.heldPiece = -1;

    auto& pa = play.pieces[(size_t) a];
    auto& pb = play.pieces[(size_t) b];
    const float mx = (pa.x + pb.x) * 0.5f, my = (pa.y + pb.y) * 0.5f;
    for (auto* p : { &pa, &pb })
    {
        p->held = false;
        p->merged = true;
        p->entered = false;
        p->landing = false;
        ctx.board.clearPieceCells (*p);
    }

    // The stack saves the last two friends of its kind still waiting.
    auto& targets = play.rescueTargets;
    int saved = 0;
    // Fewer than two waiting targets of the kind means fewer are saved. These saves skip
    // `markTargetSaved`, so the next target is refreshed right after the loop.
    for (auto i = (int) targets.size() - 1; i >= 0 && saved < 2; --i)
    {
        auto& t = targets[(size_t) i];
        if (t.kind != pa.kind || ! isOpen (t))
            continue;
        t.saved = true;
        t.timer = 0.0f;
        countSave (t.kind);
        ++saved;
    }
    ctx.board.updateNextTarget();

    PosStack stack;
    stack.kind = pa.kind;
    // The stack keeps the pieces' indices, and its kind comes from the first piece.
    stack.members = { a, b };
    stack.x = mx;
    stack.y = my;
    stack.lift = 6.0f;
    stack.verticalSpeed = 200.0f;
    stack.spare = 7.0f;
    stack.hopInterval = 0.5f;
    play.posStacks.push_back (std::move (stack));

    spawnParticles (play.effects, ctx.rng, mx, my, false);
    ctx.addPoints (100);
    spawnFloatingText (play.effects, "POS! 100", mx, my - 24.0f, purple, 0.9f);
    ctx.cue (GameCue::pos);
    ctx.host.onLessonEvent (5, 0);
}

void Scoring::spawnStar (float x, float y)
{
    auto& play = ctx.play;
    fever.placeStar (x, y);

    GameEffect banner;
    banner.kind = GameEffect::banner;
    banner.text = "STAR!!";
    banner.y = bannerY();
    banner.life = 1.0f;
    play.effects.push_back (std::move (banner));

    ctx.chip.reserveVoices (0.4);
    ctx.cue (GameCue::starBonus);
    ctx.host.sendGameEvent (8, 0.0f);
    ctx.host.onLessonEvent (7, 0);
}

} // namespace morva::game
