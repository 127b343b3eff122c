#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

namespace morva
{

/** One timed note on a voice of the sound chip. */
struct ApuEvent
{
    double frequency = 440.0;   ///< Hz; 440 for noise, where it plays no part
    float volume = 0.0f;        ///< peak amplitude
    float duty = 0.5f;          ///< pulse high fraction; 0.5 for noise
    float noiseRate = 1.0f;     ///< noise register shift rate factor; 1 for tones
    double start = 0.0;         ///< chip seconds: clock + 0.02 + delay when queued
    double length = 0.0;        ///< seconds
    bool sustain = false;       ///< full level throughout instead of a decay
    double glideFrequency = 0.0; ///< reached at the end; 0 none
    float glideVolume = -1.0f;  ///< reached at the end; -1 none
    float pan = 0.0f;           ///< -1 left .. +1 right
    bool musicTag = false;      ///< counts as music (music switch, volume and busy time)
};

/** The game's four-voice sound chip: pulse voices 0 and 1, triangle 2, noise 3. Plain C++
    with no device: game code queues notes and switches under the chip's lock on the message
    thread, and whoever owns an output device renders it.

    This is the chip's shell: its state, its lock and the music tag. It renders nothing yet,
    so nothing is ever queued on it. */
class BimsyApu
{
public:
    static constexpr int numVoices = 4;
    static constexpr int maxLevel = 15;
    static constexpr int unityLevel = 10;

    BimsyApu() = default;

    BimsyApu (const BimsyApu&) = delete;
    BimsyApu& operator= (const BimsyApu&) = delete;

    /** Guards every field of the chip; held by the game for each queued note or switch. */
    std::mutex& getLock() noexcept { return lock; }

    bool getMusicTag() const;
    void setMusicTag (bool music);

    /** The user's levels 0..15 (10 is unity gain); others are clamped. */
    void setLevels (int musicLevel, int effectsLevel);
    int getMusicLevel() const;
    int getEffectsLevel() const;

    /** Empties every voice queue. */
    void clearQueuedEvents();
    /** The events waiting on all four voices. */
    size_t getQueuedEventCount() const;

    double getSampleRate() const;

    /** Marks the notes queued in its scope as music, then puts the chip's earlier tag back,
        also when the scope is left by an exception. */
    class MusicTagGuard
    {
    public:
        explicit MusicTagGuard (BimsyApu* chip);
        ~MusicTagGuard() { restoreIfArmed(); }

        MusicTagGuard (const MusicTagGuard&) = delete;
        MusicTagGuard& operator= (const MusicTagGuard&) = delete;

        /** Writes the saved tag back once; nothing when already done or without a chip. */
        void restoreIfArmed();

    private:
        BimsyApu* chip;
        bool savedTag = false;
        bool armed = false;
    };

private:
    mutable std::mutex lock;
    double sampleRate = 44100.0;
    int musicLevel = unityLevel, effectsLevel = unityLevel;
    bool musicTag = false;
    std::array<std::vector<ApuEvent>, numVoices> voices;
};

} // namespace morva
