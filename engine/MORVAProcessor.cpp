#include "MORVAProcessor.h"

#include "ParameterIds.h"

namespace
{
const juce::Identifier stateType { "MORVA" };
const juce::Identifier programProperty { "program" };
const juce::Identifier presetNameProperty { "presetName" };
const juce::Identifier voiceLockProperty { "voiceLock" };

constexpr int maxDryDelay = morva::dsp::DryHistory::ringLength - 1;
} // namespace

MORVAProcessor::MORVAProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, &undoManager, stateType, createParameterLayout())
{
    fetchRawParameters();

    trimScratch.assign (8192, 0.0f);
    toneScratch.assign (8192, 0.0f);

    presetBackup = morva::PresetBackup::startOncePerProcess();

    setCurrentProgram (0);
    undoManager.clearUndoHistory();
}

MORVAProcessor::~MORVAProcessor() = default;

void MORVAProcessor::fetchRawParameters()
{
    auto get = [this] (const char* id)
    {
        auto* value = parameters.getRawParameterValue (id);
        jassert (value != nullptr);
        return value;
    };

    raw.trim_on = get ("trim_on");
    raw.trim_gain = get ("trim_gain");
    raw.st_on = get ("st_on");
    raw.st_width = get ("st_width");
    raw.st_focus = get ("st_focus");
    raw.st_mode = get ("st_mode");
    raw.eq_on = get ("eq_on");
    raw.eq_freq = get ("eq_freq");
    raw.eq_q = get ("eq_q");
    raw.eq_air_freq = get ("eq_air_freq");
    raw.eq_air_gain = get ("eq_air_gain");
    raw.eq_air_slope = get ("eq_air_slope");
    raw.eq_lc_on = get ("eq_lc_on");
    raw.eq_air_on = get ("eq_air_on");
    raw.comp_on = get ("comp_on");
    raw.depth = get ("depth");
    raw.ul_auto = get ("ul_auto");
    raw.declip_on = get ("declip_on");
    raw.denoise_on = get ("denoise_on");
    raw.even = get ("even");
    raw.even_auto = get ("even_auto");
    raw.even_on = get ("even_on");
    raw.even_pwr = get ("even_pwr");
    raw.ride_max = get ("ride_max");
    raw.ride_peak = get ("ride_peak");
    raw.ride_mode = get ("ride_mode");
    raw.ride_auto = get ("ride_auto");
    raw.breath_cut = get ("breath_cut");
    raw.breath_dip = get ("breath_dip");
    raw.ride_flat = get ("ride_flat");
    raw.gp_on = get ("gp_on");
    raw.gp_freq = get ("gp_freq");
    raw.gp_gain = get ("gp_gain");
    raw.gp_q = get ("gp_q");
    raw.gp_mute = get ("gp_mute");
    raw.gain_h = get ("gain_h");
    raw.gain_m = get ("gain_m");
    raw.gain_l = get ("gain_l");
    raw.thresh_l = get ("thresh_l");
    raw.thresh_m = get ("thresh_m");
    raw.thresh_h = get ("thresh_h");
    raw.lim_on = get ("lim_on");
    raw.lim_gain = get ("lim_gain");
    raw.lim_mode = get ("lim_mode");
    raw.trim_mode = get ("trim_mode");
    raw.eq_auto = get ("eq_auto");
    raw.lim_ceil = get ("lim_ceil");
    raw.xover_lo = get ("xover_lo");
    raw.xover_hi = get ("xover_hi");
    raw.mute_l = get ("mute_l");
    raw.mute_m = get ("mute_m");
    raw.mute_h = get ("mute_h");
    raw.lim_tp = get ("lim_tp");
}

//==============================================================================
const juce::String MORVAProcessor::getName() const { return "MORVA ENCORE"; }
double MORVAProcessor::getTailLengthSeconds() const { return 0.1; }
bool MORVAProcessor::acceptsMidi() const { return false; }
bool MORVAProcessor::producesMidi() const { return false; }
bool MORVAProcessor::hasEditor() const { return true; }

juce::AudioProcessorEditor* MORVAProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}

bool MORVAProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto in = layouts.getMainInputChannelSet();
    const auto out = layouts.getMainOutputChannelSet();

    auto monoOrStereo = [] (const juce::AudioChannelSet& set)
    {
        return set == juce::AudioChannelSet::mono() || set == juce::AudioChannelSet::stereo();
    };

    if (! monoOrStereo (in) || ! monoOrStereo (out))
        return false;

    return in == out || out == juce::AudioChannelSet::stereo();
}

//==============================================================================
void MORVAProcessor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    fadeInPosition = 0;
    fadeInLength = std::max (64, (int) (0.01 * sampleRate));

    dryHistory.prepare();

    const auto scratchSize = (size_t) std::max (8192, maximumBlockSize);
    trimScratch.assign (scratchSize, 0.0f);
    toneScratch.assign (scratchSize, 0.0f);

    // Until the limiter stands, the rack adds no delay.
    const int lookAhead = 0;
    if (lookAhead != getLatencySamples())
        setLatencySamples (lookAhead);
}

void MORVAProcessor::releaseResources() {}

void MORVAProcessor::resetDsp()
{
    fadeInPosition = -juce::jlimit (0, maxDryDelay, getLatencySamples());
}

void MORVAProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    // A mono input feeds both outputs.
    const int inputs = getMainBusNumInputChannels();
    for (int ch = std::max (inputs, 1); ch < buffer.getNumChannels(); ++ch)
        buffer.copyFrom (ch, 0, buffer, 0, 0, buffer.getNumSamples());
}

void MORVAProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const int n = buffer.getNumSamples();
    const int channels = buffer.getNumChannels();
    const int inputs = getMainBusNumInputChannels();

    if (! dryHistory.isPrepared())
    {
        for (int ch = std::max (inputs, 1); ch < channels; ++ch)
            buffer.copyFrom (ch, 0, buffer, 0, 0, n);
        return;
    }

    if (channels == 0)
        return;

    const int delay = juce::jlimit (0, maxDryDelay, getLatencySamples());
    const int length = dryHistory.length();
    const int written = std::min (channels, 2);
    auto* left = buffer.getWritePointer (0);
    auto* right = channels > 1 ? buffer.getWritePointer (1) : nullptr;
    const bool stereoIn = inputs >= 2 && channels >= 2;

    for (int i = 0; i < n; ++i)
    {
        const float x0 = left[i];
        const float x1 = stereoIn ? right[i] : x0;
        const int w = dryHistory.getWriteIndex();

        dryHistory.put (x0, written > 1 ? x1 : dryHistory.rightAt (w));

        if (delay >= 1)
        {
            const int r = (w + length - delay) % length;
            left[i] = dryHistory.leftAt (r);
            if (written > 1)
                right[i] = dryHistory.rightAt (r);
        }
        else if (written > 1)
        {
            right[i] = x1;
        }

        dryHistory.advance();
    }

    for (int ch = 2; ch < channels; ++ch)
        buffer.copyFrom (ch, 0, buffer, 0, 0, n);

    published.bypassBlockCounter.fetch_add (1, std::memory_order_relaxed);
}

//==============================================================================
int MORVAProcessor::getNumPrograms() { return 1; }
int MORVAProcessor::getCurrentProgram() { return currentProgram; }

void MORVAProcessor::setCurrentProgram (int index)
{
    if (index != 0)
        return;

    currentProgram = 0;

    for (auto* p : getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            ranged->setValueNotifyingHost (ranged->getDefaultValue());

    setPresetName (fullResetProgramName);
}

const juce::String MORVAProcessor::getProgramName (int index)
{
    return index == 0 ? fullResetProgramName : "";
}

void MORVAProcessor::changeProgramName (int, const juce::String&) {}

void MORVAProcessor::setPresetName (const juce::String& name)
{
    parameters.state.setProperty (presetNameProperty, name, &undoManager);
    published.presetChanged.store (true);
}

void MORVAProcessor::setVoiceLock()
{
    parameters.state.setProperty (voiceLockProperty, false, &undoManager);
}

//==============================================================================
void MORVAProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto state = parameters.copyState();
    state.setProperty (programProperty, currentProgram, nullptr);

    if (auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void MORVAProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    auto xml = getXmlFromBinary (data, sizeInBytes);
    if (xml == nullptr || ! xml->hasTagName (stateType))
        return;

    auto tree = juce::ValueTree::fromXml (*xml);
    if (! tree.isValid())
        return;

    currentProgram = 0;
    parameters.replaceState (tree);
    undoManager.clearUndoHistory();

    published.stateRestoreCounter.fetch_add (1);
    published.presetChanged.store (true);
}

void MORVAProcessor::handleAsyncUpdate() {}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new MORVAProcessor();
}
