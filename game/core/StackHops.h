#pragma once

#include "Board.h"
#include "ChipControl.h"

namespace morva::game
{

/** The stacks that nobody carries hop about the board on their own, bigger ones slower and
    more rarely; with knockChasers a landing stack knocks out the chaser it meets. */
void updateStacks (PlayState& play, GameRandom& random, RulesHost& host, ChipControl& chip, Board& board, float dt, bool knockChasers);

/** A chaser knocked out by a stack: it leaves the board and the player scores 150. */
void knockOutChaser (PlayState& play, GameRandom& random, Board& board, size_t chaserIndex);

} // namespace morva::game
