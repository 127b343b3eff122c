#pragma once

#include "MORVAEditor.h"

/** The help overlay: fades in, and out again on its close button or Escape. */
class MORVAEditor::ShortcutOverlay : public juce::Component,
                                     private juce::Timer
{
public:
    ShortcutOverlay();

    juce::TextButton closeButton;
    bool closing = false;
    std::function<void()> onClose;

    /** Starts the fade-out. */
    void beginClosing();

    void paint (juce::Graphics&) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress&) override;

    float getAlphaLevel() const noexcept { return level; }

private:
    void timerCallback() override;
    float level = 0.0f;
};

/** Status marks over the rack, where the widgets cannot draw: the MONO chip, flame dots on busy
    compressor bands and a strained limiter, a fire glyph riding the depth fader, and for each
    working automatic listener a glow around its lamp and a blinking AUTO chip on what it moves.
    It takes no clicks and keeps no state: everything is read at paint time. */
class MORVAEditor::FlameOverlay : public juce::Component
{
public:
    explicit FlameOverlay (MORVAEditor& e) : owner (&e) {}
    ~FlameOverlay() override = default;

    void paint (juce::Graphics&) override;
    /** The lamp glows and, in the on half of the blink, the AUTO chips. */
    void paintAutoChips (juce::Graphics&);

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
    MORVAEditor* owner;
};

/** The glow and sweeping scan line over each unit whose automatic listener is working. The
    refresh tick eases the intensities (updateUnits); a per-frame callback moves the line and
    repaints only the strips it crossed. */
class MORVAEditor::AutoScanLayer : public juce::Component
{
public:
    explicit AutoScanLayer (MORVAEditor& e);

    /** Which units are working, their eased intensities and the overall level; repaints the
        glow while it moves. */
    void updateUnits();
    void paint (juce::Graphics&) override;
    /** Once per display frame: repaints around the old and new band positions. */
    void onVBlank();

    /** The band's height for a row of height h. */
    static float bandHeight (float h) noexcept { return std::min (0.45f * h, 56.0f); }
    /** Where the sweep is, 0..1, at a time of the animation clock. */
    float sweepPhase (double nowMs) const noexcept;

    MORVAEditor* editor;
    std::array<float, 5> unitIntensity {};
    float level = 1.0f;
    bool slowSweep = false;
    juce::Rectangle<int> lastGlowArea, lastBandArea;
    juce::VBlankAttachment vblank;

private:
    bool isUnitWorking (int unit) const;
};
