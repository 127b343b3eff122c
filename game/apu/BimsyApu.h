#pragma once

#include "ApuEvent.h"
#include "BeatLoop.h"
#include "ChipVoice.h"
#include "SongNote.h"
#include "SongSequencer.h"
#include "TickerTone.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <mutex>
#include <vector>

namespace morva
{

/** The game's four-voice sound chip: pulse voices 0 and 1, triangle 2, noise 3. It mixes
    timed note events, one of two stored songs, a 32-step beat loop and a ticking tone.

    Plain C++ with no device: game code queues notes and flips switches on the message thread
    under the chip's lock, and whoever owns an output device calls renderBlock on its audio
    thread. Rendering never waits for the lock: a block that finds it taken comes out silent
    and leaves the chip as it was, so the next block picks up where the last one ended.

    Every scheduled time is the chip clock + 0.02 s + the delay given; the lead hides the
    block that may pass before a queued note is first heard. */
class BimsyApu
{
public:
    using Lock = std::recursive_mutex;
    using ScopedLock = std::lock_guard<Lock>;

    static constexpr int numVoices = 4;
    static constexpr int maxLevel = 15;
    static constexpr int unityLevel = 10;
    static constexpr double scheduleLead = 0.02;
    static constexpr double defaultSampleRate = 44100.0;
    /** No output sample exceeds this: the mix is clamped to +-0.9, then scaled by 0.85. */
    static constexpr float outputCeiling = 0.9f * 0.85f;

    /** A chip that plays the game's own songs, or others (tools and tests bring their own). */
    explicit BimsyApu (const music::SongBook& songs = music::storedSongs) : song (songs) {}
    BimsyApu (const BimsyApu&) = delete;
    BimsyApu& operator= (const BimsyApu&) = delete;

    /** Guards the whole chip. Re-entrant, so a caller may hold it across several calls. */
    Lock& getLock() const noexcept { return lock; }

    //==============================================================================
    // Timed events. Voices are clamped to 0..3, pans to -1..1; a non-finite argument drops
    // the event.

    void queueTone (int voice, double frequency, double delay, double length, float volume, float duty, float pan);
    void queueNoise (double delay, double length, float volume, float noiseRate);
    void queueSustainedTone (int voice, double frequency, double delay, double length, float volume, float duty);
    void queueSustainedNoise (double delay, double length, float volume, float noiseRate);
    void queueSlide (int voice, double frequency, double glideFrequency, double delay, double length,
                     float volume, float glideVolume, float duty, float pan);
    /** A prepared event: its start becomes now + 0.02 + delay and its music tag the chip's. */
    void queueEvent (int voice, ApuEvent event, double delay);

    /** Keeps the song and beat loop off every voice for `seconds` (on the side of the music tag). */
    void reserveVoices (double seconds);
    /** Drops every queued event, frees every voice and stops the ticker. */
    void clearQueuedEvents();
    size_t getQueuedEventCount() const;
    /** A copy of a voice's queue, in queuing order (for tools and tests). */
    std::vector<ApuEvent> getQueuedEvents (int voice) const;

    /** Starts or renews the ticking tone; frequency <= 0 stops it. */
    void setTickerTone (double frequency);

    //==============================================================================
    // Songs.

    void startBgm (double delay);
    /** The main song from a place of its map, from now, at speed 1: that section
        (SongSequencer::Section), the fever and drive edges as the switches stand (no fill or
        restart owed), the tracks sought there; the track levels stay. */
    void startMainSongAt (double positionMs, int section);
    void startSceneSong (double positionMs, bool ending);
    void requestSongEnd();
    void stopSong();
    void seekSong (double positionMs);
    /** A voice's song level 0..15 (the story's fades set these). */
    void setTrackVolume (int voice, int level);

    /** A track of the current song: scene tracks 0..3, main tracks 0..5 (others: 5). */
    TrackTable getTrackNotes (int track) const;
    /** Scene song: the note a voice's track sounds now, or null. */
    const SongNote* currentTrackNote (int voice) const;
    game::SongStatus getSongStatus() const;

    //==============================================================================
    // Switches of the song and the beat loop.

    void setBeatLoop (bool running);
    void setBeatFever (bool fever);
    void setBeatDrumsOnly (bool drumsOnly);
    void setResultLoop (bool result);
    void setSongDrive (bool drive);
    void setSongLayers (int layers);
    void setBeatLayers (int layers);
    void setSongSpeed (double speed);
    void setBeatOrigin (double delay);
    game::MusicSwitches getSwitches() const;

    //==============================================================================
    // The user's side: switches and levels of music and effects, and the music tag.

    void setSidesEnabled (bool music, bool effects);
    /** Levels 0..15 (10 unity, 2.5 dB a step, 0 silent); others are clamped. */
    void setLevels (int musicLevel, int effectsLevel);
    int getMusicLevel() const;
    int getEffectsLevel() const;

    bool getMusicTag() const;
    void setMusicTag (bool music);

    /** Marks the events queued in its scope as music, then puts the chip's earlier tag back,
        also when the scope is left by an exception. */
    class MusicTagGuard
    {
    public:
        explicit MusicTagGuard (BimsyApu& chip);
        ~MusicTagGuard() { restore(); }

        MusicTagGuard (const MusicTagGuard&) = delete;
        MusicTagGuard& operator= (const MusicTagGuard&) = delete;

        /** Writes the saved tag back once; later calls do nothing. */
        void restore();

    private:
        BimsyApu& chip;
        bool savedTag = false;
        bool armed = false;
    };

    //==============================================================================
    // The output side.

    /** Takes the device's rate; called before the first block and after each restart. */
    void setSampleRate (double sampleRate);
    double getSampleRate() const;
    /** Chip time in seconds: advanced by each rendered block. */
    double getClock() const;

    /** Renders a block into every non-null channel. Real-time safe: no allocation, no wait.
        Returns false when the lock was taken elsewhere and the block was left silent. */
    bool renderBlock (float* const* outputs, int numOutputs, int numSamples) noexcept;

    /** Blocks the device has asked for; the game reads it to see that audio is running. */
    int getBlockCounter() const noexcept { return blockCounter.load (std::memory_order_relaxed); }

private:
    void appendEvent (int voice, ApuEvent event, double delay);
    double scheduled (double delay) const noexcept { return clock + scheduleLead + delay; }
    void renderLocked (float* const* outputs, int numOutputs, int numSamples) noexcept;
    game::VoiceSource chooseSource (int voice, double t, bool songAdvanced) noexcept;

    mutable Lock lock;
    std::atomic<int> blockCounter { 0 };

    game::SongSequencer song;
    game::MusicSwitches switches;
    game::BeatLoop beat;
    game::TickerTone ticker;
    std::array<game::ChipVoice, numVoices> voices;

    double sampleRate = defaultSampleRate;
    double clock = 0.0;
    double beatStep = game::BeatLoop::stepLength;
    bool musicEnabled = true, effectsEnabled = true;
    int musicLevel = unityLevel, effectsLevel = unityLevel;
    bool musicTag = false;
};

} // namespace morva
