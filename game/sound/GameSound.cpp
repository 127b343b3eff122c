#include "GameSound.h"

namespace morva::game
{

GameSound::GameSound (bool allowDevices, PlayReader reader, GameAudioDevice::DeviceTypes deviceTypes)
    : devicesAllowed (allowDevices), readPlay (std::move (reader)), device (apu, std::move (deviceTypes))
{
    device.onAudioDeviceChanged = [this]
    {
        if (onAudioDeviceChanged)
            onAudioDeviceChanged();
    };
}

GameSound::~GameSound()
{
    switchOff();
    updateAudioDevice();
}

void GameSound::setLevels (int music, int effects)
{
    musicLevel = juce::jlimit (0, BimsyApu::maxLevel, music);
    effectsLevel = juce::jlimit (0, BimsyApu::maxLevel, effects);
    apu.setLevels (musicLevel, effectsLevel);
}

void GameSound::setSwitches (bool music, bool effects)
{
    musicOn = music;
    effectsOn = effects;
    updateAudioDevice();
}

void GameSound::switchOff() noexcept
{
    musicOn = effectsOn = false;
}

bool GameSound::isAudible() const noexcept
{
    return (musicOn && musicLevel > 0) || (effectsOn && effectsLevel > 0);
}

void GameSound::updateAudioDevice()
{
    if (devicesAllowed)
    {
        device.update (musicOn, effectsOn);
        return;
    }
    // A game without devices keeps its chip's sides with the switches but opens nothing.
    device.update (false, false);
    apu.setSidesEnabled (musicOn, effectsOn);
}

bool GameSound::canPlayJingle() const
{
    return (musicOn || effectsOn) && device.admitsSound();
}

bool GameSound::isSoundAllowed() const
{
    return canPlayJingle() && ! play().kingShowRunning;
}

} // namespace morva::game
