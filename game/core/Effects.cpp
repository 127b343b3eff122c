/*
 * Builds screen effects and pushes them onto the caller's effects list, keeping no state of its
 * own. Only spawnParticles draws from the generator, once per call, so each call moves the seeded
 * sequence by exactly one draw.
 */
#include "Effects.h"

namespace morva::game
{

void spawnParticles (std::vector<GameEffect>& effects, GameRandom& random, float x, float y, bool big)
{
    const int colour = random.nextInt (3);
    for (int i = 0; i < 3; ++i)
    {
        GameEffect e;
        e.kind = GameEffect::particle;
        e.x = x;
        e.y = y - (big ? 8.0f : 6.0f);
        // Particles i = 0, 1, 2 go left, straight up and right: vx is -40, 0 and +40 (±48 when
        // big), and the middle one rises fastest.
        e.vx = (float) (i - 1) * (big ? 48.0f : 40.0f);
        e.vy = i == 1 ? (big ? -92.0f : -75.0f) : (big ? -66.0f : -55.0f);
        e.life = big ? 0.72f : 0.7f;
        e.delay = (big ? 0.07f : 0.06f) * (float) i;
        e.phase = (big ? 2.1f : 2.0f) * (float) i;
        e.variant = colour;
        effects.push_back (std::move (e));
    }
}

std::string plusText (std::int64_t points)
{
    std::string text ("+");
    text.append (std::to_string (points));
    return text;
}

void spawnFloatingText (std::vector<GameEffect>& effects, std::string text, float x, float y, std::uint32_t colour, float life)
{
    GameEffect e;
    e.kind = GameEffect::risingText;
    e.text = std::move (text);
    e.x = x;
    e.y = y;
    e.life = life;
    e.colour = colour;
    effects.push_back (std::move (e));
}

} // namespace morva::game
