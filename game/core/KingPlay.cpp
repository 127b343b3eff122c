/*
 * Drives the King POS through play. takeKing starts a charge that updateCharge raises while the
 * King is held. startKingGulp turns that charge into a list of open targets and flying friends,
 * and updateGulp counts it down to finishGulp, which marks the targets saved, pays points and
 * starts the ordinary show, or the Super show when no target is left open. updateBonusShow and
 * endBonusShow pay each show once and hand a gulped King to updateKingBonus, which removes it
 * after 0.7 s. The state they share lives in own and ctx.play, and several timers use a negative
 * value for idle.
 */
#include "KingPlay.h"

#include "BoardGeometry.h"
#include "Effects.h"
#include "apu/ExactlyEqual.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace morva::game
{
namespace
{
// A target stays open until it is saved or flagged. The gulp's target walk and the all-saved test
// both use this.
bool isOpen (const RescueTarget& t) noexcept
{
    return ! t.saved && ! t.flagged;
}

int countOpen (const std::vector<RescueTarget>& targets) noexcept
{
    return (int) std::count_if (targets.begin(), targets.end(), isOpen);
}

float distance (float ax, float ay, float bx, float by) noexcept
{
    const float dx = ax - bx, dy = ay - by;
    return std::sqrt (dx * dx + dy * dy);
}
} // namespace

//==============================================================================
void KingPlay::takeKing()
{
    auto& play = ctx.play;
    play.kingHeld = true;
    play.chargeCount = 0;
    // The timer starts at 0.14 s so the first count comes soon after the press, since chargeStep
    // waits for more than 0.16 s.
    own.chargeStepTimer = 0.14f;
    own.chargeHoldTime = 0.0f;
    play.chargeBurst = false;
    own.burstStep = 1;
    own.lastGain = 1;
    ctx.chip.setBeatDrumsOnly (true);
}

void KingPlay::startKingGulp()
{
    auto& play = ctx.play;
    const int wanted = play.chargeCount;
    // The charge and the rumble end on every release, before the checks below, so a release that
    // starts no gulp still loses its charge.
    play.chargeCount = 0;
    own.rumbleStopOwed = false;
    ctx.host.sendRumbleStop();

    if (wanted <= 0 || play.phase != BimsyPhase::play || ! play.kingPos.exists)
        return;
    own.kingPulseTimer = 0.0f;
    // A gulp still flying is not restarted, and its charge is already gone.
    if (ctx.gulpRunning())
        return;

    const int openBefore = countOpen (play.rescueTargets);
    takeGulpTargets (wanted);
    const auto n = (int) own.gulpTargets.size();
    if (n < 1)
        return;

    auto& king = play.kingPos;
    ctx.host.onLessonEvent (12, n);
    // A gulp at least as large as the King's remaining reach is a max magnet, which finishGulp
    // pays 1000 more unless every friend is saved.
    own.maxMagnet = (float) n >= king.reach;
    own.gulpClearedAll = king.reach >= 256.0f && n >= std::min (openBefore, 256);
    king.gulped = true;
    king.reach = std::max (0.0f, king.reach - (float) n);
    // The gulp lasts 0.35 s plus 0.05 s per friend. 4 friends give 0.55 s, and 11 or more give 0.9
    // s.
    play.gulpTimer = std::min (1.0f, std::min ((float) n * 0.05f, 0.55f) + 0.35f);
    ctx.chip.setBeatLoop (false); // the bonus show's end starts it again

    if (ctx.soundAllowed())
    {
        std::vector<double> times;
        times.reserve (own.gulpFlyers.size());
        // The cascade's notes follow each flyer's delay, so the sound tracks the friends leaving
        // one by one.
        for (const auto& f : own.gulpFlyers)
            times.push_back (f.delay);
        ctx.host.playCascade (times, play.gulpTimer);
    }
    ctx.host.sendGameEvent (14, (float) n);
}

void KingPlay::takeGulpTargets (int wanted)
{
    auto& play = ctx.play;
    own.gulpTargets.clear();
    own.gulpFlyers.clear();
    std::vector<bool> marked (play.pieces.size(), false);
    const auto& king = play.kingPos;

    // Targets are taken in saving order from the next one due, skipping closed ones, until the
    // charge is used or the list ends, so fewer than wanted may be taken.
    for (auto t = (size_t) std::max (0, play.nextTargetIndex); t < play.rescueTargets.size() && (int) own.gulpTargets.size() < wanted; ++t)
    {
        const auto& target = play.rescueTargets[t];
        if (! isOpen (target))
            continue;

        // The nearest friend of the kind on the board, else the first of the kind anywhere.
        int chosen = -1;
        float best = std::numeric_limits<float>::max();
        for (size_t i = 0; i < play.pieces.size(); ++i)
        {
            const auto& p = play.pieces[i];
            // Held pieces are left out of the nearest search. Marked ones were already taken by an
            // earlier target of this gulp.
            if (p.kind != target.kind || ! p.alive || p.merged || p.held || marked[i])
                continue;
            if (const float d = distance (p.x, p.y, king.x, king.y); d < best)
            {
                best = d;
                chosen = (int) i;
            }
        }
        if (chosen < 0)
        {
            // The fallback may take a held piece, which is then let go below.
            for (size_t i = 0; i < play.pieces.size() && chosen < 0; ++i)
            {
                const auto& p = play.pieces[i];
                if (p.kind == target.kind && p.alive && ! p.merged && ! marked[i])
                    chosen = (int) i;
            }
        }

        // The target is gulped even when no piece of its kind is left. Its flyer then starts from
        // a fixed spot instead.
        own.gulpTargets.push_back ((int) t);
        const auto c = (int) own.gulpTargets.size();
        GulpFlyer flyer;
        flyer.kind = target.kind;
        // Flyers leave 0.05 s apart, and the eleventh and later all leave at 0.55 s.
        flyer.delay = std::min ((float) c * 0.05f, 0.55f);
        flyer.active = true;
        if (chosen >= 0)
        {
            auto& p = play.pieces[(size_t) chosen];
            marked[(size_t) chosen] = true;
            if (p.held)
            {
                p.held = false;
                play.heldPiece = -1;
            }
            // The piece leaves the board and its cells are freed at once. The target itself is
            // only marked saved when finishGulp runs.
            p.alive = false;
            ctx.board.clearPieceCells (p);
            flyer.x = p.x;
            flyer.y = p.y;
            flyer.fromBoard = true;
        }
        else
        {
            // Off-board flyers spread across x in steps of 53, wrapping within 40 to 279. The
            // first is at 93, the second at 146 and the fifth at 65.
            flyer.x = (float) (((c - 1) * 53 + 53) % 240 + 40);
            flyer.y = 428.0f;
        }
        own.gulpFlyers.push_back (flyer);
    }
}

//==============================================================================
void KingPlay::updateKingBonus (float s)
{
    auto& play = ctx.play;
    if (play.kingBonusTimer < 0.0f)
        return;

    // Nothing plays the notes of a closed output, so none are queued for it.
    if (exactlyEqual (play.kingBonusTimer, 0.0f) && ctx.soundAllowed())
    {
        constexpr std::array<double, 3> notes { 784.0, 659.0, 523.0 };
        for (size_t i = 0; i < notes.size(); ++i)
            ctx.chip.queueTone ({ 1, notes[i], 0.07 * (double) i, 0.08, 0.06f, 0.25f, false });
    }

    play.kingBonusTimer += s;
    // The bonus stays up until the timer passes 0.7 s. Then the King is removed and the timer set
    // to -1, which stops this update.
    if (play.kingBonusTimer <= 0.7f)
        return;

    const float x = play.kingPos.x, y = play.kingPos.y;
    play.kingPos = KingPos {};
    play.kingBonusTimer = -1.0f;
    // The closing fanfare and sparks come only once the stage has reached clear or results.
    if ((play.phase == BimsyPhase::clear || play.phase == BimsyPhase::results) && ctx.soundAllowed())
    {
        ctx.chip.queueTone ({ 2, 523.0, 0.0, 0.14, 0.06f, 0.5f, false });
        ctx.chip.queueTone ({ 0, 1047.0, 0.0, 0.09, 0.06f, 0.125f, false });
        ctx.chip.queueTone ({ 1, 1319.0, 0.04, 0.10, 0.06f, 0.125f, false });
        ctx.chip.queueTone ({ 0, 1568.0, 0.08, 0.11, 0.06f, 0.125f, false });
        ctx.chip.queueTone ({ 1, 2093.0, 0.12, 0.14, 0.06f, 0.125f, false });
        spawnParticles (play.effects, ctx.rng, x, y, true);
    }
}

void KingPlay::updatePulse (float dt)
{
    auto& play = ctx.play;
    if (own.kingPulseTimer < 0.0f)
        return;
    own.kingPulseTimer += dt;
    // The pulse ends after 0.7 s, or sooner if the King is gone or its bonus has begun.
    if (own.kingPulseTimer >= 0.7f || ! play.kingPos.exists || play.kingBonusTimer >= 0.0f)
        own.kingPulseTimer = -1.0f;
}

void KingPlay::updateBonusShow (float dt)
{
    auto& play = ctx.play;
    if (play.bonusShowTimer <= 0.0f)
        return;

    if (! play.superBonusShow)
    {
        play.bonusShowTimer -= dt;
        // The ordinary show pays 1.8 s into its length. bonusShowPaid stops later frames and
        // endBonusShow from paying again.
        if (own.bonusShowLength - play.bonusShowTimer >= 1.8f && ! own.bonusShowPaid)
        {
            own.bonusShowPaid = true;
            ctx.addPoints (own.bonusShowPoints);
            ctx.host.sendGameEvent (16, 0.0f);
        }
    }
    else
    {
        // The Super show keeps time with its music, on the high-resolution clock.
        const auto elapsed = (float) std::clamp ((ctx.host.getHiResMs() - own.bonusShowStartMs) / 1000.0, 0.0,
                                                 (double) own.bonusShowLength);
        // Elapsed time comes from the clock, clamped to the show's length. The step passed on is
        // its growth since the last frame, never negative.
        play.bonusShowTimer = own.bonusShowLength - elapsed;
        const float step = std::max (0.0f, elapsed - own.superShowElapsed);
        own.superShowElapsed = elapsed;
        superShow.update (step, elapsed);
    }

    if (play.bonusShowTimer <= 0.0f)
        endBonusShow();
}

void KingPlay::endBonusShow()
{
    auto& play = ctx.play;
    // Any pay still owed is made here, so a show cut short pays exactly once.
    if (! play.superBonusShow && ! own.bonusShowPaid)
    {
        own.bonusShowPaid = true;
        ctx.addPoints (own.bonusShowPoints);
    }
    if (play.superBonusShow && ! own.superBonusPaid)
    {
        own.superBonusPaid = true;
        ctx.addPoints (SuperBonusShow::bonusPoints);
    }
    play.bonusShowTimer = 0.0f;
    const bool wasSuper = play.superBonusShow;
    play.superBonusShow = false;
    own.bonusSparks.clear();
    // The beat loop stopped at the gulp returns only if play is still the phase.
    if (play.phase == BimsyPhase::play)
        ctx.chip.setBeatLoop (true);

    auto& king = play.kingPos;
    // The King stays as it is when it has not gulped or no target is open.
    if (! king.exists || ! king.gulped || ! ctx.targetsOpen())
        return;
    if (wasSuper)
        king = KingPos {};
    else
        play.kingBonusTimer = 0.0f; // its bonus is shown, then the frame loop clears it
}

void KingPlay::updateQueue (float dt)
{
    auto& play = ctx.play;
    // The crown timer runs only while no fever, King, King bonus, gulp or show is active. Any of
    // them resets it, so a new King comes 0.4 s after everything is quiet.
    const bool quiet = ! fever.running() && ! play.kingPos.exists && play.kingBonusTimer < 0.0f && ! ctx.gulpRunning()
                    && ! ctx.bonusShowRunning();
    if (! quiet)
    {
        own.kingQueueTimer = 0.0f;
        return;
    }
    own.kingQueueTimer += dt;
    if (own.kingQueueTimer <= 0.4f)
        return;
    own.kingQueueTimer = 0.0f;
    // With nothing waiting, the biggest stack is tried. Otherwise the front of the queue becomes
    // King.
    if (play.kingQueue.empty())
        queue.promoteBiggestStack();
    else
        queue.promoteQueuedKing();
}

void KingPlay::updateLandings (float dt)
{
    auto& play = ctx.play;
    auto& king = play.kingPos;
    if (king.hopT >= 0.0f)
    {
        // Hops advance at 2 per second, so each lasts 0.5 s.
        king.hopT += 2.0f * dt;
        if (king.hopT >= 1.0f)
        {
            king.hopT = -1.0f;
            playThud();
            ctx.host.sendGameEvent (9, 0.0f);
            spawnParticles (play.effects, ctx.rng, king.x, king.y, true);
            ctx.host.onLessonEvent (10, 0);
            // A King that lands with reach 256 or more, before any gulp, is crowned Super.
            if (king.exists && ! king.gulped && king.reach >= 256.0f)
                crownSuperKing();
        }
    }
    for (auto& entry : play.kingQueue)
    {
        if (entry.hopT < 0.0f)
            continue;
        entry.hopT += 2.0f * dt;
        if (entry.hopT >= 1.0f)
            entry.hopT = -1.0f;
    }
}

void KingPlay::crownSuperKing()
{
    auto& play = ctx.play;
    const auto& king = play.kingPos;
    GameEffect popup;
    popup.kind = GameEffect::popupText;
    popup.text = ctx.host.getSuperKingText();
    popup.x = king.x - 10.0f;
    popup.y = king.y - 166.0f;
    popup.life = 1.6f;
    popup.colour = 0xff111111u;
    play.effects.push_back (std::move (popup));

    // The rising notes are skipped while a Super show runs, since startSuperShow plays its own
    // jingle.
    if (ctx.soundAllowed() && ! ctx.superShowRunning())
    {
        constexpr double notes[] { 1568.0, 2093.0, 2637.0, 3136.0, 2637.0, 3136.0 };
        for (size_t i = 0; i < std::size (notes); ++i)
            ctx.chip.queueTone ({ 1, notes[i], 0.1 + 0.05 * (double) i, 0.06, 0.06f, 0.125f, true });
    }
    ctx.host.sendGameEvent (10, 0.0f);
}

std::vector<ChipTone> makeKingThudTones()
{
    return { { 2, 49.0, 0.0, 0.28, 0.3f, 0.5f, false }, { 3, 0.0, 0.0, 0.16, 0.1f, 0.5f, false, 0.22f } };
}

std::vector<ChipTone> makeKingClearJingleTones()
{
    // A little tune of its own, on the music side of the chip.
    constexpr double lead[] { 523.0, 659.0, 784.0, 1047.0, 988.0, 1319.0 };
    constexpr double second[] { 392.0, 523.0, 659.0, 784.0, 784.0, 1047.0 };
    constexpr double at[] { 0.0, 0.09, 0.18, 0.27, 0.44, 0.56 };
    constexpr double lengths[] { 0.09, 0.09, 0.09, 0.15, 0.11, 0.55 };
    std::vector<ChipTone> tones;
    for (size_t i = 0; i < std::size (lead); ++i)
    {
        tones.push_back ({ 1, lead[i], at[i], lengths[i], 0.085f, 0.25f, true });
        // Each lead note is doubled by a second voice 10 ms later. Four bass notes follow, 0.14 s
        // apart.
        tones.push_back ({ 0, second[i], at[i] + 0.01, lengths[i], 0.05f, 0.25f, true });
    }
    constexpr double bass[] { 131.0, 196.0, 262.0, 196.0 };
    for (size_t i = 0; i < std::size (bass); ++i)
        tones.push_back ({ 2, bass[i], 0.14 * (double) i, 0.13, 0.1f, 0.5f, true });
    tones.push_back ({ 3, 0.0, 0.0, 0.05, 0.08f, 0.5f, true, 1.6f });
    tones.push_back ({ 3, 0.0, 0.56, 0.1, 0.09f, 0.5f, true, 0.9f });
    return tones;
}

void KingPlay::playThud()
{
    if (! ctx.soundAllowed())
        return;
    ctx.chip.reserveVoices (0.5);
    for (const auto& tone : makeKingThudTones())
        ctx.chip.queueTone (tone);
}

void KingPlay::playClearJingle()
{
    if (! ctx.soundAllowed())
        return;
    for (const auto& tone : makeKingClearJingleTones())
        ctx.chip.queueTone (tone);
}

void KingPlay::updateBigStacks()
{
    // New stacks are not crowned during fever, a gulp or the Super show, but the block zones are
    // rebuilt on every call.
    if (! fever.running() && ! ctx.gulpRunning() && ! ctx.superShowRunning())
        queue.collectBigStacks (false);
    queue.rebuildBlockZones();
}

//==============================================================================
void KingPlay::updateCharge (float dt)
{
    auto& play = ctx.play;
    if (! play.kingHeld || play.phase != BimsyPhase::play)
        return;
    own.chargeStepTimer += dt;
    own.chargeHoldTime += dt;
    const int open = score.countOpenTargets();

    // Under 10 s of holding the charge counts one friend at a time. From 10 s on, the burst races
    // to every open target.
    if (own.chargeHoldTime < 10.0f)
        chargeStep (open);
    else
        chargeBurst (open);

    if (ctx.host.wantsRumble() && open > 0)
        rumble (dt, open);
    // This fires on every frame the charge covers all open targets, including frames when none are
    // open.
    if (play.chargeCount >= open)
        ctx.host.onLessonEvent (11, 0);
}

void KingPlay::chargeStep (int open)
{
    auto& play = ctx.play;
    // There is one count per step longer than 0.16 s, never beyond the open targets. The timer
    // restarts at 0, so later counts come about every 0.16 s.
    if (own.chargeStepTimer <= 0.16f || play.chargeCount >= open)
        return;
    own.chargeStepTimer = 0.0f;
    ++play.chargeCount;
    own.lastGain = 1;
    ctx.cue (GameCue::count, play.chargeCount);
    ctx.host.sendGameEvent (11, (float) play.chargeCount / (float) std::max (1, open));
}

void KingPlay::chargeBurst (int open)
{
    // Ten seconds of holding: the charge races up to the whole board.
    auto& play = ctx.play;
    if (! play.chargeBurst)
    {
        play.chargeBurst = true;
        own.burstBase = play.chargeCount;
        // burstStep makes the rest fill in about 75 steps. With 300 open and 60 counted, it is
        // (240 + 74) / 75 = 4.
        own.burstStep = std::max (1, (open - play.chargeCount + 74) / 75);
        // A one-time run of 14 notes, each 1.19 times the last from 220 Hz and 35 ms apart, marks
        // the burst's start.
        if (ctx.soundAllowed() && open > 0)
            for (int i = 0; i < 14; ++i)
                ctx.chip.queueTone ({ 1, 220.0 * std::pow (1.19, (double) i), 0.035 * (double) i, 0.07, 0.06f, 0.25f, false });
    }

    // Steps arrive every 0.04 s from the 10 s mark. In the example, 60 steps reach 300, about 2.4
    // s past the mark.
    const int steps = 1 + (int) ((own.chargeHoldTime - 10.0f) / 0.04f);
    const int n = std::min (open, own.burstBase + own.burstStep * steps);
    if (n > play.chargeCount)
    {
        own.lastGain = n - play.chargeCount;
        play.chargeCount = n;
    }

    const bool ticking = ctx.soundAllowed() && ! ctx.superShowRunning() && play.chargeCount < open;
    // The ticker's pitch climbs 45 per count from 300, capped at 3200. 0 is passed once the charge
    // is full, the sound is off or a Super show runs.
    ctx.setTicker (ticking ? std::min (300.0 + 45.0 * play.chargeCount, 3200.0) : 0.0);
}

void KingPlay::rumble (float dt, int open)
{
    auto& play = ctx.play;
    // The first rumble frame of a hold arms the stop that startKingGulp or flushRumbleStop later
    // sends.
    if (! own.rumbleStopOwed)
    {
        own.rumbleStopOwed = true;
        own.chargeFull = false;
        own.rumbleClock = 0.0f;
    }

    float strength = 0.0f;
    if (play.chargeCount < open)
    {
        // Strength rises from 0.12 to 0.45 with the charge, or in a burst from 0.45 to 0.95 over
        // the 3 s after the 10 s mark. It never goes above 0.95.
        strength = play.chargeBurst ? 0.45f + 0.5f * std::clamp ((own.chargeHoldTime - 10.0f) / 3.0f, 0.0f, 1.0f)
                                    : 0.12f + 0.33f * (float) play.chargeCount / (float) open;
        strength = std::min (strength, 0.95f);
    }
    else
    {
        if (! own.chargeFull)
        {
            own.chargeFull = true;
            ctx.host.sendGameEvent (13, 0.0f);
            own.rumbleClock = 0.0f;
        }
        own.rumbleClock += dt;
        // Once the charge is full, one event is sent and the rumble fades from 0.5 to 0 over 0.5
        // s.
        strength = std::max (0.0f, (1.0f - 2.0f * own.rumbleClock) * 0.5f);
    }
    ctx.host.sendGameEvent (12, strength);
}

void KingPlay::flushRumbleStop (bool menuOpen)
{
    auto& play = ctx.play;
    const bool stillHeld = play.kingHeld && play.phase == BimsyPhase::play && ! menuOpen;
    // The stop is sent once, and only after the King stops being held in play or the menu opens.
    if (! own.rumbleStopOwed || stillHeld)
        return;
    own.rumbleStopOwed = false;
    ctx.host.sendRumbleStop();
}

//==============================================================================
void KingPlay::updateGulp (float dt)
{
    auto& play = ctx.play;
    if (play.gulpTimer <= 0.0f)
        return;
    play.gulpTimer -= dt;
    for (auto& f : own.gulpFlyers)
        f.t += dt;
    if (play.gulpTimer <= 0.0f)
        finishGulp();
}

void KingPlay::finishGulp()
{
    auto& play = ctx.play;
    for (int t : own.gulpTargets)
        score.markTargetSaved (t);

    const auto n = (int) own.gulpTargets.size();
    // Each friend pays 40 points. Another 1000 come when every target is saved or, failing that,
    // for a max magnet, so 5 friends that save all give 1200.
    std::int64_t points = 40 * (std::int64_t) n;
    const bool savedAll = countOpen (play.rescueTargets) == 0;
    if (savedAll)
    {
        own.maxMagnet = false;
        points += 1000;
    }
    else if (own.maxMagnet)
    {
        // The gulp took the King's whole reach.
        own.maxMagnet = false;
        points += 1000;
        const auto& king = play.kingPos;
        spawnFloatingText (play.effects, "MAX MAGNET! +1000", king.x - 10.0f, king.y - 92.0f, 0xff30b8c8u, 1.5f);
        if (ctx.soundAllowed() && ! ctx.superShowRunning())
        {
            constexpr double notes[] { 523.0, 659.0, 784.0, 1047.0, 1319.0 };
            for (size_t i = 0; i < std::size (notes); ++i)
                ctx.chip.queueTone ({ 0, notes[i], 0.05 + 0.06 * (double) i, 0.1, 0.07f, 0.25f, false });
        }
    }

    ctx.addPoints (points);
    own.gulpedTotal += n;
    ctx.board.updateNextTarget();
    if (! ctx.targetsOpen())
        own.magnetClear = true;
    own.gulpSavedCount = n;
    own.gulpPoints = points;

    if (savedAll)
        startSuperShow();
    else
        startOrdinaryShow();

    own.gulpTargets.clear();
    own.gulpFlyers.clear();
    play.gulpTimer = 0.0f;
}

void KingPlay::startOrdinaryShow()
{
    auto& play = ctx.play;
    own.bonusShowLength = play.bonusShowTimer = 3.0f;
    auto& effects = play.effects;
    // Every banner is removed except one at exactly y 132.
    effects.erase (std::remove_if (effects.begin(), effects.end(),
                                   [] (const GameEffect& e) { return e.kind == GameEffect::banner && ! exactlyEqual (e.y, 132.0f); }),
                   effects.end());
    // The show pays 400 per friend saved, 1.8 s into its 3 s.
    own.bonusShowPoints = 400 * (std::int64_t) own.gulpSavedCount;
    own.bonusShowPaid = false;
    playClearJingle();
    ctx.cue (GameCue::countUp);
    ctx.host.sendGameEvent (15, 0.0f);
}

void KingPlay::startSuperShow()
{
    auto& play = ctx.play;
    // The player's hold on a piece or stack, and any touch, are dropped before the show.
    ctx.board.releasePiece();
    ctx.board.releaseStack();
    play.touchActive = false;
    play.pressedPiece = play.pressedStack = -1;
    own.bonusSparks.clear();
    own.superBonusPaid = false;

    // A player who has seen the show since the title gets it from its word.
    const bool first = ! own.superShowPlayed;
    // A repeat show starts 4.3 s in. The timer reads 6.7 s and the clock start is set 4300 ms
    // back, so the first elapsed reading is 4.3 s.
    const double skip = first ? 0.0 : 4.3;
    own.superShowPlayed = true;
    own.superShowRepeat = ! first;
    play.superBonusShow = true;
    own.bonusShowLength = 11.0f;
    play.bonusShowTimer = (float) (11.0 - skip);
    own.bonusShowStartMs = ctx.host.getHiResMs() - skip * 1000.0;
    own.superShowElapsed = (float) skip;
    play.effects.clear();
    if (ctx.host.isSoundOutputOpen())
        ctx.host.playKingShowJingle (skip, ! first);
    if (first)
        ctx.host.sendGameEvent (17, 0.0f);
}

//==============================================================================
void KingPlay::resetForStage()
{
    // superShowPlayed is kept here, so a repeat show still skips ahead. Only forgetSuperShow
    // clears it.
    own.chargeHoldTime = 0.0f;
    own.gulpedTotal = 0;
    own.magnetClear = false;
    own.chargeStepTimer = 0.0f;
    own.chargeFull = false;
    own.burstBase = 0;
    own.burstStep = own.lastGain = 1;
    own.kingPulseTimer = -1.0f;
    own.gulpTargets.clear();
    own.gulpFlyers.clear();
    own.gulpClearedAll = false;
    own.kingQueueTimer = 0.0f;
    own.bonusShowPaid = false;
    own.bonusShowPoints = 0;
    own.gulpSavedCount = 0;
    own.gulpPoints = 0;
    own.maxMagnet = false;
}

void KingPlay::endShows() noexcept
{
    own.gulpClearedAll = false;
    own.bonusSparks.clear();
    own.kingPulseTimer = -1.0f;
}

void KingPlay::shiftSuperShowClock (double pausedMs) noexcept
{
    // Moving the start later by the paused time leaves the elapsed reading where it stood.
    // Negative pauses are ignored.
    if (ctx.superShowRunning())
        own.bonusShowStartMs += std::max (0.0, pausedMs);
}

void KingPlay::resumeAfterMenu()
{
    auto& play = ctx.play;
    if (! play.kingReleasePending)
        return;
    play.kingReleasePending = false;
    // The gulp owed from a release during the menu runs only if play is still the phase.
    if (play.phase == BimsyPhase::play)
        startKingGulp();
    else
        play.chargeCount = 0;
}

void KingPlay::dropRelease() noexcept
{
    ctx.play.kingReleasePending = false;
    ctx.play.chargeCount = 0;
}

} // namespace morva::game
