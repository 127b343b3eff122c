/*
 * Works out, for any chip time, what the 32-step accompaniment plays on each of four voices.
 * Voices 0 to 2 take notes from a stored table chosen by the music switches and shape them with a
 * stepped pluck decay. Voice 3 plays a hi-hat on noise from a fixed eight-step pattern. No state
 * is kept beyond the origin, so the result depends only on time since the origin, the step length
 * and the switches.
 */
#include "BeatLoop.h"

#include "BimsyMusic.h"
#include "ChipSignals.h"

#include <cmath>

namespace morva::game
{

namespace
{
    constexpr float hiHat[8] = { 0.016f, 0.0f, 0.03f, 0.0f, 0.016f, 0.0f, 0.03f, 0.012f };
    constexpr float feverHat = 0.012f;
    constexpr double hatLength = 0.06;

    // Per melodic voice: how far into its step the note decays (in steps), peak volume, duty.
    constexpr double decaySteps[3] = { 0.92, 0.92, 1.9 };
    constexpr double peakVolume[3] = { 0.045, 0.028, 0.06 };
    constexpr float duty[3] = { 0.5f, 0.25f, 0.5f };
    // The melodic notes fall to 0.05 of their level over their decay.
    const double lnPluck = std::log (0.05);
}

const double* BeatLoop::melodicTable (int voice, const MusicSwitches& s) noexcept
{
    using music::BeatVariant;
    // The result variant wins over fever and drive. Drums-only silences these melodic voices only
    // while drive is set.
    if (s.result || s.drive)
    {
        if (s.drumsOnly && s.drive)
            return nullptr;
        const BeatVariant variant = s.result ? BeatVariant::result : (s.fever ? BeatVariant::fever : BeatVariant::drive);
        return music::beatTable (variant, voice);
    }
    // Only the plain loop builds up by layers: the bass first, then the chords, then the tune.
    const int layersNeeded = 3 - voice;
    if (s.drumsOnly || s.beatLayers < layersNeeded)
        return nullptr;
    return music::beatTable (s.fever ? BeatVariant::fever : BeatVariant::normal, voice);
}

VoiceSource BeatLoop::sourceFor (int voice, double t, double beatStep, const MusicSwitches& s) const noexcept
{
    const double sinceOrigin = t - origin;
    // The step is the time since the origin in steps, wrapped to 32, and within is the offset into
    // that step. At 0.24 s per step, 1.0 s gives step 4 with 0.04 s in.
    const int step = static_cast<int> (std::fmod (sinceOrigin / beatStep, static_cast<double> (steps)));
    const double within = std::fmod (sinceOrigin, beatStep);

    VoiceSource out;
    out.music = true;
    if (voice == 3)
    {
        float h = hiHat[step % 8];
        // Under fever, the pattern's empty steps get a quiet hit.
        if (s.fever && h <= 0.0f)
            h = feverHat;
        // A hat sounds only for its first 0.06 s within the step.
        if (h <= 0.0f || within >= hatLength)
            return {};
        out.wave = VoiceSource::Wave::noise;
        out.volume = static_cast<float> (chip::decayEnvelope (within, hatLength) * h);
        out.noiseRate = 2.2f;
        return out;
    }

    const double* table = melodicTable (voice, s);
    if (table == nullptr || table[step] <= 0.0)
        return {};
    const double decay = beatStep * decaySteps[voice];
    // Past the voice's decay span the note is silent. The third voice's span is 1.9 steps, so it
    // can still be sounding after its own step ends.
    if (within >= decay)
        return {};
    const double level = chip::steppedLevel (chip::powerOf (lnPluck, within / decay));
    out.wave = voice == 2 ? VoiceSource::Wave::triangle : VoiceSource::Wave::pulse;
    out.frequency = table[step];
    out.volume = static_cast<float> (level * peakVolume[voice] / 15.0);
    out.duty = duty[voice];
    return out;
}

} // namespace morva::game
