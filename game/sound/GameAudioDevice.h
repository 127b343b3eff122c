#pragma once

#include "apu/BimsyApu.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <functional>
#include <memory>

namespace morva::game
{

/** The game's own audio output: a device manager that exists only while music or effects are
    switched on, with the sound chip as its one callback.

    The device is opened at 44.1 kHz with two outputs and no input. It may fail to open (no
    card, a busy device, a headless machine): the manager then stays, the switches keep what the
    user set, and nothing is admitted, so the chip's queues never fill for nobody. The audio
    callback only renders the chip, which never waits for the game's lock.

    Message thread, except the callback. */
class GameAudioDevice : private juce::AudioIODeviceCallback
{
public:
    /** Adds the device types a manager may use; empty for the platform's own (ALSA, JACK).
        Tests bring devices of their own. */
    using DeviceTypes = std::function<void (juce::AudioDeviceManager&)>;

    static constexpr double preferredSampleRate = 44100.0;

    explicit GameAudioDevice (BimsyApu& chip, DeviceTypes addDeviceTypes = {});
    ~GameAudioDevice() override;

    GameAudioDevice (const GameAudioDevice&) = delete;
    GameAudioDevice& operator= (const GameAudioDevice&) = delete;

    /** Brings the device in line with the user's switches: the chip's sides follow them; with
        both off the chip is detached, its queues cleared and the device closed; with one on and
        no manager yet, a manager is made and opened. */
    void update (bool musicOn, bool effectsOn);

    /** A manager exists (a switch is on), whether or not it has a device open. */
    bool hasManager() const noexcept { return manager != nullptr; }
    /** A device is open and playing the chip. */
    bool isOpen() const;
    /** Sound may be queued: a switch on and a device open and playing. */
    bool admitsSound() const;

    /** Called after a manager has been made and opened (or has failed to open). */
    std::function<void()> onAudioDeviceChanged;

private:
    void open();
    void close();

    void audioDeviceIOCallbackWithContext (const float* const* inputs, int numInputs, float* const* outputs,
                                           int numOutputs, int numSamples,
                                           const juce::AudioIODeviceCallbackContext& context) override;
    void audioDeviceAboutToStart (juce::AudioIODevice* device) override;
    void audioDeviceStopped() override {}
    void audioDeviceError (const juce::String&) override {}

    BimsyApu& chip;
    const DeviceTypes addDeviceTypes;
    std::unique_ptr<juce::AudioDeviceManager> manager;
    bool musicOn = false, effectsOn = false;
};

} // namespace morva::game
