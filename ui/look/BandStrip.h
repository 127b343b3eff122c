#pragma once

#include "ThresholdBar.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class MORVAProcessor;

/*  The three-band compressor's strip: bands L, M and H side by side, split at the two crossovers
    (xover_lo, xover_hi) on a log axis lined up with the threshold bars below. Drag a split, drag
    the middle band to move both, Ctrl-drag to spread them, pinch to widen or narrow the middle,
    double-click to reset; right-click solos a band (mutes the other two), Alt-right-click mutes
    it. While AUTO DUZUR! runs the strip shows its crossover targets. Nothing is set from outside:
    the owner places and repaints it. Message thread only.
*/
class BandStrip : public juce::Component
{
public:
    /** Left edges of the mid and high threshold bars in the editor's design coordinates: the
        default crossovers sit 29 pixels left of them. */
    static constexpr int midBarLeft = 354;
    static constexpr int highBarLeft = 546;
    static constexpr float lowReference = 88.3f;
    static constexpr float axisSpan = 28.31257f;

    explicit BandStrip (MORVAProcessor& processor);
    ~BandStrip() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseMagnify (const juce::MouseEvent&, float scaleFactor) override;
    void paint (juce::Graphics&) override;

    /** "88 Hz", "1 kHz", "2.5 kHz". */
    static juce::String formatFrequency (float frequency);

    float xOfFrequency (float frequency) const noexcept;
    float frequencyOfX (float x) const noexcept;

    /** The crossovers shown: AUTO DUZUR!'s targets while it runs, else the parameters. */
    float getLowSplit() const noexcept;
    float getHighSplit() const noexcept;

    int getDragMode() const noexcept { return dragMode; }
    float getFlashLevel() const noexcept { return flashLevel; }

    /** Factors on the shown splits, moved by the tour's compressor demonstration; 1 otherwise.
        The parameters are not touched. */
    float lowSplitScale = 1.0f, highSplitScale = 1.0f;
    float getFlashX() const noexcept { return flashX; }
    ThreshFlag* getValueFlag() const noexcept { return valueFlag.get(); }

private:
    MORVAProcessor* processor = nullptr;
    juce::RangedAudioParameter* xoverLo = nullptr;
    juce::RangedAudioParameter* xoverHi = nullptr;
    juce::RangedAudioParameter* muteL = nullptr;
    juce::RangedAudioParameter* muteM = nullptr;
    juce::RangedAudioParameter* muteH = nullptr;
    juce::RangedAudioParameter* compOn = nullptr;
    juce::RangedAudioParameter* ulAuto = nullptr;

    int dragMode = 0;
    float dragStartLo = 88.3f, dragStartHi = 2500.0f;
    int pressX = 0, pressY = 0;
    float flashLevel = 0.0f;
    float flashX = 0.0f;
    std::unique_ptr<ThreshFlag> valueFlag;
    bool loGestureOpen = false, hiGestureOpen = false;

    juce::RangedAudioParameter* muteOf (int band) const noexcept;
    bool isMuted (int band) const noexcept;
    /** Clamps a wanted x into a range, lighting the limit marker when it lies beyond by more
        than 2 pixels. */
    float limitX (float wanted, float lowest, float highest);
    void endOpenGestures();
    void showValueFlag (const juce::String& text, int pointerXInParent, bool nearStrip);
    juce::String splitsText() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BandStrip)
};
