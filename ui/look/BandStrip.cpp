/*
 * Shows the compressor's three bands as a strip split at two crossover frequencies on a
 * logarithmic axis, and edits those splits with the mouse. Paint reads the splits from the xover
 * parameters, or from the processor's published auto targets while ul_auto is on, and dims bands
 * by their mute parameters. A left press picks a drag mode and opens host change gestures, which
 * mouseUp, the next press or the destructor close; mouseDrag writes the parameters and shows a
 * value flag. Right clicks mute or solo, a double click resets, a pinch spreads.
 */
#include "BandStrip.h"

#include "ParameterValues.h"

#include "TextFunctions.h"
#include "ThemePalette.h"
#include "engine/MORVAProcessor.h"

#include <cmath>

namespace
{
constexpr float loRangeLowHz = 30.0f, loRangeHighHz = 450.0f;
constexpr float hiRangeLowHz = 650.0f, hiRangeHighHz = 16000.0f;
constexpr float grabDistance = 14.0f;
constexpr float flashSlack = 2.0f;
} // namespace

BandStrip::BandStrip (MORVAProcessor& p) : processor (&p)
{
    // Any lookup may return null; the mouse handlers that drag return early when either crossover
    // is missing.
    auto find = [&p] (const char* id) { return p.parameters.getParameter (id); };
    xoverLo = find ("xover_lo");
    xoverHi = find ("xover_hi");
    muteL = find ("mute_l");
    muteM = find ("mute_m");
    muteH = find ("mute_h");
    compOn = find ("comp_on");
    ulAuto = find ("ul_auto");
}

BandStrip::~BandStrip()
{
    // Closes gestures a drag left open, so the host is not left inside a change.
    if (loGestureOpen && xoverLo != nullptr)
        xoverLo->endChangeGesture();
    if (hiGestureOpen && xoverHi != nullptr)
        xoverHi->endChangeGesture();
}

//==============================================================================
juce::String BandStrip::formatFrequency (float f)
{
    // Below 1 kHz whole hertz; above, one decimal with a trailing .0 dropped: 2500 gives 2.5 kHz,
    // 2000 gives 2 kHz.
    if (f < 1000.0f)
        return juce::String (juce::roundToInt (f)) + " Hz";

    auto text = juce::String (f / 1000.0f, 1);
    if (text.endsWith (".0"))
        text = text.dropLastCharacters (2);
    return text + " kHz";
}

float BandStrip::xOfFrequency (float f) const noexcept
{
    const float xA = (float) (midBarLeft - getX() - 29);
    const float xB = (float) (highBarLeft - getX() - 29);
    // Log axis: lowReference maps to xA and lowReference times axisSpan to xB, both measured from
    // this strip's left edge; frequencies under 1 Hz count as 1 Hz.
    const float k = (xB - xA) / std::log (axisSpan);
    return xA + (std::log (std::max (f, 1.0f)) - std::log (lowReference)) * k;
}

float BandStrip::frequencyOfX (float x) const noexcept
{
    const float xA = (float) (midBarLeft - getX() - 29);
    const float xB = (float) (highBarLeft - getX() - 29);
    const float k = (xB - xA) / std::log (axisSpan);
    return std::exp ((x - xA) / k + std::log (lowReference));
}

float BandStrip::getLowSplit() const noexcept
{
    // With ul_auto on, the split painted and dragged from is the processor's published target, not
    // the parameter.
    if (ulAuto != nullptr && ulAuto->getValue() > 0.5f)
        return processor->published.duzurXoverTargetLo.load();
    return morva::plainValueOf (xoverLo, 88.3f);
}

float BandStrip::getHighSplit() const noexcept
{
    if (ulAuto != nullptr && ulAuto->getValue() > 0.5f)
        return processor->published.duzurXoverTargetHi.load();
    return morva::plainValueOf (xoverHi, 2500.0f);
}

juce::RangedAudioParameter* BandStrip::muteOf (int band) const noexcept
{
    // 0 is low, 1 mid, any other value high.
    return band == 0 ? muteL : (band == 1 ? muteM : muteH);
}

bool BandStrip::isMuted (int band) const noexcept
{
    const auto* p = muteOf (band);
    return p != nullptr && p->getValue() > 0.5f;
}

//==============================================================================
void BandStrip::paint (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    // A missing comp_on parameter counts as on.
    const bool on = compOn == nullptr || compOn->getValue() > 0.5f;
    const float x1 = xOfFrequency (getLowSplit() * lowSplitScale);
    const float x2 = xOfFrequency (getHighSplit() * highSplitScale);

    struct Band
    {
        float start, end;
        juce::Colour tint, edge;
        const char* name;
    };
    const Band bands[] {
        { 0.0f, x1, ThemePalette::bandLowTint, ThemePalette::bandLowEdge, "L" },
        { x1, x2, ThemePalette::bandMidTint, ThemePalette::bandMidEdge, "M" },
        { x2, w, ThemePalette::bandHighTint, ThemePalette::bandHighEdge, "H" },
    };

    const int mutedCount = (isMuted (0) ? 1 : 0) + (isMuted (1) ? 1 : 0) + (isMuted (2) ? 1 : 0);
    const auto bounds = getLocalBounds().toFloat();
    // Fill alpha is 16 % of bandGlow, rounded to a whole 8-bit step; a bandGlow of 0 skips the
    // fill.
    const float fillAlpha = (float) juce::roundToInt (255.0f * 0.16f * ThemePalette::bandGlow) / 255.0f;

    for (int b = 0; b < 3; ++b)
    {
        const auto& band = bands[b];
        const bool muted = isMuted (b);
        // Mute dims to 25 % and a switched-off compressor to 45 %; both together give 11.25 %.
        const float factor = (muted ? 0.25f : 1.0f) * (on ? 1.0f : 0.45f);

        {
            juce::Graphics::ScopedSaveState state (g);
            const float width = band.end - band.start;
            // Each band clips the one pill-shaped outline to its own span, so only the outer bands
            // show rounded ends and the outline stays continuous.
            g.reduceClipRegion (juce::Rectangle<int> ((int) std::floor (band.start), 0,
                                                      (int) std::ceil (width) + 1, getHeight() + 1));
            if (fillAlpha > 0.0f)
            {
                g.setColour (band.tint.withAlpha (fillAlpha * factor));
                g.fillRoundedRectangle (bounds, h / 2.0f);
            }
            g.setColour (band.edge.withAlpha (217.0f / 255.0f * factor));
            const auto inset = bounds.reduced (0.75f);
            g.drawRoundedRectangle (inset, inset.getHeight() / 2.0f, 1.4f);
        }
    }

    g.setColour (ThemePalette::controlFace);
    g.fillRect (x1 - 1.0f, 0.0f, 2.0f, h);
    g.fillRect (x2 - 1.0f, 0.0f, 2.0f, h);

    const float shade = 1.0f + ThemePalette::bandShade;
    for (int b = 0; b < 3; ++b)
    {
        const auto& band = bands[b];
        // Label colour is the band tint with each channel divided by 1 + bandShade, so a positive
        // bandShade darkens it.
        const auto colour = juce::Colour::fromFloatRGBA (band.tint.getFloatRed() / shade, band.tint.getFloatGreen() / shade,
                                                         band.tint.getFloatBlue() / shade,
                                                         band.tint.getFloatAlpha() * (on ? 1.0f : 0.45f));
        g.setColour (colour);
        const juce::Rectangle<float> area (band.start, 0.0f, std::max (0.0f, band.end - band.start), h);

        if (isMuted (b))
        {
            g.setFont (morva::look::sansFont (10.0f, true));
            g.drawText ("MUTE", area, juce::Justification::centred, true);
        }
        else
        {
            g.setFont (morva::look::sansFont (13.0f, true));
            // When exactly two bands are muted, the remaining one reads as soloed.
            g.drawText (mutedCount == 2 ? juce::String (band.name) + "  SOLO" : juce::String (band.name),
                        area, juce::Justification::centred, true);
        }
    }

    if (flashLevel > 0.03f)
    {
        g.setColour (ThemePalette::knobPointer.withAlpha (flashLevel));
        g.fillRoundedRectangle (flashX - 1.25f, h / 2.0f - (h - 3.0f) / 2.0f, 2.5f, h - 3.0f, 1.2f);
        // The flash fades only as paints arrive: from 0.9 it is drawn on 21 paints before falling
        // under 0.03.
        flashLevel *= 0.85f;
    }
}

//==============================================================================
void BandStrip::mouseDown (const juce::MouseEvent& e)
{
    if (xoverLo == nullptr || xoverHi == nullptr)
        return;

    // A press that arrives without the release of the previous one closes what that one opened.
    endOpenGestures();

    const float x = e.position.x;
    const float x1 = xOfFrequency (getLowSplit());
    const float x2 = xOfFrequency (getHighSplit());

    if (e.mods.isRightButtonDown())
    {
        // A click exactly on either split counts for the middle band.
        const int band = x < x1 ? 0 : (x <= x2 ? 1 : 2);

        if (e.mods.isAltDown())
        {
            morva::setPlainValueAsGesture (muteOf (band), isMuted (band) ? 0.0f : 1.0f);
        }
        else
        {
            // A plain right click solos: if this band is already the only one unmuted, all three
            // unmute; otherwise every other band mutes and this one unmutes.
            const bool soloed = ! isMuted (band) && isMuted ((band + 1) % 3) && isMuted ((band + 2) % 3);
            for (int b = 0; b < 3; ++b)
                morva::setPlainValueAsGesture (muteOf (b), soloed || b == band ? 0.0f : 1.0f);
        }
        repaint();
        return;
    }

    dragStartLo = getLowSplit();
    dragStartHi = getHighSplit();
    pressX = e.getPosition().x;
    pressY = e.getPosition().y;

    // Within 14 pixels of a split grabs it, the low split winning when both are near; between the
    // splits moves both, or spreads them with Ctrl; left of the low split takes it, right of the
    // high split takes it.
    if (std::abs (x - x1) <= grabDistance)
        dragMode = 1;
    else if (std::abs (x - x2) <= grabDistance)
        dragMode = 2;
    else if (x > x1 && x < x2)
        dragMode = e.mods.isCtrlDown() ? 4 : 3;
    else if (x < x1)
        dragMode = 1;
    else
        dragMode = 2;

    // Mode 1 opens only the low gesture, mode 2 only the high, modes 3 and 4 both.
    if (dragMode != 2)
    {
        xoverLo->beginChangeGesture();
        loGestureOpen = true;
    }
    if (dragMode != 1)
    {
        xoverHi->beginChangeGesture();
        hiGestureOpen = true;
    }
}

float BandStrip::limitX (float wanted, float lowest, float highest)
{
    // Clamps quietly within 2 pixels of the range; further out it also arms the flash at the edge
    // passed: with lowest 100, 99 clamps quietly and 97 flashes at 100.
    if (wanted < lowest - flashSlack || wanted > highest + flashSlack)
    {
        flashLevel = 0.9f;
        flashX = wanted < lowest ? lowest : highest;
    }
    return juce::jlimit (lowest, highest, wanted);
}

juce::String BandStrip::splitsText() const
{
    // Reads the parameters, not the auto targets.
    return formatFrequency (morva::plainValueOf (xoverLo, 88.3f)) + " - " + formatFrequency (morva::plainValueOf (xoverHi, 2500.0f));
}

void BandStrip::mouseDrag (const juce::MouseEvent& e)
{
    if (dragMode == 0)
        return;

    // Every drag step recomputes from the press position and the splits at the press, so nothing
    // accumulates between events.
    const float dx = (float) (e.getPosition().x - pressX);
    const float loMin = xOfFrequency (loRangeLowHz), loMax = xOfFrequency (loRangeHighHz);
    const float hiMin = xOfFrequency (hiRangeLowHz), hiMax = xOfFrequency (hiRangeHighHz);
    const float xLo0 = xOfFrequency (dragStartLo), xHi0 = xOfFrequency (dragStartHi);
    juce::String text;

    if (dragMode == 1)
    {
        morva::setPlainValue (xoverLo, frequencyOfX (limitX (xLo0 + dx, loMin, loMax)));
        text = formatFrequency (morva::plainValueOf (xoverLo, 88.3f));
    }
    else if (dragMode == 2)
    {
        morva::setPlainValue (xoverHi, frequencyOfX (limitX (xHi0 + dx, hiMin, hiMax)));
        text = formatFrequency (morva::plainValueOf (xoverHi, 2500.0f));
    }
    else if (dragMode == 3)
    {
        // Both move together until either split meets its range.
        float shift = juce::jlimit (loMin - xLo0, std::max (loMin - xLo0, loMax - xLo0), dx);
        // The shift is limited so both splits stay in range; one split at its edge stops the other
        // too.
        shift = juce::jlimit (hiMin - xHi0, std::max (hiMin - xHi0, hiMax - xHi0), shift);
        // Only for the edge flash of a split pushed past its range; the shift above moves both.
        limitX (xLo0 + dx, loMin, loMax);
        limitX (xHi0 + dx, hiMin, hiMax);
        morva::setPlainValue (xoverLo, frequencyOfX (xLo0 + shift));
        morva::setPlainValue (xoverHi, frequencyOfX (xHi0 + shift));
        text = splitsText();
    }
    else
    {
        // Dragging down 60 pixels doubles the distance between the splits.
        const float centre = (xLo0 + xHi0) / 2.0f;
        // Dragging up 60 pixels halves the distance; each split is then clamped on its own, so
        // when one hits its range the other keeps moving and the centre shifts.
        const float half = (xHi0 - xLo0) / 2.0f * std::pow (2.0f, (float) (e.getPosition().y - pressY) / 60.0f);
        morva::setPlainValue (xoverLo, frequencyOfX (limitX (centre - half, loMin, loMax)));
        morva::setPlainValue (xoverHi, frequencyOfX (limitX (centre + half, hiMin, hiMax)));
        text = splitsText();
    }

    // The flag is told whether the pointer is within 24 pixels sideways and 26 vertically of the
    // strip.
    const bool near = getLocalBounds().expanded (24, 26).contains (e.getPosition());
    showValueFlag (text, getX() + e.getPosition().x, near);
    repaint();
}

void BandStrip::showValueFlag (const juce::String& text, int pointerXInParent, bool nearStrip)
{
    // Flag width is 7 pixels per character plus 12, at least 58: a 15-character text gives 117.
    ThreshFlag::showAbove (valueFlag, *this, text, pointerXInParent, std::max (58, 7 * text.length() + 12), nearStrip);
}

void BandStrip::mouseUp (const juce::MouseEvent&)
{
    if (valueFlag != nullptr)
        valueFlag->setVisible (false);
    endOpenGestures();
}

void BandStrip::endOpenGestures()
{
    // These flags are set only after mouseDown found both parameters, so no null check is needed
    // here.
    if (loGestureOpen)
        xoverLo->endChangeGesture();
    if (hiGestureOpen)
        xoverHi->endChangeGesture();
    loGestureOpen = hiGestureOpen = false;
    // Cleared so drags after a release do nothing until the next press.
    dragMode = 0;
}

void BandStrip::mouseDoubleClick (const juce::MouseEvent&)
{
    for (auto* p : { xoverLo, xoverHi })
    {
        if (p == nullptr)
            continue;
        p->beginChangeGesture();
        p->setValueNotifyingHost (p->getDefaultValue());
        p->endChangeGesture();
    }
    repaint();
}

void BandStrip::mouseMagnify (const juce::MouseEvent& e, float scaleFactor)
{
    if (xoverLo == nullptr || xoverHi == nullptr)
        return;

    const float x1 = xOfFrequency (getLowSplit());
    const float x2 = xOfFrequency (getHighSplit());
    const float centre = (x1 + x2) / 2.0f;
    // The pinch scales the gap about its centre: a scale factor of 1.1 widens it by 10 %, before
    // each split is clamped to its range.
    const float half = (x2 - x1) / 2.0f * scaleFactor;

    const float low = juce::jlimit (xOfFrequency (loRangeLowHz), xOfFrequency (loRangeHighHz), centre - half);
    const float high = juce::jlimit (xOfFrequency (hiRangeLowHz), xOfFrequency (hiRangeHighHz), centre + half);

    // A pinch during a drag writes inside the drag's open gesture.
    auto write = [this] (juce::RangedAudioParameter* p, bool open, float x)
    {
        if (open)
            morva::setPlainValue (p, frequencyOfX (x));
        else
            morva::setPlainValueAsGesture (p, frequencyOfX (x));
    };
    write (xoverLo, loGestureOpen, low);
    write (xoverHi, hiGestureOpen, high);

    showValueFlag (splitsText(), getX() + e.getPosition().x, true);
    repaint();
}
