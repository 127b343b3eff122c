#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class EditorClock;

/*  The air band's caption button on the tone plate. It reads "AIR" while the air band lifts and
    "HI CUT" once its gain turns negative; a change of caption slides the old one up and out and
    the new one up into place over 180 ms of the editor's animation clock, repainted on every
    frame. The editor knows it as MORVAEditor::AirBandButton.
*/
class AirBandButton : public juce::TextButton
{
public:
    /** What the paint shows of the two captions. */
    struct CaptionState
    {
        float airAlpha = 1.0f;
        float hiCutAlpha = 0.0f;
        float airOffset = 0.0f;    // pixels down
        float hiCutOffset = -6.0f; // pixels down
        float blend = 0.0f;        // tint: 0 plate ink .. 1 hiCutColour
    };

    static constexpr double animationMs = 180.0;

    explicit AirBandButton (const EditorClock&);
    ~AirBandButton() override;

    /** Shows the HI CUT or the AIR caption; with animate, slides from what is shown now. A call
        with the current mode only stops a running slide, and only when animate is false. */
    void setMode (bool hiCut, bool animate);

    /** The captions as they stand at a time of the animation clock. */
    CaptionState stateAt (double nowMs) const;

    /** The per-frame step: repaints while a slide runs and ends it once its time is up. */
    void frameTick (double nowMs);

    bool hiCut = false;
    bool animating = false;
    double animStartMs = 0.0;
    CaptionState from, to;
    juce::String airText, hiCutText;
    juce::Font font;
    /** The plate colours hiCutColour was last fitted against. */
    juce::Colour cachedPlateFaceLight, cachedPlateFace;
    /** The HI CUT colour, kept readable on the plate of the current theme. */
    juce::Colour hiCutColour { 0xffff7a59 };

protected:
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    static CaptionState targetFor (bool hiCut);

    const EditorClock& clock;
    juce::VBlankAttachment vblank;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AirBandButton)
};
