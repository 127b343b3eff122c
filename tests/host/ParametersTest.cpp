/*
 * Checks the built plug-in's 55 parameters as a host sees them, with a bypass switch after them.
 * The table gives each row's id, name and default text, and a row's position is also its host
 * index. The tests compare the table with the instance's parameter list, with morva::parameterIds
 * and with findParameter. They check that each parameter's VST3 id is a number that leads back to
 * it, that only out_gain cannot be automated, and that every text the host shows parses back to
 * the same text, with or without its unit.
 */
#include "HostFixture.h"

using morva::test::HostTest;

namespace
{
// One row of the table; its position in the array must match the parameter's index in the host.
struct Expected
{
    const char* id;
    const char* name;
    // The value text and the label joined by one space, as displayed() builds it; a nullptr here
    // would skip the default check.
    const char* defaultText;
};

// Host order, names and default texts as a host displays them: the value text, then the label.
const Expected table[] = {
    { "trim_on", "Trim On", "On" },           { "trim_gain", "TRIM", "0.0 dB" },
    { "st_on", "Stereo On", "On" },           { "st_width", "Width", "0.0 %" },
    { "st_focus", "Center", "0.0 %" },        { "st_mode", "Stereo Mode", "VOX" },
    { "eq_on", "Low Cut On", "On" },          { "eq_freq", "Low Cut Freq", "20.0 Hz" },
    { "eq_q", "Low Cut Slope", "1.20" },      { "eq_lc_on", "Low Cut Band On", "On" },
    { "eq_air_on", "Air Band On", "On" },     { "eq_air_freq", "Air Freq", "2000 Hz" },
    { "eq_air_gain", "Air Gain", "0.0 dB" },  { "eq_air_q", "Air Resonance", "0.40" },
    { "eq_air_slope", "Hi Cut Slope", "0.000" }, { "comp_on", "Compressor On", "On" },
    { "depth", "Depth", "0.0 %" },            { "ul_auto", "Auto Duzur", "Off" },
    { "gp_on", "Vuvir Ede On", "Off" },       { "gp_freq", "Vuvir Ede Freq", "1000.0 Hz" },
    { "gp_gain", "Vuvir Ede Gain", "0.0 dB" }, { "gp_q", "Vuvir Ede Q", "1.20" },
    { "gp_mute", "Vuvir Ede Mute", "Off" },   { "gain_h", "H Gain", "0.0 dB" },
    { "gain_m", "M Gain", "0.0 dB" },         { "gain_l", "L Gain", "0.0 dB" },
    { "thresh_l", "L Threshold", "-28.0 dB" }, { "thresh_m", "M Threshold", "-25.0 dB" },
    { "thresh_h", "H Threshold", "-30.0 dB" }, { "lim_on", "Limiter On", "On" },
    { "lim_mode", "Limiter Mode", "FINE" },   { "trim_mode", "Trim Detect Mode", "OFF" },
    { "eq_auto", "Auto EQ", "Off" },          { "declip_on", "De-Clip", "Off" },
    { "denoise_on", "De-Noise", "Off" },      { "even", "RIDE", "0.0" },
    { "even_auto", "AUTO RIDE", "Off" },      { "even_on", "Even On", "On" },
    { "even_pwr", "Even PWR", "0.0" },        { "ride_max", "Ride Max", "100.0" },
    { "ride_mode", "RIDE MODE (THRU/TRIM/LOUD/VOX)", "THRU" }, { "ride_auto", "RIDE MODE AUTO", "Off" },
    { "ride_peak", "Ride Peak", "0.0" },      { "breath_cut", "BREATH CUT", "4.0" },
    { "breath_dip", "BREATH", "0.0" },        { "ride_flat", "FLAT", "0" },
    { "xover_lo", "Low Split", "88.3 Hz" },   { "xover_hi", "High Split", "2500 Hz" },
    { "lim_ceil", "OUT (Ceiling)", "-0.1 dB" }, { "mute_l", "Mute L", "Off" },
    { "mute_m", "Mute M", "Off" },            { "mute_h", "Mute H", "Off" },
    { "lim_gain", "Limiter Gain", "0.0 dB" }, { "lim_tp", "True Peak", "On" },
    // Each unit once: in the label, never also in the value text.
    { "out_gain", "Output", "-0.1 dB" },
};

// Joins the value text and the label with a space, and uses the bare text when the label is empty.
// For example, a text of "-0.1" with the label "dB" becomes "-0.1 dB".
juce::String displayed (juce::AudioProcessorParameter& p, float normalised)
{
    // 64 is the longest text asked for.
    auto text = p.getText (normalised, 64);
    return p.getLabel().isEmpty() ? text : text + " " + p.getLabel();
}
} // namespace

TEST_F (HostTest, SeesTheFiftyFiveParametersInTableOrderWithTheirDefaults)
{
    // Keeps the table and the loop bound of 55 in step; adding a parameter means adding its row
    // here.
    static_assert (std::size (table) == 55);
    const auto params = host->instance().getParameters();

    // JUCE's VST3 wrapper appends its own bypass switch after the plug-in's parameters.
    ASSERT_EQ (params.size(), 56);
    EXPECT_EQ (params[55]->getName (64), juce::String ("Bypass"));

    for (int i = 0; i < 55; ++i)
    {
        const auto& e = table[i];
        auto* p = params[i];
        // The table's ids must equal the plug-in's own id list in the same order; that list is
        // read by data() and size(), so it need not end with a null.
        EXPECT_EQ (juce::String (e.id), juce::String (morva::parameterIds[(size_t) i].data(), morva::parameterIds[(size_t) i].size()));
        // Looking up the id by name must lead to the very parameter at this index.
        EXPECT_EQ (host->findParameter (e.id), p) << e.id << " is not at index " << i;
        EXPECT_EQ (p->getName (128), juce::String (e.name)) << e.id;
        if (e.defaultText != nullptr)
        {
            EXPECT_EQ (displayed (*p, p->getDefaultValue()), juce::String (e.defaultText)) << e.id;
        }
        // A fresh host starts every parameter at its default value.
        EXPECT_FLOAT_EQ (p->getValue(), p->getDefaultValue()) << e.id << " does not start at its default";
    }

    // Index 19 is gp_freq and index 21 is gp_q. Parsing the leading number checks the default
    // value itself, not just its text: "1000.0 Hz" parses to 1000 and "1.20" to 1.2.
    EXPECT_NEAR (host->instance().getParameters()[19]->getText (params[19]->getDefaultValue(), 64).getFloatValue(), 1000.0f, 0.5f);
    EXPECT_NEAR (host->instance().getParameters()[21]->getText (params[21]->getDefaultValue(), 64).getFloatValue(), 1.2f, 0.001f);
}

TEST_F (HostTest, EachParameterIsNamedByTheIdThatSetTakesThoughTheHostHoldsOnlyItsVst3Id)
{
    const auto params = host->instance().getParameters();
    ASSERT_EQ (params.size(), 56);
    for (int i = 0; i < 55; ++i)
    {
        auto* p = params[i];
        // If the host's parameter is not of the hosted kind, it has no VST3 id to check and the
        // test stops.
        auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (p);
        ASSERT_NE (hosted, nullptr);
        const auto vst3Id = hosted->getParameterID();
        EXPECT_NE (vst3Id, juce::String (table[i].id)) << "the host holds a number, not the plug-in's id";
        EXPECT_TRUE (vst3Id.containsOnly ("0123456789")) << table[i].id << ": " << vst3Id;
        // findParameter also accepts the numeric VST3 id and must return the same parameter.
        EXPECT_EQ (host->findParameter (vst3Id), p) << table[i].id << "'s VST3 id does not lead back to it";
    }

    // What is named is what is set: the id moves the parameter it names, and no other.
    const auto before = params[48]->getValue();
    // Index 48 is lim_ceil, so the id and the index name the same parameter.
    ASSERT_TRUE (host->setFromText ("lim_ceil", "-3"));
    // getText shows the value without its unit and with one decimal.
    EXPECT_EQ (host->getText ("lim_ceil"), juce::String ("-3.0"));
    EXPECT_NE (params[48]->getValue(), before);
    // Every other parameter must still be at its default, so setting by id moved only the
    // parameter it names.
    for (int i = 0; i < 55; ++i)
    {
        if (i != 48)
        {
            EXPECT_FLOAT_EQ (params[i]->getValue(), params[i]->getDefaultValue()) << table[i].id;
        }
    }
}

// Index 54 is out_gain, the table's last row.
TEST_F (HostTest, OutputGainIsTheOnlyParameterAHostCannotAutomate)
{
    const auto params = host->instance().getParameters();
    for (int i = 0; i < 55; ++i)
        EXPECT_EQ (params[i]->isAutomatable(), i != 54) << table[i].id;
}

TEST_F (HostTest, ParameterTextsRoundTripThroughTheHost)
{
    struct Case { const char* id; const char* text; const char* shown; };
    // The cases run in order on one host. out_gain shows "-60" as "-inf", while "-59.4" stays as
    // typed. eq_air_freq is shown without decimals, so 99.5 reads as "100".
    const Case cases[] = {
        { "trim_mode", "SMART", "SMART" },
        { "st_mode", "MASTER", "MASTER" },
        { "trim_gain", "-6", "-6.0" },
        { "eq_air_freq", "99.5", "100" },
        { "out_gain", "-60", "-inf" },
        { "out_gain", "-59.4", "-59.4" },
        { "out_gain", "-inf", "-inf" },
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE (host->setFromText (c.id, c.text)) << c.id;
        EXPECT_EQ (host->getText (c.id), juce::String (c.shown)) << c.id << " = " << c.text;
    }
}

TEST_F (HostTest, EveryParameterTextReadsBackAsTheSameValueAndNamesItsUnitOnce)
{
    const auto params = host->instance().getParameters();
    for (int i = 0; i < 55; ++i)
    {
        auto* p = params[i];
        const auto label = p->getLabel();
        // The positions cover both ends of the range and several points between them, including
        // one just above the bottom.
        for (const float position : { 0.0f, 0.013f, 0.25f, 0.5f, 0.618f, 0.77f, 1.0f })
        {
            const auto text = p->getText (position, 128);
            SCOPED_TRACE (table[i].id + juce::String (" at ") + juce::String (position) + ": \"" + text + "\"");
            if (label.isNotEmpty())
            {
                // The unit belongs in the label only; the test ignores case, so "DB" in the text
                // would also fail.
                EXPECT_FALSE (text.containsIgnoreCase (label)) << "the unit twice";
            }
            if (text.containsChar ('.'))
            {
                // At most three digits after the last point; "0.000" of eq_air_slope is the widest
                // allowed.
                EXPECT_LE (text.fromLastOccurrenceOf (".", false, false).length(), 3) << "more digits than anyone reads";
            }

            // What the host parses from the text gives the same text again.
            const float parsed = p->getValueForText (text);
            // The parsed value may differ from the position because the text is rounded, but the
            // text it gives must be the same.
            EXPECT_EQ (p->getText (parsed, 128), text);
            if (label.isNotEmpty())
            {
                // A text typed with its unit, such as the value then " dB", must parse to the same
                // value as the bare text.
                EXPECT_EQ (p->getText (p->getValueForText (text + " " + label), 128), text) << "typed with its unit";
            }
        }
    }
}
