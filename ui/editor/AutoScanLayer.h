#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

class EditorClock;
class EditorParameters;
class MORVAProcessor;
class RowFolding;

/** The glow and sweeping scan line over each unit whose automatic listener is working (AUTO TRIM,
    AUTO EQ, AUTO DUZUR!, the limiter's AUTO GAIN and AUTO OUT); dimmer and slower in silence, and
    gone while the tour runs. The refresh tick eases the intensities (updateUnits); a per-frame
    callback moves the line and repaints only the strips it crossed. It takes no clicks. */
class AutoScanLayer : public juce::Component
{
public:
    /** tourRunning: the guided tour covers the rack. */
    AutoScanLayer (MORVAProcessor&, const EditorParameters&, const RowFolding&, const EditorClock&, std::function<bool()> tourRunning);

    /** Which units are working, their eased intensities and the overall level; repaints the
        glow while it moves. */
    void updateUnits();
    void paint (juce::Graphics&) override;

    /** Unit 0..4's glow, 0..1. */
    float getUnitIntensity (int unit) const noexcept { return unitIntensity[(size_t) unit]; }
    /** The glow's level: 1 with signal, 0.45 in silence. */
    float getLevel() const noexcept { return level; }
    bool isSweepingSlowly() const noexcept { return slowSweep; }
    /** What the glow covered at the last tick. */
    juce::Rectangle<int> getGlowArea() const noexcept { return lastGlowArea; }

    /** The band's height for a row of height h. */
    static float bandHeight (float h) noexcept { return std::min (0.45f * h, 56.0f); }
    /** Where the sweep is, 0..1, at a time of the animation clock. */
    float sweepPhase (double nowMs) const noexcept;

private:
    bool isUnitWorking (int unit) const;
    /** Once per display frame: repaints around the old and new band positions. */
    void onVBlank();

    MORVAProcessor& processor;
    const EditorParameters& parameters;
    const RowFolding& folding;
    const EditorClock& clock;
    std::function<bool()> tourRunning;

    std::array<float, 5> unitIntensity {};
    float level = 1.0f;
    bool slowSweep = false;
    juce::Rectangle<int> lastGlowArea, lastBandArea;
    juce::VBlankAttachment vblank;
};
