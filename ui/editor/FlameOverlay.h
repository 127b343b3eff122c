#pragma once

#include "AutoLamp.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

class CompressorRow;
class EditorClock;
class EditorParameters;
class LimiterRow;
class MORVAProcessor;
class RowFolding;
class ToneRow;
class TrimRow;

/** Status marks over the rack, where the widgets cannot draw: the MONO chip, flame dots on busy
    compressor bands and a strained limiter, a fire glyph riding the depth fader, and for each
    working automatic listener a glow around its lamp and a blinking AUTO chip on what it moves.
    It takes no clicks. The flames flare at each new reading of the band activity and the limiter
    and die down over the refresh ticks. */
class FlameOverlay : public juce::Component
{
public:
    FlameOverlay (MORVAProcessor&, const EditorParameters&, const RowFolding&, const EditorClock&, TrimRow&, ToneRow&,
                  CompressorRow&, LimiterRow&);

    /** The refresh tick's step: the flames follow the bands' activity and the limiter's zone. */
    void tick();
    /** Band 0..2's flame, 0..1. */
    float getBandFlame (int band) const noexcept { return bandFlame[(size_t) band]; }
    /** Two or more bands are at least warm: the flame burns beside the DUZUR! caption. */
    bool isDuzurBurning() const noexcept { return duzurBurning; }
    float getLimiterFlame() const noexcept { return limiterFlame; }

    void paint (juce::Graphics&) override;

    static void paintFlameDot (juce::Graphics&, juce::Point<float> centre, float amount, bool hot, float scale);
    /** One AUTO chip, size wide and high, centred on a point. */
    static void paintAutoChip (juce::Graphics&, juce::Point<float> centre, juce::Colour accent, juce::Point<float> size);
    static void paintLampGlow (juce::Graphics&, const AutoLamp&);
    /** The chip look shared by the MONO and AUTO chips; drawDots adds the MONO chip's two dots. */
    static void paintChip (juce::Graphics&, juce::Rectangle<float> area, juce::Colour accent, const juce::String& text, bool drawDots);

    /** The fire glyph, size pixels high, standing in the square of side 2 x size around a centre. */
    static juce::Path makeFireGlyph (juce::Point<float> centre, float size);
    /** Paints the fire glyph at an opacity: an outer flame in warm red, a core in orange and yellow. */
    static void paintFireGlyph (juce::Graphics&, juce::Point<float> centre, float size, float opacity);

    /** Whether the AUTO chips show at a time of the millisecond counter: 550 ms on, 550 ms off. */
    static bool isChipPhaseOn (juce::uint32 ms) noexcept { return (ms / 550) % 2 == 0; }

private:
    void paintMonoChip (juce::Graphics&);
    void paintBandFlames (juce::Graphics&);
    void paintLimiterFlame (juce::Graphics&);
    void paintDepthFire (juce::Graphics&);
    /** The lamp glows and, in the on half of the blink, the AUTO chips. */
    void paintAutoChips (juce::Graphics&);

    MORVAProcessor& processor;
    const EditorParameters& parameters;
    const RowFolding& folding;
    const EditorClock& clock;
    TrimRow& trim;
    ToneRow& tone;
    CompressorRow& compressor;
    LimiterRow& limiter;

    std::array<float, 3> bandFlame {};
    std::array<float, 3> bandActivitySeen { -1.0f, -1.0f, -1.0f };
    bool duzurBurning = false;
    float limiterFlame = 0.0f;
    int limiterReadingsSeen = 0;
};
