/*
 * Implements a band's threshold bar and the floating value flag shown while it is dragged. The bar
 * maps thresholds from -48 to 0 dB onto its width in two linear halves that meet at the band's
 * knee, and paint colours fixed 7-pixel segments by the level and the threshold. mouseDown opens
 * the host change gesture, mouseDrag writes the parameter and moves the flag, and mouseUp, or the
 * destructor if the bar dies mid-drag, closes the gesture. A double click resets the parameter
 * inside its own gesture.
 */
#include "ThresholdBar.h"

#include "ParameterValues.h"
#include "TextFunctions.h"
#include "ThemePalette.h"
#include "engine/MORVAProcessor.h"

ThreshFlag::ThreshFlag()
{
    setName ("valueflag");
    setInterceptsMouseClicks (false, false);
    setAlwaysOnTop (true);
}

ThreshFlag::~ThreshFlag() = default;

void ThreshFlag::showAbove (std::unique_ptr<ThreshFlag>& flag, juce::Component& owner, const juce::String& text,
                            int pointerXInParent, int width, bool near)
{
    // The flag lives in the owner's parent, not the owner, so it can be drawn above the owner's
    // bounds.
    auto* parent = owner.getParentComponent();
    if (! near || parent == nullptr)
    {
        if (flag != nullptr)
            flag->setVisible (false);
        return;
    }

    if (flag == nullptr)
    {
        flag = std::make_unique<ThreshFlag>();
        parent->addChildComponent (*flag);
    }

    flag->text = text;
    // The flag is clamped inside the parent and 22 px above the owner, but never above y = 0. For
    // example, with width 58 and the pointer at x = 10, the left edge would be -19 and is clamped
    // to 0.
    flag->setBounds (juce::jlimit (0, std::max (0, parent->getWidth() - width), pointerXInParent - width / 2),
                     std::max (owner.getY() - 22, 0), width, 16);
    flag->setVisible (true);
    flag->repaint();
}

void ThreshFlag::paint (juce::Graphics& g)
{
    drawLcdText (g, getLocalBounds().toFloat(), text, true, 0.62f);
}

//==============================================================================
namespace
{
constexpr float bottomDb = -48.0f;
// Each segment is 5 px wide, followed by a 2 px gap.
constexpr int segmentPitch = 7;
}

ThresholdBar::ThresholdBar (MORVAProcessor& p, const juce::String& parameterId, int bandIndex)
    : processor (&p),
      parameter (p.parameters.getParameter (parameterId)),
      band (bandIndex)
{
}

ThresholdBar::~ThresholdBar()
{
    // Closes a gesture left open if the bar is destroyed during a drag, so the host never sees an
    // unmatched begin.
    if (gestureOpen && parameter != nullptr)
        parameter->endChangeGesture();
}

float ThresholdBar::kneeForBand (int b) noexcept
{
    static constexpr float knees[] { -28.0f, -25.0f, -30.0f };
    // Out-of-range band numbers are clamped to 0..2 before indexing.
    return knees[juce::jlimit (0, 2, b)];
}

float ThresholdBar::thresholdToPosition (float v, int b) noexcept
{
    const float knee = kneeForBand (b);
    v = juce::jlimit (bottomDb, 0.0f, v);
    // For example, band 1 (knee -25): -25 dB maps to 0.5, -12.5 dB to 0.75, and -36.5 dB to 0.5 ×
    // 11.5 / 23 = 0.25.
    return v <= knee ? 0.5f * (v - bottomDb) / (knee - bottomDb)
                     : 0.5f + 0.5f * (v - knee) / (0.0f - knee);
}

float ThresholdBar::positionToThreshold (float t, int b) noexcept
{
    const float knee = kneeForBand (b);
    // This is the exact inverse of thresholdToPosition within 0..1. It does not clamp its input.
    return t <= 0.5f ? 2.0f * t * (knee - bottomDb) + bottomDb
                     : knee + (t - 0.5f) * 2.0f * (0.0f - knee);
}

float ThresholdBar::getThresholdDb() const noexcept
{
    return morva::plainValueOf (parameter, -30.0f);
}

float ThresholdBar::getMarkerX() const noexcept
{
    // The bar is inset by 2 px on each side, matching the segment origin and the drag mapping.
    return 2.0f + (float) (getWidth() - 4) * thresholdToPosition (getThresholdDb(), band);
}

int ThresholdBar::numSegments() const noexcept
{
    // For example, a width of 144 gives (144 − 4) / 7 = 20 segments.
    return std::max (0, (getWidth() - 4) / segmentPitch);
}

int ThresholdBar::countLitSegments() const noexcept
{
    const int n = numSegments();
    int lit = 0;
    for (int i = 0; i < n; ++i)
        if (active && levelDb > positionToThreshold (((float) i + 0.5f) / (float) n, band))
            ++lit;
    return lit;
}

void ThresholdBar::paint (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();

    g.setColour (ThemePalette::meterBackground);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 2.0f);

    // The demonstration offset is added before clamping, so the marker never leaves the scale.
    const float threshold = juce::jlimit (-48.0f, 0.0f, getThresholdDb() + demoOffset);
    const float markerX = 2.0f + (float) (getWidth() - 4) * thresholdToPosition (threshold, band);

    const int n = numSegments();
    for (int i = 0; i < n; ++i)
    {
        const float v = positionToThreshold (((float) i + 0.5f) / (float) n, band);
        const bool aboveThreshold = threshold <= v;
        juce::Colour colour;
        // Lit segments above the threshold use meterGreen and those below use barLitBelow; unlit
        // segments use barOffAbove or meterOff.
        if (active && levelDb > v)
            colour = aboveThreshold ? ThemePalette::meterGreen : ThemePalette::barLitBelow;
        else
            colour = aboveThreshold ? ThemePalette::barOffAbove : ThemePalette::meterOff;

        g.setColour (colour);
        g.fillRect (2.0f + (float) (segmentPitch * i), 2.5f, 5.0f, h - 5.0f);
    }

    g.setColour (active ? ThemePalette::thresholdMarkerLit : ThemePalette::textSecondary);
    g.fillRoundedRectangle (markerX - 1.6f, 1.0f, 3.2f, h - 2.0f, 1.6f);

    g.setColour (juce::Colours::black);
    g.drawRoundedRectangle (0.5f, 0.5f, std::max (0.0f, w - 1.0f), std::max (0.0f, h - 1.0f), 2.0f, 1.0f);
}

//==============================================================================
void ThresholdBar::mouseDown (const juce::MouseEvent& e)
{
    if (parameter == nullptr)
        return;

    // The guard keeps a second press from beginning a gesture that is already open.
    if (! gestureOpen)
    {
        parameter->beginChangeGesture();
        gestureOpen = true;
    }
    // The press runs through the drag handler, so a single click already moves the threshold to
    // the pointer.
    mouseDrag (e);
}

void ThresholdBar::mouseDrag (const juce::MouseEvent& e)
{
    if (parameter == nullptr || ! gestureOpen)
        return;

    // For example, with a width of 144, x = 72 gives t = 70 / 140 = 0.5, which is the knee. The
    // max with 1 avoids a division by zero on very narrow bars.
    const float t = juce::jlimit (0.0f, 1.0f, (e.position.x - 2.0f) / (float) std::max (1, getWidth() - 4));
    morva::setPlainValue (parameter, positionToThreshold (t, band));

    updateValueFlag (e);
    repaint();
}

void ThresholdBar::updateValueFlag (const juce::MouseEvent& e)
{
    // The flag shows only while the pointer is within 24 px horizontally and 26 px vertically of
    // the bar; otherwise it is hidden.
    const bool near = getLocalBounds().expanded (24, 26).contains (e.getPosition());
    ThreshFlag::showAbove (valueFlag, *this, juce::String (getThresholdDb(), 1) + " dB", getX() + e.getPosition().x, 58, near);
}

void ThresholdBar::mouseUp (const juce::MouseEvent&)
{
    if (valueFlag != nullptr)
        valueFlag->setVisible (false);

    if (gestureOpen && parameter != nullptr)
        parameter->endChangeGesture();
    // The flag is cleared even when no parameter exists, so the next press starts a fresh gesture.
    gestureOpen = false;
}

void ThresholdBar::mouseDoubleClick (const juce::MouseEvent&)
{
    if (parameter == nullptr)
        return;

    // The reset is wrapped in its own gesture so the host records it as one change. gestureOpen is
    // left untouched.
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (parameter->getDefaultValue());
    parameter->endChangeGesture();
    repaint();
}
