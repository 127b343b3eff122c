#pragma once

#include "ApuEvent.h"
#include "NoiseRegister.h"
#include "VoiceSource.h"

#include <array>
#include <cstdint>
#include <vector>

namespace morva::game
{

/** One voice of the chip: its queue of timed events, the times until which its effects and
    its music keep the song and beat loop off it, and its oscillators.

    The queue's storage is taken once: appending beyond its capacity drops the event rather
    than growing, and the audio side removes ended events in place, so rendering never
    allocates and a queue nobody drains cannot grow without end. */
class ChipVoice
{
public:
    static constexpr int capacity = 256;
    /** Events stay queued this long after they end. */
    static constexpr double keepAfterEnd = 0.05;
    /** A voice stays off the song this long after its last effect or music event. */
    static constexpr double busyTail = 0.03;

    ChipVoice();

    /** Queues an event; when the queue is full, ended events go first, then the new one is
        dropped if there is still no room. */
    bool append (const ApuEvent& event, double clock);
    /** Every event removed, both busy times set to now. */
    void clear (double now);
    /** Drops events that ended more than keepAfterEnd before the clock, keeping the order. */
    void prune (double clock);
    int size() const noexcept { return static_cast<int> (events.size()); }
    const std::vector<ApuEvent>& queued() const noexcept { return events; }

    /** Notes the events that overlap [from, to) so each sample of a block scans only those. */
    void gatherActive (double from, double to) noexcept;
    /** The event sounding at t among those gathered whose side is on: the latest start, the
        first queued among equal starts. */
    const ApuEvent* pick (double t, bool musicOn, bool effectsOn) const noexcept;

    /** Keeps the song and beat loop off this voice until `until` (music or effects side). */
    void occupy (bool musicSide, double until) noexcept;
    bool isBusy (double t, bool effectsOn) const noexcept;

    /** The event's sound at t: its envelope or sustain and its glides, stepped in sixteenths. */
    static VoiceSource sourceOf (const ApuEvent& event, double t, VoiceSource::Wave wave) noexcept;

    /** The voice's wave at `volume` (already past the user's level); advances the oscillator. */
    float synthesise (const VoiceSource& source, float volume, double sampleRate) noexcept;

    int noiseState() const noexcept { return noise.state(); }

private:
    std::vector<ApuEvent> events;
    std::array<std::uint16_t, capacity> active {};
    int activeCount = 0;
    double tonePhase = 0.0;
    double effectsBusyUntil = 0.0, musicBusyUntil = 0.0;
    NoiseRegister noise;
};

} // namespace morva::game
