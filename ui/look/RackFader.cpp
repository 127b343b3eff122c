#include "RackFader.h"

#include "LookAndFeelRack.h"

#include <cmath>

RackFader::RackFader() : juce::Slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox) {}

void RackFader::mouseDown (const juce::MouseEvent& e)
{
    // The cap is drawn centred on the slider's position of the value, and the slider's positions
    // are the scale's marks: a press within the cap's width of it holds the cap, and then a
    // pixel of movement is a pixel of the scale. High in the range the look draws no cap, and
    // there is nothing to hold: a press beside the value takes the value under the pointer.
    const auto capX = (float) getPositionOfValue (getValue());
    const bool onCap = LookAndFeelRack::faderCapVisibility (*this) > 0.0f
                       && std::abs (e.position.x - capX) <= LookAndFeelRack::faderCapWidth * 0.5f;
    setSliderSnapsToMousePosition (! onCap);
    const double scale = getPositionOfValue (getMaximum()) - getPositionOfValue (getMinimum());
    setMouseDragSensitivity (juce::jmax (1, juce::roundToInt (scale)));
    juce::Slider::mouseDown (e);
}
