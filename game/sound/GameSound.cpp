/*
 * Implements the game's sound facade. It stores switches and levels, passes them to the chip and
 * the device, and maps named cues to SoundCues calls. updateAudioDevice is the one place where the
 * switches reach the device, and isSoundAllowed adds the play state to the device check.
 */
#include "GameSound.h"

namespace morva::game
{

GameSound::GameSound (bool allowDevices, PlayReader reader, GameAudioDevice::DeviceTypes deviceTypes)
    : devicesAllowed (allowDevices), readPlay (std::move (reader)), device (apu, std::move (deviceTypes))
{
    // The device's notice is relayed through this object's own callback, which is checked on each
    // call, so it can be assigned after construction.
    device.onAudioDeviceChanged = [this]
    {
        if (onAudioDeviceChanged)
            onAudioDeviceChanged();
    };
}

void GameSound::playCue (GameCue cue, float value)
{
    auto& c = soundCues;
    switch (cue)
    {
        case GameCue::tap: c.playTapSe(); break;
        case GameCue::grab: c.playGrabSe(); break;
        case GameCue::release: c.playReleaseSe(); break;
        // Integer cues truncate the float value; the arpeggio keeps it as a float.
        case GameCue::countUpTick: c.playCountUpTickSe ((int) value); break;
        case GameCue::success: c.playSuccessSe(); break;
        case GameCue::chime: c.playChimeSe(); break;
        case GameCue::chain: c.playChainSe ((int) value); break;
        case GameCue::buzz: c.playBuzzSe(); break;
        case GameCue::fanfare: c.playFanfareSe(); break;
        case GameCue::star: c.playStarSe ((int) value); break;
        case GameCue::drumRoll: c.playDrumRollSe(); break;
        case GameCue::pos: c.playPosSe(); break;
        case GameCue::tick: c.playTickSe(); break;
        case GameCue::timeBonus: c.playTimeBonusSe(); break;
        case GameCue::starBonus: c.playStarBonusSe(); break;
        case GameCue::fever: c.playFeverSe(); break;
        case GameCue::count: c.playCountSe ((int) value); break;
        case GameCue::arpeggio: c.playArpeggioNoteSe (value); break;
        // The King's bonus counts its points from 1.0 to 1.8 s into its show.
        case GameCue::countUp: c.playCountUpSe (1.0, 0.8); break;
        case GameCue::superKing: c.playSuperKingSe(); break;
        case GameCue::beep: c.playBeepSe(); break;
        case GameCue::sweep: c.playSweepSe(); break;
        case GameCue::rise: c.playRiseSe(); break;
        case GameCue::click: c.playClickSe(); break;
        case GameCue::noiseTick: c.playNoiseTickSe(); break;
        case GameCue::bell: c.playBellSe(); break;
    }
}

GameSound::~GameSound()
{
    // Turns both switches off and updates, so the device closes before the members are destroyed.
    switchOff();
    updateAudioDevice();
}

void GameSound::setLevels (int music, int effects)
{
    // Out-of-range levels are clamped: -3 becomes 0, and anything above maxLevel becomes maxLevel.
    musicLevel = juce::jlimit (0, BimsyApu::maxLevel, music);
    effectsLevel = juce::jlimit (0, BimsyApu::maxLevel, effects);
    apu.setLevels (musicLevel, effectsLevel);
}

void GameSound::setSwitches (bool music, bool effects)
{
    musicOn = music;
    effectsOn = effects;
    // The device follows the switches immediately.
    updateAudioDevice();
}

void GameSound::switchOff() noexcept
{
    musicOn = effectsOn = false;
}

bool GameSound::isAudible() const noexcept
{
    // Checks only switches and levels, not whether a device is open.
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
    // Both the game's switches and the device's own admission must allow sound.
    return (musicOn || effectsOn) && device.admitsSound();
}

bool GameSound::isSoundAllowed() const
{
    // Reads the play facts on every call; while the Super King POS show runs, only the jingle path
    // stays open.
    return canPlayJingle() && ! play().kingShowRunning;
}

} // namespace morva::game
