/*
 * Keeps one voice's fixed-capacity event queue and turns it into samples. Once per block,
 * gatherActive lists the events that overlap the block; for each sample, pick chooses the sounding
 * one, sourceOf turns it into a stepped VoiceSource, and synthesise advances the oscillators. The
 * busy times are set by occupy and read by isBusy, apart from the queue, and let the chip keep
 * song notes off the voice. Prune and clear empty the active list, because its entries are indices
 * into the queue.
 */
#include "ChipVoice.h"

#include "ChipSignals.h"
#include "ExactlyEqual.h"

#include <algorithm>
#include <cmath>

namespace morva::game
{

ChipVoice::ChipVoice()
{
    // Taking the whole capacity up front lets append push without reallocating, since the queue is
    // never allowed past capacity.
    events.reserve (capacity);
}

bool ChipVoice::append (const ApuEvent& event, double clock)
{
    if (events.size() >= capacity)
        prune (clock);
    if (events.size() >= capacity)
        return false;
    events.push_back (event);
    return true;
}

void ChipVoice::clear (double now)
{
    events.clear();
    activeCount = 0;
    effectsBusyUntil = musicBusyUntil = now;
}

void ChipVoice::prune (double clock)
{
    std::erase_if (events, [clock] (const ApuEvent& e) { return e.end() + keepAfterEnd < clock; });
    // Removing events shifts their indices, so the gathered active list stays empty until the next
    // gatherActive.
    activeCount = 0;
}

void ChipVoice::gatherActive (double from, double to) noexcept
{
    activeCount = 0;
    for (size_t i = 0; i < events.size(); ++i)
        if (events[i].start < to && events[i].end() > from)
            active[static_cast<size_t> (activeCount++)] = static_cast<std::uint16_t> (i);

    // Ordered so that a scan from the back meets the latest start first, and among equal
    // starts the event queued first: then each sample stops at its first match.
    const auto laterOrFirstQueued = [this] (std::uint16_t a, std::uint16_t b)
    {
        // Ascending start, and for equal starts the higher index first, so the first-queued event
        // lies nearer the back.
        return ! exactlyEqual (events[a].start, events[b].start) ? events[a].start < events[b].start : a > b;
    };
    std::sort (active.begin(), active.begin() + activeCount, laterOrFirstQueued);
}

const ApuEvent* ChipVoice::pick (double t, bool musicOn, bool effectsOn) const noexcept
{
    for (int i = activeCount; --i >= 0;)
    {
        const ApuEvent& e = events[active[static_cast<size_t> (i)]];
        if (e.start <= t && t < e.end() && (e.musicTag ? musicOn : effectsOn))
            return &e;
    }
    return nullptr;
}

void ChipVoice::occupy (bool musicSide, double until) noexcept
{
    double& busy = musicSide ? musicBusyUntil : effectsBusyUntil;
    busy = std::max (busy, until);
}

bool ChipVoice::isBusy (double t, bool effectsOn) const noexcept
{
    // The effects busy time counts only while effects are on; the music busy time always counts.
    return t < std::max (musicBusyUntil, effectsOn ? effectsBusyUntil : musicBusyUntil);
}

VoiceSource ChipVoice::sourceOf (const ApuEvent& e, double t, VoiceSource::Wave wave) noexcept
{
    const double elapsed = t - e.start;
    double frequency = e.frequency;
    double volume = e.volume;
    if (e.glideFrequency > 0.0 || e.glideVolume >= 0.0f)
    {
        const double p = std::clamp (elapsed / e.length, 0.0, 1.0);
        // An exponential slide: 440 Hz gliding toward 880 Hz is about 622 Hz halfway through.
        if (e.glideFrequency > 0.0 && frequency > 0.0)
            frequency *= std::pow (e.glideFrequency / frequency, p);
        if (e.glideVolume >= 0.0f)
            volume += (e.glideVolume - volume) * p;
    }
    const double envelope = e.sustain ? 1.0 : chip::decayEnvelope (elapsed, e.length);

    VoiceSource s;
    s.wave = wave;
    s.frequency = frequency;
    // Stepped in sixteenths: halfway through a decay the envelope is about 0.11, and 15 times that
    // rounds to 2, giving 2/15 of the volume; at the note's end it rounds to 0.
    s.volume = static_cast<float> (chip::steppedLevel (envelope) * volume / 15.0);
    s.duty = e.duty;
    s.noiseRate = e.noiseRate;
    s.pan = e.pan;
    s.music = e.musicTag;
    return s;
}

float ChipVoice::synthesise (const VoiceSource& s, float volume, double sampleRate) noexcept
{
    switch (s.wave)
    {
        case VoiceSource::Wave::pulse:
        case VoiceSource::Wave::triangle:
        {
            tonePhase += s.frequency / sampleRate;
            // Keeps the phase within 0..1 whatever the frequency.
            tonePhase -= std::floor (tonePhase);
            const float value = s.wave == VoiceSource::Wave::pulse ? chip::pulseWave (tonePhase, s.duty)
                                                                   : chip::triangleWave (tonePhase);
            return volume * value;
        }
        case VoiceSource::Wave::noise:
            return volume * noise.nextAtRate (s.noiseRate, sampleRate);
        case VoiceSource::Wave::tonalNoise:
            return volume * noise.nextTonal (s.frequency, sampleRate);
        case VoiceSource::Wave::silent:
            break;
    }
    return 0.0f;
}

} // namespace morva::game
