#include "MORVAProcessor.h"

#include <gtest/gtest.h>

namespace
{
juce::RangedAudioParameter& param (MORVAProcessor& p, const char* id)
{
    auto* r = p.parameters.getParameter (id);
    if (r == nullptr)
        throw std::runtime_error (std::string ("no parameter ") + id);
    return *r;
}
} // namespace

TEST (ParameterMapping, NormalisedPositionsLandOnTheirValues)
{
    MORVAProcessor p;
    struct Case { const char* id; float normalised; float expected; float tolerance; };
    const Case cases[] = {
        { "eq_freq", 0.5f, 120.0f, 0.05f },
        { "xover_lo", 0.5f, 88.3f, 0.05f },
        { "xover_hi", 0.5f, 2500.0f, 0.5f },
        { "eq_air_freq", 0.5f, 632.0f, 0.0f }, // 20 * 1000^0.5 = 632.46, snapped to whole hertz
        { "eq_air_freq", 0.0f, 20.0f, 1.0e-3f },
        { "eq_air_freq", 1.0f, 20000.0f, 0.05f },
        { "trim_gain", 0.5f, 0.0f, 1.0e-4f },
        { "gp_freq", 0.0f, 30.0f, 1.0e-3f },
        { "gp_freq", 1.0f, 18000.0f, 0.05f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (param (p, c.id).convertFrom0to1 (c.normalised), c.expected, c.tolerance) << c.id << " at " << c.normalised;
}

TEST (ParameterMapping, AirFrequencyValuesSnapToWholeHertzAndBackToPosition)
{
    MORVAProcessor p;
    auto& air = param (p, "eq_air_freq");
    const auto& range = air.getNormalisableRange();
    struct Case { float in; float snapped; };
    const Case cases[] = { { 99.5f, 100.0f }, { 99.4f, 99.0f }, { 25000.0f, 20000.0f }, { 10.0f, 20.0f }, { 2000.0f, 2000.0f } };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (range.snapToLegalValue (c.in), c.snapped) << c.in;

    EXPECT_NEAR (range.convertFrom0to1 (0.5f), 632.456f, 0.001f);
    EXPECT_FLOAT_EQ (range.convertTo0to1 (10.0f), 0.0f); // below the minimum maps to 0
    EXPECT_NEAR (range.convertTo0to1 (632.4555f), 0.5f, 1.0e-5f);

    // A host setting the normalised position gets the snapped value back.
    air.setValueNotifyingHost (range.convertTo0to1 (99.5f));
    EXPECT_FLOAT_EQ (p.parameters.getRawParameterValue ("eq_air_freq")->load(), 100.0f);
}

// Hosts keep values as normalised positions, and the framework's parameter tree first holds each
// default as its trip through its position: a legal value must come back from that trip as
// itself, or a restore (which snaps) and a save (which writes what the tree holds) disagree.
TEST (ParameterMapping, EveryWholeAirFrequencyComesBackFromItsPosition)
{
    MORVAProcessor p;
    const auto& range = param (p, "eq_air_freq").getNormalisableRange();
    int lost = 0;
    for (int hz = 20; hz <= 20000; ++hz)
    {
        const float back = range.convertFrom0to1 (range.convertTo0to1 ((float) hz));
        if (! juce::exactlyEqual (back, (float) hz) && ++lost <= 5)
            ADD_FAILURE() << hz << " Hz comes back as " << juce::String (back, 6);
    }
    EXPECT_EQ (lost, 0);
}

TEST (ParameterMapping, OutputGainTextShowsInfinityAtTheBottom)
{
    MORVAProcessor p;
    auto& out = param (p, "out_gain");
    struct Case { float db; const char* text; };
    const Case cases[] = { { -60.0f, "-inf" }, { -59.5f, "-inf" }, { -59.4f, "-59.4" }, { -0.1f, "-0.1" }, { 12.0f, "12.0" } };
    for (const auto& c : cases)
    {
        EXPECT_EQ (out.getText (out.convertTo0to1 (c.db), 64), juce::String (c.text)) << c.db;
        EXPECT_NEAR (out.convertFrom0to1 (out.getValueForText (c.text)), juce::jmax (-60.0f, c.db > -59.5f ? c.db : -60.0f), 1.0e-4f);
    }
    EXPECT_EQ (out.getLabel(), juce::String ("dB")) << "the unit is the label's";
}
