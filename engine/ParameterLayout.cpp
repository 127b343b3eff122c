/*
 * Builds the host's parameter set. Small helpers wrap the JUCE switch, float and choice
 * parameters, and createParameterLayout adds each parameter through them in the same order as
 * morva::parameterIds. Float parameters get their display text from ParameterRanges: a number
 * rounded to the decimals of its step, with the unit kept in the label.
 */
#include "MORVAProcessor.h"
#include "ParameterIds.h"
#include "ParameterRanges.h"

namespace
{
using Layout = juce::AudioProcessorValueTreeState::ParameterLayout;

// Every parameter carries the same version hint from ParameterIds.h, so no id is tagged as newer
// than the rest.
juce::ParameterID pid (const char* id) { return { id, morva::parameterVersionHint }; }

void addSwitch (Layout& layout, const char* id, const char* name, bool defaultOn)
{
    layout.add (std::make_unique<juce::AudioParameterBool> (pid (id), name, defaultOn));
}

/** A continuous parameter whose text for hosts is its number alone, rounded to the decimals of
    its step, or to the given decimals where it has no step; the label carries the unit. */
void addFloat (Layout& layout, const char* id, const char* name, juce::NormalisableRange<float> range,
               float defaultValue, const char* label = "", int decimals = -1)
{
    // The decimals come from the step: 0.1 gives 1 and 0.01 gives 2. For 0.1, decimalsOfStep's
    // loop sees 0.1 is not whole, counts 1 and scales it to 1.0, which is whole, so it stops. A
    // step of 0 gives 0 decimals, which is why stepless ranges pass their own count.
    const int shown = decimals >= 0 ? decimals : morva::decimalsOfStep (range.interval);
    layout.add (std::make_unique<juce::AudioParameterFloat> (
        pid (id), name, range, defaultValue,
        juce::AudioParameterFloatAttributes()
            .withLabel (label)
            .withStringFromValueFunction ([shown] (float v, int length)
            {
                // valueText sets anything that rounds to zero at the shown decimals to exactly 0.
                // For example, -0.04 with one decimal shows as "0.0" and not "-0.0".
                const auto text = morva::valueText (v, shown);
                // A positive length from the host cuts the text to that many characters. Zero or a
                // negative length returns the whole text.
                return length > 0 ? text.substring (0, length) : text;
            })));
}

void addLinear (Layout& layout, const char* id, const char* name, float min, float max, float step,
                float defaultValue, const char* label = "")
{
    // Only min, max and step are given, so these ranges are linear, with no skew.
    addFloat (layout, id, name, { min, max, step }, defaultValue, label);
}

void addChoice (Layout& layout, const char* id, const char* name, juce::StringArray items, int defaultIndex)
{
    layout.add (std::make_unique<juce::AudioParameterChoice> (pid (id), name, items, defaultIndex));
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout MORVAProcessor::createParameterLayout()
{
    using morva::makeCentredRange;
    Layout layout;

    // The order of these calls is the host's parameter index and must match parameterIds.
    // Inserting a parameter anywhere but the end moves the index of every later one, and
    // automation refers to parameters by that index.
    addSwitch (layout, "trim_on", "Trim On", true);
    addLinear (layout, "trim_gain", "TRIM", -30.0f, 30.0f, 0.1f, 0.0f, "dB");
    addSwitch (layout, "st_on", "Stereo On", true);
    addLinear (layout, "st_width", "Width", -100.0f, 100.0f, 0.1f, 0.0f, "%");
    addLinear (layout, "st_focus", "Center", -100.0f, 100.0f, 0.1f, 0.0f, "%");
    addChoice (layout, "st_mode", "Stereo Mode", { "VOX", "LESS VOX", "LEAD1", "LEAD2", "STRINGS", "MASTER" }, 0);
    addSwitch (layout, "eq_on", "Low Cut On", true);
    // The skew puts 120 Hz at the middle of the control's travel. The default of 20 Hz is the
    // bottom of the range.
    addFloat (layout, "eq_freq", "Low Cut Freq", makeCentredRange (20.0f, 1000.0f, 0.1f, 120.0f), 20.0f, "Hz");
    addLinear (layout, "eq_q", "Low Cut Slope", 0.5f, 1.5f, 0.01f, 1.2f);
    addSwitch (layout, "eq_lc_on", "Low Cut Band On", true);
    addSwitch (layout, "eq_air_on", "Air Band On", true);
    // This range is logarithmic from 20 Hz to 20 kHz and snaps to whole hertz. 2000 Hz lands back
    // on exactly 2000 after a trip through its normalised position.
    addFloat (layout, "eq_air_freq", "Air Freq", morva::makeAirFrequencyRange(), 2000.0f, "Hz");
    addLinear (layout, "eq_air_gain", "Air Gain", -15.0f, 15.0f, 0.1f, 0.0f, "dB");
    addLinear (layout, "eq_air_q", "Air Resonance", 0.4f, 2.5f, 0.01f, 0.4f);
    addLinear (layout, "eq_air_slope", "Hi Cut Slope", 0.0f, 1.0f, 0.001f, 0.0f);
    addSwitch (layout, "comp_on", "Compressor On", true);
    addLinear (layout, "depth", "Depth", 0.0f, 100.0f, 0.1f, 0.0f, "%");
    addSwitch (layout, "ul_auto", "Auto Duzur", false);
    addSwitch (layout, "gp_on", "Vuvir Ede On", false);
    // The braces give start, end, interval 0 (no step) and skew 0.3. With no step, decimalsOfStep
    // would give 0, so one decimal is passed explicitly.
    addFloat (layout, "gp_freq", "Vuvir Ede Freq", { 30.0f, 18000.0f, 0.0f, 0.3f }, 1000.0f, "Hz", 1);
    addLinear (layout, "gp_gain", "Vuvir Ede Gain", -12.0f, 12.0f, 0.1f, 0.0f, "dB");
    // As with gp_freq, the stepless range needs its decimals spelled out: two, so a Q such as 1.20
    // keeps its fraction.
    addFloat (layout, "gp_q", "Vuvir Ede Q", { 0.35f, 8.0f, 0.0f, 0.5f }, 1.2f, "", 2);
    addSwitch (layout, "gp_mute", "Vuvir Ede Mute", false);
    addLinear (layout, "gain_h", "H Gain", -15.0f, 15.0f, 0.1f, 0.0f, "dB");
    addLinear (layout, "gain_m", "M Gain", -15.0f, 15.0f, 0.1f, 0.0f, "dB");
    addLinear (layout, "gain_l", "L Gain", -15.0f, 15.0f, 0.1f, 0.0f, "dB");
    addLinear (layout, "thresh_l", "L Threshold", -48.0f, 0.0f, 0.1f, -28.0f, "dB");
    addLinear (layout, "thresh_m", "M Threshold", -48.0f, 0.0f, 0.1f, -25.0f, "dB");
    addLinear (layout, "thresh_h", "H Threshold", -48.0f, 0.0f, 0.1f, -30.0f, "dB");
    addSwitch (layout, "lim_on", "Limiter On", true);
    addChoice (layout, "lim_mode", "Limiter Mode", { "FINE", "HARD", "SOFT", "VOCAL" }, 0);
    // The default index 2 selects OFF, so trim detection starts disabled.
    addChoice (layout, "trim_mode", "Trim Detect Mode", { "SMART", "STRICT", "OFF" }, 2);
    addSwitch (layout, "eq_auto", "Auto EQ", false);
    addSwitch (layout, "declip_on", "De-Clip", false);
    addSwitch (layout, "denoise_on", "De-Noise", false);
    addLinear (layout, "even", "RIDE", 0.0f, 100.0f, 0.1f, 0.0f);
    addSwitch (layout, "even_auto", "AUTO RIDE", false);
    addSwitch (layout, "even_on", "Even On", true);
    addLinear (layout, "even_pwr", "Even PWR", 0.0f, 100.0f, 0.1f, 0.0f);
    addLinear (layout, "ride_max", "Ride Max", 0.0f, 100.0f, 0.1f, 100.0f);
    // The choice index, not the item text, is what the host stores. Reordering these items changes
    // what saved values mean.
    addChoice (layout, "ride_mode", "RIDE MODE (THRU/TRIM/LOUD/VOX)", { "THRU", "TRIM", "LOUD", "VOX" }, 0);
    addSwitch (layout, "ride_auto", "RIDE MODE AUTO", false);
    addLinear (layout, "ride_peak", "Ride Peak", 0.0f, 100.0f, 0.1f, 0.0f);
    addLinear (layout, "breath_cut", "BREATH CUT", 0.0f, 12.0f, 0.1f, 4.0f);
    addLinear (layout, "breath_dip", "BREATH", 0.0f, 12.0f, 0.1f, 0.0f);
    addLinear (layout, "ride_flat", "FLAT", 0.0f, 100.0f, 1.0f, 0.0f);
    addFloat (layout, "xover_lo", "Low Split", makeCentredRange (30.0f, 450.0f, 0.1f, 88.3f), 88.3f, "Hz");
    addFloat (layout, "xover_hi", "High Split", makeCentredRange (650.0f, 16000.0f, 1.0f, 2500.0f), 2500.0f, "Hz");
    // The default ceiling of -0.1 dB sits just under full scale. The range reaches down to -60 dB.
    addLinear (layout, "lim_ceil", "OUT (Ceiling)", -60.0f, 0.0f, 0.1f, -0.1f, "dB");
    addSwitch (layout, "mute_l", "Mute L", false);
    addSwitch (layout, "mute_m", "Mute M", false);
    addSwitch (layout, "mute_h", "Mute H", false);
    addLinear (layout, "lim_gain", "Limiter Gain", 0.0f, 30.0f, 0.1f, 0.0f, "dB");
    addSwitch (layout, "lim_tp", "True Peak", true);

    // Kept for the editor, the state and the presets only; no processing reads it, so hosts
    // are told not to automate it.
    layout.add (std::make_unique<juce::AudioParameterFloat> (
        pid ("out_gain"), "Output", juce::NormalisableRange<float> { -60.0f, 12.0f, 0.1f }, -0.1f,
        juce::AudioParameterFloatAttributes()
            .withLabel ("dB")
            .withAutomatable (false)
            .withStringFromValueFunction ([] (float v, int) { return morva::outGainText (v); })
            .withValueFromStringFunction ([] (const juce::String& text) { return morva::outGainFromText (text); })));

    return layout;
}
