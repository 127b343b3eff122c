#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

namespace morva::host
{

/** What the host saw the plug-in do with a parameter outside of audio processing. */
struct ParameterEvent
{
    enum class Kind { gestureBegin, change, gestureEnd };
    Kind kind;
    int index;
    float value;
};

/** A headless VST3 host around one plug-in instance: loads a bundle with JUCE's VST3 hosting,
    sets layouts, renders audio block by block while pumping the message loop, and reads and
    writes parameters and state as a DAW would. Must be used on the message thread. */
class PluginHost : private juce::AudioProcessorListener
{
public:
    enum class Layout { mono, stereo, monoInStereoOut };

    /** Loads the first audio class of the bundle; on failure returns null and says why. */
    static std::unique_ptr<PluginHost> load (const juce::File& bundle, juce::String& error);

    ~PluginHost() override;

    juce::AudioPluginInstance& instance() noexcept { return *plugin; }
    const juce::PluginDescription& description() const noexcept { return desc; }

    /** Tries a layout on the plug-in; true when it was accepted and applied. */
    bool setLayout (Layout layout);
    bool supportsLayout (Layout layout) const;

    /** Stops processing (when running) and prepares again at this rate and block size. */
    void prepare (double sampleRate, int maximumBlockSize, bool offline = true);
    void release();
    bool isPrepared() const noexcept { return prepared; }

    /** Processes one block in place; the buffer holds max(inputs, outputs) channels. */
    void processBlock (juce::AudioBuffer<float>& buffer);

    /** Renders a whole signal in blocks of the given sizes (the list repeats) and returns the
        plug-in's outputs; input channels beyond the layout's inputs are ignored. */
    juce::AudioBuffer<float> render (const juce::AudioBuffer<float>& input, const std::vector<int>& blockSizes);

    int getLatencySamples() const { return plugin->getLatencySamples(); }
    int numInputs() const { return plugin->getTotalNumInputChannels(); }
    int numOutputs() const { return plugin->getTotalNumOutputChannels(); }

    /** Finds a parameter by the plug-in's string id (as JUCE hashes it for VST3), by its VST3
        id in decimal, or by its name. */
    juce::AudioProcessorParameter* findParameter (const juce::String& idOrName) const;
    int indexOf (const juce::String& idOrName) const;

    /** The VST3 parameter id a JUCE plug-in gives to a string id. */
    static juce::String vst3IdFor (const juce::String& stringId);

    /** Sets a parameter as a host does when automating it. */
    bool setNormalised (const juce::String& id, float normalised);
    /** Sets a parameter from text in its own units ("-6", "SMART", "true"). */
    bool setFromText (const juce::String& id, const juce::String& text);
    /** What is wrong with setting a parameter from this text, as a user types it: an id that
        names no parameter, an item name the parameter does not have, text that is no number
        (a number may be followed by the parameter's unit), or a number the plug-in would have
        to clamp. Empty when the text sets what it says. */
    juce::String problemWithText (const juce::String& id, const juce::String& text) const;
    float getNormalised (const juce::String& id) const;
    juce::String getText (const juce::String& id) const;

    juce::MemoryBlock saveState();
    void restoreState (const juce::MemoryBlock& state);

    /** Lets posted messages, timers and asynchronous updates run for about this long. */
    static void pumpMessages (int milliseconds = 0);

    std::vector<ParameterEvent> takeEvents();

private:
    PluginHost (std::unique_ptr<juce::AudioPluginInstance>, juce::PluginDescription);

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override;
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override;

    void pumpIfDue();

    std::unique_ptr<juce::AudioPluginInstance> plugin;
    juce::PluginDescription desc;
    juce::MidiBuffer midi;
    bool prepared = false;
    double currentRate = 0.0;
    int currentBlock = 0;
    juce::uint32 lastPumpMs = 0;

    juce::CriticalSection eventLock;
    std::vector<ParameterEvent> events;
};

juce::AudioChannelSet inputSetFor (PluginHost::Layout);
juce::AudioChannelSet outputSetFor (PluginHost::Layout);

} // namespace morva::host
