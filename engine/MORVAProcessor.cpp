/*
 * The plug-in's audio processor. It keeps the parameter tree with its undo manager and caches each
 * parameter's atomic value once, so every audio block hands the rack a plain snapshot of
 * parameters, transport and a millisecond clock without lookups. Automatic analyses (auto EQ,
 * DUZUR, limiter auto gain, auto trim) report back through flags and values in published. When the
 * rack says results are waiting, an async update applies them on the message thread as host
 * gestures and undo steps, and while a mouse button is down it retries on a timer instead. Saving
 * and restoring go through the same tree under stateLock, and a restore first drops every waiting
 * result.
 */
#include "MORVAProcessor.h"

#include "EditorFactory.h"
#include "ParameterIds.h"
#include "SavedState.h"

namespace
{
const juce::Identifier stateType { "MORVA" };
const juce::Identifier programProperty { "program" };
const juce::Identifier presetNameProperty { "presetName" };
const juce::Identifier voiceLockProperty { "voiceLock" };

const juce::Identifier limAutoProperty { "limAuto" };
const juce::Identifier outAutoProperty { "outAuto" };
const juce::Identifier outTargetProperty { "outTarget" };

// Namespace-scope, so a clock set through useMillisecondCounter serves every processor in the
// process. While it is null, JUCE's millisecond counter is used. Relaxed atomics let the audio
// thread read it while another thread swaps it.
std::atomic<MORVAProcessor::MillisecondCounter> millisecondCounter { nullptr };

juce::uint32 nowMs() noexcept
{
    const auto counter = millisecondCounter.load (std::memory_order_relaxed);
    return counter != nullptr ? counter() : juce::Time::getMillisecondCounter();
}

// Reads the live button state rather than the last event, so a drag that is still going on holds
// back the automatic results below.
bool anyMouseButtonDown()
{
    return juce::ModifierKeys::getCurrentModifiersRealtime().isAnyMouseButtonDown();
}
} // namespace

MORVAProcessor::MORVAProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, &undoManager, stateType, createParameterLayout())
{
    // Needs the tree built in the initialiser list, and must come before anything reads the raw
    // pointers.
    fetchRawParameters();

    presetBackup = morva::PresetBackup::startOncePerProcess();

    // Resets every parameter to its default and names the preset, which records undo entries;
    // clearing the history next keeps the first undo from stepping back into construction.
    setCurrentProgram (0);
    undoManager.clearUndoHistory();
}

MORVAProcessor::~MORVAProcessor() = default;

// The pointers stay valid for the life of the tree. An id the layout lacks trips the assertion in
// debug builds.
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
    return createMorvaEditor (*this);
}

// Accepted layouts are mono to mono, stereo to stereo and mono to stereo. Stereo into mono fails,
// since in and out differ and out is not stereo.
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
morva::dsp::RackParameters MORVAProcessor::readParameters() const noexcept
{
    // Each parameter is loaded on its own, so a value that changes mid-snapshot can be seen new in
    // one field and old in another.
    auto v = [] (const std::atomic<float>* a) { return a->load (std::memory_order_relaxed); };
    morva::dsp::RackParameters p;
    p.trim_on = v (raw.trim_on);
    p.trim_gain = v (raw.trim_gain);
    p.trim_mode = v (raw.trim_mode);
    p.st_on = v (raw.st_on);
    p.st_width = v (raw.st_width);
    p.st_focus = v (raw.st_focus);
    p.st_mode = v (raw.st_mode);
    p.eq_on = v (raw.eq_on);
    p.eq_freq = v (raw.eq_freq);
    p.eq_q = v (raw.eq_q);
    p.eq_lc_on = v (raw.eq_lc_on);
    p.eq_air_on = v (raw.eq_air_on);
    p.eq_air_freq = v (raw.eq_air_freq);
    p.eq_air_gain = v (raw.eq_air_gain);
    p.eq_air_slope = v (raw.eq_air_slope);
    p.eq_auto = v (raw.eq_auto);
    p.comp_on = v (raw.comp_on);
    p.depth = v (raw.depth);
    p.ul_auto = v (raw.ul_auto);
    p.gp_on = v (raw.gp_on);
    p.gp_freq = v (raw.gp_freq);
    p.gp_gain = v (raw.gp_gain);
    p.gp_q = v (raw.gp_q);
    p.gp_mute = v (raw.gp_mute);
    p.gain_l = v (raw.gain_l);
    p.gain_m = v (raw.gain_m);
    p.gain_h = v (raw.gain_h);
    p.thresh_l = v (raw.thresh_l);
    p.thresh_m = v (raw.thresh_m);
    p.thresh_h = v (raw.thresh_h);
    p.mute_l = v (raw.mute_l);
    p.mute_m = v (raw.mute_m);
    p.mute_h = v (raw.mute_h);
    p.xover_lo = v (raw.xover_lo);
    p.xover_hi = v (raw.xover_hi);
    p.lim_on = v (raw.lim_on);
    p.lim_gain = v (raw.lim_gain);
    p.lim_ceil = v (raw.lim_ceil);
    return p;
}

morva::dsp::TransportState MORVAProcessor::readTransport() const
{
    // Without a play head, or without a position, the defaults stand and hasPosition stays false;
    // realtime is false during an offline render.
    morva::dsp::TransportState t;
    t.realtime = ! isNonRealtime();
    if (auto* head = getPlayHead())
    {
        if (const auto position = head->getPosition())
        {
            t.hasPosition = true;
            t.playing = position->getIsPlaying();
            if (const auto time = position->getTimeInSamples())
            {
                t.hasTime = true;
                t.timeInSamples = *time;
            }
        }
    }
    return t;
}

void MORVAProcessor::prepareToPlay (double sampleRate, int)
{
    // The rack is prepared with the current parameter values; the block size is not used.
    rack.prepare (sampleRate, readParameters());

    const int lookAhead = rack.getLatency();
    // Only a changed latency is reported, because setLatencySamples notifies the host.
    if (lookAhead != getLatencySamples())
        setLatencySamples (lookAhead);
}

void MORVAProcessor::releaseResources() {}

void MORVAProcessor::useMillisecondCounter (MillisecondCounter counter) noexcept
{
    millisecondCounter.store (counter, std::memory_order_relaxed);
}

void MORVAProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // All channel pointers go to the rack together with the main bus's input and output counts, so
    // a mono-in, stereo-out layout arrives as two buffers with one input channel.
    const bool resultsWaiting = rack.processBlock (buffer.getArrayOfWritePointers(), buffer.getNumChannels(),
                                                   getMainBusNumInputChannels(), getMainBusNumOutputChannels(),
                                                   buffer.getNumSamples(), readParameters(), readTransport(),
                                                   nowMs(), getLatencySamples());
    // Repeated triggers before the message thread runs fold into a single handleAsyncUpdate call.
    if (resultsWaiting)
        triggerAsyncUpdate();
}

void MORVAProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // The rack still sees bypassed blocks, with the latency reported to the host and the same
    // clock, rather than leaving them to the base class.
    rack.processBypassed (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), getMainBusNumInputChannels(),
                          buffer.getNumSamples(), getLatencySamples(), nowMs());
}

//==============================================================================
int MORVAProcessor::getNumPrograms() { return 1; }
int MORVAProcessor::getCurrentProgram() { return currentProgram; }

void MORVAProcessor::setCurrentProgram (int index)
{
    // There is one program; any other index changes nothing.
    if (index != 0)
        return;

    currentProgram = 0;

    // Each ranged parameter goes back to its default through the host, then the trim is cleared
    // and the preset is named.
    for (auto* p : getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            ranged->setValueNotifyingHost (ranged->getDefaultValue());

    rack.requestTrimClear();
    setPresetName (fullResetProgramName);
}

const juce::String MORVAProcessor::getProgramName (int index)
{
    return index == 0 ? fullResetProgramName : "";
}

void MORVAProcessor::changeProgramName (int, const juce::String&) {}

void MORVAProcessor::setPresetName (const juce::String& name)
{
    const juce::ScopedLock lock (stateLock);
    // Recorded with the undo manager, so the name undoes together with the parameter changes
    // around it, and presetChanged is raised for whatever polls published.
    parameters.state.setProperty (presetNameProperty, name, &undoManager);
    published.presetChanged.store (true);
}

void MORVAProcessor::setVoiceLock()
{
    const juce::ScopedLock lock (stateLock);
    parameters.state.setProperty (voiceLockProperty, false, &undoManager);
}

//==============================================================================
void MORVAProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::ValueTree state;
    {
        const juce::ScopedLock lock (stateLock);
        // The copy is taken under the lock, and the program number is added only to the copy,
        // never to the live tree.
        state = parameters.copyState();
    }
    state.setProperty (programProperty, currentProgram, nullptr);

    if (auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void MORVAProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // A restored state must never be overwritten by a result that was waiting.
    presetLocksChanged.store (false);
    settleRetry.stopTimer();
    for (auto* flag : { &published.trimEventPending, &published.duzurResultPending, &published.autoEqResultPending,
                        &published.autoEqResultRequest, &published.limAutoResultPending })
        flag->store (false);

    // Whatever cannot be read leaves the current state as it is.
    auto xml = morva::SavedState::parseBlock (data, sizeInBytes);
    if (xml == nullptr || ! xml->hasTagName (stateType))
        return;

    const auto restored = juce::ValueTree::fromXml (*xml);
    if (! restored.isValid())
        return;
    // Only a block that parses, carries the MORVA tag and makes a valid tree gets this far.
    const auto tree = morva::SavedState::cleaned (restored, parameters);

    const juce::ScopedLock lock (stateLock);
    currentProgram = 0;
    parameters.replaceState (tree);
    // Clearing the undo history keeps an undo from crossing back over a restore.
    undoManager.clearUndoHistory();

    const auto& state = parameters.state;
    published.limAutoOn.store ((bool) state.getProperty (limAutoProperty, false));
    published.outAutoOn.store ((bool) state.getProperty (outAutoProperty, false));
    // Clamped to the two targets: a stored 5 becomes 1 and -2 becomes 0.
    published.outTargetIndex.store (juce::jlimit (0, 1, (int) state.getProperty (outTargetProperty, 0)));
    if (published.outAutoOn.load())
        published.outAutoRestored.store (true);

    published.autoEqRetarget.store (true);
    // The counter moves on every restore, so a watcher sees a restore even when every value is the
    // same as before.
    published.stateRestoreCounter.fetch_add (1);
    published.presetChanged.store (true);
}

//==============================================================================
void MORVAProcessor::setParameterWithGesture (juce::AudioProcessorValueTreeState& tree, const juce::String& id, float value)
{
    auto* p = tree.getParameter (id);
    if (p == nullptr)
        return;

    const auto& range = p->getNormalisableRange();
    // The value is snapped to a legal one before it is normalised. If the parameter already sits
    // within 1e-6 of it, no gesture or undo entry is made: setting a switch that is already on
    // does nothing.
    const float normalised = range.convertTo0to1 (range.snapToLegalValue (value));
    if (std::abs (p->getValue() - normalised) < 1.0e-6f)
        return;

    p->beginChangeGesture();
    p->setValueNotifyingHost (normalised);
    p->endChangeGesture();
}

void MORVAProcessor::closeUndoStep (const juce::String& name)
{
    // Flushing first keeps pending parameter values inside the step being closed; changes made
    // after the call land in the new transaction.
    parameters.copyState(); // flushes every parameter value into the state first
    undoManager.beginNewTransaction (name);
}

void MORVAProcessor::setStateProperty (const juce::Identifier& name, const juce::var& value)
{
    const juce::ScopedLock lock (stateLock);
    // No undo manager is passed, so these properties change outside undo, unlike the preset name.
    parameters.state.setProperty (name, value, nullptr);
}

void MORVAProcessor::removeStateProperty (const juce::Identifier& name)
{
    const juce::ScopedLock lock (stateLock);
    parameters.state.removeProperty (name, nullptr);
}

void MORVAProcessor::undo()
{
    const juce::ScopedLock lock (stateLock);
    undoManager.undo();
}

void MORVAProcessor::redo()
{
    const juce::ScopedLock lock (stateLock);
    undoManager.redo();
}

float MORVAProcessor::rawValue (const char* id) const
{
    // An unknown id reads as 0, which every isOn test treats as off.
    auto* v = parameters.getRawParameterValue (id);
    return v != nullptr ? v->load() : 0.0f;
}

void MORVAProcessor::handleAsyncUpdate()
{
    const bool held = anyMouseButtonDown();
    auto set = [this] (const char* id, float value) { setParameterWithGesture (parameters, id, value); };
    auto isOn = [this] (const char* id) { return rawValue (id) > 0.5f; };
    auto& pv = published;

    // Each of the next three results is dropped if its auto switch was turned off meanwhile,
    // retried after 250 ms while a button is held, or else applied.
    if (pv.autoEqResultPending.load())
    {
        if (! isOn ("eq_auto"))
            pv.autoEqResultPending.store (false);
        else if (held)
            settleRetry.startTimer (250);
        else
        {
            pv.autoEqResultPending.store (false);
            set ("eq_freq", pv.autoEqFreq.load());
            // The peak band is taken only in mode 2, and only when its gain moves more than 0.3 dB
            // or the band is already on.
            if (pv.autoEqGpMode.load() == 2 && (std::abs (pv.autoEqGpGain.load()) > 0.3f || isOn ("gp_on")))
            {
                set ("gp_freq", pv.autoEqGpFreq.load());
                set ("gp_gain", pv.autoEqGpGain.load());
                set ("gp_q", pv.autoEqGpQ.load());
                set ("gp_mute", 0.0f);
                set ("gp_on", 1.0f);
            }
            if (pv.autoEqTargetValid.load())
            {
                // The fallback is used when the air gain lies more than 0.05 below the smaller of
                // the fallback gain and 0. Example: air -1.2 and fallback -0.5 give a threshold of
                // -0.55, so the fallback wins; with a fallback of +2 the threshold is -0.05.
                const bool useFallback = pv.autoEqAirGain.load() < std::min (pv.autoEqAirFallbackGain.load(), 0.0f) - 0.05f;
                set ("eq_air_freq", useFallback ? pv.autoEqAirFallbackFreq.load() : pv.autoEqAirFreq.load());
                set ("eq_air_gain", useFallback ? pv.autoEqAirFallbackGain.load() : pv.autoEqAirGain.load());
                set ("eq_air_slope", 0.0f);
            }
            // Turning eq_auto off ends the run, and closing the undo step then ends the "AUTO EQ"
            // transaction begun at arming.
            set ("eq_auto", 0.0f);
            pv.autoEqResultRequest.store (false);
            closeUndoStep ({});
        }
    }

    if (pv.duzurResultPending.load())
    {
        if (! isOn ("ul_auto"))
            pv.duzurResultPending.store (false);
        else if (held)
            settleRetry.startTimer (250);
        else
        {
            pv.duzurResultPending.store (false);
            // The target is held from 0 to 1 and the parameter in percent, so 0.42 becomes 42.
            set ("depth", pv.duzurDepthTarget.load() * 100.0f);
            set ("gain_l", pv.duzurGainTargetL.load());
            set ("gain_m", pv.duzurGainTargetM.load());
            set ("gain_h", pv.duzurGainTargetH.load());
            set ("xover_lo", pv.duzurXoverTargetLo.load());
            set ("xover_hi", pv.duzurXoverTargetHi.load());
            set ("ul_auto", 0.0f);
            pv.duzurArmed.store (false);
            // While auto EQ is still on, the step stays open and the EQ result closes it.
            if (! isOn ("eq_auto"))
                closeUndoStep ({});
        }
    }

    if (pv.limAutoResultPending.load())
    {
        if (! pv.limAutoOn.load())
            pv.limAutoResultPending.store (false);
        else if (held)
            settleRetry.startTimer (250);
        else
        {
            pv.limAutoResultPending.store (false);
            // When neither auto EQ nor an armed DUZUR run is on, the gain change is wrapped in its
            // own "AUTO GAIN" step; otherwise it joins the step that is already open.
            const bool ownStep = ! isOn ("eq_auto") && ! (isOn ("ul_auto") && pv.duzurArmed.load());
            // The finished result is used if it is ready, otherwise the gain the run had reached.
            const float value = pv.limAutoResultReady.load() ? pv.limAutoResultDb.load() : pv.limAutoGainDb.load();
            if (ownStep)
                closeUndoStep ("AUTO GAIN");
            set ("lim_gain", value);
            setLimAuto (false);
            if (ownStep)
                closeUndoStep ({});
        }
    }

    // The trim result is never deferred: the detector has already lowered the level.
    if (pv.trimEventPending.load() && ! pv.trimResultApplied.load())
    {
        const float wanted = pv.autoTrimDb.load();
        auto* trim = parameters.getParameter ("trim_gain");
        // Only cuts deeper than 0.1 dB are applied; the event stays skipped while
        // trimResultApplied is set.
        if (wanted >= -0.1f || trim == nullptr)
        {
            pv.trimEventPending.store (false);
        }
        else
        {
            const float current = trim->convertFrom0to1 (trim->getValue());
            const float normalised = trim->convertTo0to1 (juce::jlimit (-30.0f, 30.0f, current + wanted));
            // Example: at -28 dB with -5 dB wanted, -33 is clamped to -30, so trimAppliedDb stores
            // -2 rather than -5.
            const float taken = trim->convertFrom0to1 (normalised);
            // The audio thread is told before the parameter moves and lets go of the offset in
            // the block that first sees the new value: a block in between would otherwise play
            // the trim twice. Only what the parameter took leaves the detector, so the total
            // trim never rises when the parameter sits at the bottom of its range.
            pv.trimAppliedDb.store (taken - current);
            pv.trimAppliedFromDb.store (current);
            pv.trimAppliedToDb.store (taken);
            pv.trimResultApplied.store (true);
            trim->beginChangeGesture();
            trim->setValueNotifyingHost (normalised);
            trim->endChangeGesture();
        }
    }
}

void MORVAProcessor::SettleRetry::timerCallback()
{
    // A one-shot timer: the update it triggers checks the mouse again and may start it once more.
    stopTimer();
    processor.triggerAsyncUpdate();
}

void MORVAProcessor::setLimAuto (bool on)
{
    // The analyser is reset only when limiter auto goes from off to on while neither DUZUR nor
    // auto EQ is running, and is left untouched while either of them is on.
    if (on && ! published.limAutoOn.load() && rawValue ("ul_auto") <= 0.5f && rawValue ("eq_auto") <= 0.5f)
        rack.requestAnalyserReset();

    published.limAutoOn.store (on);
    // Stored in the state without undo, so it is saved with the session.
    setStateProperty (limAutoProperty, on);
}

void MORVAProcessor::restartAutoTrim()
{
    rack.requestTrimClear();
}

void MORVAProcessor::toggleCompare()
{
    // The first call turns compare on at side A, and later calls swap sides; nothing here turns it
    // off.
    if (published.compareOn.load())
    {
        published.compareSideA.store (! published.compareSideA.load());
    }
    else
    {
        published.compareSideA.store (true);
        published.compareOn.store (true);
    }
}

void MORVAProcessor::armAutoDuzur()
{
    // A fresh transaction, so the run and its result form their own undo step.
    undoManager.beginNewTransaction ("AUTO DUZUR");
    published.autoMaterialClass.store (-1);
    published.duzurDepthCap.store (1.0f);
    published.duzurSettleScore.store (100.0f);
    published.settleSeconds.store (0.0f);
    published.duzurSettled.store (false);
    published.duzurArmed.store (true);
    // The start targets are published at once, so that the editor and a commit before the next
    // audio block see the user's settings, not whatever the listener last held.
    published.duzurDepthTarget.store (juce::jlimit (0.0f, 1.0f, rawValue ("depth") * 0.01f));
    published.duzurGainTargetL.store (rawValue ("gain_l"));
    published.duzurGainTargetM.store (rawValue ("gain_m"));
    published.duzurGainTargetH.store (rawValue ("gain_h"));
    published.duzurXoverTargetLo.store (rawValue ("xover_lo"));
    published.duzurXoverTargetHi.store (rawValue ("xover_hi"));
    rack.requestDuzurArm (rawValue ("depth"), rawValue ("gain_l"), rawValue ("gain_m"), rawValue ("gain_h"),
                          rawValue ("xover_lo"), rawValue ("xover_hi"));
    // The switch is turned on last, after the targets are published and the rack has been asked to
    // arm.
    setParameterWithGesture (parameters, "ul_auto", 1.0f);
}

void MORVAProcessor::armAutoEq()
{
    undoManager.beginNewTransaction ("AUTO EQ");
    // The analyser is reset only when DUZUR is not running.
    if (rawValue ("ul_auto") <= 0.5f)
    {
        rack.requestAnalyserReset();
        published.autoMaterialClass.store (-1);
    }

    // The air reference is what the user had before AUTO EQ switches the air band on.
    morva::dsp::AutoEqState::ArmSettings s;
    s.eqFreq = rawValue ("eq_freq");
    s.gpOn = rawValue ("gp_on") > 0.5f;
    s.gpFreq = rawValue ("gp_freq");
    s.gpGain = rawValue ("gp_gain");
    s.gpQ = rawValue ("gp_q");
    s.airOn = rawValue ("eq_air_on") > 0.5f;
    s.airFreq = rawValue ("eq_air_freq");
    s.airGain = rawValue ("eq_air_gain");
    s.airSlope = rawValue ("eq_air_slope");
    published.autoEqHold.store (true);
    rack.requestAutoEqArm (s);

    if (! s.airOn)
        setParameterWithGesture (parameters, "eq_air_on", 1.0f);

    published.autoEqResultRequest.store (true);
    published.autoEqProgress.store (0);
    // Clamped to 20 to 320 Hz, so an eq_freq of 500 starts from 320. With the peak band off, the
    // defaults are 1000 Hz, 0 dB and Q 2.2.
    published.autoEqFreq.store (juce::jlimit (20.0f, 320.0f, (float) s.eqFreq));
    published.autoEqGpFreq.store (s.gpOn ? (float) s.gpFreq : 1000.0f);
    published.autoEqGpGain.store (s.gpOn ? (float) s.gpGain : 0.0f);
    published.autoEqGpQ.store (s.gpOn ? (float) s.gpQ : 2.2f);
    // Starts at 1; handleAsyncUpdate applies the peak band only once this reads 2.
    published.autoEqGpMode.store (1);
    setParameterWithGesture (parameters, "eq_auto", 1.0f);
}

bool MORVAProcessor::withdrawAutoDuzurArm()
{
    // If the rack refuses the withdrawal, the published flags stay as they were and false is
    // returned.
    if (! rack.withdrawDuzurArm())
        return false;
    published.duzurArmed.store (false);
    return true;
}

bool MORVAProcessor::withdrawAutoEqArm()
{
    if (! rack.withdrawAutoEqArm())
        return false;
    published.autoEqHold.store (false);
    published.autoEqResultRequest.store (false);
    return true;
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // The host's entry point makes a new processor on each call and hands ownership to the caller.
    return new MORVAProcessor();
}
