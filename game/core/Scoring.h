#pragma once

#include "FeverAndStar.h"
#include "PlayContext.h"

namespace morva::game
{

/** Saving friends and what it scores: a delivery with its chain, beat and time back; two like
    friends merging into a POS stack; the STAR!!; and the tallies of friends saved. */
class Scoring
{
public:
    Scoring (PlayContext& context, const PlayMusic& playMusic, FeverAndStar& feverAndStar) noexcept
        : ctx (context), music (playMusic), fever (feverAndStar) {}

    /** The piece goes to the next friend's place: it scores by chain, speed and beat, may call
        the star and gives time back. */
    void deliverPiece (int pieceIndex);
    /** Pieces a and b become one stack; up to two open friends of a's kind are saved. */
    void mergePieces (int a, int b);
    /** Saves target i (counted once in the tallies); an index outside the list is ignored. */
    void markTargetSaved (int index);
    /** The STAR!! drops onto the board near the point. */
    void spawnStar (float x, float y);

    /** The open friends the King could gulp now: no more than its reach. */
    int countOpenTargets() const noexcept;
    /** Counts a friend of this kind in the tallies when saves count. */
    void countSave (int kind);

    /** Removes every effect of the kind, keeping the order of the rest. */
    void removeEffects (int kind);
    /** The y of a banner: higher while a gulp's bonus show holds the middle of the screen. */
    float bannerY() const noexcept;

    /** The longest chain, the last delivery's clock, the friends flashing their colours and
        the time-back popup. */
    const ScoringState& state() const noexcept { return own; }
    /** Puts a moment's scoring in place (tools and tests that build one). */
    void restore (const ScoringState& moment) { own = moment; }
    /** A stage is set up: no chain, flash or popup is left from the last one. */
    void resetForStage() { own = ScoringState {}; }
    /** One frame: the clock's green fades, and a saved friend's colours show for 0.13 s. */
    void updatePopup (float dt) noexcept { own.timeBonusPopupTimer = std::max (0.0f, own.timeBonusPopupTimer - dt); }
    void fadeDeliveries();

private:
    void scoreChain (const Piece& piece, bool fast, bool onBeat);
    void callStar (const Piece& piece);
    void giveTimeBack();

    PlayContext& ctx;
    const PlayMusic& music;
    FeverAndStar& fever;
    ScoringState own;
};

} // namespace morva::game
