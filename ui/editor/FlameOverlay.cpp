// The flame overlay: status marks painted over the rack's widgets.

#include "FlameOverlay.h"

#include "CompressorRow.h"
#include "EditorClock.h"
#include "EditorFunctions.h"
#include "EditorParameters.h"
#include "LayoutTable.h"
#include "LimiterRow.h"
#include "MORVAProcessor.h"
#include "RackDrawing.h"
#include "RowFolding.h"
#include "TextFunctions.h"
#include "ThemePalette.h"
#include "ToneRow.h"
#include "TrimRow.h"

using morva::look::sansFont;

namespace
{
const juce::Rectangle<int> bandKnobs[] { { 199, 423, 60, 60 }, { 391, 423, 60, 60 }, { 583, 423, 60, 60 } };
// Used both to place the limiter's flame dot and to centre its AUTO chip.
const juce::Rectangle<int> limiterKnobArea { 768, 711, 64, 64 };
const juce::Rectangle<int> trimKnobArea { 822, 97, 64, 64 };
// The two tone knobs; the AUTO EQ chip is centred halfway between them and is drawn only when both
// are placed.
const juce::Rectangle<int> toneKnobs[] { { 766, 241, 64, 64 }, { 873, 241, 64, 64 } };

/** A band or the limiter counts as hot above this level of gain movement. */
constexpr float hotActivity = 7.0f;
} // namespace

FlameOverlay::FlameOverlay (MORVAProcessor& p, const EditorParameters& params, const RowFolding& f, const EditorClock& c, TrimRow& t,
                            ToneRow& tn, CompressorRow& comp, LimiterRow& lim)
    : processor (p), parameters (params), folding (f), clock (c), trim (t), tone (tn), compressor (comp), limiter (lim)
{
}

void FlameOverlay::tick()
{
    auto& pv = processor.published;

    // Band flames.
    int warmBands = 0;
    bool burning = false;
    for (size_t k = 0; k < 3; ++k)
    {
        const float a = pv.bandActivity[k].load();
        const bool hot = a > hotActivity, warm = a > 0.75f;
        // Exact comparison: only a newly published value rekindles the flame. A reading that stays
        // the same just lets the flame fade, even if it stays hot.
        if (! juce::exactlyEqual (a, bandActivitySeen[k]))
        {
            bandActivitySeen[k] = a;
            if (hot)
                bandFlame[k] = 1.0f;
            else if (warm)
                bandFlame[k] = juce::jmax (bandFlame[k], 0.75f);
        }
        // The decay also runs on the tick that rekindled the flame, so the brightest hot flame
        // painted is 0.78, and a warm one is at least 0.675 (0.75 × 0.9).
        bandFlame[k] *= hot ? 0.78f : 0.9f;
        warmBands += warm ? 1 : 0;
        burning = burning || bandFlame[k] > 0.05f;
    }
    // Two or three warm bands on the same tick turn this on. The band dots then paint at 75% and
    // an extra flame appears by the DUZUR caption.
    duzurBurning = warmBands >= 2;
    // Repaints only while some flame is above the 0.05 level below which paintFlameDot draws
    // nothing.
    if (burning)
        repaint();

    // The limiter's flame, at each new reading of its meters.
    const int zone = meterZone (0, pv.limiterOvershoot.load(), pv.limiterMaxReductionDb.load());
    // The meter counter marks a new limiter reading. Zone 2 acts like hot and zone 1 like warm,
    // the same way the bands are handled.
    if (const int counter = pv.limiterMeterCounter.load(); counter != limiterReadingsSeen)
    {
        limiterReadingsSeen = counter;
        if (zone == 2)
            limiterFlame = 1.0f;
        else if (zone == 1)
            limiterFlame = juce::jmax (limiterFlame, 0.75f);
    }
    // The decay rate follows the current zone on every tick, whether or not a new reading came in.
    limiterFlame *= zone == 2 ? 0.78f : 0.9f;
    if (limiterFlame > 0.05f)
        repaint();
}

//==============================================================================
void FlameOverlay::paintChip (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour accent,
                                           const juce::String& text, bool drawDots)
{
    // The chip is built in layers: an opaque LCD background, an accent tint at about 12%, a wider
    // faint ring at about 30%, and then a nearly opaque 1.4 px border.
    g.setColour (ThemePalette::lcdBackground);
    g.fillRoundedRectangle (r, 4.0f);
    g.setColour (accent.withAlpha ((juce::uint8) 0x1F));
    g.fillRoundedRectangle (r, 4.0f);
    g.setColour (accent.withAlpha ((juce::uint8) 0x4C));
    g.drawRoundedRectangle (r.expanded (1.0f), 5.0f, 2.0f);
    g.setColour (accent.withAlpha ((juce::uint8) 0xF2));
    g.drawRoundedRectangle (r, 4.0f, 1.4f);

    // The dots and text are forced fully opaque even if the accent colour carries its own alpha.
    const auto opaque = accent.withAlpha (1.0f);
    if (drawDots)
    {
        g.setColour (opaque);
        const float cy = r.getCentreY();
        // Each dot is 6.4 px across and centred 9 px in from its end of the chip.
        g.fillEllipse (r.getX() + 9.0f - 3.2f, cy - 3.2f, 6.4f, 6.4f);
        g.fillEllipse (r.getRight() - 9.0f - 3.2f, cy - 3.2f, 6.4f, 6.4f);
    }

    g.setColour (opaque);
    g.setFont (sansFont (12.0f, true));
    g.drawText (text, r, juce::Justification::centred, false);
}

// Paints three layers: a halo 14 × scale px wide at 30% of the amount, a 6.4 px core, and a small
// white highlight just above the centre. For example, amount 0.78, hot, scale 1.25 gives a 17.5 px
// halo at alpha 0.234, a core at 0.741 and a highlight at 0.429.
void FlameOverlay::paintFlameDot (juce::Graphics& g, juce::Point<float> c, float amount, bool hot, float scale)
{
    if (amount < 0.05f)
        return;

    const juce::Colour colour (hot ? 0xFFFF4030 : 0xFFE8963C);
    const float halo = 14.0f * scale;
    g.setColour (colour.withAlpha (0.3f * amount));
    g.fillEllipse (c.x - halo / 2.0f, c.y - halo / 2.0f, halo, halo);
    // The min keeps the alpha at or below 1 for any amount above about 1.05.
    g.setColour (colour.withAlpha (std::min (0.95f * amount, 1.0f)));
    g.fillEllipse (c.x - 3.2f, c.y - 3.2f, 6.4f, 6.4f);
    g.setColour (juce::Colours::white.withAlpha ((hot ? 0.55f : 0.3f) * amount));
    g.fillEllipse (c.x - 1.2f, c.y - 1.4f, 2.4f, 2.4f);
}

void FlameOverlay::paintAutoChip (juce::Graphics& g, juce::Point<float> centre, juce::Colour accent,
                                               juce::Point<float> size)
{
    paintChip (g, juce::Rectangle<float> (size.x, size.y).withCentre (centre), accent, "AUTO", false);
}

void FlameOverlay::paintLampGlow (juce::Graphics& g, const AutoLamp& lamp)
{
    // The lamp's level, 0 to 1, drives a radial glow. Its radius runs from 7 px to 33 px, and its
    // centre alpha from 0.1 to 0.65, fading to transparent at the rim.
    const float v = lamp.level;
    const auto c = lamp.getBounds().toFloat().getCentre();
    const float radius = 26.0f * v + 7.0f;
    g.setGradientFill ({ ThemePalette::flameTint.withAlpha (0.55f * v + 0.1f), c, ThemePalette::flameTint.withAlpha (0.0f),
                         c.translated (radius, 0.0f), true });
    g.fillEllipse (c.x - radius, c.y - radius, 2.0f * radius, 2.0f * radius);
}

//==============================================================================
// The fire glyph is drawn rather than set in a colour emoji font, which a Linux desktop may not
// have. Its outline is written in a box of height 1 around the centre (y down): a rounded base,
// a tall leaning tongue and a small lick on the left.
juce::Path FlameOverlay::makeFireGlyph (juce::Point<float> centre, float size)
{
    juce::Path p;
    p.startNewSubPath (0.0f, 0.5f);
    p.cubicTo (-0.27f, 0.5f, -0.38f, 0.31f, -0.37f, 0.11f);
    p.cubicTo (-0.36f, -0.07f, -0.26f, -0.17f, -0.21f, -0.31f);
    p.cubicTo (-0.13f, -0.22f, -0.1f, -0.15f, -0.09f, -0.08f);
    p.cubicTo (-0.06f, -0.27f, 0.02f, -0.41f, 0.11f, -0.5f);
    p.cubicTo (0.15f, -0.35f, 0.31f, -0.22f, 0.36f, -0.01f);
    p.cubicTo (0.41f, 0.21f, 0.28f, 0.5f, 0.0f, 0.5f);
    p.closeSubPath();

    // Drawn about as tall as the glyph of a font of that height.
    const float height = 0.92f * size;
    // Scaling comes before translating, so the unit outline is sized first and then moved onto the
    // centre. At size 20 the glyph is 18.4 px tall, with its tip 9.2 px above the centre.
    p.applyTransform (juce::AffineTransform::scale (height).translated (centre));
    return p;
}

void FlameOverlay::paintFireGlyph (juce::Graphics& g, juce::Point<float> centre, float size, float opacity)
{
    // Zero or negative opacity or size draws nothing.
    if (opacity <= 0.0f || size <= 0.0f)
        return;

    const float height = 0.92f * size;
    const auto outer = makeFireGlyph (centre, size);

    // The inner, lighter tongue uses the same unit box. It runs from 0.46 at the base up to -0.16,
    // which keeps it inside the outer outline.
    juce::Path core;
    core.startNewSubPath (0.0f, 0.46f);
    core.cubicTo (-0.17f, 0.46f, -0.23f, 0.32f, -0.21f, 0.19f);
    core.cubicTo (-0.19f, 0.05f, -0.07f, -0.03f, 0.02f, -0.16f);
    core.cubicTo (0.07f, -0.03f, 0.21f, 0.08f, 0.22f, 0.24f);
    core.cubicTo (0.23f, 0.38f, 0.13f, 0.46f, 0.0f, 0.46f);
    core.closeSubPath();
    core.applyTransform (juce::AffineTransform::scale (height).translated (centre));

    // Below full opacity, the fill, core and outline are composited as one layer. This stops the
    // overlapping shapes from showing through each other as they fade. At full opacity the layer
    // is skipped.
    const bool layered = opacity < 1.0f;
    if (layered)
        g.beginTransparencyLayer (opacity);

    const float top = centre.y - height * 0.5f, bottom = centre.y + height * 0.5f;
    g.setGradientFill ({ juce::Colour (0xFFE0301E), centre.x, top, juce::Colour (0xFFFF8A1E), centre.x, bottom, false });
    g.fillPath (outer);
    // The core gradient starts 0.16 of the height above the centre, near the core's tip, and turns
    // paler toward the base.
    g.setGradientFill ({ juce::Colour (0xFFFFC233), centre.x, centre.y - height * 0.16f, juce::Colour (0xFFFFE680), centre.x,
                         bottom, false });
    g.fillPath (core);
    g.setColour (juce::Colour (0x66801000));
    // The outline is never thinner than 0.8 px; otherwise it is 2.5% of the size, for example 1 px
    // at size 40.
    g.strokePath (outer, juce::PathStrokeType (std::max (0.8f, size * 0.025f)));

    if (layered)
        g.endTransparencyLayer();
}

//==============================================================================
void FlameOverlay::paint (juce::Graphics& g)
{
    // Later calls paint over earlier ones, so the AUTO chips sit above the flames and the fire.
    paintMonoChip (g);
    paintBandFlames (g);
    paintLimiterFlame (g);
    paintDepthFire (g);
    paintAutoChips (g);
}

void FlameOverlay::paintMonoChip (juce::Graphics& g)
{
    // The stereo image folded to mono.
    if (parameters.raw ("st_on") > 0.5f && std::abs (parameters.raw ("st_focus")) <= 0.1f + 1.0e-4f
        && parameters.raw ("st_width") <= -99.9f + 1.0e-4f)
    {
        const auto r = folding.placeInRack (morva::layout::rectOf ("stMonoBadge"));
        if (! r.isEmpty())
            paintChip (g, r.toFloat(), ThemePalette::lcdText, "MONO", true);
    }
}

void FlameOverlay::paintBandFlames (juce::Graphics& g)
{
    if (parameters.raw ("comp_on") <= 0.5f)
        return;

    auto& pv = processor.published;
    // Tracks the largest band flame, and whether that band is hot, to drive the flame beside the
    // caption.
    float busiest = 0.0f;
    bool busiestHot = false;
    for (int i = 0; i < 3; ++i)
    {
        const float activity = pv.bandActivity[(size_t) i].load();
        const float amount = bandFlame[(size_t) i];
        const bool hot = activity > hotActivity;
        if (amount > busiest)
        {
            busiest = amount;
            busiestHot = hot;
        }

        // Each dot sits 2 px inside the knob's right edge and 4 px below its top. Hot dots are
        // drawn 1.25 times larger.
        const auto r = folding.placeInRack (bandKnobs[i]);
        if (! r.isEmpty())
            paintFlameDot (g, { (float) r.getRight() - 2.0f, (float) r.getY() + 4.0f }, duzurBurning ? 0.75f * amount : amount, hot,
                           hot ? 1.25f : 1.0f);
    }

    // Beside the DUZUR caption when more than one band is busy.
    if (duzurBurning && busiest > 0.05f)
    {
        const auto label = folding.placeInRack (morva::layout::rectOf ("duzurLabel"));
        if (! label.isEmpty())
        {
            // The caption is taken as centred in its label, and the dot is placed 9 px past its
            // right end. For example, a label at x 100 and 200 px wide, with an 80 px caption,
            // puts the dot at x 249.
            const float captionWidth = juce::GlyphArrangement::getStringWidth (sansFont (13.0f, true), spaceLetters ("DUZUR") + " !");
            paintFlameDot (g, { (float) label.getX() + ((float) label.getWidth() + captionWidth) / 2.0f + 9.0f, (float) label.getY() + 7.0f },
                           busiest, busiestHot, busiestHot ? 1.4f : 1.15f);
        }
    }
}

void FlameOverlay::paintLimiterFlame (juce::Graphics& g)
{
    if (parameters.raw ("lim_on") <= 0.5f)
        return;

    auto& pv = processor.published;
    const float overshoot = pv.limiterOvershoot.load();
    const float reduction = pv.limiterMaxReductionDb.load();
    // Overshoot above 15 counts as class 1 and above 1e9 as class 2. Reduction of 5 dB counts as
    // class 1 and 7 dB as class 2. The dot is hot when either class reaches 2.
    const int overshootClass = overshoot > 1.0e9f ? 2 : (overshoot > 15.0f ? 1 : 0);
    const int reductionClass = reduction >= 7.0f ? 2 : (reduction >= 5.0f ? 1 : 0);
    const bool hot = std::max (overshootClass, reductionClass) == 2;
    const auto r = folding.placeInRack (limiterKnobArea);
    if (! r.isEmpty())
        paintFlameDot (g, { (float) r.getRight() - 2.0f, (float) r.getY() + 4.0f }, limiterFlame, hot, hot ? 1.25f : 1.0f);
}

void FlameOverlay::paintDepthFire (juce::Graphics& g)
{
    auto& fader = compressor.getDepthFader();
    const auto range = fader.getRange();
    // A zero-length range is skipped, which avoids dividing by zero when computing the proportion
    // p.
    if (range.getLength() > 0.0)
    {
        const double value = fader.getValue();
        const float p = (float) ((value - range.getStart()) / range.getLength());
        if (p >= 0.18f)
        {
            // The cap q is 0.959. Opacity ramps from 0 at p 0.18 to 1 at 0.35, and b ramps from 0
            // at 0.35 to 1 at 0.959, so the fire grows from 14 px to 84 px. At p 0.5, b is about
            // 0.246 and the size is about 20.6 px.
            const float q = std::min (p, 0.959f);
            const float opacity = juce::jlimit (0.0f, 1.0f, (q - 0.18f) / 0.17f);
            const float b = juce::jlimit (0.0f, 1.0f, (q - 0.35f) / 0.609f);
            const float size = 44.0f * b * b * b * b + 26.0f * b + 14.0f;
            // The red glow appears only above 0.959 and reaches full strength at the top of the
            // range.
            const float topGlow = juce::jlimit (0.0f, 1.0f, (p - 0.959f) / 0.041f);
            const auto fb = fader.getBounds().toFloat();
            // Above the cap, where the fader draws it (its position of a value is on its scale).
            const double along = std::min (fader.valueToProportionOfLength (value), 0.959);
            const float capX = fb.getX() + (float) fader.getPositionOfValue (fader.proportionOfLengthToValue (along));
            // The x position is kept 0.3 × size inside the overlay's right edge. The y position
            // rises as the size grows, so a bigger fire extends upward.
            const juce::Point<float> centre (std::min ((float) getWidth() - 0.3f * size, capX),
                                             fb.getY() + fb.getHeight() - 16.0f + 8.0f - 4.1f - 0.3473809f * size);

            if (topGlow > 0.0f)
            {
                // The glow radius grows from 0.78 to 1.1 times the fire's size as topGlow rises.
                const float radius = (0.32f * topGlow + 0.78f) * size;
                const juce::Colour red (0xFFFF2A10);
                g.setGradientFill ({ red.withAlpha (0.6f * topGlow), centre, red.withAlpha (0.0f), centre.translated (radius, 0.0f), true });
                g.fillEllipse (centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius);
            }
            paintFireGlyph (g, centre, size, opacity);
        }
    }
}

void FlameOverlay::paintAutoChips (juce::Graphics& g)
{
    // All chips share one blink phase taken from the wall clock, while the lamp glows are painted
    // in every phase.
    const bool chipsOn = isChipPhaseOn (clock.wallMs());
    const auto badge = morva::layout::rectOf ("stMonoBadge");
    // Every AUTO chip takes the mono badge's size.
    const juce::Point<float> size ((float) badge.getWidth(), (float) badge.getHeight());
    const auto accent = ThemePalette::lcdText;

    auto chipOn = [&] (juce::Rectangle<int> designRect)
    {
        const auto r = folding.placeInRack (designRect);
        if (chipsOn && ! r.isEmpty())
            paintAutoChip (g, r.toFloat().getCentre(), accent, size);
    };

    // Each unit uses the same condition that lights its AUTO lamp in the editor timer, so the glow
    // and chip appear exactly while that lamp is lit.
    if (parameters.isOn ("lim_on") && processor.published.limAutoOn.load())
    {
        paintLampGlow (g, limiter.getLamp());
        chipOn (limiterKnobArea);
    }

    if (parameters.isOn ("trim_on") && juce::roundToInt (parameters.raw ("trim_mode")) == 0)
    {
        paintLampGlow (g, trim.getLamp());
        chipOn (trimKnobArea);
    }

    if (parameters.isOn ("comp_on") && parameters.isOn ("ul_auto"))
    {
        paintLampGlow (g, compressor.getLamp());
        // The compressor chip is centred on the depth fader's own bounds, not on a placed design
        // rectangle, so those bounds are checked for a non-zero size instead.
        const auto fader = compressor.getDepthFader().getBounds();
        if (chipsOn && fader.getWidth() > 0 && fader.getHeight() > 0)
            paintAutoChip (g, fader.toFloat().getCentre(), accent, size);
    }

    if (parameters.isOn ("eq_on") && parameters.isOn ("eq_auto"))
    {
        paintLampGlow (g, tone.getLamp());
        const auto a = folding.placeInRack (toneKnobs[0]), b = folding.placeInRack (toneKnobs[1]);
        if (chipsOn && ! a.isEmpty() && ! b.isEmpty())
            paintAutoChip (g, (a.toFloat().getCentre() + b.toFloat().getCentre()) * 0.5f, accent, size);
    }
}
