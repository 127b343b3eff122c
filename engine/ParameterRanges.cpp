#include "ParameterRanges.h"

#include <cmath>

namespace morva
{

juce::NormalisableRange<float> makeAirFrequencyRange()
{
    static constexpr float minHz = 20.0f, maxHz = 20000.0f;

    auto fromNormalised = [] (float, float, float p)
    {
        // A whole-hertz value's trip through its normalised position comes back a rounding or
        // two off in float (2000 as 2000.000122). Landed on the whole hertz again, the value the
        // framework first holds for the default, and any value a host keeps as a position, is
        // the value a restore snaps it to, so a restored state saves the bytes it was read from.
        const float v = minHz * std::exp (std::log (maxHz / minHz) * p);
        const float whole = std::round (v);
        return std::abs (v - whole) <= v * 2.0e-6f ? whole : v;
    };

    auto toNormalised = [] (float, float, float v)
    {
        return std::log (std::max (v, minHz) / minHz) / std::log (maxHz / minHz);
    };

    auto snap = [] (float, float, float v)
    {
        return juce::jlimit (minHz, maxHz, minHz + std::floor (v - minHz + 0.5f));
    };

    juce::NormalisableRange<float> range (minHz, maxHz, fromNormalised, toNormalised, snap);
    range.interval = 1.0f;
    return range;
}

juce::NormalisableRange<float> makeCentredRange (float min, float max, float step, float centre)
{
    juce::NormalisableRange<float> range { min, max, step };
    range.setSkewForCentre (centre);
    return range;
}

juce::String valueText (float value, int decimals)
{
    const double scale = std::pow (10.0, decimals);
    if (std::llround ((double) value * scale) == 0)
        value = 0.0f;
    return juce::String (value, decimals);
}

int decimalsOfStep (float step)
{
    int decimals = 0;
    for (double scaled = std::abs ((double) step); decimals < 7 && std::abs (scaled - std::round (scaled)) > 1.0e-4 * scaled; ++decimals)
        scaled *= 10.0;
    return decimals;
}

juce::String outGainText (float valueDb)
{
    if (valueDb <= -59.5f)
        return "-inf";

    return valueText (valueDb, 1);
}

float outGainFromText (const juce::String& text)
{
    const auto t = text.trim();
    if (t.startsWithIgnoreCase ("-inf"))
        return -60.0f;
    return t.getFloatValue();
}

} // namespace morva
