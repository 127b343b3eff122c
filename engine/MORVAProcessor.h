#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "Rack.h"
#include "PresetBackup.h"
#include "PublishedValues.h"

#include <atomic>

/** The plug-in's audio processor: owns the parameters and the saved state, runs the rack on the
    host's audio thread and publishes what the editor shows. */
class MORVAProcessor : public juce::AudioProcessor,
                       public juce::AsyncUpdater
{
public:
    MORVAProcessor();
    ~MORVAProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    void handleAsyncUpdate() override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    /** Where the audio thread reads the time between blocks: a gap while playing live is a
        pause, after which every unit starts again from silence. Programs that hand over blocks
        by hand (tests) give their own counter, so that a slow moment of the machine between two
        of their blocks is no pause; nullptr gives back the system's millisecond counter. */
    using MillisecondCounter = juce::uint32 (*)() noexcept;
    static void useMillisecondCounter (MillisecondCounter counter) noexcept;

    /** Names the current preset in the state (undoable) and tells the compare measurement. */
    void setPresetName (const juce::String& name);
    /** The voice lock is always written as false. */
    void setVoiceLock();

    /** The limiter's AUTO mode (AUTO GAIN); mirrored in the state as "limAuto". */
    void setLimAuto (bool on);
    /** Engages the A/B compare on the unprocessed side, or flips the side while engaged. */
    void toggleCompare();

    /** Starts AUTO DUZUR! from the current compressor settings (the lamp's arming). */
    void armAutoDuzur();
    /** Starts AUTO EQ from the current tone-stage settings (the lamp's arming). */
    void armAutoEq();

    /** Takes back an arming that no audio block has taken yet (a host that stopped calling the
        audio callback, a quick double click): true when it was still waiting, and then there is
        no result to commit. */
    bool withdrawAutoDuzurArm();
    bool withdrawAutoEqArm();

    /** The trim unit's reset: the automatic trim lets go of its offset and starts over. */
    void restartAutoTrim();

    /** Flushes the parameters into the state and begins a new undo transaction. */
    void closeUndoStep (const juce::String& name);

    /** Writes or removes a property of the saved state (not undoable). The state's writers on the
        message thread go through these, undo() and redo(), so that a host saving the state on
        another thread never copies it half-written. */
    void setStateProperty (const juce::Identifier& name, const juce::var& value);
    void removeStateProperty (const juce::Identifier& name);
    void undo();
    void redo();

    /** Sets a parameter by id in its own units, inside a gesture; nothing happens when the id is
        unknown or the value is already there. */
    static void setParameterWithGesture (juce::AudioProcessorValueTreeState& tree, const juce::String& id, float value);

    static constexpr const char* fullResetProgramName = "MORVA Full Reset";

    juce::String presetLockList, presetLockName;
    std::atomic<bool> presetLocksChanged { false };

    juce::UndoManager undoManager;
    juce::AudioProcessorValueTreeState parameters;

    /** Meters, analysis values, AUTO results and the editor's controls. */
    morva::PublishedValues published;

    /** The two sample streams for the spectrum display (after the trim, after the tone stage). */
    morva::dsp::SampleFifo& getTrimFifo() noexcept { return rack.trimFifo; }
    morva::dsp::SampleFifo& getToneFifo() noexcept { return rack.toneFifo; }

private:
    /** Retries the automatic results that waited for a mouse button to be released. */
    class SettleRetry : public juce::Timer
    {
    public:
        explicit SettleRetry (MORVAProcessor& p) : processor (p) {}
        void timerCallback() override;

    private:
        MORVAProcessor& processor;
    };

    morva::dsp::RackParameters readParameters() const noexcept;
    morva::dsp::TransportState readTransport() const;
    float rawValue (const char* id) const;

    /** The raw values that processing reads, looked up once so the audio thread never searches
        by string. */
    struct RawParameters
    {
        std::atomic<float>* trim_on {};
        std::atomic<float>* trim_gain {};
        std::atomic<float>* st_on {};
        std::atomic<float>* st_width {};
        std::atomic<float>* st_focus {};
        std::atomic<float>* st_mode {};
        std::atomic<float>* eq_on {};
        std::atomic<float>* eq_freq {};
        std::atomic<float>* eq_q {};
        std::atomic<float>* eq_air_freq {};
        std::atomic<float>* eq_air_gain {};
        std::atomic<float>* eq_air_slope {};
        std::atomic<float>* eq_lc_on {};
        std::atomic<float>* eq_air_on {};
        std::atomic<float>* comp_on {};
        std::atomic<float>* depth {};
        std::atomic<float>* ul_auto {};
        std::atomic<float>* declip_on {};
        std::atomic<float>* denoise_on {};
        std::atomic<float>* even {};
        std::atomic<float>* even_auto {};
        std::atomic<float>* even_on {};
        std::atomic<float>* even_pwr {};
        std::atomic<float>* ride_max {};
        std::atomic<float>* ride_peak {};
        std::atomic<float>* ride_mode {};
        std::atomic<float>* ride_auto {};
        std::atomic<float>* breath_cut {};
        std::atomic<float>* breath_dip {};
        std::atomic<float>* ride_flat {};
        std::atomic<float>* gp_on {};
        std::atomic<float>* gp_freq {};
        std::atomic<float>* gp_gain {};
        std::atomic<float>* gp_q {};
        std::atomic<float>* gp_mute {};
        std::atomic<float>* gain_h {};
        std::atomic<float>* gain_m {};
        std::atomic<float>* gain_l {};
        std::atomic<float>* thresh_l {};
        std::atomic<float>* thresh_m {};
        std::atomic<float>* thresh_h {};
        std::atomic<float>* lim_on {};
        std::atomic<float>* lim_gain {};
        std::atomic<float>* lim_mode {};
        std::atomic<float>* trim_mode {};
        std::atomic<float>* eq_auto {};
        std::atomic<float>* lim_ceil {};
        std::atomic<float>* xover_lo {};
        std::atomic<float>* xover_hi {};
        std::atomic<float>* mute_l {};
        std::atomic<float>* mute_m {};
        std::atomic<float>* mute_h {};
        std::atomic<float>* lim_tp {};
    };

    void fetchRawParameters();

    RawParameters raw;

    // Held by every writer of the state tree and by the save, which a host may ask for on any
    // thread while the editor writes properties or undoes on the message thread.
    juce::CriticalSection stateLock;

    morva::dsp::Rack rack { published };
    SettleRetry settleRetry { *this };

    int currentProgram = 0;

    // Declared last so that it is stopped and joined first when the processor goes away.
    std::unique_ptr<morva::PresetBackup> presetBackup;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MORVAProcessor)
};
