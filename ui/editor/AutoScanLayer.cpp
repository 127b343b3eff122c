// The auto-scan layer: a glow and a sweeping scan line over every unit whose automatic listener
// is at work.

#include "AutoScanLayer.h"

#include "EditorClock.h"
#include "EditorParameters.h"
#include "MORVAProcessor.h"
#include "RowFolding.h"
#include "ThemePalette.h"

namespace
{
// Units are indexed 0..4, the same numbering isUnitWorking switches on and unitIntensity is sized
// for.
constexpr int numUnits = 5;

// Treats an empty rectangle as nothing, so a union built up from a default (empty) rectangle holds
// only the areas that were added to it.
juce::Rectangle<int> unionOf (juce::Rectangle<int> a, juce::Rectangle<int> b)
{
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    return a.getUnion (b);
}
} // namespace

// The VBlankAttachment is bound to this component and calls onVBlank once per display frame;
// updateUnits is driven separately, from the refresh tick.
AutoScanLayer::AutoScanLayer (MORVAProcessor& p, const EditorParameters& params, const RowFolding& f, const EditorClock& c,
                              std::function<bool()> tour)
    : processor (p),
      parameters (params),
      folding (f),
      clock (c),
      tourRunning (std::move (tour)),
      vblank (this, [this] { onVBlank(); })
{
}

bool AutoScanLayer::isUnitWorking (int unit) const
{
    switch (unit)
    {
        // Unit 0 counts as working only while trim is on and trim_mode rounds to 0; unit 3 has no
        // case and falls to the default.
        case 0:
            return parameters.isOn ("trim_on") && juce::roundToInt (parameters.raw ("trim_mode")) == 0;
        case 1:
            return parameters.isOn ("eq_on") && parameters.isOn ("eq_auto");
        case 2:
            return parameters.isOn ("comp_on") && parameters.isOn ("ul_auto");
        case 4:
            return parameters.isOn ("lim_on") && (processor.published.limAutoOn.load() || processor.published.outAutoOn.load());
        default:
            return false; // the stereo stage listens to nothing by itself
    }
}

// The overall level eases 20% of the way to its target on each call. Going from signal to silence,
// 1.0 becomes 1 + (0.45 − 1) × 0.2 = 0.89 on the first tick. It keeps counting as moving until it
// is within 0.004 of the target.
void AutoScanLayer::updateUnits()
{
    slowSweep = ! processor.published.signalActive.load();
    const float levelTarget = slowSweep ? 0.45f : 1.0f;
    level += (levelTarget - level) * 0.2f;
    bool moving = std::abs (level - levelTarget) > 0.004f;

    const bool tourRuns = tourRunning();
    juce::Rectangle<int> glowArea;
    for (int i = 0; i < numUnits; ++i)
    {
        auto& v = unitIntensity[(size_t) i];
        if (! tourRuns && isUnitWorking (i))
        {
            // A working unit rises 35% of the remaining way on each tick: 0 → 0.35 → 0.5775 and so
            // on. It counts as moving until it passes 0.996.
            v += (1.0f - v) * 0.35f;
        }
        else
        {
            // An idle unit, or any unit while the tour runs, decays 18% per tick. Below 0.01 it
            // snaps to zero, so it stops being painted and stops keeping the layer busy.
            v += (0.0f - v) * 0.18f;
            if (v < 0.01f)
                v = 0.0f;
        }

        if (v > 0.0f && v < 0.996f)
            moving = true;

        const auto row = folding.getUnitRowBounds (i);
        if (v > 0.0f && ! row.isEmpty())
            glowArea = unionOf (glowArea, row.expanded (2));
    }

    // Repainting the union of the old and new glow areas clears rows that have just stopped
    // glowing. With nothing moving and the area unchanged, no repaint is made.
    if (moving || glowArea != lastGlowArea)
    {
        const auto dirty = unionOf (lastGlowArea, glowArea);
        if (! dirty.isEmpty())
            repaint (dirty);
    }
    lastGlowArea = glowArea;
}

// For example, with the fast period of 1100 ms, 3850 ms gives fmod 550 and a phase of 0.5. 3300 ms
// gives a phase of 0.
float AutoScanLayer::sweepPhase (double nowMs) const noexcept
{
    const double period = slowSweep ? 2600.0 : 1100.0;
    return (float) (std::fmod (nowMs, period) / period);
}

// Every unit with a positive intensity and a non-empty row gets a faint fill and hairlines at its
// top and bottom. The scan line follows, with a gradient band trailing above it, a 3 px halo and a
// 1 px core. Each alpha is scaled by intensity × level.
void AutoScanLayer::paint (juce::Graphics& g)
{
    const auto colour = ThemePalette::lcdText;
    const float phase = sweepPhase (clock.animationMs());

    for (int i = 0; i < numUnits; ++i)
    {
        const float intensity = unitIntensity[(size_t) i];
        const auto row = folding.getUnitRowBounds (i);
        if (intensity <= 0.0f || row.isEmpty())
            continue;

        const float a = intensity * level;
        const auto r = row.toFloat();
        const float x = r.getX(), y = r.getY(), w = r.getWidth(), h = r.getHeight();

        g.setColour (colour.withAlpha (a * 0.075f));
        g.fillRect (r);
        g.setColour (colour.withAlpha (a * 0.55f));
        g.drawLine (x, y + 0.5f, x + w, y + 0.5f, 1.0f);
        g.drawLine (x, y + h - 0.5f, x + w, y + h - 0.5f, 1.0f);

        const float line = y + phase * h;
        // For example, a row 80 px high gives a band of 36 px, and a row 200 px high is capped at
        // 56 px.
        const float band = bandHeight (h);

        // The clip keeps the band inside the row. Near phase 0 the band lies above the row's top
        // and would otherwise paint over the neighbouring unit.
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (row);
        g.setGradientFill ({ colour.withAlpha (0.0f), 0.0f, line - band, colour.withAlpha (a * 0.2f), 0.0f, line, false });
        g.fillRect (x, line - band, w, band);
        g.setColour (colour.withAlpha (a * 0.14f));
        g.fillRect (x, line - 1.5f, w, 3.0f);
        g.setColour (colour.withAlpha (a * 0.95f));
        g.fillRect (x, line - 0.5f, w, 1.0f);
    }
}

// The layer skips work while hidden. For each glowing row it takes a strip from 2 px above the
// band's top to 4 px below the line, which covers the gradient and the 3 px halo, clipped to the
// row. Uniting this with last frame's strip erases the line's previous position.
void AutoScanLayer::onVBlank()
{
    if (! isVisible() || ! isShowing())
        return;

    const float phase = sweepPhase (clock.animationMs());
    juce::Rectangle<int> bandArea;
    for (int i = 0; i < numUnits; ++i)
    {
        const auto row = folding.getUnitRowBounds (i);
        if (unitIntensity[(size_t) i] <= 0.0f || row.isEmpty())
            continue;

        const auto r = row.toFloat();
        const float band = bandHeight (r.getHeight());
        const auto strip = juce::Rectangle<float> (r.getX(), r.getY() + phase * r.getHeight() - band - 2.0f, r.getWidth(), band + 6.0f)
                               .getSmallestIntegerContainer()
                               .getIntersection (row);
        bandArea = unionOf (bandArea, strip);
    }

    const auto dirty = unionOf (bandArea, lastBandArea);
    if (! dirty.isEmpty())
        repaint (dirty);
    lastBandArea = bandArea;
}
