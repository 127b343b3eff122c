/*
 * Tests how MORVAProcessor saves and restores its state: the exact binary form of a save, a round
 * trip of parameters and tree properties, and damaged or foreign data that must leave the current
 * state alone. Further tests cover older properties read and clamped, an earlier save of the
 * default air frequency, pending results dropped on restore, sets without gestures and the compare
 * toggle. A last test has a second thread saving while the message thread edits. The helpers save
 * into a MemoryBlock, wrap hand-built XML in the framework's binary form so it can go through
 * setStateInformation, read plain values and set a parameter from a plain value.
 */
#include "MORVAProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
juce::MemoryBlock save (MORVAProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

// copyXmlToBinary adds the header that setStateInformation expects, so edited or foreign XML can
// be loaded as a host would load it.
juce::MemoryBlock binaryOf (const juce::XmlElement& xml)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (xml, block);
    return block;
}

// Reads the raw value in the parameter's own units, not the normalised 0 to 1 value.
float valueOf (MORVAProcessor& p, const char* id) { return p.parameters.getRawParameterValue (id)->load(); }

void set (MORVAProcessor& p, const char* id, float value)
{
    auto* param = p.parameters.getParameter (id);
    // setValueNotifyingHost takes a normalised value, so the plain value is converted first. The
    // id must name an existing parameter.
    param->setValueNotifyingHost (param->convertTo0to1 (value));
}
} // namespace

TEST (State, SavesSingleLineXmlInTheFrameworksBinaryFormStably)
{
    MORVAProcessor p;
    set (p, "depth", 42.0f);
    const auto a = save (p);
    const auto b = save (p);
    // Two saves of an unchanged state must be byte for byte the same.
    EXPECT_EQ (a, b);

    // The block is a 4-byte magic, a 4-byte little-endian text length, the text, and a terminating
    // zero byte; a 500-byte block therefore holds a length of 491.
    ASSERT_GT (a.getSize(), 9u);
    EXPECT_EQ (juce::String::fromUTF8 (static_cast<const char*> (a.getData()), 4), juce::String ("VC2!"));
    const auto length = juce::ByteOrder::littleEndianInt (static_cast<const char*> (a.getData()) + 4);
    EXPECT_EQ ((size_t) length, a.getSize() - 9);
    const auto text = juce::String::fromUTF8 (static_cast<const char*> (a.getData()) + 8, (int) length);
    // The declaration and the root element sit on one line, separated by a space, and the text
    // holds no newline at all.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <MORVA ")) << text.substring (0, 80);
    EXPECT_FALSE (text.containsChar ('\n'));
    EXPECT_TRUE (text.contains ("program=\"0\""));
}

TEST (State, RoundTripRestoresParametersAndProperties)
{
    MORVAProcessor source;
    set (source, "trim_gain", -4.5f);
    set (source, "st_mode", 4.0f);
    set (source, "eq_air_freq", 8000.0f);
    source.setPresetName ("Night Drive");
    source.setLimAuto (true);
    source.parameters.state.setProperty ("rackMask", 37, nullptr);
    source.parameters.state.setProperty ("dravikOrigin", "DRAVIK/[Anime] Bright", nullptr);
    // Parameters of several kinds (a gain, a mode index, a frequency) and several tree properties
    // are set before saving.
    source.setVoiceLock();
    const auto state = save (source);

    MORVAProcessor restored;
    // The counter is read first so the test can check that one restore adds exactly one.
    const int restoresBefore = restored.published.stateRestoreCounter.load();
    restored.setStateInformation (state.getData(), (int) state.getSize());

    for (auto* param : source.getParameters())
    {
        // Parameters are matched by parameter ID, not by their position in the list.
        auto* twin = restored.parameters.getParameter (dynamic_cast<juce::RangedAudioParameter*> (param)->getParameterID());
        EXPECT_FLOAT_EQ (twin->getValue(), param->getValue()) << param->getName (64);
    }
    const auto& s = restored.parameters.state;
    EXPECT_EQ (s["presetName"].toString(), juce::String ("Night Drive"));
    EXPECT_TRUE ((bool) s["limAuto"]);
    EXPECT_TRUE (restored.published.limAutoOn.load());
    EXPECT_EQ ((int) s["rackMask"], 37);
    EXPECT_EQ (s["dravikOrigin"].toString(), juce::String ("DRAVIK/[Anime] Bright"));
    // voiceLock is expected to read false after the restore, although the source called
    // setVoiceLock before saving.
    EXPECT_FALSE ((bool) s["voiceLock"]);
    EXPECT_EQ (restored.getCurrentProgram(), 0);
    EXPECT_EQ (restored.published.stateRestoreCounter.load(), restoresBefore + 1);
    EXPECT_TRUE (restored.published.presetChanged.load());
    EXPECT_FALSE (restored.undoManager.canUndo());
}

TEST (State, BadDataLeavesTheCurrentState)
{
    MORVAProcessor p;
    set (p, "trim_gain", 6.0f);
    const auto good = save (p);

    // A valid binary state with another root tag that carries a limAuto and a trim_gain of -20, so
    // accepting it would show in the checks below.
    juce::XmlElement foreign ("OTHERPLUGIN");
    foreign.setAttribute ("limAuto", 1);
    auto* child = foreign.createNewChildElement ("PARAM");
    child->setAttribute ("id", "trim_gain");
    child->setAttribute ("value", -20.0);

    // Eight bytes are a header with no text; a third of the block cuts the XML short; the changed
    // first byte spoils the magic.
    const juce::MemoryBlock tooShort (good.getData(), 8);
    const juce::MemoryBlock truncated (good.getData(), good.getSize() / 3);
    juce::MemoryBlock wrongMagic (good);
    static_cast<char*> (wrongMagic.getData())[0] = 'X';
    juce::MemoryBlock noise;
    // 16 KiB of a repeated 4-byte pattern, with no valid header anywhere.
    for (int i = 0; i < 4096; ++i)
        noise.append ("\xde\xad\xbe\xef", 4);

    struct Case { const char* what; juce::MemoryBlock data; };
    const Case cases[] = {
        { "empty", {} }, { "8 bytes", tooShort }, { "truncated", truncated }, { "wrong header", wrongMagic },
        { "noise", noise }, { "another plug-in's state", binaryOf (foreign) },
    };
    for (const auto& c : cases)
    {
        // Each bad case must leave trim_gain at 6, limAuto off and the restore counter unchanged,
        // so no rejected load counts as a restore.
        const int restores = p.published.stateRestoreCounter.load();
        p.setStateInformation (c.data.getData(), (int) c.data.getSize());
        EXPECT_FLOAT_EQ (valueOf (p, "trim_gain"), 6.0f) << c.what;
        EXPECT_FALSE (p.published.limAutoOn.load()) << c.what;
        EXPECT_EQ (p.published.stateRestoreCounter.load(), restores) << c.what;
    }
}

TEST (State, OlderOutputPropertiesAreReadAndClamped)
{
    MORVAProcessor p;
    // Starts from the current tree as XML and adds the properties an older save carried.
    auto xml = p.parameters.copyState().createXml();
    xml->setAttribute ("outAuto", 1);
    xml->setAttribute ("outTarget", 5);
    xml->setAttribute ("program", 3);
    const auto data = binaryOf (*xml);
    p.setStateInformation (data.getData(), (int) data.getSize());

    EXPECT_TRUE (p.published.outAutoOn.load());
    // An outTarget of 5 is expected to come back as index 1, and program 3 as 0, the only program.
    EXPECT_EQ (p.published.outTargetIndex.load(), 1);
    EXPECT_TRUE (p.published.outAutoRestored.load());
    EXPECT_EQ (p.getCurrentProgram(), 0);
}

// Earlier builds saved the default air frequency as its float trip through its position; such a
// project still opens on the 2000 Hz it was saved with, and saves it as 2000 from then on.
TEST (State, AnEarlierSaveOfTheDefaultAirFrequencyOpensOnTheSameSetting)
{
    MORVAProcessor p;
    auto xml = p.parameters.copyState().createXml();
    for (auto* param : xml->getChildWithTagNameIterator ("PARAM"))
        if (param->getStringAttribute ("id") == "eq_air_freq")
            param->setAttribute ("value", "2000.000122070312");
    const auto data = binaryOf (*xml);

    // The parameter is first moved to 5000, so reading 2000 afterwards can only come from the
    // load.
    set (p, "eq_air_freq", 5000.0f);
    p.setStateInformation (data.getData(), (int) data.getSize());

    // An exact comparison: the loaded value must land on 2000 itself and on the default's
    // normalised value, not merely near them.
    EXPECT_EQ (valueOf (p, "eq_air_freq"), 2000.0f);
    EXPECT_EQ (p.parameters.getParameter ("eq_air_freq")->getValue(), p.parameters.getParameter ("eq_air_freq")->getDefaultValue());
    const auto saved = save (p);
    // The size minus 9 skips the 8-byte header and the trailing zero byte; the resaved text must
    // hold the value written as 2000.0.
    EXPECT_TRUE (juce::String::fromUTF8 (static_cast<const char*> (saved.getData()) + 8, (int) saved.getSize() - 9)
                     .contains ("<PARAM id=\"eq_air_freq\" value=\"2000.0\"/>"));
}

TEST (State, RestoringDropsResultsThatWereWaiting)
{
    MORVAProcessor p;
    auto& pv = p.published;
    // All five flags are raised as if results were waiting; a restore of any state must clear
    // every one of them.
    for (auto* flag : { &pv.trimEventPending, &pv.duzurResultPending, &pv.autoEqResultPending,
                        &pv.autoEqResultRequest, &pv.limAutoResultPending })
        flag->store (true);

    const auto data = save (p);
    p.setStateInformation (data.getData(), (int) data.getSize());

    for (auto* flag : { &pv.trimEventPending, &pv.duzurResultPending, &pv.autoEqResultPending,
                        &pv.autoEqResultRequest, &pv.limAutoResultPending })
        EXPECT_FALSE (flag->load());
}

TEST (State, SettingAParameterToItsValueSendsNoGesture)
{
    MORVAProcessor p;
    // Only gesture-begin callbacks are counted; the other two overrides are required by the
    // listener and do nothing.
    struct Counter : juce::AudioProcessorListener
    {
        int gestures = 0;
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++gestures; }
    } counter;
    p.addListener (&counter);

    // A value equal to the current one begins no gesture. A different value begins exactly one and
    // lands as that plain value. An unknown id begins none.
    MORVAProcessor::setParameterWithGesture (p.parameters, "thresh_m", -25.0f); // the default
    EXPECT_EQ (counter.gestures, 0);
    MORVAProcessor::setParameterWithGesture (p.parameters, "thresh_m", -20.0f);
    EXPECT_EQ (counter.gestures, 1);
    EXPECT_FLOAT_EQ (valueOf (p, "thresh_m"), -20.0f);
    MORVAProcessor::setParameterWithGesture (p.parameters, "no_such_id", 1.0f);
    EXPECT_EQ (counter.gestures, 1);

    p.removeListener (&counter);
}

TEST (State, CompareStartsOnTheUnprocessedSideAndThenFlips)
{
    MORVAProcessor p;
    // The first toggle turns compare on at side A; each later toggle flips the side while compare
    // stays on.
    p.toggleCompare();
    EXPECT_TRUE (p.published.compareOn.load());
    EXPECT_TRUE (p.published.compareSideA.load());
    p.toggleCompare();
    EXPECT_TRUE (p.published.compareOn.load());
    EXPECT_FALSE (p.published.compareSideA.load());
    p.toggleCompare();
    EXPECT_TRUE (p.published.compareSideA.load());
}

TEST (State, AHostSavingOnAnotherThreadNeverCopiesTheStateHalfWritten)
{
    MORVAProcessor p;
    p.setPresetName ("Preset start"); // every save, the first included, sees a name of this form
    std::atomic<bool> stop { false };
    std::atomic<int> saves { 0 }, broken { 0 };
    std::thread host ([&]
    {
        while (! stop.load())
        {
            juce::MemoryBlock block;
            p.getStateInformation (block);
            const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
            // A save counts as broken when it does not parse, its preset name lacks the "Preset "
            // form, or its child count differs from the parameter count.
            if (xml == nullptr || ! xml->getStringAttribute ("presetName").startsWith ("Preset ")
                || xml->getNumChildElements() != p.getParameters().size())
                broken.fetch_add (1);
            saves.fetch_add (1);
        }
    });

    // What the editor does on the message thread meanwhile: names, folds, preset origins, undo.
    for (int i = 0; i < 20000 || saves.load() < 200; ++i)
    {
        // Each pass changes the tree several times: the name, a rackMask from 0 to 63, adding and
        // then removing dravikOrigin, and flipping limAuto. Every 16th pass undoes, redoes and
        // starts a new transaction. The loop runs at least 20000 passes and keeps going until the
        // host thread has made 200 saves, so the two threads overlap.
        p.setPresetName ("Preset " + juce::String (i));
        p.setStateProperty ("rackMask", i & 63);
        p.setStateProperty ("dravikOrigin", "DRAVIK/" + juce::String (i));
        p.removeStateProperty ("dravikOrigin");
        p.setLimAuto ((i & 1) != 0);
        if (i % 16 == 15)
        {
            p.undo();
            p.redo();
            p.undoManager.beginNewTransaction();
        }
    }
    stop.store (true);
    host.join();
    // Not one of the saves made during the edits may be broken.
    EXPECT_EQ (broken.load(), 0) << "of " << saves.load() << " saves";
}
