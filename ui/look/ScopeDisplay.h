#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <functional>
#include <vector>

class EditorClock;
class MORVAProcessor;

/*  The stereo unit's scope: a half-disc view of the stereo field. Energy from each of 91 stereo
    positions is drawn as dots on a radius that grows with its level, sparks fly where the
    material is loud, two lines show the width, a vertical line the focus, a small flame the mid
    level, red wedges at the edges warn of too much side signal, and after a voicing change the
    voicing's shape is drawn on for two seconds. A click freezes the view (HOLD), a double click
    clears it. Width and focus are read from the parameters at paint time; the levels arrive
    through feed(), which the owner calls on every refresh tick. Its times are the editor's
    clock's. Message thread only.
*/
class ScopeDisplay : public juce::Component
{
public:
    static constexpr int numPositions = 91;
    static constexpr int maxParticles = 2000;
    static constexpr juce::uint32 sparkLifeMs = 650;

    struct ScopeParticle
    {
        float angle;        // radians, 0 straight up, negative to the left
        float radius;       // fraction of the scope radius
        float alpha;        // 0..1
        float size;         // pixels
        juce::uint32 bornMs;
    };

    ScopeDisplay (MORVAProcessor& processor, const EditorClock&);
    ~ScopeDisplay() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    /** Called by a double click; the editor raises the processor's stereoFieldClear here. */
    std::function<void()> onClear;

    /** Starts the CLEAR notice. */
    void clearTrace();
    /** Shows a voicing's shape (0..4 voicings, 5 MONO, 6 narrow) for two seconds. */
    void setModeIndex (int index);

    /** One refresh tick from the processor's published stereo field, side excess and mid
        level: sparks, easing, repaint. While on hold it only repaints. */
    void feed();
    /** The same tick from explicit values (91 slow and 91 fast position levels in dB). */
    void feed (const float* slowDb, const float* fastDb, float sideExcess, float midPowerDb, juce::uint32 now);

    /** Radius in pixels of a level in dB for a scope radius R: -80 dB at the centre, 0 dB on
        the rim. */
    static float radiusOf (float db, float scopeRadius) noexcept;
    /** Half-angle in degrees of the width lines for a width in percent. */
    static float widthHalfAngle (float width) noexcept;
    /** The tint of the width and focus lines for a (focus, width) pair. */
    static juce::Colour widthTint (float focus, float width);
    /** The fixed echo offset pattern of a position. */
    static juce::uint32 echoHash (juce::uint32 position) noexcept;

    // State fed by the refresh tick (plain members, as the owner drives them).
    std::array<float, numPositions> slowLevels {};
    std::array<float, numPositions> fastLevels {};
    int modeIndex = -1;
    juce::uint32 modeStampMs = 0;
    bool hold = false;
    std::vector<ScopeParticle> particles;
    juce::uint32 nowMs = 0;
    juce::Random sparkRandom;
    float sideWarn = 0.0f;
    float midLevelDb = -120.0f;
    juce::uint32 clearStampMs = 0;

private:
    MORVAProcessor* processor = nullptr;
    const EditorClock& clock;
    std::atomic<float>* stWidth = nullptr;
    std::atomic<float>* stFocus = nullptr;
    juce::Path shapePath, dashPath, arcPath;

    juce::Colour scopeWarnTint (juce::Colour colour) const;
    void buildShape (int index, float cx, float cy, float radius);

    // The half dial: its centre on the base line and its 0 dB radius.
    struct Dial
    {
        float cx, cy, radius;
    };
    void strokeArc (juce::Graphics&, const Dial&, float radius, float from, float to, float thickness);
    void paintRingsAndSpokes (juce::Graphics&, const Dial&);
    void paintSideWarnings (juce::Graphics&, const Dial&);
    void paintWidthAndFocus (juce::Graphics&, const Dial&);
    void paintFieldDots (juce::Graphics&, const Dial&);
    void paintSparks (juce::Graphics&, const Dial&);
    void paintMidFlame (juce::Graphics&, const Dial&);
    void paintVoicingShape (juce::Graphics&, const Dial&, juce::uint32 now);
    void paintLabels (juce::Graphics&, const Dial&, juce::uint32 now);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScopeDisplay)
};
