/*
 * Stateless helpers the editor calls for numbers and fonts: a two-piece angle curve, a zone from
 * two readings against per-meter bounds, a hit test over five fixed header boxes, and a font
 * shrink that measures with GlyphArrangement.
 */
#include "EditorFunctions.h"

#include <cmath>

float compareTurnCurve (double t)
{
    if (t <= 0.0)
        return 0.0f;

    if (t < 270.0)
    {
        // At c = 1 the quadratic gives (0.65 + 0.35) * 190 = 190, matching the second piece's 180
        // + 10 at 270 ms.
        const double c = t / 270.0;
        return (float) ((0.65 * c * c + 0.35 * c) * 190.0);
    }

    const double a = std::min ((t - 270.0) / 110.0, 1.0);
    return (float) (180.0 + 10.0 * (1.0 - a) * (1.0 - a) * std::cos (1.5 * juce::MathConstants<double>::pi * a));
}

int meterZone (int meter, float a, float b)
{
    struct Limits { float warmA, hotA, warmB, hotB; };
    static constexpr Limits limits[] { { 15.0f, 1.0e9f, 5.0f, 7.0f },
                                       { 60.0f, 120.0f, 3.0f, 5.0f },
                                       { 15.0f, 1.0e9f, 5.5f, 7.5f },
                                       { 15.0f, 1.0e9f, 4.5f, 6.5f } };
    // Meters outside 0..3 use the nearest row. Rows 0, 2 and 3 set hotA to 1e9, so a alone reaches
    // zone 2 only above 1e9.
    const auto& l = limits[juce::jlimit (0, 3, meter)];

    const int zoneA = a > l.hotA ? 2 : a > l.warmA ? 1 : 0;
    const int zoneB = b >= l.hotB ? 2 : b >= l.warmB ? 1 : 0;
    return std::max (zoneA, zoneB);
}

int hitUnitHeader (juce::Point<int> p)
{
    static constexpr int headerY[] { 70, 206, 356, 518, 675 };
    for (int unit = 1; unit <= 5; ++unit)
        if (juce::Rectangle<int> (128, headerY[unit - 1], 150, 22).contains (p))
            return unit;
    return 0;
}

juce::Font fitFontToWidth (float maxWidth, juce::Font font, const juce::String& text)
{
    auto widthOf = [&text] (const juce::Font& f) { return juce::GlyphArrangement::getStringWidth (f, text); };

    float width = widthOf (font);
    if (width > maxWidth)
    {
        font.setHorizontalScale (juce::jmax (maxWidth / width, 0.78f));
        width = widthOf (font);
        while (width > maxWidth && font.getHeight() > 6.5f)
        {
            font.setHeight (juce::jmax (0.1f, font.getHeight() - 0.25f));
            width = widthOf (font);
        }
    }
    return font;
}
