#include "GameSound.h"

namespace morva::game
{

GameSound::GameSound (bool allowDevices) : devicesAllowed (allowDevices)
{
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
    // The chip does not render yet, so a switched-on game still opens no device.
    if ((! musicOn && ! effectsOn) || ! devicesAllowed)
    {
        if (device != nullptr)
            device->closeAudioDevice();
        device.reset();
    }
}

} // namespace morva::game
