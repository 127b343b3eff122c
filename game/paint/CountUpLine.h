#pragma once

#include <juce_graphics/juce_graphics.h>

namespace morva::game
{

class GlyphFont;

/** When and how a count-up line shows: its title from titleTime, its number counting up with
    an ease-out from countStart to countEnd, then flashing with two sparkles. */
struct CountUpTiming
{
    float titleTime = 0.0f, countStart = 0.0f, countEnd = 0.0f;
};

/** The number a count-up line shows at `time`: 0 before countStart, target from countEnd. */
std::int64_t getCountUpValue (std::int64_t target, float time, const CountUpTiming& timing) noexcept;

/** A title in the glyph font centred at y and the counting number 32 pixels below it in the
    5 x 7 font at `scale`; nothing before titleTime. clock (the play clock) times the flashing. */
void drawCountUpLine (juce::Graphics& g, const GlyphFont& font, const juce::String& title, std::int64_t target, float time,
                      const CountUpTiming& timing, int y, int scale, juce::uint32 colour, float clock);

} // namespace morva::game
