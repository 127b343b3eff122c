#pragma once

#include <cstdint>

namespace morva::game
{

/** The game's one random generator: a 48-bit linear congruential generator (multiplier
    25214903917, increment 11) whose every draw matches juce::Random's for the same seed, so
    seeded boards come out the same in the plug-in, the tools and the tests. The play rules
    draw from it in a fixed order; anything that only looks random (scene picks, the logo
    effect) uses a generator of its own. */
class GameRandom
{
public:
    explicit GameRandom (std::int64_t seed = 1) noexcept : state (seed) {}

    void setSeed (std::int64_t seed) noexcept { state = seed; }
    std::int64_t getSeed() const noexcept { return state; }

    /** The upper 32 bits of the next state, as a signed number. */
    int nextInt() noexcept;
    /** 0 .. maxValue - 1 from the next draw; 0 for a maxValue below 1. */
    int nextInt (int maxValue) noexcept;
    /** 0 .. 0.99999994 from the next draw. */
    float nextFloat() noexcept;
    double nextDouble() noexcept;
    /** nextDouble held to at most 0.9999999: the shows' uniform value. */
    double nextUnit() noexcept;
    /** Bit 30 of the next draw. */
    bool nextBool() noexcept;
    std::int64_t nextInt64() noexcept;

private:
    std::int64_t state;
};

} // namespace morva::game
