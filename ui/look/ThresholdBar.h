#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class MORVAProcessor;

/** The small floating value flag shown above a bar or the band strip while it is dragged: LCD
    glow text. It never takes mouse clicks and stays on top in its parent. */
class ThreshFlag : public juce::Component
{
public:
    ThreshFlag();
    ~ThreshFlag() override;

    void paint (juce::Graphics&) override;

    juce::String text;

    /** Shows the flag centred over pointerXInParent, just above owner, with the given text and
        width, creating it in owner's parent on first use; hides it when the pointer is not near
        or owner has no parent. */
    static void showAbove (std::unique_ptr<ThreshFlag>& flag, juce::Component& owner, const juce::String& text,
                           int pointerXInParent, int width, bool near);
};

/*  The threshold control of one compressor band: a segmented level bar lit up to the band's
    level, with a draggable marker at the band's threshold (thresh_l, thresh_m or thresh_h). The
    scale spans -48..0 dB with the band's default threshold in the middle. The owner writes
    levelDb and active (and repaints); the threshold is read from the parameter at paint time.
    Message thread only.
*/
class ThresholdBar : public juce::Component
{
public:
    ThresholdBar (MORVAProcessor& processor, const juce::String& parameterId, int band);
    ~ThresholdBar() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    /** The band's level in dB, written by the owner. */
    float levelDb = -60.0f;
    /** The same level under the name the editor's refresh uses. */
    float& peakDb = levelDb;
    /** The band is processed (compressor on and the band not muted), written by the owner. */
    bool active = true;
    /** dB added to the shown threshold by the tour's compressor demonstration; 0 otherwise. The
        parameter is not touched. */
    float demoOffset = 0.0f;

    /** The scale knee for a band: the band's default threshold. */
    static float kneeForBand (int band) noexcept;
    /** Position 0..1 along the bar of a threshold value (clamped to -48..0 dB). */
    static float thresholdToPosition (float valueDb, int band) noexcept;
    /** The threshold value at a position 0..1 along the bar. */
    static float positionToThreshold (float position, int band) noexcept;

    /** The threshold shown: the parameter's plain value, -30 dB without a parameter. */
    float getThresholdDb() const noexcept;
    /** x of the marker for the current threshold. */
    float getMarkerX() const noexcept;
    /** Segments that the current level lights. */
    int countLitSegments() const noexcept;

    ThreshFlag* getValueFlag() const noexcept { return valueFlag.get(); }
    juce::RangedAudioParameter* getParameter() const noexcept { return parameter; }

private:
    MORVAProcessor* processor = nullptr;
    juce::RangedAudioParameter* parameter = nullptr;
    int band = 1;
    std::unique_ptr<ThreshFlag> valueFlag;
    bool gestureOpen = false;

    int numSegments() const noexcept;
    void updateValueFlag (const juce::MouseEvent&);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ThresholdBar)
};
