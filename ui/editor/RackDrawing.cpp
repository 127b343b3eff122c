/*
 * Draws the rack's static parts (panels, plates, screws and grain) as well as its meters and
 * readouts, coloured from ThemePalette at the time of each call. Grain comes from a generator
 * seeded by the area's position, so repeated paints and cached images match. rowPanelFaces and
 * drawRowPanel share the switched-off veil, which lets drawDbReadout pick its text colour against
 * the faces actually under it.
 */
#include "RackDrawing.h"

#include "ColourFunctions.h"
#include "TextFunctions.h"
#include "ThemePalette.h"

namespace morva::rackdraw
{

using morva::look::monoFont;
using morva::look::sansFont;

juce::Colour alphaTimes (juce::Colour c, float f)
{
    // Alpha 200 with f 0.5 gives 100; with f 2, the 400 is capped at 255.
    return c.withAlpha ((juce::uint8) juce::jmin (255, juce::roundToInt (c.getAlpha() * f)));
}

void drawGrainLines (juce::Graphics& g, juce::Rectangle<float> area, bool strong)
{
    if (ThemePalette::flatStyle)
        return;

    // One line per 3 pixels of height, truncated: 64 pixels give 21 lines, and under 3 pixels give
    // none.
    const int count = (int) (area.getHeight() / 3.0f);
    if (count <= 0)
        return;

    // The seed depends only on the area's integer position, so the same area always gets the same
    // lines.
    juce::Random random ((juce::int64) (int) area.getY() * 7919 + (juce::int64) (int) area.getX());
    for (int i = 0; i < count; ++i)
    {
        const int y = (int) (area.getY() + area.getHeight() * random.nextFloat());
        // Each 1-pixel strip is white or black at alpha 0.012 to 0.032, scaled by 0.8 for the
        // weaker kind.
        float alpha = 0.012f + 0.02f * random.nextFloat();
        if (! strong)
            alpha *= 0.8f;
        g.setColour ((random.nextBool() ? juce::Colours::white : juce::Colours::black).withAlpha (alpha));
        if (area.getWidth() > 0.0f)
            g.fillRect (juce::Rectangle<float> (area.getX(), (float) y, area.getWidth(), 1.0f));
    }
}

void drawScrew (juce::Graphics& g, float cx, float cy)
{
    if (! ThemePalette::drawsScrews)
        return;

    const juce::Rectangle<float> head (cx - 4.5f, cy - 4.5f, 9.0f, 9.0f);
    // A 9-pixel head lit by a radial gradient centred 3 pixels up and left of its middle, with the
    // slot drawn as a diagonal line.
    g.setGradientFill ({ ThemePalette::screwHighlight, cx - 3.0f, cy - 3.0f, ThemePalette::screwShade, cx + 3.0f, cy + 3.0f, true });
    g.fillEllipse (head);
    g.setColour (ThemePalette::screwEdge.withAlpha ((juce::uint8) 230));
    g.drawEllipse (head, 0.8f);
    g.drawLine (cx - 3.0f, cy + 1.2f, cx + 3.0f, cy - 1.2f, 1.1f);
}

namespace
{
const juce::Colour switchedOffVeil = juce::Colours::black.withAlpha ((juce::uint8) 97);
} // namespace

std::pair<juce::Colour, juce::Colour> rowPanelFaces (bool unitOn)
{
    if (unitOn)
        return { ThemePalette::controlFace, ThemePalette::dialogBackground };
    // A switched-off row's two ends are the same colours seen through the veil that drawRowPanel
    // lays over the left part of the row.
    return { ThemePalette::controlFace.overlaidWith (switchedOffVeil), ThemePalette::dialogBackground.overlaidWith (switchedOffVeil) };
}

void drawRowPanel (juce::Graphics& g, juce::Rectangle<int> row, bool unitOn)
{
    const float x = (float) row.getX(), width = (float) row.getWidth();
    // The panel starts 1.5 pixels below the row's top and is 3 pixels shorter. Row 64..201 gives a
    // panel from 65.5 to 199.5, and the 3-pixel strip filled below it forms the gap to the next
    // row.
    const juce::Rectangle<float> panel (x, (float) row.getY() + 1.5f, width, juce::jmax ((float) row.getHeight() - 3.0f, 0.0f));

    g.setGradientFill ({ ThemePalette::controlFace, 0.0f, panel.getY(), ThemePalette::dialogBackground, 0.0f, panel.getBottom(), false });
    g.fillRect (panel);
    drawGrainLines (g, panel, false);

    g.setColour (ThemePalette::buttonEdge.withAlpha ((juce::uint8) 115));
    g.drawLine (x, panel.getY() + 1.0f, x + width, panel.getY() + 1.0f, 1.0f);

    // The separator at x 110 stops 8 pixels short of both ends, so a 34-pixel folded row gets 15
    // pixels of it and a very low panel gets none.
    const float separatorHeight = (panel.getBottom() - 8.0f) - (panel.getY() + 8.0f);
    if (separatorHeight > 0.0f)
    {
        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 89));
        g.fillRect (juce::Rectangle<float> (110.0f, panel.getY() + 8.0f, 1.0f, separatorHeight));
    }

    g.setColour (ThemePalette::windowBackground);
    g.fillRect (juce::Rectangle<float> (x, panel.getBottom(), width, 3.0f));

    if (! unitOn)
    {
        g.setColour (switchedOffVeil);
        // The veil reaches only to x 726, and its width is clamped to nothing for a row starting
        // further right.
        g.fillRect (juce::Rectangle<float> (x, panel.getY(), juce::jmax (726.0f - x, 0.0f), panel.getHeight()));
    }
}

void drawPlate (juce::Graphics& g, juce::Rectangle<int> plate)
{
    const auto r = plate.toFloat();
    if (! ThemePalette::flatStyle)
    {
        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 153));
        g.fillRoundedRectangle (r.getX() - 1.0f, r.getY() + 0.5f, juce::jmax (r.getWidth() + 2.0f, 0.0f),
                                juce::jmax (r.getHeight() + 2.0f, 0.0f), 4.0f);
    }

    g.setGradientFill ({ ThemePalette::plateFaceLight, r.getX(), r.getY(), ThemePalette::plateFace, r.getX(), r.getBottom(), false });
    g.fillRoundedRectangle (r, 4.0f);
    drawGrainLines (g, { r.getX() + 3.0f, r.getY() + 3.0f, juce::jmax (r.getWidth() - 6.0f, 0.0f), juce::jmax (r.getHeight() - 6.0f, 0.0f) }, true);

    g.setColour (ThemePalette::plateFaceDark);
    g.drawRoundedRectangle (r, 4.0f, 1.2f);

    if (! ThemePalette::flatStyle)
    {
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 89));
        g.drawLine (r.getX() + 4.0f, r.getY() + 1.2f, r.getRight() - 4.0f, r.getY() + 1.2f, 1.0f);
    }

    drawScrew (g, r.getX() + 11.0f, r.getY() + 11.0f);
    drawScrew (g, r.getRight() - 11.0f, r.getY() + 11.0f);
    drawScrew (g, r.getX() + 11.0f, r.getBottom() - 11.0f);
    drawScrew (g, r.getRight() - 11.0f, r.getBottom() - 11.0f);
}

void drawSegmentMeter (juce::Graphics& g, juce::Rectangle<int> meter, float level, bool lit)
{
    const auto r = meter.toFloat();
    g.setColour (ThemePalette::meterBackground);
    g.fillRoundedRectangle (r, 2.0f);
    g.setColour (juce::Colours::black);
    g.drawRoundedRectangle (r, 2.0f, 1.0f);

    // One segment per 8 pixels after a 3-pixel margin on each side, so a 166-pixel meter gets 20
    // segments, each 6 pixels wide.
    const int n = (int) ((meter.getWidth() - 6) * 0.125);
    // Level is clamped to 0..1 and rounded to whole segments; an unlit meter shows every segment
    // off.
    const int litCount = lit ? juce::roundToInt ((float) n * juce::jlimit (0.0f, 1.0f, level)) : 0;
    for (int i = 0; i < n; ++i)
    {
        const float f = (float) i / (float) n;
        juce::Colour c = ThemePalette::meterOff;
        // Colour follows the segment's place i/n, not the level. Of 20 segments, 12 to 14 are
        // yellow, 15 to 17 orange, and 18 and 19 red.
        if (i < litCount)
            c = f > 0.88f ? ThemePalette::meterRed
              : f > 0.72f ? ThemePalette::meterOrange
              : f > 0.58f ? ThemePalette::meterYellow
                          : ThemePalette::meterGreen;
        g.setColour (c);
        g.fillRect (juce::Rectangle<float> (r.getX() + 3.0f + 8.0f * (float) i, r.getY() + 3.0f, 6.0f, r.getHeight() - 6.0f));
    }
}

void drawMeterScale (juce::Graphics& g, juce::Rectangle<int> meter, std::initializer_list<int> ticks, float low, float high)
{
    g.setColour (ThemePalette::textSecondary);
    g.setFont (sansFont (8.5f));
    const auto r = meter.toFloat();
    for (int v : ticks)
    {
        // v maps linearly from low..high onto the meter, less 4 pixels on each side. With low -60,
        // high 0, x 100 and width 168, the value -30 lands at 184.
        const float px = ((float) v - low) / (high - low) * (r.getWidth() - 8.0f) + r.getX() + 4.0f;
        g.drawLine (px, r.getBottom() + 2.0f, px, r.getBottom() + 6.0f, 1.0f);
        // The label box is 24 pixels wide and centred under its 4-pixel tick.
        g.drawText (juce::String (v), juce::Rectangle<int> ((int) px - 12, meter.getBottom() + 7, 24, 10),
                    juce::Justification::centred, true);
    }
}

void drawSpacedLabel (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& text, float alphaFactor)
{
    g.setColour (alphaTimes (ThemePalette::plateInk, alphaFactor));
    g.setFont (sansFont (13.0f, true));
    g.drawText (spaceLetters (text), area, juce::Justification::centred, true);
}

void drawMeterCaption (juce::Graphics& g, juce::Rectangle<int> meter, const juce::String& text)
{
    g.setColour (ThemePalette::meterCaption);
    g.setFont (sansFont (11.5f, true));
    // A 36-pixel box that ends 6 pixels left of the meter, with the text right-aligned.
    g.drawText (text, juce::Rectangle<int> (meter.getX() - 42, meter.getY(), 36, meter.getHeight()),
                juce::Justification::centredRight, true);
}

juce::String dbReadoutText (float valueDb)
{
    // -12.34 gives "-12.3 dB", and exactly -59 already gives "-inf dB".
    return (valueDb > -59.0f ? juce::String (valueDb, 1) : juce::String ("-inf")) + " dB";
}

void drawDbReadout (juce::Graphics& g, juce::Rectangle<int> area, float valueDb, bool unitOn)
{
    // Levels are read with the unit off too, on its veiled panel.
    const auto [top, bottom] = rowPanelFaces (unitOn);
    // lcdText is first limited against controlFace, then given a lightness readable against both
    // ends of the panel's fill.
    g.setColour (withReadableLightness (limitBrightness (ThemePalette::lcdText, ThemePalette::controlFace), top, bottom, litControlTextContrast));
    g.setFont (monoFont (11.5f, true));
    g.drawText (dbReadoutText (valueDb), area, juce::Justification::centredRight, true);
}

} // namespace morva::rackdraw
