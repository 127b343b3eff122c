/*
 * Sets up a high-pass of four identical Butterworth sections and splits the slope amount into the
 * blend index and fraction that process() uses.
 */
#include "LowCutFilter.h"

#include "DenormalGuard.h"
#include "DspMath.h"

namespace morva::dsp
{

void LowCutFilter::setup (double newFrequency, double newAmount) noexcept
{
    frequency = newFrequency;
    amount = clampValue (newAmount, 0.0, 1.0);

    // Amount 0.5 gives p = 1.5, so index 1 and fraction 0.5 mix the second and third section
    // outputs halfway; amount 1 gives index 3, where both blended values are the fourth output.
    const double p = 3.0 * amount;
    index = (int) p;
    fraction = p - index;

    for (auto& s : sections)
        designHighPass (s, frequency, sampleRate, butterworthQ);
}

void LowCutFilter::reset() noexcept
{
    for (auto& s : sections)
        s.reset();
}

void LowCutFilter::clearTinyStates() noexcept
{
    for (auto& s : sections)
        clearTinyState (s);
}

} // namespace morva::dsp
