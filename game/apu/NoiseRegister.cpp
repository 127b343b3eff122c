#include "NoiseRegister.h"

#include <algorithm>
#include <cmath>

namespace morva::game
{

float NoiseRegister::nextAtRate (float rate, double sampleRate) noexcept
{
    if (--counter < 1)
    {
        // A rate at or below zero would never clock; hold the register for a second instead.
        const double samples = rate > 0.0f ? sampleRate / (rate * 6000.0) : sampleRate;
        counter = static_cast<int> (std::clamp (std::trunc (samples), 1.0, sampleRate));
        reg = shifted (reg);
    }
    return output();
}

float NoiseRegister::nextTonal (double shiftFrequency, double sampleRate) noexcept
{
    tonalPhase += shiftFrequency / sampleRate;
    const double whole = std::floor (tonalPhase);
    tonalPhase -= whole;
    for (int i = static_cast<int> (whole); i > 0; --i)
        reg = shifted (reg);
    return output();
}

} // namespace morva::game
