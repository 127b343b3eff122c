/*
 * Draws one line of a tally: a title from titleTime, then a number easing up to its target, then
 * flashing with two sparkles. getCountUpValue gives the number at a time, and flashingColour picks
 * the flashing palette from how bright the line's colour is.
 */
#include "CountUpLine.h"

#include "PixelDrawing.h"
#include "PixelFonts.h"
#include "text/PixelText.h"

#include <algorithm>
#include <cmath>

namespace morva::game
{
namespace
{
int snap (float v) noexcept
{
    // Rounds to the nearest even integer, with halves going up.
    return (int) std::floor (v / 2.0f + 0.5f) * 2;
}

juce::uint32 flashingColour (juce::uint32 colour, float clock) noexcept
{
    // s advances 10 times a second.
    const int s = (int) (clock * 10.0f);
    const juce::Colour c (colour);
    // A colour whose brightest channel is at least half flashes through the 4-colour light cycle;
    // otherwise it uses the 5-colour dark cycle.
    if ((float) std::max ({ c.getRed(), c.getGreen(), c.getBlue() }) / 255.0f >= 0.5f)
    {
        static constexpr juce::uint32 light[4] { 0xfff8f8f8, 0xfff8b800, 0xfff87800, 0xfff7b5f7 };
        return light[s % 4];
    }
    static constexpr juce::uint32 dark[5] { 0xffe7005b, 0xfff87800, 0xff00ab00, 0xff0078f8, 0xff9878f8 };
    return dark[s % 5];
}
} // namespace

std::int64_t getCountUpValue (std::int64_t target, float time, const CountUpTiming& timing) noexcept
{
    if (time < timing.countStart)
        return 0;
    // The span is floored at 0.01 s, so a countEnd at or before countStart cannot divide by zero
    // and the number jumps at once.
    const float o = std::clamp ((time - timing.countStart) / std::max (timing.countEnd - timing.countStart, 0.01f), 0.0f, 1.0f);
    // Ease-out 1 - (1 - o)^2: halfway through, a target of 1000 shows 750.
    return (std::int64_t) std::nearbyint ((double) target * (1.0 - (1.0 - o) * (1.0 - o)));
}

void drawCountUpLine (juce::Graphics& g, const GlyphFont& font, const juce::String& title, std::int64_t target, float time,
                      const CountUpTiming& timing, int y, int scale, juce::uint32 colour, float clock)
{
    if (time < timing.titleTime)
        return;
    drawPixelText (g, font, title, 160, y, colour, 2);

    const bool counted = time >= timing.countEnd;
    const auto number = juce::String (getCountUpValue (target, time, timing));
    drawSmallText (g, number, 160, y + 32, scale, counted ? flashingColour (colour, clock) : colour, alignCentre, 0);

    // The sparkles show on every other 1/6-s step, one on each side of the number, the right one 7
    // * scale px lower and 0.7 ahead in phase.
    if (counted && (int) (clock * 6.0f) % 2 == 0)
    {
        const float w = (float) getSmallTextWidth (number, scale);
        drawPixelSparkle (g, snap (160.0f - w / 2.0f - 6.0f), y + 30, clock * 1.6f);
        drawPixelSparkle (g, snap (160.0f + w / 2.0f + 6.0f), y + 7 * scale + 30, clock * 1.6f + 0.7f);
    }
}

} // namespace morva::game
