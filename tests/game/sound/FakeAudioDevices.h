/*
 * A FakeDeviceType lists a fixed number of output names and builds a FakeOutput for any listed
 * name, counting builds in `created` and keeping the newest in `last`. A FakeOutput has no audio
 * thread of its own. Once a manager has opened and started it, the test calls pump() to hand one
 * 512-sample stereo block to the stored callback and read back the block's peak. start() tells the
 * callback about the device before storing it, and stop() takes the callback out atomically. A
 * device built to refuse returns an error from open() and never reports itself open.
 */
#pragma once

// Audio devices that live in the test: a device type with as many outputs as the test says,
// whose devices play only when the test pumps them (from any thread), or refuse to open.

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>
#include <vector>

namespace morva::test
{

class FakeOutput : public juce::AudioIODevice
{
public:
    FakeOutput (const juce::String& deviceName, double rate, bool refuseToOpen)
        : AudioIODevice (deviceName, "Test"), sampleRate (rate), refuses (refuseToOpen)
    {
    }

    juce::StringArray getOutputChannelNames() override { return { "Left", "Right" }; }
    juce::StringArray getInputChannelNames() override { return {}; }
    // Only one rate and one block size are offered, so a manager opening the device can choose
    // nothing else.
    juce::Array<double> getAvailableSampleRates() override { return { sampleRate }; }
    juce::Array<int> getAvailableBufferSizes() override { return { blockSize }; }
    int getDefaultBufferSize() override { return blockSize; }

    // The input mask, rate and buffer size asked for are ignored; only the output mask is kept, so
    // getActiveOutputChannels can report it back.
    juce::String open (const juce::BigInteger&, const juce::BigInteger& outputs, double, int) override
    {
        // A non-empty error string is how an AudioIODevice reports a failed open; `opened` stays
        // false.
        if (refuses)
            return "device busy";
        activeOutputs = outputs;
        opened = true;
        return {};
    }
    void close() override
    {
        // Stopping first means the callback hears audioDeviceStopped before the device reports
        // itself closed.
        stop();
        opened = false;
    }
    bool isOpen() override { return opened; }
    void start (juce::AudioIODeviceCallback* newCallback) override
    {
        // The callback is told about the device before it is published, so a pump on another
        // thread cannot reach it before audioDeviceAboutToStart has run.
        if (newCallback != nullptr)
            newCallback->audioDeviceAboutToStart (this);
        callback = newCallback;
    }
    void stop() override
    {
        // exchange takes the callback out in one step, so audioDeviceStopped runs at most once per
        // start; a second stop, for example from close after stop, finds null and does nothing.
        if (auto* c = callback.exchange (nullptr))
            c->audioDeviceStopped();
    }
    bool isPlaying() override { return callback != nullptr; }
    juce::String getLastError() override { return {}; }
    int getCurrentBufferSizeSamples() override { return blockSize; }
    double getCurrentSampleRate() override { return sampleRate; }
    int getCurrentBitDepth() override { return 32; }
    juce::BigInteger getActiveOutputChannels() const override { return activeOutputs; }
    juce::BigInteger getActiveInputChannels() const override { return {}; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }

    /** One block, as the device's audio thread would ask for it; returns its peak. */
    float pump()
    {
        // Fresh zeroed buffers on each call mean that a callback writing nothing, or having no
        // callback at all, yields a peak of 0.
        std::vector<float> left (blockSize), right (blockSize);
        float* outputs[] = { left.data(), right.data() };
        if (auto* c = callback.load())
            c->audioDeviceIOCallbackWithContext (nullptr, 0, outputs, 2, blockSize, {});
        float peak = 0.0f;
        for (int i = 0; i < blockSize; ++i)
            peak = std::max ({ peak, std::abs (left[size_t (i)]), std::abs (right[size_t (i)]) });
        return peak;
    }

    static constexpr int blockSize = 512;

private:
    const double sampleRate;
    const bool refuses;
    bool opened = false;
    juce::BigInteger activeOutputs;
    // Atomic because pump may run on another thread than start and stop.
    std::atomic<juce::AudioIODeviceCallback*> callback { nullptr };
};

class FakeDeviceType : public juce::AudioIODeviceType
{
public:
    /** `outputs` devices (0: a machine without any), each opening at `rate` or refusing to. */
    FakeDeviceType (int outputs, double rate = 44100.0, bool refuseToOpen = false)
        : AudioIODeviceType ("Test"), count (outputs), sampleRate (rate), refuses (refuseToOpen)
    {
    }

    void scanForDevices() override {}
    // Only outputs are listed, numbered from 1: a count of 2 gives "Test Output 1" and "Test
    // Output 2". Inputs are always empty, and a count of 0 lists nothing.
    juce::StringArray getDeviceNames (bool wantInputs) const override
    {
        juce::StringArray names;
        if (! wantInputs)
            for (int i = 0; i < count; ++i)
                names.add ("Test Output " + juce::String (i + 1));
        return names;
    }
    int getDefaultDeviceIndex (bool) const override { return 0; }
    int getIndexOfDevice (juce::AudioIODevice* d, bool asInput) const override
    {
        // A device is matched by name, so both null and an unlisted name give -1.
        return d == nullptr ? -1 : getDeviceNames (asInput).indexOf (d->getName());
    }
    bool hasSeparateInputsAndOutputs() const override { return true; }
    juce::AudioIODevice* createDevice (const juce::String& outputName, const juce::String&) override
    {
        // Unlisted names yield no device, so a type with no outputs can never create one.
        if (! getDeviceNames (false).contains (outputName))
            return nullptr;
        // Only successful creations are counted. `last` is overwritten each time, and the returned
        // device belongs to the caller.
        ++created;
        last = new FakeOutput (outputName, sampleRate, refuses);
        return last;
    }

    /** The device made last (owned by its manager; valid while that manager has it open). */
    FakeOutput* last = nullptr;
    int created = 0;

private:
    const int count;
    const double sampleRate;
    const bool refuses;
};

} // namespace morva::test
