/*
 * Hosts one VST3 plug-in through JUCE. load instantiates the first type found in the bundle, and
 * the host then listens to it, so parameter changes and gestures queue up under a lock until
 * takeEvents drains them. The prepared flag links prepare, release and setLayout: a layout change
 * stops processing and restarts it at the stored rate and block size. render slices a signal into
 * blocks and copies it through a scratch buffer via processBlock. Parameter access goes through
 * findParameter, and calls that can make the plug-in post messages pump the message loop
 * afterwards.
 */
#include "PluginHost.h"

#include <cmath>
#include <cstdlib>
#include <optional>

namespace morva::host
{

// Mono-in stereo-out takes a mono input just as mono does; only stereo has two inputs.
juce::AudioChannelSet inputSetFor (PluginHost::Layout layout)
{
    return layout == PluginHost::Layout::stereo ? juce::AudioChannelSet::stereo() : juce::AudioChannelSet::mono();
}

// Only mono has a mono output; both other layouts output stereo.
juce::AudioChannelSet outputSetFor (PluginHost::Layout layout)
{
    return layout == PluginHost::Layout::mono ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
}

namespace
{
juce::AudioProcessor::BusesLayout makeLayout (PluginHost::Layout layout)
{
    juce::AudioProcessor::BusesLayout buses;
    buses.inputBuses.add (inputSetFor (layout));
    buses.outputBuses.add (outputSetFor (layout));
    return buses;
}
} // namespace

std::unique_ptr<PluginHost> PluginHost::load (const juce::File& bundle, juce::String& error)
{
    if (! bundle.exists())
    {
        error = "no such plug-in bundle: " + bundle.getFullPathName();
        return {};
    }

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, bundle.getFullPathName());

    if (found.isEmpty())
    {
        error = "not a loadable VST3 bundle: " + bundle.getFullPathName();
        return {};
    }

    juce::String why;
    // This rate and block size serve only for creation; prepare later sets the ones used for
    // processing.
    auto instance = format.createInstanceFromDescription (*found[0], 48000.0, 512, why);
    if (instance == nullptr)
    {
        error = "the plug-in could not be created: " + (why.isEmpty() ? juce::String ("no reason given") : why);
        return {};
    }

    // The description is copied because found owns its entries and deletes them when this scope
    // ends.
    return std::unique_ptr<PluginHost> (new PluginHost (std::move (instance), *found[0]));
}

PluginHost::PluginHost (std::unique_ptr<juce::AudioPluginInstance> p, juce::PluginDescription d)
    : plugin (std::move (p)), desc (std::move (d))
{
    plugin->addListener (this);
}

PluginHost::~PluginHost()
{
    // Listening stops first, so teardown callbacks never touch the event queue. Resources are
    // released while the instance still exists, and the instance is then destroyed. Finally the
    // loop is pumped so messages posted during teardown are dispatched.
    plugin->removeListener (this);
    release();
    plugin.reset();
    pumpMessages();
}

bool PluginHost::supportsLayout (Layout layout) const
{
    return plugin->checkBusesLayoutSupported (makeLayout (layout));
}

bool PluginHost::setLayout (Layout layout)
{
    // Buses are changed only while not processing. If processing was running, it restarts at the
    // previous rate and block size, keeping the realtime mode the plug-in currently holds. The
    // result reports whether setBusesLayout accepted the layout.
    const bool wasPrepared = prepared;
    release();
    const bool ok = plugin->setBusesLayout (makeLayout (layout));
    if (wasPrepared)
        prepare (currentRate, currentBlock, plugin->isNonRealtime());
    return ok;
}

void PluginHost::prepare (double sampleRate, int maximumBlockSize, bool offline)
{
    // release does nothing when not prepared, so prepare may be called any number of times in a
    // row.
    release();
    currentRate = sampleRate;
    currentBlock = maximumBlockSize;
    plugin->setNonRealtime (offline);
    plugin->setRateAndBufferSizeDetails (sampleRate, maximumBlockSize);
    plugin->prepareToPlay (sampleRate, maximumBlockSize);
    prepared = true;
    pumpMessages();
}

void PluginHost::release()
{
    if (! prepared)
        return;
    plugin->releaseResources();
    prepared = false;
}

void PluginHost::processBlock (juce::AudioBuffer<float>& buffer)
{
    jassert (prepared);
    // No MIDI is sent. The buffer is cleared every block because the plug-in may have written
    // output events into it.
    midi.clear();
    plugin->processBlock (buffer, midi);
    // Pumps the message loop at most every 20 ms while rendering, not once per block.
    pumpIfDue();
}

juce::AudioBuffer<float> PluginHost::render (const juce::AudioBuffer<float>& input, const std::vector<int>& blockSizes)
{
    const int total = input.getNumSamples();
    const int inputs = numInputs();
    const int outputs = numOutputs();
    const int width = std::max (inputs, outputs);
    // An empty list means fixed 512-sample blocks. The scratch buffer is allocated once at the
    // largest size, so the later setSize calls with avoidReallocating only shrink its view.
    const int largest = blockSizes.empty() ? 512 : *std::max_element (blockSizes.begin(), blockSizes.end());

    juce::AudioBuffer<float> out (outputs, total);
    juce::AudioBuffer<float> block (width, std::max (largest, 1));

    size_t which = 0;
    for (int pos = 0; pos < total;)
    {
        // Sizes cycle through the list. With {100, 300} and 1000 samples, the blocks are 100, 300,
        // 100, 300, 100, and finally 100, because the sixth wants 300 but only 100 remain. Sizes
        // below 1 count as 1.
        const int wanted = blockSizes.empty() ? 512 : std::max (1, blockSizes[which++ % blockSizes.size()]);
        const int n = std::min (wanted, total - pos);

        block.setSize (width, n, false, false, true);
        // Clearing leaves output-only channels silent and keeps the previous block's samples from
        // leaking in.
        block.clear();
        for (int ch = 0; ch < inputs; ++ch)
            block.copyFrom (ch, 0, input, std::min (ch, input.getNumChannels() - 1), pos, n);

        processBlock (block);

        for (int ch = 0; ch < outputs; ++ch)
            out.copyFrom (ch, pos, block, ch, 0, n);

        pos += n;
    }

    // A final pump dispatches whatever the last blocks posted.
    pumpMessages();
    return out;
}

juce::String PluginHost::vst3IdFor (const juce::String& stringId)
{
    // The hash is cast to uint32 so it prints as the unsigned decimal that findParameter compares
    // with the hosted parameter's id.
    return juce::String ((juce::uint32) juce::VST3ClientExtensions::convertJuceParameterId (stringId, true));
}

juce::AudioProcessorParameter* PluginHost::findParameter (const juce::String& idOrName) const
{
    // There are three passes, in order of precedence: the own id hashed, then the text taken as a
    // VST3 id, then the display name. A name that equals another parameter's id loses to that
    // parameter.
    const auto hashed = vst3IdFor (idOrName);

    for (auto* p : plugin->getParameters())
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (p))
            if (hosted->getParameterID() == hashed)
                return p;

    for (auto* p : plugin->getParameters())
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (p))
            if (hosted->getParameterID() == idOrName)
                return p;

    for (auto* p : plugin->getParameters())
        if (p->getName (256) == idOrName)
            return p;

    return nullptr;
}

int PluginHost::indexOf (const juce::String& idOrName) const
{
    auto* p = findParameter (idOrName);
    return p != nullptr ? p->getParameterIndex() : -1;
}

bool PluginHost::setNormalised (const juce::String& id, float normalised)
{
    auto* p = findParameter (id);
    if (p == nullptr)
        return false;

    // setValueNotifyingHost also reaches this host's own listener, so a change event is queued.
    p->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, normalised));
    pumpMessages();
    return true;
}

bool PluginHost::setFromText (const juce::String& id, const juce::String& text)
{
    auto* p = findParameter (id);
    if (p == nullptr)
        return false;

    // Text the parameter cannot parse still goes to getValueForText; problemWithText is the check
    // meant to run first.
    p->setValueNotifyingHost (p->getValueForText (text));
    pumpMessages();
    return true;
}

namespace
{
/** A whole plain number: sign, digits, a decimal point, an exponent; nothing after it. */
std::optional<double> plainNumber (const juce::String& text)
{
    const auto t = text.trim();
    // Only sign, digits, point and exponent are allowed, so units, spaces inside the number, hex,
    // inf and nan never parse.
    if (t.isEmpty() || ! t.containsOnly ("+-.0123456789eE"))
        return std::nullopt;
    const std::string utf8 = t.toStdString();
    char* end = nullptr;
    const double v = std::strtod (utf8.c_str(), &end);
    // strtod must consume the whole text: "1.2.3" stops early and is refused. "1e999" overflows to
    // infinity and is refused too.
    if (end != utf8.c_str() + utf8.size() || ! std::isfinite (v))
        return std::nullopt;
    return v;
}

int decimalsIn (const juce::String& number)
{
    // Counts the digits after the last point: "-6.25" gives 2 and "12" gives 0.
    return number.containsChar ('.') ? number.fromLastOccurrenceOf (".", false, false).length() : 0;
}

/** The plain value at one end of the range (0 or 1), also where the plug-in names that end
    ("-inf"): then it is extrapolated from the two nearest positions shown as numbers. */
std::optional<double> plainAtEnd (const juce::AudioProcessorParameter& p, float end)
{
    if (const auto v = plainNumber (p.getText (end, 128)))
        return v;
    // Steps inwards from the end: from 0 it reads 0.01 and 0.02, and from 1 it reads 0.99 and
    // 0.98.
    const float towards = end < 0.5f ? 1.0f : -1.0f;
    const auto near = plainNumber (p.getText (end + towards * 0.01f, 128));
    const auto nearer = plainNumber (p.getText (end + towards * 0.02f, 128));
    if (! near || ! nearer)
        return std::nullopt;
    // Extrapolates linearly one step further out. With -60 shown at 0.01 and -58 at 0.02, the end
    // is 2*(-60) - (-58) = -62.
    return 2.0 * *near - *nearer;
}
} // namespace

juce::String PluginHost::problemWithText (const juce::String& id, const juce::String& text) const
{
    auto* p = findParameter (id);
    if (p == nullptr)
        return "unknown parameter id: " + id;

    const auto typed = text.trim();

    // A parameter of a few named positions (a switch, a list of modes) takes their names.
    const int steps = p->getNumSteps();
    // Each position i is shown at i/(steps-1); three steps, for example, are read at 0, 0.5 and 1.
    if (p->isDiscrete() && steps >= 2 && steps <= 64)
    {
        juce::StringArray items;
        bool named = false;
        for (int i = 0; i < steps; ++i)
        {
            items.add (p->getText ((float) i / (float) (steps - 1), 128));
            // One label that is not a number makes the whole list named. A stepped parameter shown
            // purely as numbers falls through to the numeric check.
            named = named || ! plainNumber (items[i]);
        }
        if (named)
        {
            const juce::StringArray switchWords { "on", "off", "true", "false", "yes", "no", "1", "0" };
            // Item names match regardless of case. A two-step parameter also accepts on/off,
            // true/false, yes/no and 1/0.
            if (items.contains (typed, true) || (steps == 2 && switchWords.contains (typed, true)))
                return {};
            return "no item \"" + typed + "\" (" + items.joinIntoString (", ") + ")";
        }
    }

    auto numberText = typed;
    if (const auto label = p->getLabel().trim(); label.isNotEmpty() && numberText.endsWithIgnoreCase (label))
        numberText = numberText.dropLastCharacters (label.length()).trim();
    if (numberText.equalsIgnoreCase (p->getText (0.0f, 128)) && ! plainNumber (numberText))
        return {}; // the bottom of the range by its own name ("-inf")

    const auto number = plainNumber (numberText);
    if (! number)
        return "not a number: \"" + typed + "\"";

    // What the plug-in makes of the number, read back: a clamped value reads back elsewhere.
    const float normalised = p->getValueForText (numberText);
    const auto shown = p->getText (normalised, 128);
    const auto lo = plainAtEnd (*p, 0.0f), hi = plainAtEnd (*p, 1.0f);
    const auto rangeText = p->getText (0.0f, 128) + " .. " + p->getText (1.0f, 128) + (p->getLabel().isNotEmpty() ? " " + p->getLabel() : juce::String());
    if (const auto back = plainNumber (shown))
    {
        // The tolerance is half a unit in the shown last decimal plus a millionth of the number.
        // For shown "-6.0" and typed -6, that is 0.05 + 0.000006. A typed -20 on a range that
        // stops at -12 reads back as -12 and is refused.
        const double tolerance = 0.5 * std::pow (10.0, -decimalsIn (shown)) + 1.0e-6 * std::abs (*number);
        if (std::abs (*back - *number) > tolerance)
            return numberText + " is out of range " + rangeText;
        return {};
    }
    // Shown by name (the bottom's "-inf"): the number must not lie beyond that end.
    const double step = lo && hi ? std::abs (*hi - *lo) * 0.002 : 0.0;
    if ((normalised <= 0.0f && lo && *number < *lo - step) || (normalised >= 1.0f && hi && *number > *hi + step))
        return numberText + " is out of range " + rangeText;
    return {};
}

float PluginHost::getNormalised (const juce::String& id) const
{
    auto* p = findParameter (id);
    // -1 marks an unknown id, since it lies outside every normalised value.
    return p != nullptr ? p->getValue() : -1.0f;
}

juce::String PluginHost::getText (const juce::String& id) const
{
    auto* p = findParameter (id);
    return p != nullptr ? p->getCurrentValueAsText() : juce::String();
}

juce::MemoryBlock PluginHost::saveState()
{
    juce::MemoryBlock block;
    plugin->getStateInformation (block);
    return block;
}

void PluginHost::restoreState (const juce::MemoryBlock& state)
{
    plugin->setStateInformation (state.getData(), (int) state.getSize());
    pumpMessages();
}

void PluginHost::pumpMessages (int milliseconds)
{
    // Without a message manager there is no loop to run, and the call returns at once.
    auto* mm = juce::MessageManager::getInstanceWithoutCreating();
    if (mm == nullptr)
        return;

    // With the default 0, the loop still runs once, dispatching for up to 1 ms. Larger values keep
    // dispatching until the counter passes the end.
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) std::max (0, milliseconds);
    do
        mm->runDispatchLoopUntil (1);
    while (juce::Time::getMillisecondCounter() < end);
}

void PluginHost::pumpIfDue()
{
    const auto now = juce::Time::getMillisecondCounter();
    // Unsigned subtraction keeps the 20 ms interval right across the wraparound of the millisecond
    // counter.
    if (now - lastPumpMs >= 20)
    {
        lastPumpMs = now;
        pumpMessages();
    }
}

std::vector<ParameterEvent> PluginHost::takeEvents()
{
    const juce::ScopedLock sl (eventLock);
    // The queue is swapped out under the lock and left empty, so each event is returned exactly
    // once.
    return std::exchange (events, {});
}

void PluginHost::audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value)
{
    const juce::ScopedLock sl (eventLock);
    // Parameter callbacks may come from threads other than the message thread, so every access to
    // the queue takes the lock.
    events.push_back ({ ParameterEvent::Kind::change, index, value });
}

void PluginHost::audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index)
{
    const juce::ScopedLock sl (eventLock);
    events.push_back ({ ParameterEvent::Kind::gestureBegin, index, 0.0f });
}

void PluginHost::audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index)
{
    const juce::ScopedLock sl (eventLock);
    events.push_back ({ ParameterEvent::Kind::gestureEnd, index, 0.0f });
}

} // namespace morva::host
