#pragma once

#include "PlayContext.h"

namespace morva::game
{

/** The Super King POS show's timeline: the host's events at its marks, the fireworks over the
    King at 4.0 s, the big word bursting into sparks at 6.4 s, the random bursts from 6.9 s
    (popping from 7.6 s), the 300,000 points at 9.5 s, and the sparks' flight. It draws from the
    game's generator, so one seed gives one show. The play update starts and ends the show and
    hands it the show's clock. */
class SuperBonusShow
{
public:
    static constexpr std::int64_t bonusPoints = 300000;

    /** king: the record of the King's play that runs the show. */
    SuperBonusShow (PlayContext& context, KingPlayState& king) noexcept : ctx (context), own (king) {}

    /** One frame from show time t - dt to t: every mark crossed, in timeline order. */
    void update (float dt, float t);

private:
    void sendEvents (float t0, float t);
    void ring (float x, float y, float angleOffset, float baseSpeed, int colour);
    void flash (float x, float y);
    void burstWord();
    void randomBurst (float t);
    void moveSparks (float dt);

    PlayContext& ctx;
    KingPlayState& own;
};

} // namespace morva::game
