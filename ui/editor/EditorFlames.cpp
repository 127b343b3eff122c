// The flame overlay: status marks painted over the rack's widgets.

#include "EditorOverlays.h"

#include "MORVAProcessor.h"
#include "RackDrawing.h"
#include "TextFunctions.h"
#include "ThemePalette.h"

using morva::look::sansFont;

namespace
{
// Design-space rectangles placed with placeInRack, used as anchors for the flame dots and AUTO
// chips.
const juce::Rectangle<int> bandKnobs[] { { 199, 423, 60, 60 }, { 391, 423, 60, 60 }, { 583, 423, 60, 60 } };
const juce::Rectangle<int> limiterKnobArea { 768, 711, 64, 64 };
const juce::Rectangle<int> trimKnobArea { 822, 97, 64, 64 };
const juce::Rectangle<int> toneKnobs[] { { 766, 241, 64, 64 }, { 873, 241, 64, 64 } };

/** A band or the limiter counts as hot above this level of gain movement. */
constexpr float hotActivity = 7.0f;
} // namespace

//==============================================================================
void MORVAEditor::FlameOverlay::paintChip (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour accent,
                                           const juce::String& text, bool drawDots)
{
    // Layers from back to front: the opaque LCD background, a faint accent wash, a soft 2 px ring
    // 1 px outside, then a near-opaque 1.4 px border.
    g.setColour (ThemePalette::lcdBackground);
    g.fillRoundedRectangle (r, 4.0f);
    g.setColour (accent.withAlpha ((juce::uint8) 0x1F));
    g.fillRoundedRectangle (r, 4.0f);
    g.setColour (accent.withAlpha ((juce::uint8) 0x4C));
    g.drawRoundedRectangle (r.expanded (1.0f), 5.0f, 2.0f);
    g.setColour (accent.withAlpha ((juce::uint8) 0xF2));
    g.drawRoundedRectangle (r, 4.0f, 1.4f);

    // Dots and text use the accent fully opaque, whatever alpha it came in with.
    const auto opaque = accent.withAlpha (1.0f);
    if (drawDots)
    {
        g.setColour (opaque);
        const float cy = r.getCentreY();
        // Each dot is 6.4 px wide and centred 9 px in from its end of the chip.
        g.fillEllipse (r.getX() + 9.0f - 3.2f, cy - 3.2f, 6.4f, 6.4f);
        g.fillEllipse (r.getRight() - 9.0f - 3.2f, cy - 3.2f, 6.4f, 6.4f);
    }

    g.setColour (opaque);
    g.setFont (sansFont (12.0f, true));
    g.drawText (text, r, juce::Justification::centred, false);
}

void MORVAEditor::FlameOverlay::paintFlameDot (juce::Graphics& g, juce::Point<float> c, float amount, bool hot, float scale)
{
    // Amounts under 0.05 draw nothing.
    if (amount < 0.05f)
        return;

    const juce::Colour colour (hot ? 0xFFFF4030 : 0xFFE8963C);
    // Three layers: a halo 14 * scale px across at 0.3 * amount alpha, a 6.4 px core, and a small
    // white highlight set 0.2 px above centre, brighter when hot.
    const float halo = 14.0f * scale;
    g.setColour (colour.withAlpha (0.3f * amount));
    g.fillEllipse (c.x - halo / 2.0f, c.y - halo / 2.0f, halo, halo);
    g.setColour (colour.withAlpha (std::min (0.95f * amount, 1.0f)));
    g.fillEllipse (c.x - 3.2f, c.y - 3.2f, 6.4f, 6.4f);
    g.setColour (juce::Colours::white.withAlpha ((hot ? 0.55f : 0.3f) * amount));
    g.fillEllipse (c.x - 1.2f, c.y - 1.4f, 2.4f, 2.4f);
}

void MORVAEditor::FlameOverlay::paintAutoChip (juce::Graphics& g, juce::Point<float> centre, juce::Colour accent,
                                               juce::Point<float> size)
{
    // The caller supplies the chip size; the rectangle is centred on the point and drawn without
    // dots.
    paintChip (g, juce::Rectangle<float> (size.x, size.y).withCentre (centre), accent, "AUTO", false);
}

void MORVAEditor::FlameOverlay::paintLampGlow (juce::Graphics& g, const AutoLamp& lamp)
{
    const float v = lamp.level;
    const auto c = lamp.getBounds().toFloat().getCentre();
    // The radius grows from 7 px at level 0 to 33 px at level 1, and the centre alpha from 0.1 to
    // 0.65, fading radially to clear. A glow is drawn even at level 0.
    const float radius = 26.0f * v + 7.0f;
    g.setGradientFill ({ ThemePalette::flameTint.withAlpha (0.55f * v + 0.1f), c, ThemePalette::flameTint.withAlpha (0.0f),
                         c.translated (radius, 0.0f), true });
    g.fillEllipse (c.x - radius, c.y - radius, 2.0f * radius, 2.0f * radius);
}

//==============================================================================
// The fire glyph is drawn rather than set in a colour emoji font, which a Linux desktop may not
// have. Its outline is written in a box of height 1 around the centre (y down): a rounded base,
// a tall leaning tongue and a small lick on the left.
juce::Path MORVAEditor::FlameOverlay::makeFireGlyph (juce::Point<float> centre, float size)
{
    // Points span y from -0.5 to 0.5, and x stays within the control points -0.38 to 0.41. Scaling
    // by height therefore gives a glyph height px tall, centred on centre.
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
    // Scaling before translating keeps centre in pixel units; the other order would scale the
    // offset as well.
    p.applyTransform (juce::AffineTransform::scale (height).translated (centre));
    return p;
}

// Draws the outer flame with a vertical gradient, then an inner core built in the same unit box
// and scale so it lines up inside, then a thin outline. A zero opacity or size draws nothing.
void MORVAEditor::FlameOverlay::paintFireGlyph (juce::Graphics& g, juce::Point<float> centre, float size, float opacity)
{
    if (opacity <= 0.0f || size <= 0.0f)
        return;

    const float height = 0.92f * size;
    const auto outer = makeFireGlyph (centre, size);

    juce::Path core;
    core.startNewSubPath (0.0f, 0.46f);
    core.cubicTo (-0.17f, 0.46f, -0.23f, 0.32f, -0.21f, 0.19f);
    core.cubicTo (-0.19f, 0.05f, -0.07f, -0.03f, 0.02f, -0.16f);
    core.cubicTo (0.07f, -0.03f, 0.21f, 0.08f, 0.22f, 0.24f);
    core.cubicTo (0.23f, 0.38f, 0.13f, 0.46f, 0.0f, 0.46f);
    core.closeSubPath();
    core.applyTransform (juce::AffineTransform::scale (height).translated (centre));

    // Below full opacity, the whole glyph goes into one transparency layer, so the fill, core and
    // stroke fade together instead of showing through one another.
    const bool layered = opacity < 1.0f;
    if (layered)
        g.beginTransparencyLayer (opacity);

    // The outer gradient runs from the glyph's top to its bottom; the core's gradient starts 0.16
    // * height above centre.
    const float top = centre.y - height * 0.5f, bottom = centre.y + height * 0.5f;
    g.setGradientFill ({ juce::Colour (0xFFE0301E), centre.x, top, juce::Colour (0xFFFF8A1E), centre.x, bottom, false });
    g.fillPath (outer);
    g.setGradientFill ({ juce::Colour (0xFFFFC233), centre.x, centre.y - height * 0.16f, juce::Colour (0xFFFFE680), centre.x,
                         bottom, false });
    g.fillPath (core);
    g.setColour (juce::Colour (0x66801000));
    // The stroke width is 2.5 % of size, with a minimum of 0.8 px.
    g.strokePath (outer, juce::PathStrokeType (std::max (0.8f, size * 0.025f)));

    if (layered)
        g.endTransparencyLayer();
}

//==============================================================================
void MORVAEditor::FlameOverlay::paint (juce::Graphics& g)
{
    // Paints in order: the MONO chip, band flames, the DUZUR caption flame, the limiter flame,
    // fire on the depth fader, then lamp glows and AUTO chips. Later items paint over earlier
    // ones.
    auto& ed = *owner;
    auto& pv = ed.processor.published;
    // Missing parameters read as 0, so their features count as off.
    auto raw = [&ed] (const char* id)
    {
        auto* v = ed.processor.parameters.getRawParameterValue (id);
        return v != nullptr ? v->load() : 0.0f;
    };

    // 1. MONO chip: the stereo image folded to mono.
    if (raw ("st_on") > 0.5f && std::abs (raw ("st_focus")) <= 0.1f + 1.0e-4f && raw ("st_width") <= -99.9f + 1.0e-4f)
    {
        // The MONO chip needs the stereo stage on, focus within ±0.1 and width at -99.9 or below,
        // each test with 1e-4 of slack. An empty placement draws nothing.
        const auto r = ed.placeInRack (ed.getLayoutRect ("stMonoBadge"));
        if (! r.isEmpty())
            paintChip (g, r.toFloat(), ThemePalette::lcdText, "MONO", true);
    }

    // 2. Band flames.
    const bool compOn = raw ("comp_on") > 0.5f;
    // busiest keeps the largest flame amount among the bands and whether that band is hot, for use
    // by the DUZUR flame below.
    float busiest = 0.0f;
    bool busiestHot = false;
    if (compOn)
    {
        for (int i = 0; i < 3; ++i)
        {
            const float activity = pv.bandActivity[(size_t) i].load();
            const float amount = ed.bandFlameAmount[(size_t) i];
            // A band is hot when its published activity exceeds 7, which enlarges its dot by 1.25.
            // With duzurFlameOn set, every band dot is dimmed to 75 %.
            const bool hot = activity > hotActivity;
            if (amount > busiest)
            {
                busiest = amount;
                busiestHot = hot;
            }

            const auto r = ed.placeInRack (bandKnobs[i]);
            if (! r.isEmpty())
                paintFlameDot (g, { (float) r.getRight() - 2.0f, (float) r.getY() + 4.0f }, ed.duzurFlameOn ? 0.75f * amount : amount,
                               hot, hot ? 1.25f : 1.0f);
        }
    }

    // 3. Beside the DUZUR caption when more than one band is busy.
    if (compOn && ed.duzurFlameOn && busiest > 0.05f)
    {
        // The dot sits half the caption's width plus 9 px to the right of the label's centre, and
        // 7 px below its top. The width is measured from the spaced DUZUR text plus " !" in a
        // 13-point sansFont.
        const auto label = ed.placeInRack (ed.getLayoutRect ("duzurLabel"));
        if (! label.isEmpty())
        {
            const float captionWidth = juce::GlyphArrangement::getStringWidth (sansFont (13.0f, true),
                                                                               spaceLetters ("DUZUR") + " !");
            paintFlameDot (g, { (float) label.getX() + ((float) label.getWidth() + captionWidth) / 2.0f + 9.0f, (float) label.getY() + 7.0f },
                           busiest, busiestHot, busiestHot ? 1.4f : 1.15f);
        }
    }

    // 4. Limiter flame.
    if (raw ("lim_on") > 0.5f)
    {
        const float overshoot = pv.limiterOvershoot.load();
        const float reduction = pv.limiterMaxReductionDb.load();
        // Same bounds as meterZone's meter 0: overshoot is warm above 15 and hot only above 1e9,
        // and reduction is warm from 5 and hot from 7. Only the hot level changes the dot's colour
        // and size.
        const int overshootClass = overshoot > 1.0e9f ? 2 : (overshoot > 15.0f ? 1 : 0);
        const int reductionClass = reduction >= 7.0f ? 2 : (reduction >= 5.0f ? 1 : 0);
        const bool hot = std::max (overshootClass, reductionClass) == 2;
        const auto r = ed.placeInRack (limiterKnobArea);
        if (! r.isEmpty())
            paintFlameDot (g, { (float) r.getRight() - 2.0f, (float) r.getY() + 4.0f }, ed.limiterFlameAmount, hot, hot ? 1.25f : 1.0f);
    }

    // 5. Fire on the depth fader.
    auto& fader = ed.depthFader;
    // A fader with an empty range draws no fire, which also keeps the division below from dividing
    // by zero.
    const auto range = fader.getRange();
    if (range.getLength() > 0.0)
    {
        const double value = fader.getValue();
        const float p = (float) ((value - range.getStart()) / range.getLength());
        // Fire appears from 18 % of the range, and opacity ramps from 0 to 1 between 18 % and 35
        // %. From 35 % up to the 95.9 % cap, size grows as 44b^4 + 26b + 14: 14 px at b = 0, about
        // 29.8 px at b = 0.5 and 84 px at b = 1.
        if (p >= 0.18f)
        {
            const float q = std::min (p, 0.959f);
            const float opacity = juce::jlimit (0.0f, 1.0f, (q - 0.18f) / 0.17f);
            const float b = juce::jlimit (0.0f, 1.0f, (q - 0.35f) / 0.609f);
            const float size = 44.0f * b * b * b * b + 26.0f * b + 14.0f;
            // Beyond 95.9 % only topGlow grows, reaching 1 at the top of the range.
            const float topGlow = juce::jlimit (0.0f, 1.0f, (p - 0.959f) / 0.041f);
            const auto fb = fader.getBounds().toFloat();
            const float along = std::min ((float) fader.valueToProportionOfLength (value), 0.959f);
            // x follows the thumb inside a 10 px margin on each side, clamped so that 0.3 * size
            // stays inside the overlay. y is a fixed offset from the fader's bottom, raised as
            // size grows.
            const juce::Point<float> centre (std::min ((float) getWidth() - 0.3f * size, along * (fb.getWidth() - 20.0f) + fb.getX() + 10.0f),
                                             fb.getY() + fb.getHeight() - 16.0f + 8.0f - 4.1f - 0.3473809f * size);

            if (topGlow > 0.0f)
            {
                // As topGlow reaches 1, the red halo's radius goes from 0.78 * size to 1.1 * size
                // and its centre alpha rises to 0.6.
                const float radius = (0.32f * topGlow + 0.78f) * size;
                const juce::Colour red (0xFFFF2A10);
                g.setGradientFill ({ red.withAlpha (0.6f * topGlow), centre, red.withAlpha (0.0f), centre.translated (radius, 0.0f), true });
                g.fillEllipse (centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius);
            }
            paintFireGlyph (g, centre, size, opacity);
        }
    }

    // 6. Lamp glows and AUTO chips.
    paintAutoChips (g);
}

void MORVAEditor::FlameOverlay::paintAutoChips (juce::Graphics& g)
{
    auto& ed = *owner;
    // The chip phase from isChipPhaseOn gates only the chips; the lamp glows below paint whenever
    // their feature is on.
    const bool chipsOn = isChipPhaseOn (owner->clock.wallMs());
    const auto badge = ed.getLayoutRect ("stMonoBadge");
    // Every AUTO chip takes the MONO badge's layout size.
    const juce::Point<float> size ((float) badge.getWidth(), (float) badge.getHeight());
    const auto accent = ThemePalette::lcdText;

    auto chipOn = [&] (juce::Rectangle<int> designRect)
    {
        const auto r = ed.placeInRack (designRect);
        if (chipsOn && ! r.isEmpty())
            paintAutoChip (g, r.toFloat().getCentre(), accent, size);
    };

    if (ed.isParamOn ("lim_on") && ed.processor.published.limAutoOn.load())
    {
        paintLampGlow (g, ed.autoGainLamp);
        chipOn (limiterKnobArea);
    }

    // The trim glow and chip need trim_mode to round to 0.
    if (ed.isParamOn ("trim_on") && juce::roundToInt (ed.processor.parameters.getRawParameterValue ("trim_mode")->load()) == 0)
    {
        paintLampGlow (g, ed.autoTrimLamp);
        chipOn (trimKnobArea);
    }

    if (ed.isParamOn ("comp_on") && ed.isParamOn ("ul_auto"))
    {
        paintLampGlow (g, ed.autoDuzurLamp);
        // The DUZUR chip is centred on the depth fader's own bounds rather than on a placed design
        // rectangle.
        const auto fader = ed.depthFader.getBounds();
        if (chipsOn && fader.getWidth() > 0 && fader.getHeight() > 0)
            paintAutoChip (g, fader.toFloat().getCentre(), accent, size);
    }

    if (ed.isParamOn ("eq_on") && ed.isParamOn ("eq_auto"))
    {
        paintLampGlow (g, ed.autoEqLamp);
        // The tone chip sits midway between the two tone knobs and needs both of them placed.
        const auto a = ed.placeInRack (toneKnobs[0]), b = ed.placeInRack (toneKnobs[1]);
        if (chipsOn && ! a.isEmpty() && ! b.isEmpty())
            paintAutoChip (g, (a.toFloat().getCentre() + b.toFloat().getCentre()) * 0.5f, accent, size);
    }
}
