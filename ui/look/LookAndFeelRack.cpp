/*
 * Rack-style LookAndFeel that paints knobs, horizontal faders, rocker and LCD toggles, plate and
 * icon buttons and combo boxes from ThemePalette's colours at each paint. Buttons are told apart
 * by component ID, and both drawButtonBackground and drawButtonText read it: the background pass
 * draws the icon or label, and the text pass stays silent for those IDs. Fader geometry is shared
 * through faderScaleIn, because getSliderLayout narrows the slider's value span to the scale while
 * drawLinearSlider rebuilds the full box; this keeps presses, values and the drawn cap in line.
 * The colours copied in applyPaletteColours go stale until it is called again.
 */
#include "LookAndFeelRack.h"

#include "ColourFunctions.h"
#include "TextFunctions.h"
#include "ThemePalette.h"

#include <cmath>

namespace
{
using morva::look::sansFont;

// Angle π/2 gives (cx + radius, cy), so the slider's start and end angles map directly onto the
// dial.
juce::Point<float> onCircle (float cx, float cy, float radius, float angle)
{
    // Angles run clockwise from straight up.
    return { cx + radius * std::sin (angle), cy - radius * std::cos (angle) };
}

// An exact string match, so a button with no ID matches none of the special cases.
bool hasId (const juce::Component& c, const char* id)
{
    return c.getComponentID() == id;
}

// The fader's scale leaves half a cap of its box free at either end (less in a box too narrow
// for that). Where the values run, where the marks are drawn and where the cap stops.
juce::Rectangle<int> faderScaleIn (juce::Rectangle<int> box)
{
    // The inset is half the cap, truncated, but never more than (width − 1) / 2: a 30-pixel box
    // keeps at most 14 per side, which leaves a 2-pixel span.
    constexpr int scaleInset = (int) (LookAndFeelRack::faderCapWidth / 2.0f);
    return box.reduced (juce::jlimit (0, scaleInset, (box.getWidth() - 1) / 2), 0);
}
} // namespace

LookAndFeelRack::LookAndFeelRack()
{
    applyPaletteColours();
}

// Only the colours that JUCE's own widgets look up are set here; everything drawn below reads the
// palette directly.
void LookAndFeelRack::applyPaletteColours()
{
    setColour (juce::PopupMenu::backgroundColourId, ThemePalette::dialogBackground);
    setColour (juce::PopupMenu::textColourId, ThemePalette::textPrimary);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, ThemePalette::menuHighlight);
    setColour (juce::PopupMenu::highlightedTextColourId, ThemePalette::lcdText);
    setColour (juce::ComboBox::textColourId, ThemePalette::lcdText);
    setColour (juce::BubbleComponent::backgroundColourId, ThemePalette::dialogBackground);
    setColour (juce::Slider::textBoxTextColourId, ThemePalette::lcdText);
}

//==============================================================================
void LookAndFeelRack::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                        float position, float startAngle, float endAngle,
                                        juce::Slider& slider)
{
    const float cx = (float) x + (float) width * 0.5f;
    const float cy = (float) y + (float) height * 0.5f;
    // A 2-pixel margin is left around the tick circle, whose marks reach 2.5 past the radius.
    const float radius = (float) (juce::jmin (width, height) - 4) * 0.5f;
    // Linear across the sweep: position 0.5 lands halfway between startAngle and endAngle.
    const float valueAngle = startAngle + position * (endAngle - startAngle);

    g.setColour (ThemePalette::textSecondary.withAlpha ((juce::uint8) 230));
    // 13 ticks; the two ends and the centre one are drawn heavier.
    for (int i = 0; i <= 12; ++i)
    {
        const float a = startAngle + (endAngle - startAngle) * (float) i / 12.0f;
        const bool major = i == 0 || i == 6 || i == 12;
        g.drawLine ({ onCircle (cx, cy, radius - 1.0f, a), onCircle (cx, cy, radius + 2.5f, a) }, major ? 1.3f : 0.8f);
    }

    // The body sits 4 pixels inside the tick radius.
    const float knob = radius - 4.0f;
    const float diameter = 2.0f * knob;
    const float left = cx - knob, top = cy - knob;

    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0xaa));
    // The shadow is 1 pixel wider on each side and dropped 1.5 pixels.
    g.fillEllipse (left - 1.0f, top + 1.5f, diameter + 2.0f, diameter + 2.0f);

    // A radial gradient from a light point up and left of the top, darkening towards the lower
    // part of the knob.
    g.setGradientFill (juce::ColourGradient (ThemePalette::knobBodyLight, cx - 0.4f * knob, top,
                                             ThemePalette::knobBodyDark, cx, top + diameter - 0.3f * knob, true));
    g.fillEllipse (left, top, diameter, diameter);

    g.setColour (ThemePalette::knobRim);
    g.drawEllipse (left, top, diameter, diameter, 1.3f);

    // Flat themes skip the inner rim highlight and the gloss arc.
    if (! ThemePalette::flatStyle)
    {
        const float ring = juce::jmax (diameter - 3.6f, 0.0f);
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x29));
        g.drawEllipse (left + 1.8f, top + 1.8f, ring, ring, 1.0f);

        juce::Path gloss;
        // A short arc on the knob's left side, from lower left up to upper left, at 72 % of its
        // radius.
        gloss.addCentredArc (cx, cy, 0.72f * knob, 0.72f * knob, 0.0f, -2.4f, -0.8f, true);
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x1a));
        g.strokePath (gloss, juce::PathStrokeType (0.16f * knob, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
    }

    juce::Path pointer;
    // Built pointing straight up from the origin, starting 4 pixels in from the rim and 0.55 of
    // the radius long, then rotated to valueAngle and moved to the centre.
    pointer.addRoundedRectangle (-1.7f, 4.0f - knob, 3.4f, 0.55f * knob, 1.7f);
    g.setColour (ThemePalette::knobPointer);
    g.fillPath (pointer, juce::AffineTransform::rotation (valueAngle).translated (cx, cy));

    // A "dim" property on the slider veils the whole knob in translucent control face.
    if ((bool) slider.getProperties().getWithDefault ("dim", false))
    {
        g.setColour (ThemePalette::controlFace.withAlpha ((juce::uint8) 140));
        g.fillRect (x, y, width, height);
    }
}

juce::Slider::SliderLayout LookAndFeelRack::getSliderLayout (juce::Slider& slider)
{
    auto layout = LookAndFeel_V4::getSliderLayout (slider);
    // The slider places its values, takes its presses and says where its cap is over this span:
    // for a horizontal fader, the scale drawn below, so that all of them agree with the picture.
    if (slider.isHorizontal())
        layout.sliderBounds = faderScaleIn (layout.sliderBounds);
    return layout;
}

float LookAndFeelRack::faderCapVisibility (const juce::Slider& slider)
{
    const auto range = slider.getRange();
    // A zero-length range counts as proportion 0, which keeps the cap fully visible.
    const double proportion = range.getLength() > 0.0 ? (slider.getValue() - range.getStart()) / range.getLength() : 0.0;
    // The cap fades out as the value rises from 35 % to 90 % of the range; the last hundredth
    // of it would not show, so from there on none is drawn.
    const float visibility = 1.0f - juce::jlimit (0.0f, 1.0f, (float) ((proportion - 0.35) / 0.55));
    // A value at 62.5 % gives 1 − 0.275 / 0.55 = 0.5; at 90 % and above the result is 0.
    return visibility > 0.01f ? visibility : 0.0f;
}

void LookAndFeelRack::drawLinearSlider (juce::Graphics& g, int, int, int, int,
                                        float sliderPos, float, float, juce::Slider::SliderStyle,
                                        juce::Slider& slider)
{
    // The slider hands over the span its values run along (the scale, by getSliderLayout); the
    // picture is laid out over the whole box around it.
    const auto box = LookAndFeel_V4::getSliderLayout (slider).sliderBounds;
    const int x = box.getX(), y = box.getY(), width = box.getWidth(), height = box.getHeight();
    // The track's centre line sits 16 pixels above the box's bottom; ticks and numbers are placed
    // upwards from it.
    const float base = (float) (y + height - 16);
    const auto scale = faderScaleIn (box).toFloat();

    g.setFont (sansFont (7.5f));
    const auto scaleInk = ThemePalette::plateInk.withAlpha ((juce::uint8) 230);
    g.setColour (scaleInk);

    // 11 ticks labelled 0 to 100 in steps of 10 across the scale span, each with a 22-pixel label
    // box centred on its tick.
    for (int i = 0; i <= 10; ++i)
    {
        const float xi = scale.getX() + scale.getWidth() * (float) i / 10.0f;
        g.drawLine (xi, base - 19.0f, xi, base - 12.0f, 1.0f);
        g.drawText (juce::String (i * 10), juce::Rectangle<int> ((int) xi - 11, (int) (base - 30.0f), 22, 10),
                    juce::Justification::centred, true);
    }

    // The track spans the whole box less 4 pixels per side, wider than the scale, so that a cap at
    // either end still sits on it.
    const juce::Rectangle<float> track ((float) x + 4.0f, base - 3.5f, (float) width - 8.0f, 8.0f);
    g.setColour (ThemePalette::faderTrack);
    g.fillRoundedRectangle (track, 2.0f);
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x88));
    g.drawRoundedRectangle (track, 2.0f, 1.0f);

    // Clamped so that the cap never leaves the scale span.
    const float tx = juce::jlimit (scale.getX(), scale.getRight(), sliderPos);

    const float visibility = faderCapVisibility (slider);
    // The scale and track are already drawn, so a hidden cap leaves the bare fader.
    if (visibility <= 0.0f)
        return;

    // 26 pixels tall and centred on the track line.
    const juce::Rectangle<float> cap (tx - faderCapWidth / 2.0f, base - 13.0f, faderCapWidth, 26.0f);

    // The shadow fades with the cap; 119 / 255 matches the 0x77 shadow of the plate buttons.
    g.setColour (juce::Colours::black.withAlpha (visibility * 119.0f / 255.0f));
    g.fillRoundedRectangle (cap.translated (1.0f, 2.0f), 3.0f);

    g.setGradientFill (juce::ColourGradient (ThemePalette::plateFaceLight.withMultipliedAlpha (visibility), 0.0f, cap.getY(),
                                             ThemePalette::plateFaceDark.withMultipliedAlpha (visibility), 0.0f, cap.getBottom(), false));
    g.fillRoundedRectangle (cap, 3.0f);

    g.setColour (ThemePalette::plateInk.withAlpha (0.75f * visibility));
    g.drawRoundedRectangle (cap, 3.0f, 1.0f);
    // Three grip lines, 5 pixels apart, centred on the value.
    for (const float gx : { tx - 5.0f, tx, tx + 5.0f })
        g.drawLine (gx, cap.getY() + 5.0f, gx, cap.getY() + 21.0f, 1.0f);
}

//==============================================================================
void LookAndFeelRack::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                                        bool highlighted, bool)
{
    // Only the "lcdbutton" ID gets the LCD look; every other toggle is a rocker.
    if (hasId (button, "lcdbutton"))
        drawLcdToggle (g, button, highlighted);
    else
        drawRockerSwitch (g, button);
}

void LookAndFeelRack::drawLcdToggle (juce::Graphics& g, juce::ToggleButton& button, bool highlighted)
{
    // The button's own tickColourId if it sets one, otherwise the theme's LCD text colour.
    const auto tint = button.isColourSpecified (juce::ToggleButton::tickColourId)
                          ? button.findColour (juce::ToggleButton::tickColourId)
                          : ThemePalette::lcdText;

    float hue, saturation, brightness;
    tint.getHSB (hue, saturation, brightness);
    // Near-grey tints keep their low saturation so that the dim and mid shades gain no colour; the
    // others get fixed saturations at brightness 0.30 and 0.46.
    const bool grey = saturation < 0.15f;
    const auto alpha = tint.getFloatAlpha();
    const auto dimTint = juce::Colour::fromHSV (hue, grey ? saturation : 0.55f, 0.30f, alpha);
    const auto midTint = juce::Colour::fromHSV (hue, grey ? saturation : 0.50f, 0.46f, alpha);

    const float w = (float) button.getWidth(), h = (float) button.getHeight();
    // Inset by 1 and clamped at zero for very small buttons.
    const juce::Rectangle<float> window (1.0f, 1.0f, juce::jmax (w - 2.0f, 0.0f), juce::jmax (h - 2.0f, 0.0f));
    const bool on = button.getToggleState();

    // The face the caption is read on: the LCD, with the hover and selection tints over it.
    auto face = ThemePalette::lcdBackground;
    g.setColour (face);
    g.fillRoundedRectangle (window, 4.0f);

    if (highlighted)
    {
        g.setColour (tint.withAlpha (on ? 0.1f : 0.07f));
        g.fillRoundedRectangle (window, 4.0f);
        // face follows each overlay as it is painted (hover and on can stack), so the caption is
        // tested on the real blend.
        face = face.overlaidWith (tint.withAlpha (on ? 0.1f : 0.07f));
    }

    if (on)
    {
        g.setColour (tint.withAlpha (0.1f));
        g.fillRoundedRectangle (window, 4.0f);
        face = face.overlaidWith (tint.withAlpha (0.1f));
        g.setColour (tint.withAlpha (0.25f));
        // The glow ring is drawn on the full bounds, just outside the window.
        g.drawRoundedRectangle (0.0f, 0.0f, w, h, 5.0f, 2.0f);
    }

    // The theme scales the edge's strength through lcdButtonEdgeAlpha.
    g.setColour (on ? tint.withAlpha (0.9f * ThemePalette::lcdButtonEdgeAlpha)
                    : dimTint.withAlpha (0.75f * ThemePalette::lcdButtonEdgeAlpha));
    g.drawRoundedRectangle (window, 4.0f, 1.4f);

    // A tint that is too close to the face (a light grey on a light theme) keeps its hue.
    g.setColour (on ? withReadableLightness (tint, face, face, litControlTextContrast)
                    : withReadableLightness (midTint, face, face, controlTextContrast));
    g.setFont (sansFont (14.0f, true));
    g.drawText (button.getButtonText(), window, juce::Justification::centred, true);
}

void LookAndFeelRack::drawRockerSwitch (juce::Graphics& g, juce::ToggleButton& button)
{
    const float w = (float) button.getWidth(), h = (float) button.getHeight();
    // The rocker is at most 66 tall and leaves 22 pixels of height for the lamp: h = 60 gives s =
    // 38.
    const float s = juce::jmin (66.0f, h - 22.0f);
    // A 34-pixel rocker, centred horizontally.
    const float left = w * 0.5f - 17.0f;
    const float top = h * 0.5f - s * 0.5f;
    const float mid = top + s * 0.5f;
    const float bottom = top + s;
    const bool on = button.getToggleState();

    g.setColour (ThemePalette::switchWell);
    // The well frames the rocker by 4 pixels; the clamp keeps its height from going negative in a
    // short button.
    const juce::Rectangle<float> well (left - 4.0f, top - 4.0f, 42.0f, juce::jmax (s + 8.0f, 0.0f));
    g.fillRoundedRectangle (well, 7.0f);
    g.setColour (ThemePalette::flatStyle ? ThemePalette::switchWellEdge : juce::Colours::white.withAlpha ((juce::uint8) 0x24));
    g.drawRoundedRectangle (well, 7.0f, 1.0f);

    auto fillHalf = [&] (juce::Rectangle<float> area, float from, float to, bool raised)
    {
        g.setGradientFill (juce::ColourGradient (raised ? ThemePalette::rockerRaisedTop : ThemePalette::rockerSunkenTop, 0.0f, from,
                                                 raised ? ThemePalette::rockerRaisedBottom : ThemePalette::rockerSunkenBottom, 0.0f, to,
                                                 false));
        g.fillRoundedRectangle (area, 5.0f);
    };

    // Off: the upper half stands raised; on: the lower one.
    fillHalf ({ left, top, 34.0f, juce::jmax (s * 0.5f + 3.0f, 0.0f) }, top, mid, ! on);
    fillHalf ({ left, mid - 3.0f, 34.0f, juce::jmax (bottom - mid + 3.0f, 0.0f) }, mid, bottom, on);

    g.setColour (ThemePalette::switchWellEdge);
    g.drawRoundedRectangle (left, top, 34.0f, s, 5.0f, 1.4f);
    g.drawLine (left + 1.0f, mid, left + 33.0f, mid, 1.2f);

    g.setFont (sansFont (11.0f, true));
    const auto ink = ThemePalette::textPrimary.withAlpha ((juce::uint8) 230);
    // Each label is tested against both ends of its own half's gradient.
    auto inkOnHalf = [&ink] (bool raised)
    {
        return withReadableLightness (ink, raised ? ThemePalette::rockerRaisedTop : ThemePalette::rockerSunkenTop,
                                      raised ? ThemePalette::rockerRaisedBottom : ThemePalette::rockerSunkenBottom, controlTextContrast);
    };
    g.setColour (inkOnHalf (! on));
    g.drawText ("I", juce::Rectangle<float> (left, top, 34.0f, s * 0.5f).toNearestInt(), juce::Justification::centred, false);
    g.setColour (inkOnHalf (on));
    g.drawText ("O", juce::Rectangle<float> (left, mid, 34.0f, bottom - mid).toNearestInt(), juce::Justification::centred, false);

    const juce::Rectangle<float> lamp (left + 12.0f, bottom + 12.0f, 10.0f, 10.0f);

    if (on)
    {
        // Non-flat themes get a 17-pixel halo around the 10-pixel lamp.
        if (! ThemePalette::flatStyle)
        {
            g.setColour (ThemePalette::switchLampOn.withAlpha ((juce::uint8) 0x59));
            g.fillEllipse (left + 8.5f, bottom + 8.5f, 17.0f, 17.0f);
        }
        g.setColour (ThemePalette::switchLampOn);
    }
    else
    {
        g.setColour (ThemePalette::switchLampOff);
    }
    g.fillEllipse (lamp);

    // The lamp's specular dot is bright when on and barely there when off.
    g.setColour (juce::Colours::white.withAlpha (on ? 0.5f : 0.08f));
    g.fillEllipse (left + 14.0f, bottom + 14.0f, 4.0f, 4.0f);
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x99));
    g.drawEllipse (lamp, 1.0f);
}

//==============================================================================
void LookAndFeelRack::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                            bool highlighted, bool down)
{
    // Dispatches on the component ID; any other button falls through to the plate, which ignores
    // the backgroundColour argument.
    const float w = (float) button.getWidth(), h = (float) button.getHeight();
    const float cx = w * 0.5f, cy = h * 0.5f;

    // Only the step arrows and icon buttons draw this hover or press veil.
    auto drawVeil = [&]
    {
        if (down || highlighted)
        {
            g.setColour (ThemePalette::buttonEdge.withAlpha (down ? 0.5f : 0.3f));
            g.fillRoundedRectangle (0.0f, 0.0f, w, h, 4.0f);
        }
    };

    if (hasId (button, "steparrow"))
    {
        drawVeil();

        juce::Path arrow;
        // The text "up" selects the upward triangle, and any other text points down;
        // drawButtonText never prints it.
        if (button.getButtonText() == "up")
            arrow.addTriangle (cx - 6.0f, cy + 3.5f, cx + 6.0f, cy + 3.5f, cx, cy - 4.5f);
        else
            arrow.addTriangle (cx - 6.0f, cy - 3.5f, cx + 6.0f, cy - 3.5f, cx, cy + 4.5f);

        // Dimmed against the panel's top colour, so the arrow is darkened when that panel is
        // bright.
        g.setColour (limitBrightness (ThemePalette::lcdText, ThemePalette::panelGradientTop));
        g.fillPath (arrow);
        return;
    }

    if (hasId (button, "iconbtn"))
    {
        drawVeil();

        // The text "redo" mirrors the arc and its head; any other text draws undo, and d flips the
        // head's offsets horizontally.
        const bool redo = button.getButtonText() == "redo";
        const float from = redo ? -2.2f : 2.2f;
        const float to = redo ? 1.9f : -1.9f;
        const float d = redo ? -1.0f : 1.0f;

        juce::Path arc;
        arc.addCentredArc (cx, cy, 6.5f, 6.5f, 0.0f, from, to, true);
        g.setColour (ThemePalette::iconStroke);
        g.strokePath (arc, juce::PathStrokeType (1.7f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

        // The arrowhead is placed at the arc's end point.
        const auto end = onCircle (cx, cy, 6.5f, to);
        juce::Path head;
        head.addTriangle (end, end + juce::Point<float> (4.5f * d, -1.0f), end + juce::Point<float> (d, 4.8f));
        g.fillPath (head);
        return;
    }

    if (hasId (button, "textlabel"))
    {
        // A toggling button that is off drops to 28 % opacity, and hovering multiplies that by
        // 0.7, to 0.196; the colour is then moved in lightness until it reads.
        float opacity = button.getClickingTogglesState() && ! button.getToggleState() ? 0.28f : 1.0f;
        if (highlighted)
            opacity *= 0.7f;

        g.setFont (sansFont (13.0f, true));
        // Switched off it fades, but stays readable on the plate.
        g.setColour (withReadableLightness (ThemePalette::plateInk.withAlpha (opacity), ThemePalette::plateFaceLight, ThemePalette::plateFace,
                                            controlTextContrast));
        // The label passes through spaceLetters before it is drawn.
        g.drawText (spaceLetters (button.getButtonText()), button.getLocalBounds(), juce::Justification::centred, false);
        return;
    }

    if (hasId (button, "eraseicon"))
    {
        // Press, hover and idle opacities; the icon is tilted by −0.5 radians.
        const float alpha = down ? 0.55f : (highlighted ? 1.0f : 0.85f);
        const auto transform = juce::AffineTransform::rotation (-0.5f).translated (cx, cy);

        juce::Path body;
        body.addRoundedRectangle (-9.0f, -5.5f, 18.0f, 11.0f, 1.6f);
        g.setColour (ThemePalette::plateInk.withMultipliedAlpha (alpha));
        g.fillPath (body, transform);

        // A line across the body, in plate face, splits it into two parts.
        juce::Line<float> band (2.0f, -5.5f, 2.0f, 5.5f);
        band.applyTransform (transform);
        g.setColour (ThemePalette::plateFace.withMultipliedAlpha (alpha));
        g.drawLine (band, 1.2f);
        return;
    }

    // A cream plate button.
    const float pw = juce::jmax (w - 1.0f, 0.0f), ph = juce::jmax (h - 1.0f, 0.0f);

    // A drop shadow offset by 1 right and 2 down.
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x77));
    g.fillRoundedRectangle (1.0f, 2.0f, pw, ph, 3.0f);

    // The top colour follows the state, and the fill always fades to the dark plate face at the
    // bottom.
    const auto face = down ? ThemePalette::plateFaceDark : (highlighted ? ThemePalette::plateFaceLight : ThemePalette::plateFace);
    g.setGradientFill (juce::ColourGradient (face, 0.0f, 0.5f, ThemePalette::plateFaceDark, 0.0f, ph + 0.5f, false));
    g.fillRoundedRectangle (0.5f, 0.5f, pw, ph, 3.0f);

    g.setColour (ThemePalette::plateInk.withAlpha (0.6f));
    g.drawRoundedRectangle (0.5f, 0.5f, pw, ph, 3.0f, 1.0f);
}

void LookAndFeelRack::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // These IDs already drew themselves in the background pass: three without text and "textlabel"
    // with its own.
    for (const auto* id : { "iconbtn", "eraseicon", "textlabel", "steparrow" })
        if (hasId (button, id))
            return;

    g.setFont (sansFont (10.5f, true));
    g.setColour (ThemePalette::plateInk);
    g.drawText (button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, true);
}

//==============================================================================
void LookAndFeelRack::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox&)
{
    // Only the LCD field and its border are drawn; the arrow and button-area arguments go unused.
    g.setColour (ThemePalette::lcdBackground);
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 3.0f);
    g.setColour (ThemePalette::lcdBorder);
    g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax ((float) width - 1.0f, 0.0f), juce::jmax ((float) height - 1.0f, 0.0f), 3.0f, 1.2f);
}

juce::Font LookAndFeelRack::getComboBoxFont (juce::ComboBox&)
{
    return sansFont (15.0f, true);
}

juce::Font LookAndFeelRack::getPopupMenuFont()
{
    return sansFont (14.0f);
}
