#pragma once

namespace morva::game
{

/** The noise voice's 15-bit shift register with its two clocks: a sample counter for noise
    at a rate factor, and a phase for tonal noise at a given shift frequency. */
class NoiseRegister
{
public:
    static constexpr int seed = 0x4CE1;

    /** One shift: the new top bit is bit 0 xor bit 1. */
    static constexpr int shifted (int r) noexcept { return (r >> 1) | (((r ^ (r >> 1)) & 1) << 14); }

    /** Clocked every max(1, sampleRate / (rate x 6000)) samples. */
    float nextAtRate (float rate, double sampleRate) noexcept;
    /** Shifted once for every whole cycle of `shiftFrequency` that passes in a sample. */
    float nextTonal (double shiftFrequency, double sampleRate) noexcept;

    int state() const noexcept { return reg; }

private:
    float output() const noexcept { return (reg & 1) != 0 ? 1.0f : -1.0f; }

    int reg = seed;
    int counter = 0;
    double tonalPhase = 0.0;
};

} // namespace morva::game
