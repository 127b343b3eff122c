#pragma once

#include "apu/BimsyApu.h"
#include "apu/SoundCues.h"
#include "core/RulesHost.h"
#include "sound/ApuChipControl.h"
#include "sound/GameAudioDevice.h"

#include <functional>

namespace morva::game
{

/** The game's sound: the chip, the music and effect switches with their levels, the output
    device of the game's own that exists only while a switch is on, the sound cues, and the one
    rule that lets a cue sound.

    Every new game starts with both switches off, so constructing it opens nothing. A game
    that may not use devices (an isolated one) never opens one, and so never admits a cue. */
class GameSound
{
public:
    /** What the cues need to know of play, read when a cue is played. */
    struct PlayFacts
    {
        bool kingShowRunning = false; ///< the Super King POS show runs: only its jingle sounds
        bool tickerOn = false;        ///< the play logic keeps the chip's ticker going
        bool feverRunning = false;
        double gameClock = 0.0;
    };
    using PlayReader = std::function<PlayFacts()>;

    GameSound (bool devicesAllowed, PlayReader readPlay, GameAudioDevice::DeviceTypes deviceTypes = {});
    ~GameSound();

    GameSound (const GameSound&) = delete;
    GameSound& operator= (const GameSound&) = delete;

    BimsyApu& chip() noexcept { return apu; }
    const BimsyApu& chip() const noexcept { return apu; }
    SoundCues& cues() noexcept { return soundCues; }
    /** Plays a named cue with its value (a chain's length, a medal's number, a touch's x...);
        each cue admits itself by the one rule (SoundCues). */
    void playCue (GameCue cue, float value = 0.0f);
    /** The chip as the play rules drive it. */
    ChipControl& chipControl() noexcept { return rulesChip; }

    bool isMusicOn() const noexcept { return musicOn; }
    bool areEffectsOn() const noexcept { return effectsOn; }
    int getMusicLevel() const noexcept { return musicLevel; }
    int getEffectsLevel() const noexcept { return effectsLevel; }

    /** Levels 0..15 (others are clamped), copied into the chip. */
    void setLevels (int music, int effects);
    /** The user's switches; the device follows at once. */
    void setSwitches (bool music, bool effects);
    /** Both switches off; the device goes with the next update. */
    void switchOff() noexcept;

    /** Some sound can be heard: a switch is on with a level above 0. */
    bool isAudible() const noexcept;

    /** Brings the device in line with the switches: with neither on, the device is closed and
        deleted and the chip's queues cleared; with one on, a device is opened unless one was. */
    void updateAudioDevice();
    /** A device manager exists (a switch is on), whether or not a device could be opened. */
    bool hasDevice() const noexcept { return device.hasManager(); }
    bool isDeviceOpen() const { return device.isOpen(); }

    /** A cue may sound: a switch on, the device open and playing, no Super King POS show. */
    bool isSoundAllowed() const;
    /** The show's jingle may sound: a switch on and the device open and playing. */
    bool canPlayJingle() const;

    /** Called after a device has been opened (or failed to open). */
    std::function<void()> onAudioDeviceChanged;

private:
    /** The cues' questions, answered from the switches, the device and play. */
    class Gate : public CueGate
    {
    public:
        explicit Gate (const GameSound& s) : sound (s) {}
        bool isSoundAllowed() const override { return sound.isSoundAllowed(); }
        bool canPlayJingle() const override { return sound.canPlayJingle(); }
        bool isMusicOn() const override { return sound.musicOn; }
        bool isTickerOn() const override { return sound.play().tickerOn; }
        bool isFeverRunning() const override { return sound.play().feverRunning; }
        double getGameClock() const override { return sound.play().gameClock; }

    private:
        const GameSound& sound;
    };

    PlayFacts play() const { return readPlay ? readPlay() : PlayFacts {}; }

    const bool devicesAllowed;
    const PlayReader readPlay;
    bool musicOn = false, effectsOn = false;
    int musicLevel = BimsyApu::unityLevel, effectsLevel = BimsyApu::unityLevel;
    // The chip comes before the device, so the device is gone before the chip it plays.
    BimsyApu apu;
    GameAudioDevice device;
    Gate gate { *this };
    SoundCues soundCues { apu, gate };
    ApuChipControl rulesChip { apu };
};

} // namespace morva::game
