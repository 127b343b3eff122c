/*
 * Implements the sound chip. Callers queue timed events on four voices and set song, beat and
 * level switches, all under one lock. renderBlock renders only when it can take that lock without
 * waiting. For each sample, chooseSource picks, in priority order, the voice-0 ticker, a queued
 * event, the advancing song, then the beat loop. A voice that just played an event or the ticker
 * stays busy for a tail, which keeps song and beat off it. The chip clock advances by each
 * rendered block, and every event start is measured from it.
 */
#include "BimsyApu.h"

#include "ChipSignals.h"
#include "ExactlyEqual.h"

#include <algorithm>
#include <cmath>

namespace morva
{

using game::VoiceSource;

namespace
{
    // A NaN or infinity in any event field or in the delay makes appendEvent drop the event
    // silently.
    bool allFinite (std::initializer_list<double> values) noexcept
    {
        return std::all_of (values.begin(), values.end(), [] (double v) { return std::isfinite (v); });
    }

    // Voice 2 is a triangle, voice 3 is noise, and every other index is a pulse.
    VoiceSource::Wave eventWave (int voice) noexcept
    {
        switch (voice)
        {
            case 2: return VoiceSource::Wave::triangle;
            case 3: return VoiceSource::Wave::noise;
            default: return VoiceSource::Wave::pulse;
        }
    }

    float mixed (float sample) noexcept
    {
        // Clamping to ±0.9 and then scaling by 0.85 caps output at 0.765. A mixed sum of 1.2 also
        // comes out as 0.765.
        return std::clamp (sample, -0.9f, 0.9f) * 0.85f;
    }
}

//==============================================================================
void BimsyApu::appendEvent (int voice, ApuEvent e, double delay)
{
    // The caller must hold the lock. Fields are clamped into range rather than rejected. The music
    // tag comes from the chip's current tag, not from the event, so a MusicTagGuard decides
    // whether queued events count as music. A voice index outside 0 to 3 is clamped, so 7 goes to
    // voice 3.
    if (! allFinite ({ e.frequency, e.volume, e.duty, e.noiseRate, e.length, e.glideFrequency, e.glideVolume, e.pan, delay }))
        return;
    e.volume = std::clamp (e.volume, 0.0f, 1.0f);
    e.duty = std::clamp (e.duty, 0.0f, 1.0f);
    e.noiseRate = std::max (e.noiseRate, 0.0f);
    e.pan = std::clamp (e.pan, -1.0f, 1.0f);
    e.start = scheduled (delay);
    e.musicTag = musicTag;
    voices[static_cast<size_t> (std::clamp (voice, 0, numVoices - 1))].append (e, clock);
}

void BimsyApu::queueEvent (int voice, ApuEvent event, double delay)
{
    const ScopedLock hold (lock);
    appendEvent (voice, event, delay);
}

void BimsyApu::queueTone (int voice, double frequency, double delay, double length, float volume, float duty, float pan)
{
    // A plain decaying tone: no sustain, and the glide fields keep their "none" defaults.
    ApuEvent e;
    e.frequency = frequency;
    e.length = length;
    e.volume = volume;
    e.duty = duty;
    e.pan = pan;
    queueEvent (voice, e, delay);
}

void BimsyApu::queueNoise (double delay, double length, float volume, float noiseRate)
{
    ApuEvent e;
    e.length = length;
    e.volume = volume;
    e.noiseRate = noiseRate;
    // Noise is always queued on voice 3.
    queueEvent (3, e, delay);
}

void BimsyApu::queueSustainedTone (int voice, double frequency, double delay, double length, float volume, float duty)
{
    ApuEvent e;
    e.frequency = frequency;
    e.length = length;
    e.volume = volume;
    e.duty = duty;
    e.sustain = true;
    queueEvent (voice, e, delay);
}

void BimsyApu::queueSustainedNoise (double delay, double length, float volume, float noiseRate)
{
    ApuEvent e;
    e.length = length;
    e.volume = volume;
    e.noiseRate = noiseRate;
    e.sustain = true;
    queueEvent (3, e, delay);
}

void BimsyApu::queueSlide (int voice, double frequency, double glideFrequency, double delay, double length,
                           float volume, float glideVolume, float duty, float pan)
{
    // Slides are sustained, moving from frequency and volume to their glide targets over the
    // length.
    ApuEvent e;
    e.frequency = frequency;
    e.glideFrequency = glideFrequency;
    e.length = length;
    e.volume = volume;
    e.glideVolume = glideVolume;
    e.duty = duty;
    e.pan = pan;
    e.sustain = true;
    queueEvent (voice, e, delay);
}

void BimsyApu::reserveVoices (double seconds)
{
    const ScopedLock hold (lock);
    // A non-finite span is ignored. Otherwise every voice is held busy until clock plus seconds,
    // under the current music tag.
    if (! std::isfinite (seconds))
        return;
    for (auto& v : voices)
        v.occupy (musicTag, clock + seconds);
}

void BimsyApu::clearQueuedEvents()
{
    const ScopedLock hold (lock);
    // Only queued events and the ticker are dropped. Song state and the music switches are left as
    // they are.
    for (auto& v : voices)
        v.clear (clock);
    ticker.stop();
}

size_t BimsyApu::getQueuedEventCount() const
{
    const ScopedLock hold (lock);
    size_t n = 0;
    for (const auto& v : voices)
        n += static_cast<size_t> (v.size());
    return n;
}

std::vector<ApuEvent> BimsyApu::getQueuedEvents (int voice) const
{
    const ScopedLock hold (lock);
    // Out-of-range voices clamp the same way as when queueing.
    return voices[static_cast<size_t> (std::clamp (voice, 0, numVoices - 1))].queued();
}

void BimsyApu::setTickerTone (double frequency)
{
    const ScopedLock hold (lock);
    // The ticker is timed from the chip clock plus the scheduling lead, like queued events.
    ticker.set (frequency, clock, scheduleLead);
}

//==============================================================================
void BimsyApu::startBgm (double delay)
{
    const ScopedLock hold (lock);
    // Every song start resets speed to 1. A non-finite delay starts at once.
    switches.songSpeed = 1.0;
    song.startMain (scheduled (std::isfinite (delay) ? delay : 0.0));
}

void BimsyApu::startMainSongAt (double positionMs, int section)
{
    const ScopedLock hold (lock);
    switches.songSpeed = 1.0;
    // The position is clamped into the intro start to loop end span, and a non-finite one starts
    // at the intro. The current fever and drive switches pick where the section resumes.
    const double position = std::isfinite (positionMs) ? std::clamp (positionMs, game::SongSequencer::introStart, game::SongSequencer::loopEnd)
                                                  : game::SongSequencer::introStart;
    song.startMainAt (position, section, switches.fever, switches.drive, scheduled (0.0));
}

void BimsyApu::startSceneSong (double positionMs, bool ending)
{
    const ScopedLock hold (lock);
    switches.songSpeed = 1.0;
    // A negative or non-finite position starts the scene song from 0.
    song.startScene (std::isfinite (positionMs) ? std::max (positionMs, 0.0) : 0.0, ending, scheduled (0.0));
}

void BimsyApu::requestSongEnd()
{
    const ScopedLock hold (lock);
    song.requestEnd();
}

void BimsyApu::stopSong()
{
    const ScopedLock hold (lock);
    song.stop();
}

void BimsyApu::seekSong (double positionMs)
{
    const ScopedLock hold (lock);
    // A non-finite position is ignored and the song stays where it is.
    if (std::isfinite (positionMs))
        song.seek (positionMs);
}

void BimsyApu::setTrackVolume (int voice, int level)
{
    const ScopedLock hold (lock);
    song.setTrackVolume (voice, level);
}

TrackTable BimsyApu::getTrackNotes (int track) const
{
    const ScopedLock hold (lock);
    return song.trackNotes (track);
}

const SongNote* BimsyApu::currentTrackNote (int voice) const
{
    const ScopedLock hold (lock);
    return song.currentTrackNote (voice);
}

game::SongStatus BimsyApu::getSongStatus() const
{
    const ScopedLock hold (lock);
    return song.status();
}

//==============================================================================
void BimsyApu::setBeatLoop (bool running)
{
    const ScopedLock hold (lock);
    switches.running = running;
}

void BimsyApu::setBeatFever (bool fever)
{
    const ScopedLock hold (lock);
    switches.fever = fever;
}

void BimsyApu::setBeatDrumsOnly (bool drumsOnly)
{
    const ScopedLock hold (lock);
    switches.drumsOnly = drumsOnly;
}

void BimsyApu::setResultLoop (bool result)
{
    const ScopedLock hold (lock);
    switches.result = result;
}

void BimsyApu::setSongDrive (bool drive)
{
    const ScopedLock hold (lock);
    switches.drive = drive;
}

void BimsyApu::setSongLayers (int layers)
{
    const ScopedLock hold (lock);
    // Layer counts are clamped to 0 to 3, here and in setBeatLayers.
    switches.songLayers = std::clamp (layers, 0, 3);
}

void BimsyApu::setBeatLayers (int layers)
{
    const ScopedLock hold (lock);
    switches.beatLayers = std::clamp (layers, 0, 3);
}

void BimsyApu::setSongSpeed (double speed)
{
    const ScopedLock hold (lock);
    // Speed is clamped to 0.5 to 2, and a non-finite speed is ignored. At 2 a beat step is 0.12 s.
    if (std::isfinite (speed))
        switches.songSpeed = std::clamp (speed, 0.5, 2.0);
}

void BimsyApu::setBeatOrigin (double delay)
{
    const ScopedLock hold (lock);
    // The origin is measured from the chip clock, so the loop's step 0 falls at the scheduled
    // time.
    if (std::isfinite (delay))
        beat.setOrigin (scheduled (delay));
}

game::MusicSwitches BimsyApu::getSwitches() const
{
    const ScopedLock hold (lock);
    return switches;
}

//==============================================================================
void BimsyApu::setSidesEnabled (bool music, bool effects)
{
    const ScopedLock hold (lock);
    musicEnabled = music;
    effectsEnabled = effects;
}

void BimsyApu::setLevels (int newMusicLevel, int newEffectsLevel)
{
    const ScopedLock hold (lock);
    // Levels are clamped to 0 to maxLevel. Gains are derived from them at each render.
    musicLevel = std::clamp (newMusicLevel, 0, maxLevel);
    effectsLevel = std::clamp (newEffectsLevel, 0, maxLevel);
}

int BimsyApu::getMusicLevel() const
{
    const ScopedLock hold (lock);
    return musicLevel;
}

int BimsyApu::getEffectsLevel() const
{
    const ScopedLock hold (lock);
    return effectsLevel;
}

bool BimsyApu::getMusicTag() const
{
    const ScopedLock hold (lock);
    return musicTag;
}

void BimsyApu::setMusicTag (bool music)
{
    const ScopedLock hold (lock);
    musicTag = music;
}

// Saves the chip's tag and forces it to music until restore. restore puts the saved tag back once;
// later calls do nothing.
BimsyApu::MusicTagGuard::MusicTagGuard (BimsyApu& chipToTag) : chip (chipToTag)
{
    const ScopedLock hold (chip.lock);
    savedTag = chip.musicTag;
    chip.musicTag = true;
    armed = true;
}

void BimsyApu::MusicTagGuard::restore()
{
    if (! armed)
        return;
    const ScopedLock hold (chip.lock);
    chip.musicTag = savedTag;
    armed = false;
}

//==============================================================================
void BimsyApu::setSampleRate (double newRate)
{
    const ScopedLock hold (lock);
    // Rates outside 8000 to 768000 Hz, or non-finite ones, keep the previous rate.
    if (std::isfinite (newRate) && newRate >= 8000.0 && newRate <= 768000.0)
        sampleRate = newRate;
}

double BimsyApu::getSampleRate() const
{
    const ScopedLock hold (lock);
    return sampleRate;
}

double BimsyApu::getClock() const
{
    const ScopedLock hold (lock);
    return clock;
}

bool BimsyApu::renderBlock (float* const* outputs, int numOutputs, int numSamples) noexcept
{
    // The counter grows for every block, including ones skipped as silence.
    blockCounter.fetch_add (1, std::memory_order_relaxed);
    // try_to_lock means rendering never waits for the lock; a held lock costs one silent block.
    std::unique_lock<Lock> hold (lock, std::try_to_lock);
    if (! hold.owns_lock())
    {
        // The message thread is queueing: this block is silence, and the chip resumes on
        // the next one exactly where it stood.
        for (int ch = 0; ch < numOutputs; ++ch)
            if (outputs[ch] != nullptr)
                std::fill (outputs[ch], outputs[ch] + std::max (numSamples, 0), 0.0f);
        return false;
    }
    renderLocked (outputs, numOutputs, numSamples);
    return true;
}

void BimsyApu::renderLocked (float* const* outputs, int numOutputs, int numSamples) noexcept
{
    if (numSamples <= 0)
        return;
    // The block length is in chip seconds, for example 480 samples at 48000 Hz gives 0.01 s. The
    // beat step is recomputed each block from the song speed.
    const double blockLength = numSamples / sampleRate;
    beatStep = game::BeatLoop::stepLength / switches.songSpeed;
    const float musicGain = game::chip::userLevelGain (musicLevel);
    const float effectsGain = game::chip::userLevelGain (effectsLevel);
    // Each voice gathers its events for the span from clock to the block's end before any sample
    // is made.
    for (auto& v : voices)
        v.gatherActive (clock, clock + blockLength);

    for (int i = 0; i < numSamples; ++i)
    {
        const double t = clock + i / sampleRate;
        // The song advances only while it plays, the loop is running, its start time has passed
        // and no result loop is on. When advance returns false, running is switched off, which
        // also keeps the beat loop off.
        const bool songAdvanced = song.isPlaying() && switches.running && t >= song.getStartTime() && ! switches.result;
        if (songAdvanced && ! song.advance (sampleRate, switches))
            switches.running = false;

        // Each voice adds to one mono sum. A positive pan takes its share out of the left channel,
        // and a negative pan takes it out of the right. For c 0.2 at pan 0.5, the left correction
        // is -0.1, giving left 0.1 and right 0.2.
        float mono = 0.0f, correction0 = 0.0f, correction1 = 0.0f;
        for (int v = 0; v < numVoices; ++v)
        {
            const VoiceSource source = chooseSource (v, t, songAdvanced);
            if (source.isSilent())
                continue;
            const float volume = source.volume * (source.music ? musicGain : effectsGain);
            if (volume <= game::chip::silenceThreshold)
                continue;
            const float c = voices[static_cast<size_t> (v)].synthesise (source, volume, sampleRate);
            mono += c;
            if (source.pan > 0.0f)
                correction0 -= c * source.pan;
            else if (source.pan < 0.0f)
                correction1 += c * source.pan;
        }

        // Corrections apply only with at least two outputs and a non-zero correction. Channels
        // past the second get plain mono.
        const bool panned = numOutputs >= 2 && (! game::exactlyEqual (correction0, 0.0f) || ! game::exactlyEqual (correction1, 0.0f));
        for (int ch = 0; ch < numOutputs; ++ch)
        {
            if (outputs[ch] == nullptr)
                continue;
            float sample = mono;
            if (panned && ch < 2)
                sample += ch == 0 ? correction0 : correction1;
            outputs[ch][i] = mixed (sample);
        }
    }

    // The clock moves once per block. Pruning then runs against the new clock.
    clock += blockLength;
    for (auto& v : voices)
        v.prune (clock);
}

VoiceSource BimsyApu::chooseSource (int v, double t, bool songAdvanced) noexcept
{
    auto& voice = voices[static_cast<size_t> (v)];
    const ApuEvent* event = voice.pick (t, musicEnabled, effectsEnabled);

    // The ticker takes voice 0 when effects are on and it is ticking, unless a pending event
    // started at or after the ticker's start.
    if (v == 0 && effectsEnabled && ticker.isTicking (t) && (event == nullptr || event->start < ticker.getStart()))
    {
        // The ticker holds the voice as an effect, not music, until its busy tail passes.
        voice.occupy (false, t + game::ChipVoice::busyTail);
        return ticker.sourceAt (t);
    }
    if (event != nullptr)
    {
        voice.occupy (event->musicTag, event->end() + game::ChipVoice::busyTail);
        return game::ChipVoice::sourceOf (*event, t, eventWave (v));
    }

    // A voice still busy from an event or the ticker stays silent rather than playing song or
    // beat.
    const bool busy = voice.isBusy (t, effectsEnabled);
    if (songAdvanced && musicEnabled)
        return busy ? VoiceSource {} : song.sourceFor (v, switches);
    // The beat plays only while running, with music on, on a free voice, and from its origin
    // onward.
    if (switches.running && musicEnabled && ! busy && t >= beat.getOrigin())
        return beat.sourceFor (v, t, beatStep, switches);
    return {};
}

} // namespace morva
