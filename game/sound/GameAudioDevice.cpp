/*
 * Keeps a JUCE AudioDeviceManager in step with the music and effects switches and feeds the chip's
 * rendering to the device. update is the entry point. It records the switches, passes them to the
 * chip, and then either closes the manager or creates one if none exists. The destructor switches
 * everything off through update, so the callback is detached before the object goes.
 */
#include "GameAudioDevice.h"

namespace morva::game
{

GameAudioDevice::GameAudioDevice (BimsyApu& chipToPlay, DeviceTypes deviceTypes)
    : chip (chipToPlay), addDeviceTypes (std::move (deviceTypes))
{
}

GameAudioDevice::~GameAudioDevice()
{
    // Closes the device and removes this callback before the members are destroyed.
    update (false, false);
}

void GameAudioDevice::update (bool music, bool effects)
{
    musicOn = music;
    effectsOn = effects;
    chip.setSidesEnabled (music, effects);

    if (! music && ! effects)
    {
        close();
        return;
    }
    // An existing manager is never reopened, even one whose device failed to open.
    if (manager != nullptr)
        return;
    open();
    if (onAudioDeviceChanged)
        onAudioDeviceChanged();
}

void GameAudioDevice::open()
{
    manager = std::make_unique<juce::AudioDeviceManager>();
    if (addDeviceTypes)
        addDeviceTypes (*manager);

    juce::AudioDeviceManager::AudioDeviceSetup setup;
    setup.sampleRate = preferredSampleRate;
    setup.bufferSize = 0; // the device's default
    // An error leaves the manager without a device: the game stays silent and admits nothing.
    manager->initialise (0, 2, nullptr, true, {}, &setup);
    manager->addAudioCallback (this);
}

void GameAudioDevice::close()
{
    if (manager == nullptr)
        return;
    // The callback is removed first, so the audio thread stops rendering before the queues are
    // cleared and the device closes.
    manager->removeAudioCallback (this);
    chip.clearQueuedEvents();
    manager->closeAudioDevice();
    manager.reset();
}

bool GameAudioDevice::isOpen() const
{
    if (manager == nullptr)
        return false;
    auto* device = manager->getCurrentAudioDevice();
    // A device that exists but is not playing does not count as open.
    return device != nullptr && device->isOpen() && device->isPlaying();
}

bool GameAudioDevice::admitsSound() const
{
    return (musicOn || effectsOn) && isOpen();
}

void GameAudioDevice::audioDeviceIOCallbackWithContext (const float* const*, int, float* const* outputs,
                                                        int numOutputs, int numSamples,
                                                        const juce::AudioIODeviceCallbackContext&)
{
    chip.renderBlock (outputs, numOutputs, numSamples);
}

void GameAudioDevice::audioDeviceAboutToStart (juce::AudioIODevice* device)
{
    // The device's actual rate can differ from the preferred 44.1 kHz, so the chip takes the rate
    // from the device each time it starts.
    if (device != nullptr)
        chip.setSampleRate (device->getCurrentSampleRate());
}

} // namespace morva::game
