#pragma once

#include "GameRandom.h"
#include "PlayRecords.h"

#include <cstdint>
#include <string>
#include <vector>

/*  The particles and texts the rules throw onto the screen. They live in the effects list; the
    game loop ages them and the painters draw them by kind. */

namespace morva::game
{

/** Three star particles from a point, all of one colour drawn from the generator. */
void spawnParticles (std::vector<GameEffect>& effects, GameRandom& random, float x, float y, bool big);

/** "+" and the number: how the screens show points added. */
std::string plusText (std::int64_t points);

/** A text that rises as it fades. */
void spawnFloatingText (std::vector<GameEffect>& effects, std::string text, float x, float y, std::uint32_t colour, float life);

} // namespace morva::game
