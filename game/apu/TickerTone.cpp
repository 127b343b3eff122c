/*
 * Keeps the ticker's start, end and pitch, and renders it as a repeating, decaying pulse tick.
 */
#include "TickerTone.h"

#include "ChipSignals.h"

#include <cmath>

namespace morva::game
{

void TickerTone::set (double newFrequency, double now, double lead) noexcept
{
    // Catches zero, negative and NaN frequencies alike.
    if (! (newFrequency > 0.0))
    {
        stop();
        return;
    }
    // A renewal while ticking keeps the old start, so the phase of the 40 ms tick does not jump.
    if (now >= end)
        start = now + lead;
    frequency = newFrequency;
    end = now + lead + hold;
}

VoiceSource TickerTone::sourceAt (double t) const noexcept
{
    const double envelope = chip::decayEnvelope (std::fmod (t - start, 0.04), 0.07);
    VoiceSource s;
    s.wave = VoiceSource::Wave::pulse;
    s.frequency = frequency;
    s.duty = 0.25f;
    s.volume = static_cast<float> (chip::steppedLevel (envelope) * 0.05 / 15.0);
    s.music = false;
    return s;
}

} // namespace morva::game
