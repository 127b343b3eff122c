#pragma once

#include "KingQueue.h"
#include "Scoring.h"
#include "SuperBonusShow.h"

namespace morva::game
{

/** The thud of a King POS landing, and the little tune of a stage cleared by a King: the
    tones as queued (the thud wants the voices reserved for 0.5 s first). */
std::vector<ChipTone> makeKingThudTones();
std::vector<ChipTone> makeKingClearJingleTones();

/** The King POS in play: its landing, the charge while the player holds it, the gulp that
    follows, and the bonus shows a gulp starts (the ordinary one, and the Super King POS show
    when a gulp saves every friend left). */
class KingPlay
{
public:
    KingPlay (PlayContext& context, KingQueue& kingQueue, Scoring& scoring, const FeverAndStar& feverAndStar) noexcept
        : ctx (context), queue (kingQueue), score (scoring), fever (feverAndStar) {}

    /** The held King is let go: it gulps as many open friends as it charged. */
    void startKingGulp();
    /** A press takes the King: the music drops to its drums while it charges. */
    void takeKing();

    /** The King's bonus shows for 0.7 s of the frame's step, then the King leaves (every
        phase: play, clear and the results' King steps). */
    void updateKingBonus (float s);
    /** The King's pulse after a gulp fades. */
    void updatePulse (float dt);
    /** A running bonus show counts down and pays; false when a Super show holds the frame. */
    void updateBonusShow (float dt);
    /** With nothing else going on, the next King is crowned every 0.4 s. */
    void updateQueue (float dt);
    /** The King and the waiting Kings finish their hops. */
    void updateLandings (float dt);
    /** Stacks above 16 are crowned; the block zones follow the Kings. */
    void updateBigStacks();
    void updateCharge (float dt);
    void updateGulp (float dt);

    /** The Super King POS show begins (a gulp that saved every friend left begins it). */
    void startSuperBonusShow() { startSuperShow(); }

    /** A host that rumbles is told the rumble stopped, once the King is no longer held. */
    void flushRumbleStop (bool menuOpen);

    const KingPlayState& state() const noexcept { return own; }
    /** Puts a moment's King play in place (tools and tests that build one). */
    void restore (const KingPlayState& moment) { own = moment; }

    /** A stage is set up: no charge, gulp, pulse, waiting crown or bonus owed. */
    void resetForStage();
    /** A phase begins that no show or pulse outlasts. */
    void endShows() noexcept;
    /** The title: the next Super show is seen as the first. */
    void forgetSuperShow() noexcept { own.superShowPlayed = false; }
    /** The pause menu was open this long: the Super show continues where it stood. */
    void shiftSuperShowClock (double pausedMs) noexcept;
    /** The pause menu closed: a King let go at its opening gulps now (in Play), else its charge
        returns to 0. */
    void resumeAfterMenu();
    /** Quit or retry from the pause menu: no gulp is owed and the charge is gone. */
    void dropRelease() noexcept;

private:
    void takeGulpTargets (int wanted);
    void chargeStep (int open);
    void chargeBurst (int open);
    void rumble (float dt, int open);
    void finishGulp();
    void startOrdinaryShow();
    void startSuperShow();
    void endBonusShow();
    void crownSuperKing();
    void playThud();
    void playClearJingle();

    PlayContext& ctx;
    KingQueue& queue;
    Scoring& score;
    const FeverAndStar& fever;
    KingPlayState own;
    SuperBonusShow superShow { ctx, own };
};

} // namespace morva::game
