/*
 * A corner grip that drives UiZoom from the horizontal screen distance dragged since the press.
 * While dragging it calls setUiScale with false as the second argument and passes Alt through.
 * Release repeats the current scale with true, and a double click sets 1.0.
 */
#include "ScaleGrip.h"

#include "ThemePalette.h"
#include "UiZoom.h"

ScaleGrip::ScaleGrip (UiZoom& z) : zoom (z)
{
    setMouseCursor (juce::MouseCursor::BottomRightCornerResizeCursor);
    setRepaintsOnMouseActivity (true);
}

void ScaleGrip::paint (juce::Graphics& g)
{
    g.setColour (ThemePalette::accent.withAlpha (isMouseOver() ? 0.9f : 0.45f));
    // Three diagonal strokes at 4, 8 and 12 pixels from the bottom-right corner.
    const float a = (float) getWidth() - 1.0f;
    for (int i = 1; i <= 3; ++i)
        g.drawLine (a - 4.0f * (float) i, a, a, a - 4.0f * (float) i, 1.2f);
}

void ScaleGrip::mouseDown (const juce::MouseEvent& e)
{
    scaleAtPress = zoom.getUiScale();
    pressPoint = e.getScreenPosition();
    repaint();
}

void ScaleGrip::mouseDrag (const juce::MouseEvent& e)
{
    // Screen coordinates, so that the growing window does not feed back into the drag.
    const float dx = (float) (e.getScreenPosition().x - pressPoint.x);
    // The drag is added in pixels to a width of scaleAtPress × 980 and divided back. For example,
    // from 1.0 at host scale 1, 98 pixels right gives (98 + 980) / 980 = 1.1.
    zoom.setUiScale ((dx / zoom.getHostScale() + scaleAtPress * 980.0f) / 980.0f, false, e.mods.isAltDown());
}

void ScaleGrip::mouseUp (const juce::MouseEvent& e)
{
    zoom.setUiScale (zoom.getUiScale(), true, e.mods.isAltDown());
    repaint();
}

void ScaleGrip::mouseDoubleClick (const juce::MouseEvent&)
{
    zoom.setUiScale (1.0f, true, false);
}
