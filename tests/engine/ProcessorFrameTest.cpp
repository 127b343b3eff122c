/*
 * Tests the parts of MORVAProcessor that a host sees without playing audio: its fixed answers and
 * bus names, which one-input, one-output channel layouts it accepts, program 0 as a reset, and the
 * bypass path. Bypass is checked twice. Before prepareToPlay, a mono input on a stereo output must
 * reach both channels unchanged. After it, both channels must come out delayed by exactly
 * getLatencySamples, with zeros first. Each test builds its own processor, so no state passes from
 * one test to the next.
 */
#include "MORVAProcessor.h"

#include <gtest/gtest.h>

namespace
{
// Builds a layout of exactly one input bus and one output bus, the only shape these tests ask
// checkBusesLayoutSupported and setBusesLayout about.
juce::AudioProcessor::BusesLayout layout (const juce::AudioChannelSet& in, const juce::AudioChannelSet& out)
{
    juce::AudioProcessor::BusesLayout l;
    l.inputBuses.add (in);
    l.outputBuses.add (out);
    return l;
}
} // namespace

TEST (ProcessorFrame, FixedAnswers)
{
    MORVAProcessor p;
    EXPECT_EQ (p.getName(), juce::String ("MORVA ENCORE"));
    EXPECT_DOUBLE_EQ (p.getTailLengthSeconds(), 0.1);
    EXPECT_FALSE (p.acceptsMidi());
    EXPECT_FALSE (p.producesMidi());
    EXPECT_TRUE (p.hasEditor());
    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getProgramName (0), juce::String ("MORVA Full Reset"));
    // Index 1 is past the single program, and the expected answer for it is an empty name.
    EXPECT_EQ (p.getProgramName (1), juce::String());
    EXPECT_EQ (p.getBus (true, 0)->getName(), juce::String ("Input"));
    EXPECT_EQ (p.getBus (false, 0)->getName(), juce::String ("Output"));
}

TEST (ProcessorFrame, BusLayouts)
{
    MORVAProcessor p;
    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();
    const auto surround = juce::AudioChannelSet::create5point1();
    struct Case { juce::AudioChannelSet in, out; bool accepted; };
    // Accepted: stereo to stereo, mono to mono and mono to stereo. Rejected: stereo folded to
    // mono, 5.1 on either side, and a disabled input.
    const Case cases[] = {
        { stereo, stereo, true },  { mono, mono, true },         { mono, stereo, true },
        { stereo, mono, false },   { surround, stereo, false },  { stereo, surround, false },
        { juce::AudioChannelSet::disabled(), stereo, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (p.checkBusesLayoutSupported (layout (c.in, c.out)), c.accepted)
            << c.in.getDescription() << " -> " << c.out.getDescription();
}

TEST (ProcessorFrame, ProgramZeroResetsEveryParameterAndOtherProgramsDoNothing)
{
    MORVAProcessor p;
    // A normalised value under 0.5 goes to 0.9 and any other to 0.1, so every parameter ends on a
    // value other than the one it had.
    for (auto* param : p.getParameters())
        param->setValueNotifyingHost (param->getValue() < 0.5f ? 0.9f : 0.1f);
    p.parameters.state.setProperty ("presetName", "something", nullptr);

    // Program 3 does not exist; the preset name set just above must survive it.
    p.setCurrentProgram (3);
    EXPECT_EQ (p.parameters.state["presetName"].toString(), juce::String ("something"));

    p.setCurrentProgram (0);
    for (auto* param : p.getParameters())
        EXPECT_FLOAT_EQ (param->getValue(), param->getDefaultValue()) << param->getName (64);
    EXPECT_EQ (p.parameters.state["presetName"].toString(), juce::String ("MORVA Full Reset"));
    EXPECT_EQ (p.getCurrentProgram(), 0);
}

TEST (ProcessorFrame, ConstructionLeavesNothingToUndo)
{
    MORVAProcessor p;
    EXPECT_FALSE (p.undoManager.canUndo());
}

TEST (ProcessorFrame, BypassBeforePrepareCopiesTheMonoInputToBothOutputs)
{
    MORVAProcessor p;
    ASSERT_TRUE (p.setBusesLayout (layout (juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo())));

    // The buffer has two channels for the mono input, and clear() zeroes channel 1, so equal
    // samples there can only come from the copy.
    juce::AudioBuffer<float> buffer (2, 64);
    buffer.clear();
    for (int i = 0; i < 64; ++i)
        buffer.setSample (0, i, (float) i * 0.01f);
    juce::MidiBuffer midi;
    p.processBlockBypassed (buffer, midi);

    for (int i = 0; i < 64; ++i)
    {
        EXPECT_FLOAT_EQ (buffer.getSample (0, i), (float) i * 0.01f);
        EXPECT_FLOAT_EQ (buffer.getSample (1, i), (float) i * 0.01f);
    }
}

TEST (ProcessorFrame, BypassAfterPrepareDelaysBothChannelsByTheReportedLatency)
{
    MORVAProcessor p;
    p.prepareToPlay (48000.0, 256);
    const int latency = p.getLatencySamples();

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    std::vector<float> inL, inR, outL, outR;
    // Four blocks of 256 give 1024 samples, with the input running on across block edges, so a
    // delayed sample must carry from one block into the next.
    for (int block = 0; block < 4; ++block)
    {
        for (int i = 0; i < 256; ++i)
        {
            // The right channel is -0.5 times the left, so swapping the channels or feeding one
            // channel into both fails the check.
            const float l = std::sin ((float) (block * 256 + i) * 0.05f), r = -0.5f * l;
            buffer.setSample (0, i, l);
            buffer.setSample (1, i, r);
            inL.push_back (l);
            inR.push_back (r);
        }
        p.processBlockBypassed (buffer, midi);
        outL.insert (outL.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + 256);
        outR.insert (outR.end(), buffer.getReadPointer (1), buffer.getReadPointer (1) + 256);
    }

    for (size_t i = 0; i < outL.size(); ++i)
    {
        // Example: with a latency of 100, outputs 0 to 99 must be exactly 0 and output 100 must
        // equal input 0; EXPECT_EQ means no scaling at all.
        const bool before = (int) i < latency;
        EXPECT_EQ (outL[i], before ? 0.0f : inL[i - (size_t) latency]) << i;
        EXPECT_EQ (outR[i], before ? 0.0f : inR[i - (size_t) latency]) << i;
    }
    // One count is expected for each of the four bypassed blocks.
    EXPECT_EQ (p.published.bypassBlockCounter.load(), 4);
}
