#pragma once

#include "core/BoardGeometry.h"
#include "core/GameRandom.h"
#include "core/PlayState.h"

/*  The busiest moment of play the benchmarks measure, over a stage's own board: the rules'
    frame (GameTickBench) and the painter's (GameFrameBench) take the same one.
*/

namespace morva::game
{

/** Stage 117's full board with everything at once: a King of 300 charging in its burst with
    three Kings waiting beside it (their blocks push friends off their cells), FEVER with its
    80 confetti, the star bouncing, 24 stacks hopping, dust and a screen of particles. */
inline PlayMoment makeBusiestMoment (const PlayMoment& stage)
{
    auto whole = stage;
    auto& moment = whole.play;
    GameRandom scatter (7);

    auto& king = moment.kingPos;
    king = KingPos {};
    king.exists = true;
    king.count = 300;
    king.reach = getKingReach (300);
    king.x = getKingX (300);
    moment.kingHeld = true;
    whole.king.chargeHoldTime = 10.5f;
    moment.chargeBurst = true;
    moment.chargeCount = 12;

    const int waiting[][2] { { 40, 190 }, { 30, 130 }, { 20, 80 } };
    for (const auto& [count, x] : waiting)
    {
        KingPos queued;
        queued.exists = true;
        queued.count = count;
        queued.reach = getKingReach (count);
        queued.x = (float) x;
        moment.kingQueue.push_back (queued);
    }

    auto& fever = whole.fever;
    fever.feverTimer = 1.0e6f;
    for (int i = 0; i < 80; ++i)
        fever.confetti.push_back ({ scatter.nextFloat() * 320.0f, 128.0f + scatter.nextFloat() * 290.0f,
                                     60.0f + scatter.nextFloat() * 50.0f, 0.0f, i % 6, 2 + i % 2 });
    fever.star = { true, 160.0f, 300.0f, 100.0f, 0.0f, 60.0f, 1.0e6f, 0.0f };

    for (int i = 0; i < 24; ++i)
    {
        PosStack stack;
        stack.members.assign ((size_t) (2 + i % 7), 0);
        stack.x = 24.0f + scatter.nextFloat() * 272.0f;
        stack.y = 140.0f + scatter.nextFloat() * 280.0f;
        stack.hopInterval = 0.7f;
        moment.posStacks.push_back (stack);
    }
    for (int i = 0; i < 12; ++i)
        moment.dustPuffs.push_back ({ 24.0f + scatter.nextFloat() * 272.0f, 160.0f + scatter.nextFloat() * 260.0f, 0.2f, i % 2 == 0 });
    for (int i = 0; i < 40; ++i)
        moment.effects.push_back ({ GameEffect::particle, {}, 160.0f, 240.0f, 10.0f, -50.0f, 0.0f, 1.0e6f });
    return whole;
}

} // namespace morva::game
