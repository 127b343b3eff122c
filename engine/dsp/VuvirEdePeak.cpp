/*
 * Eases a peaking band's frequency, gain and Q toward their targets once per block and redesigns
 * the coefficients both channels share from the eased values; prepare and reset clear each
 * channel's filter state.
 */
#include "VuvirEdePeak.h"

#include "Biquad.h"
#include "DenormalGuard.h"
#include "DspMath.h"

#include <cmath>

namespace morva::dsp
{

namespace
{
    constexpr double glide = 0.25;
    constexpr double lowestFrequency = 20.0;
    constexpr double highestFrequencyRatio = 0.45;
    constexpr double lowestQ = 0.05;
}

void VuvirEdePeak::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    reset();
}

void VuvirEdePeak::reset() noexcept
{
    for (auto& s : states)
        s = {};
}

void VuvirEdePeak::updateBlock (bool active, double targetFrequency, double targetGainDb, double targetQ) noexcept
{
    if (! active)
    {
        wasActive = false;
        processing = false;
        return;
    }

    // A band that was inactive or restarted clears its state and starts at its targets, so it
    // never glides from stale values.
    if (! wasActive)
    {
        reset();
        frequency = targetFrequency;
        gainDb = targetGainDb;
        q = targetQ;
        wasActive = true;
    }

    // Each block closes a quarter of the gap: 1000 Hz toward 2000 Hz gives 1250, then 1437.5.
    frequency += (targetFrequency - frequency) * glide;
    gainDb += (targetGainDb - gainDb) * glide;
    q += (targetQ - q) * glide;

    Biquad design;
    // Frequency is held to 20 Hz up to 0.45 times the sample rate (21600 Hz at 48 kHz), and Q to
    // at least 0.05.
    designPeak (design,
                clampValue (frequency, lowestFrequency, highestFrequencyRatio * sampleRate),
                sampleRate,
                std::fmax (q, lowestQ),
                gainDb);
    b0 = design.b0;
    b1 = design.b1;
    b2 = design.b2;
    a1 = design.a1;
    a2 = design.a2;

    processing = std::abs (gainDb) > idleGainDb;
}

void VuvirEdePeak::clearTinyStates() noexcept
{
    for (auto& s : states)
    {
        clearIfTiny (s.s1);
        clearIfTiny (s.s2);
    }
}

} // namespace morva::dsp
