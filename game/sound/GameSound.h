#pragma once

#include "core/BimsyApu.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <memory>

namespace morva::game
{

/** The game's sound: the chip, the music and effect switches with their levels, and the output
    device of the game's own that exists only while a switch is on.

    Every new game starts with both switches off, so constructing it opens nothing. A game
    that may not use devices (an isolated one) never opens one. */
class GameSound
{
public:
    explicit GameSound (bool devicesAllowed);
    ~GameSound();

    BimsyApu& chip() noexcept { return apu; }
    const BimsyApu& chip() const noexcept { return apu; }

    bool isMusicOn() const noexcept { return musicOn; }
    bool areEffectsOn() const noexcept { return effectsOn; }
    int getMusicLevel() const noexcept { return musicLevel; }
    int getEffectsLevel() const noexcept { return effectsLevel; }

    /** Levels 0..15 (others are clamped), copied into the chip. */
    void setLevels (int music, int effects);
    /** Both switches off; the device goes with the next update. */
    void switchOff() noexcept;

    /** Some sound can be heard: a switch is on with a level above 0. */
    bool isAudible() const noexcept;

    /** Brings the device in line with the switches: without a switch on, the device is closed
        and deleted. */
    void updateAudioDevice();
    bool hasDevice() const noexcept { return device != nullptr; }

private:
    const bool devicesAllowed;
    // Declared before the device, so the device is gone before the chip it plays.
    BimsyApu apu;
    std::unique_ptr<juce::AudioDeviceManager> device;
    bool musicOn = false, effectsOn = false;
    int musicLevel = BimsyApu::unityLevel, effectsLevel = BimsyApu::unityLevel;
};

} // namespace morva::game
