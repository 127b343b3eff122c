#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class UiZoom;

/** The corner grip that drags the UI zoom: right to grow, left to shrink, snapped to the zoom
    steps while Alt is held, stored on release; a double click goes back to 1.0. */
class ScaleGrip : public juce::Component
{
public:
    explicit ScaleGrip (UiZoom& zoom);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override { repaint(); }
    void mouseExit (const juce::MouseEvent&) override { repaint(); }
    void paint (juce::Graphics&) override;

private:
    UiZoom& zoom;
    float scaleAtPress = 1.0f;
    juce::Point<int> pressPoint;
};
