#pragma once

#include "PlayTouches.h"
#include "Scoring.h"

namespace morva::game
{

/** The board's share of a play frame: what the finger carries, the friends walking, escaping the
    Kings' blocks, leaving and coming back, new friends arriving as the next ones need them,
    stacks hopping and keeping apart, and the chasers that come (ChaserWaves.h) and carry friends
    off. */
class BoardPlay
{
public:
    BoardPlay (PlayContext& context, Scoring& scoring, const PlayTouches& finger, const FeverAndStar& feverAndStar) noexcept
        : ctx (context), score (scoring), touches (finger), fever (feverAndStar) {}

    /** Steps 1 to 11 of a play frame, in order. */
    void update (float dt);

    /** A chaser that appears at a cell (or the free cell nearest to it); false when the board
        has no free cell. */
    bool placeChaser (int column, int row, float life);
    /** A stage begins: the next friend arrives a full beat of arrivals from now. */
    void resetForStage() noexcept { arrivalTimer = 0.0f; }

private:
    void pickUpLongPress();
    void carryStack (float dt);
    bool pullStacksTogether (PosStack& carried, float dt);
    void carryPiece (float dt);
    void walkPieces (float dt);
    bool land (Piece& piece, float dt);
    void escapeBlockedCell (int index, float dt);
    bool hopToFreeCell (Piece& piece, int oldColumn, int oldRow);
    void sendAway (Piece& piece);
    bool needsPieceSoon (const Piece& piece) const;
    void bringArrivals (float dt);
    void keepStacksApart();
    void bringChasers (float dt);
    void updateChasers (float dt);
    void catchFriend (Piece& chaser, float dt);
    void roam (Piece& chaser, float dt);
    void carryOff (Piece& chaser, Piece& friendPiece);
    void bringBackAwayPieces (float dt);
    void removeSpentChasers();

    PlayContext& ctx;
    Scoring& score;
    const PlayTouches& touches;
    const FeverAndStar& fever;
    float arrivalTimer = 0.0f;
};

} // namespace morva::game
