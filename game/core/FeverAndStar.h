#pragma once

#include "KingQueue.h"

namespace morva::game
{

/** The STAR!! on the board and the FEVER it gives: the star bounces and sparkles until it is
    taken or its life runs out; FEVER counts down under falling confetti. */
class FeverAndStar
{
public:
    FeverAndStar (PlayContext& context, KingQueue& kingQueue) noexcept : ctx (context), queue (kingQueue) {}

    /** A press near the star takes it: FEVER starts. False when the press missed it. */
    bool takeStar (float x, float y);

    /** FEVER's clock and confetti; the dust puffs age too. */
    void updateFever (float dt);
    void updateStar (float dt);

private:
    void addConfetti();

    PlayContext& ctx;
    KingQueue& queue;
};

/** The music following the play: hurry when time runs short, drive while it is plentiful, the
    beat by the clock and the beat layers by the chain. */
class PlayMusic
{
public:
    explicit PlayMusic (PlayContext& context) noexcept : ctx (context) {}

    void update (float dt);

private:
    void followTimeLeft();
    void followChain (float dt);

    PlayContext& ctx;
};

} // namespace morva::game
