/*
 * Moves the POS stacks that nobody holds and lets them knock out chasers. updateStacks lets each
 * resting free stack (no lift, no upward speed) count its hop clock up to its interval before
 * startHop launches it, and moves one in the air through fly until it lands and rests again. With
 * knockChasers, every free stack, resting or flying, first looks for a chaser to knock out;
 * knockOutChaser takes it off the board and the list and pays 150 to the run and the stage.
 */
#include "StackHops.h"

#include "Effects.h"
#include "GameNumbers.h"

#include <cmath>
#include <numbers>

namespace morva::game
{

void knockOutChaser (PlayState& play, GameRandom& random, Board& board, size_t chaserIndex)
{
    if (chaserIndex >= play.chasers.size())
        return;
    // A copy, because its place is still needed for the text and particles after the erase below.
    auto chaser = play.chasers[chaserIndex];
    board.clearPieceCells (chaser);
    play.chasers.erase (play.chasers.begin() + (long) chaserIndex);
    play.score = addSaturating (play.score, 150);
    play.stageScore = addSaturating (play.stageScore, 150);
    spawnFloatingText (play.effects, "150", chaser.x, chaser.y - 24.0f, 0xff333333u, 0.8f);
    spawnParticles (play.effects, random, chaser.x, chaser.y, false);
}

namespace
{
void knockFirstChaserNear (PlayState& play, GameRandom& random, Board& board, const PosStack& stack)
{
    for (size_t i = 0; i < play.chasers.size(); ++i)
    {
        const auto& c = play.chasers[i];
        const float dx = c.x - stack.x, dy = c.y - (stack.y - stack.lift);
        // Only a chaser that has been out for at least 0.55 s and lies within 24 units of the
        // stack's raised point counts; at most one is knocked out per stack per frame.
        if (c.chaserAppearTimer >= 0.55f && std::sqrt (dx * dx + dy * dy) < 24.0f)
        {
            knockOutChaser (play, random, board, i);
            return;
        }
    }
}

void startHop (PosStack& stack, GameRandom& random)
{
    // Bigger stacks are heavier: they leave the ground slower and rest longer.
    const float f = std::sqrt ((float) stack.members.size() * 0.5f);
    // With 2 members f is 1; with 8 it is 2, which halves the launch speed of 170..260 to 85..130
    // and doubles the wait of 0.7..2.1 s to 1.4..4.2 s.
    stack.verticalSpeed = (random.nextFloat() * 90.0f + 170.0f) / f;
    const float angle = random.nextFloat() * 2.0f * std::numbers::pi_v<float>;
    const float speed = (random.nextFloat() * 44.0f + 26.0f) / f;
    stack.speedX = std::cos (angle) * speed;
    stack.speedY = std::sin (angle) * speed;
    stack.hopClock = 0.0f;
    stack.hopInterval = (random.nextFloat() * 1.4f + 0.7f) * f;
}

void fly (PosStack& stack, float dt, float topBound)
{
    stack.lift += stack.verticalSpeed * dt;
    stack.verticalSpeed -= 560.0f * dt;
    stack.x += stack.speedX * dt;
    stack.y += stack.speedY * dt;
    if (stack.x < 24.0f)
    {
        stack.x = 24.0f;
        stack.speedX = std::abs (stack.speedX);
    }
    else if (stack.x > 296.0f)
    {
        stack.x = 296.0f;
        stack.speedX = -std::abs (stack.speedX);
    }
    if (stack.y < topBound)
    {
        stack.y = topBound;
        stack.speedY = std::abs (stack.speedY);
    }
    else if (stack.y > 424.0f)
    {
        stack.y = 424.0f;
        stack.speedY = -std::abs (stack.speedY);
    }
    // Zeroing both meets the resting test in updateStacks, so from the next frame on the stack
    // counts toward its next hop.
    if (stack.lift <= 0.0f)
        stack.lift = stack.verticalSpeed = 0.0f;
}
} // namespace

void updateStacks (PlayState& play, GameRandom& random, RulesHost& host, ChipControl& chip, Board& board, float dt, bool knockChasers)
{
    const bool lessonFour = play.lesson.lessonMode && play.lesson.lessonNumber == 4;
    const float topBound = lessonFour ? 290.0f : 140.0f;

    for (size_t i = 0; i < play.posStacks.size(); ++i)
    {
        if (play.posStacks[i].held)
            continue;
        if (knockChasers)
            knockFirstChaserNear (play, random, board, play.posStacks[i]);

        auto& stack = play.posStacks[i];
        if (stack.lift <= 0.0f && stack.verticalSpeed <= 0.0f)
        {
            stack.hopClock += dt;
            if (stack.hopClock > stack.hopInterval)
            {
                startHop (stack, random);
                if (isSoundAllowed (host, play))
                    chip.queueTone ({ 2, 240.0, 0.0, 0.03, 0.03f, 0.5f, false });
            }
        }
        else
        {
            fly (stack, dt, topBound);
        }
    }
}

} // namespace morva::game
