// Everything of the rack that is not a child widget: header, row panels and plates, unit titles,
// the trim LCD and meter, the stereo mode display, the limiter's meters and readouts, flashes.

#include "MORVAEditor.h"

#include "ColourFunctions.h"
#include "MORVAProcessor.h"
#include "PaintCache.h"
#include "RackDrawing.h"
#include "RackRows.h"
#include "TextFunctions.h"
#include "ThemePalette.h"

using namespace morva::rackdraw;
using morva::look::monoFont;
using morva::look::sansFont;
using morva::rack::nearest;
using morva::rack::numRows;

namespace
{
// The names are indexed by the stereo mode stepper's value, rounded and clamped to 0 to 7.
const char* const stereoModeNames[] { "INIT", "MASTER", "MONO", "VOX", "LESS VOX", "STRINGS", "LEAD1", "LEAD2" };

} // namespace

void MORVAEditor::paint (juce::Graphics& g)
{
    // Each unit's switch is read once per paint and shared by the background layer and the row
    // blocks.
    const bool trimOn = isParamOn ("trim_on"), stOn = isParamOn ("st_on"), eqOn = isParamOn ("eq_on"),
               compOn = isParamOn ("comp_on"), limOn = isParamOn ("lim_on");

    // Row backgrounds.
    const struct { int row; bool on; juce::Rectangle<int> plate; } rows[] {
        { 0, trimOn, { 732, 68, 243, 129 } }, { 4, stOn, { 732, 517, 243, 150 } }, { 2, eqOn, { 732, 205, 243, 144 } },
        { 3, compOn, { 732, 357, 243, 152 } }, { 5, limOn, { 732, 675, 243, 148 } },
    };

    // The window, the header band and the shown rows' panels and plates do not move between
    // repaints: they come from one layer, drawn anew when the folds, the switches, the size,
    // the zoom or the theme change. Nothing else of the header reaches into the rows.
    juce::uint64 layerKey = (juce::uint64) getHeight();
    // Each row contributes (foldedHeightAbove + 1) × 2 when shown and 0 when hidden, plus 1 when
    // on. The +1 keeps "shown with nothing folded above" apart from "hidden". For example, an
    // unfolded top row that is on gives 3, and a hidden row that is on gives 1. The 1000003
    // multiplier mixes the rows into one key.
    for (const auto& r : rows)
        layerKey = layerKey * 1000003u + (juce::uint64) (folding.isShown (r.row) ? getFoldedHeightAbove (r.row) + 1 : 0) * 2u
                   + (r.on ? 1u : 0u);
    // The closure captures rows by reference and uses it to paint the window, the header band and
    // each shown row's panel and plate.
    backgroundLayer.draw (g, getLocalBounds().toFloat(), layerKey, [this, &rows] (juce::Graphics& layer)
    {
        layer.fillAll (ThemePalette::windowBackground);

        layer.setGradientFill ({ ThemePalette::panelGradientTop, 0.0f, 0.0f, ThemePalette::panelGradientBottom, 0.0f, 64.0f, false });
        // The header band is 64 pixels high, the full 980 wide, with a vertical gradient and grain
        // lines over it.
        layer.fillRect (0, 0, 980, 64);
        drawGrainLines (layer, { 0.0f, 0.0f, 980.0f, 64.0f }, false);

        for (const auto& r : rows)
        {
            if (! folding.isShown (r.row))
                continue;
            juce::Graphics::ScopedSaveState state (layer);
            // Shown rows are shifted up by the folded height above them, the same offset
            // foldChildren gives their widgets.
            layer.addTransform (juce::AffineTransform::translation (0.0f, (float) -getFoldedHeightAbove (r.row)));
            drawRowPanel (layer, rackRowRect (r.row), r.on);
            drawPlate (layer, r.plate);
        }
    });

    if (titleLogoImage.isValid())
    {
        // Filling through an image's alpha runs over the whole clip region: keep it to the logo.
        juce::Graphics::ScopedSaveState logoClip (g);
        g.reduceClipRegion (30, 5, 59, 54);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.setColour (ThemePalette::accent);
        // The final true fills the image's alpha with the current colour, so the logo is tinted
        // with the accent.
        g.drawImageWithin (titleLogoImage, 30, 5, 59, 54, juce::RectanglePlacement::centred, true);
    }

    const auto wordmark = getLayoutRect ("titleWordmark");
    g.setColour (ThemePalette::titleText);
    g.setFont (sansFont (9.0f, true));
    // The small line starts 2 pixels right of the wordmark and overlaps its bottom 2 pixels.
    g.drawText ("v1.28.30", juce::Rectangle<int> (wordmark.getX() + 2, wordmark.getBottom() - 2, 90, 11),
                juce::Justification::centredLeft, true);
    g.setFont (sansFont (27.0f, true));
    g.setColour (ThemePalette::accent);
    g.drawText ("M O R V A ", wordmark, juce::Justification::centredLeft, true);

    compare.paint (g);

    // These two pixels at y 62 are cleared after the header content, so nothing drawn before
    // reaches past the band's lower edge.
    g.setColour (ThemePalette::windowBackground);
    g.fillRect (0, 62, 980, 2);

    // The saved state undoes the translation after each row, and a folded row draws nothing.
    auto rowBlock = [this, &g] (int row, auto&& draw)
    {
        if (! folding.isShown (row))
            return;
        juce::Graphics::ScopedSaveState state (g);
        g.addTransform (juce::AffineTransform::translation (0.0f, (float) -getFoldedHeightAbove (row)));
        draw();
    };

    // Power labels.
    const std::pair<int, const char*> powerLabels[] { { 0, "trimPowerLabel" }, { 2, "eqPowerLabel" }, { 3, "ottPowerLabel" },
                                                      { 4, "stPowerLabel" }, { 5, "limPowerLabel" } };
    for (const auto& [row, name] : powerLabels)
        rowBlock (row, [&, name = name] {
            g.setColour (ThemePalette::textSecondary);
            g.setFont (sansFont (10.0f, true));
            g.drawText (spaceLetters ("POWER"), getLayoutRect (name), juce::Justification::centred, true);
        });

    // Trim.
    rowBlock (0, [&] {
        unitHeaders.paintTitle (g, 74, "TRIM");
        const auto lcd = getLayoutRect ("trimLcdPanel").toFloat();
        g.setColour (ThemePalette::lcdBackground);
        g.fillRoundedRectangle (lcd, 4.0f);
        g.setColour (ThemePalette::lcdBorder);
        g.drawRoundedRectangle (lcd, 4.0f, 1.4f);

        g.setColour (trimOn ? alphaTimes (ThemePalette::lcdText, 0.85f) : ThemePalette::lcdTextDim);
        g.setFont (sansFont (10.5f, true));
        g.drawText ("AUTO PEAK CONTROL", lcd.withY (lcd.getY() + 7.0f).withHeight (12.0f), juce::Justification::centred, true);

        const float total = processor.published.trimTotalDb.load();
        // Positive totals get an explicit plus sign, and zero reads "+0.0 dB". For example, 2.04
        // gives "+2.0 dB" and -3.46 gives "-3.5 dB".
        const auto value = (total >= 0.0f ? "+" : "") + juce::String (total, 1) + " dB";
        const auto valueArea = lcd.withY (lcd.getY() + 20.0f).withHeight (40.0f);
        // With trim on, a faint 30-point copy lies behind the 28-point value as a glow. With trim
        // off, only the dim value is drawn.
        if (trimOn)
        {
            g.setColour (ThemePalette::lcdText.withAlpha (0.25f));
            g.setFont (monoFont (30.0f, true));
            g.drawText (value, valueArea, juce::Justification::centred, true);
            g.setColour (ThemePalette::lcdText);
        }
        else
        {
            g.setColour (ThemePalette::lcdTextDim);
        }
        g.setFont (monoFont (28.0f, true));
        g.drawText (value, valueArea, juce::Justification::centred, true);

        const auto meter = getLayoutRect ("trimPeakMeter");
        // The PEAK caption switches to the alert colour while trimFlash is above 0.4 and trim is
        // on.
        g.setColour (trimOn && processor.published.trimFlash.load() > 0.4f ? ThemePalette::alertText : ThemePalette::textSecondary);
        g.setFont (sansFont (10.5f, true));
        g.drawText ("PEAK", juce::Rectangle<int> (meter.getX(), meter.getY() - 18, meter.getWidth(), 12), juce::Justification::centredLeft, true);
        // The fraction maps -30 dB to 0 and 0 dB to 1. For example, -6 dB gives 0.8.
        drawSegmentMeter (g, meter, (outMeter[3] + 30.0f) / 30.0f, trimOn);
        drawMeterScale (g, meter, { -30, -20, -10, -6, -3, 0 }, -30.0f, 0.0f);
        drawSpacedLabel (g, getLayoutRect ("trimLabel"), "TRIM", trimOn ? 1.0f : 0.45f);
    });

    // Stereo.
    rowBlock (4, [&] {
        unitHeaders.paintTitle (g, 522, "MRV-S2");

        const auto slot = getLayoutRect ("stSlotD").reduced (1).toFloat();
        g.setColour (ThemePalette::lcdBackground);
        g.fillRoundedRectangle (slot, 4.0f);
        const auto c1 = ThemePalette::stereoTintB.withSaturation (0.55f);
        const auto c2 = c1.withBrightness (0.3f);
        g.setColour (c2.withAlpha (stereoMemoryPage ? 1.0f : 0.75f));
        g.drawRoundedRectangle (slot, 4.0f, 1.4f);
        // The six small dots are bright while the memory page is active and dim otherwise.
        g.setColour (stereoMemoryPage ? ThemePalette::stereoTintB.withAlpha (0.9f) : c2);
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 3; ++i)
                g.fillRoundedRectangle (slot.getCentreX() - 10.5f + 7.5f * (float) i, slot.getCentreY() - 5.5f + 7.0f * (float) j, 5.5f, 4.5f, 1.0f);

        drawSpacedLabel (g, { 793, 531, 121, 15 }, "MODE", stOn ? 1.0f : 0.45f);

        const juce::Rectangle<float> display (798.0f, 627.0f, 110.0f, 20.0f);
        g.setColour (ThemePalette::lcdBackground);
        g.fillRoundedRectangle (display, 3.0f);
        g.setColour (ThemePalette::lcdBorder);
        g.drawRoundedRectangle (display, 3.0f, 1.0f);
        g.setColour (ThemePalette::lcdText);
        g.setFont (monoFont (13.0f, true));
        g.drawText (stereoModeNames[juce::jlimit (0, 7, juce::roundToInt (stModeStepper.getValue()))], display,
                    juce::Justification::centred, true);
    });

    // Tone stage.
    rowBlock (2, [&] { unitHeaders.paintTitle (g, 210, "MRV-EQ"); });

    // Compressor.
    rowBlock (3, [&] {
        unitHeaders.paintTitle (g, 360, "MORVA");
        g.setColour (juce::Colours::white.withAlpha (0.1f));
        // These two faint vertical lines separate the three band columns, which start at x 162,
        // 354 and 546.
        g.fillRect (325, 410, 1, 95);
        g.fillRect (517, 410, 1, 95);

        const auto label = getLayoutRect ("duzurLabel");
        g.setColour (alphaTimes (ThemePalette::plateInk, compOn ? 1.0f : 0.45f));
        const auto partA = spaceLetters ("DUZUR");
        const juce::String partB (" !");
        const auto fontA = sansFont (13.0f, true);
        const auto fontB = juce::Font (juce::FontOptions (13.0f, juce::Font::bold | juce::Font::italic));
        const float wA = morva::rackdraw::cachedStringWidth (fontA, partA);
        const float wB = morva::rackdraw::cachedStringWidth (fontB, partB);
        // Both parts are measured so the pair is centred as one: x0 = label x + (label width - (wA
        // + wB)) / 2. The italic part starts at x0 + wA.
        const float x0 = (float) label.getX() + ((float) label.getWidth() - (wA + wB)) / 2.0f;
        g.setFont (fontA);
        g.drawText (partA, juce::Rectangle<int> ((int) x0, label.getY(), (int) wA + 2, 15), juce::Justification::centredLeft, false);
        g.setFont (fontB);
        g.drawText (partB, juce::Rectangle<int> ((int) (x0 + wA), label.getY(), (int) wB + 2, 15), juce::Justification::centredLeft, false);
    });

    // Limiter.
    rowBlock (5, [&] {
        unitHeaders.paintTitle (g, 679, "MRV-L2");
        const juce::Rectangle<int> inMeter (198, 702, 447, 20), grMeter (198, 744, 447, 20), outMeterArea (198, 786, 447, 20);
        drawMeterCaption (g, inMeter, "IN");
        drawMeterCaption (g, grMeter, "GR");
        drawMeterCaption (g, outMeterArea, "OUT");
        drawSegmentMeter (g, inMeter, (outMeter[0] + 30.0f) / 30.0f, true);

        // Gain reduction grows from the right on a square-root scale.
        const auto gr = grMeter.toFloat();
        g.setColour (ThemePalette::meterBackground);
        g.fillRoundedRectangle (gr, 2.0f);
        g.setColour (juce::Colours::black);
        g.drawRoundedRectangle (gr, 2.0f, 1.0f);
        // With a width of 447 there are (447 - 6) × 0.125 = 55 segments, each 6 pixels wide on an
        // 8-pixel pitch.
        const int n = (int) ((grMeter.getWidth() - 6) * 0.125);
        // outMeter[1] is read as negative dB of reduction and clamped to 0 to 12 dB. For example,
        // -3 dB gives 0.25, whose square root of 0.5 lights about 27 or 28 of the 55 segments.
        const float level = juce::jlimit (0.0f, 1.0f, -outMeter[1] / 12.0f);
        const float held = juce::jlimit (0.0f, 1.0f, -grHoldDb / 12.0f);
        const int lit = limOn ? nearest ((float) n * std::sqrt (level)) : 0;
        const int peak = limOn ? nearest ((float) n * std::sqrt (held)) : 0;
        for (int i = 0; i < n; ++i)
        {
            const float t = ((float) i + 0.5f) / (float) n;
            // The segment's depth d = 12t², taken at its centre, picks its colour: green below 5
            // dB, orange below 7 dB, and the hot colour beyond.
            const float d = 12.0f * t * t;
            const auto zone = d < 5.0f ? ThemePalette::meterGreen : d < 7.0f ? ThemePalette::meterOrange : ThemePalette::reductionHot;
            juce::Colour c = ThemePalette::meterOff;
            // Lit segments and the single held-peak segment get full colour. The rest keep a faint
            // 0.14 alpha of their zone, and all segments are off-coloured while the limiter is
            // off.
            if (limOn)
                c = (i < lit || (peak > 0 && i == peak - 1)) ? zone : zone.withAlpha (0.14f);
            g.setColour (c);
            // Index 0 is the rightmost segment. For example, it lands at x = 198 + 3 + 8 × 54 =
            // 633, so the reduction grows leftward.
            g.fillRect (gr.getX() + 3.0f + 8.0f * (float) (n - 1 - i), gr.getY() + 3.0f, 6.0f, gr.getHeight() - 6.0f);
        }

        drawSegmentMeter (g, outMeterArea, (outMeter[2] + 30.0f) / 30.0f, true);
        drawDbReadout (g, getLayoutRect ("limValIn"), outMeter[0]);

        // The held reduction turns to the alert colour once it is deeper than -0.05 dB with the
        // limiter on.
        g.setColour (limOn && grHoldDb < -0.05f ? ThemePalette::lcdTextAlert : ThemePalette::lcdTextDim);
        g.setFont (monoFont (11.5f, true));
        g.drawText (juce::String (grHoldDb, 1) + " dB", getLayoutRect ("limValGr"), juce::Justification::centredRight, true);
        drawDbReadout (g, getLayoutRect ("limValOut"), outMeter[2]);

        g.setColour (ThemePalette::textSecondary);
        g.setFont (sansFont (8.5f));
        for (int v : { 0, -1, -3, -6, -12 })
        {
            // The ticks use the same square-root scale as the segments. For example, -3 sits
            // halfway: 641 - 439 × 0.5 = 421.5.
            const float px = (gr.getRight() - 4.0f) - (gr.getWidth() - 8.0f) * std::sqrt ((float) -v / 12.0f);
            g.drawLine (px, gr.getBottom() + 2.0f, px, gr.getBottom() + 6.0f, 1.0f);
            g.drawText (juce::String (v), juce::Rectangle<int> ((int) px - 12, grMeter.getBottom() + 7, 24, 10), juce::Justification::centred, true);
        }
        drawMeterScale (g, outMeterArea, { -30, -24, -18, -12, -6, 0 }, -30.0f, 0.0f);
        drawSpacedLabel (g, getLayoutRect ("limGainLabel"), "GAIN", limOn ? 1.0f : 0.45f);
        drawSpacedLabel (g, getLayoutRect ("limOutLabel"), "OUT", 1.0f);
    });

    // Twinkles.
    if (ThemePalette::drawsPanelDots)
    {
        for (auto p : { juce::Point<int> (330, 53), { 625, 12 }, { 560, 80 }, { 160, 216 }, { 705, 526 } })
        {
            // Dots in the header are drawn as they are. The others follow their row's fold, the
            // same way foldChildren moves widgets, and are skipped when the row is hidden.
            if (p.y >= morva::rack::headerHeight)
            {
                bool hidden = false;
                for (int r = 0; r < numRows; ++r)
                {
                    const auto row = rackRowRect (r);
                    if (row.getHeight() > 0 && row.getY() <= p.y && p.y < row.getBottom())
                    {
                        hidden = ! folding.isShown (r);
                        p.y -= getFoldedHeightAbove (r);
                        break;
                    }
                }
                if (hidden)
                    continue;
            }
            const auto c = p.toFloat();
            g.setColour (juce::Colours::white.withAlpha (0.16f));
            g.fillEllipse (c.x - 3.0f, c.y - 3.0f, 6.0f, 6.0f);
            g.setColour (juce::Colours::white.withAlpha (0.75f));
            g.fillEllipse (c.x - 1.0f, c.y - 1.0f, 2.0f, 2.0f);
            g.setColour (juce::Colours::white.withAlpha (0.45f));
            g.drawLine (c.x - 3.4f, c.y, c.x + 3.4f, c.y, 0.7f);
            g.drawLine (c.x, c.y - 3.4f, c.x, c.y + 3.4f, 0.7f);
        }
    }

    // The reset flash and the footer are painted last, so they sit over the rows. footer.paint is
    // told whether the coffee window is open.
    unitHeaders.paintResetFlash (g);
    footer.paint (g, coffeeWindow != nullptr);
    footer.paintRowHighlights (g);
}
