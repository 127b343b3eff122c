/*
 * Renders the stereo scope as a half dial standing on a base line, with stereo position as the
 * angle and level as the radius. feed() advances the animated state once per tick: it drops
 * expired sparks, spawns new ones from the previous tick's fast levels, then eases the slow and
 * fast levels, the side warning and the mid level, and asks for a repaint. paint() draws fixed
 * layers from that state. While held, feed() only repaints, so the view freezes. The CLEAR notice
 * and the voicing shape are timed against editor-clock stamps set by clearTrace() and
 * setModeIndex(), and paint() itself resets modeIndex to -1 once a shape has run out.
 */
#include "ScopeDisplay.h"

#include "EditorClock.h"
#include "TextFunctions.h"
#include "ThemePalette.h"
#include "engine/MORVAProcessor.h"

#include <algorithm>
#include <cmath>

namespace
{
// halfPi spreads the position index over ±90°, and degrees converts the degree figures used in
// this file to radians.
constexpr float halfPi = juce::MathConstants<float>::halfPi;
constexpr float degrees = juce::MathConstants<float>::pi / 180.0f;

// Polar to screen: angle 0 points straight up from (cx, cy) and positive angles lean right. The
// minus is there because screen y grows downward. pointAt (cx, cy, halfPi, r) gives (cx + r, cy),
// on the base line at the right.
juce::Point<float> pointAt (float cx, float cy, float angle, float r) noexcept
{
    return { cx + r * std::sin (angle), cy - r * std::cos (angle) };
}

// Maps positions 0..90 onto -90°..+90° in 2° steps: 0 is hard left on the base line, 45 is
// straight up and 90 is hard right.
float positionAngle (int i) noexcept
{
    return ((float) i / 90.0f * 2.0f - 1.0f) * halfPi;
}

// A (focus, width) pair matched by widthTint, with the tint index that tintColour turns into a
// colour.
struct Voicing
{
    float focus, width;
    int tint;   // 0 A, 1 B, 2 C
};
constexpr Voicing voicings[] { { 68.0f, 0.0f, 0 }, { -70.0f, 46.0f, 0 }, { 0.0f, 46.0f, 1 }, { 0.0f, 72.0f, 1 }, { 100.0f, 100.0f, 2 } };

// Tints outside 0..2 fall back to the LCD text colour.
juce::Colour tintColour (int tint)
{
    switch (tint)
    {
        case 0: return ThemePalette::stereoTintA;
        case 1: return ThemePalette::stereoTintB;
        case 2: return ThemePalette::stereoTintC;
        default: return ThemePalette::lcdText;
    }
}

// The index is clamped to 0..6 first. Shapes 5 and 6 map to tint 3, which tintColour draws in the
// LCD text colour.
juce::Colour shapeTint (int index)
{
    static constexpr int tints[] { 0, 0, 1, 1, 2, 3, 3 };
    return tintColour (tints[juce::jlimit (0, 6, index)]);
}
} // namespace

ScopeDisplay::ScopeDisplay (MORVAProcessor& p, const EditorClock& c) : processor (&p), clock (c)
{
    // -84 dB lies below radiusOf's -80 dB floor, so before the first feed every dot has radius 0
    // and no spark can spawn.
    slowLevels.fill (-84.0f);
    fastLevels.fill (-84.0f);
    // feed never grows the vector past maxParticles, so this reservation means push_back never
    // reallocates.
    particles.reserve ((size_t) maxParticles);
    // The raw values are kept as pointers and read at paint time; paintWidthAndFocus reads a null
    // pointer as 0.
    stWidth = p.parameters.getRawParameterValue ("st_width");
    stFocus = p.parameters.getRawParameterValue ("st_focus");
}

ScopeDisplay::~ScopeDisplay() = default;

//==============================================================================
float ScopeDisplay::radiusOf (float db, float scopeRadius) noexcept
{
    // Linear in dB: -80 dB or lower maps to the centre and 0 dB or higher to the rim. With R =
    // 100, -20 dB gives 75 px and -60 dB gives 25 px.
    return (juce::jlimit (-80.0f, 0.0f, db) + 80.0f) * scopeRadius / 80.0f;
}

float ScopeDisplay::widthHalfAngle (float width) noexcept
{
    // Non-negative widths open from 45° at 0 % to 90° at 100 %. Negative widths close linearly
    // toward 0° at -68 % and stay at 0° below that; for example, -34 gives 22.5°.
    return width >= 0.0f ? width / 100.0f * 45.0f + 45.0f
                         : std::max (1.0f - (-width) / 68.0f, 0.0f) * 45.0f;
}

juce::Colour ScopeDisplay::widthTint (float focus, float width)
{
    auto near = [] (float a, float b) { return std::abs (a - b) < 0.05f; };

    // With focus 0, widths within 0.05 of these values take the LCD text colour before the voicing
    // table is consulted.
    if (std::abs (focus) < 0.05f && (near (width, 0.0f) || near (width, 80.5f) || near (width, -100.0f)))
        return ThemePalette::lcdText;

    // Every entry is checked and the last match wins; with no match the pair counts as custom.
    // Example: (68, 0) gives tint A and (0, 46) gives tint B.
    int tint = -1;
    for (const auto& v : voicings)
        if (near (focus, v.focus) && near (width, v.width))
            tint = v.tint;

    return tint >= 0 ? tintColour (tint) : ThemePalette::stereoTintCustom;
}

juce::uint32 ScopeDisplay::echoHash (juce::uint32 i) noexcept
{
    // A fixed mix of multiplications and xor-shifts with wrapping unsigned arithmetic. The same
    // position always yields the same value, so each echo dot keeps its offset between frames
    // while neighbouring dots differ.
    juce::uint32 x = i * 0x9E3779B1u;
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    return x ^ (x >> 16);
}

juce::Colour ScopeDisplay::scopeWarnTint (juce::Colour c) const
{
    // A held view never shows the warning. Below 0.01 the colour is returned unchanged; above it
    // the colour blends toward a fixed warning colour, reaching 85 % at a warning of 1, and keeps
    // the caller's alpha.
    const float warning = hold ? 0.0f : sideWarn;
    if (warning <= 0.01f)
        return c;
    return c.interpolatedWith (juce::Colour (0xffff4030u), warning * 0.85f).withAlpha (c.getAlpha());
}

//==============================================================================
void ScopeDisplay::clearTrace()
{
    // paintLabels shows CLEAR for two seconds from this stamp.
    clearStampMs = clock.wallMs();
    repaint();
}

void ScopeDisplay::setModeIndex (int index)
{
    modeIndex = index;
    // paintVoicingShape times the draw-on and fade from this stamp.
    modeStampMs = clock.wallMs();
    repaint();
}

void ScopeDisplay::mouseDown (const juce::MouseEvent& e)
{
    // The second press of a double click has a click count of 2 and is ignored here. A double
    // click therefore toggles hold once, and mouseDoubleClick then forces it off.
    if (e.getNumberOfClicks() != 1)
        return;
    hold = ! hold;
    repaint();
}

void ScopeDisplay::mouseDoubleClick (const juce::MouseEvent&)
{
    hold = false;
    if (onClear)
        onClear();
    clearTrace();
}

void ScopeDisplay::feed()
{
    // Copies each published value into local arrays so the explicit overload can work on plain
    // floats.
    const auto& pub = processor->published;
    std::array<float, numPositions> slow, fast;
    for (size_t i = 0; i < (size_t) numPositions; ++i)
    {
        slow[i] = pub.stereoFieldSlowDb[i].load (std::memory_order_relaxed);
        fast[i] = pub.stereoFieldFastDb[i].load (std::memory_order_relaxed);
    }
    feed (slow.data(), fast.data(), pub.sideExcess.load(), pub.midPowerDb.load(), clock.wallMs());
}

void ScopeDisplay::feed (const float* slowDb, const float* fastDb, float sideExcess, float midPowerDb, juce::uint32 now)
{
    // While held nothing advances, not even nowMs, so sparks keep the age they had when the view
    // froze.
    if (hold)
    {
        repaint();
        return;
    }

    nowMs = now;
    // Ages are unsigned differences, so a wrapping millisecond counter still gives the right age.
    // Sparks older than sparkLifeMs are dropped.
    particles.erase (std::remove_if (particles.begin(), particles.end(),
                                     [now] (const ScopeParticle& s) { return (float) (juce::uint32) (now - s.bornMs) > (float) sparkLifeMs; }),
                     particles.end());

    // Sparks from the levels of the previous tick.
    for (int i = 0; i < numPositions; ++i)
    {
        // fastLevels still hold the previous tick's values, because easing happens below. The
        // level is normalised so that -80 dB is 0 and 0 dB is 1, and positions under 0.03 spawn
        // nothing.
        const float level = (juce::jlimit (-80.0f, 0.0f, fastLevels[(size_t) i]) + 80.0f) / 80.0f;
        if (level < 0.03f)
            continue;

        const float u1 = sparkRandom.nextFloat();
        // The first spark comes with probability level × 1.35, certain from about 0.74 up. A
        // second comes with probability level - 0.55 above 0.55. Example: level 0.8 always spawns
        // one spark and a second one a quarter of the time.
        int count = level * 1.35f > u1 ? 1 : 0;
        if (level > 0.55f && level - 0.55f > sparkRandom.nextFloat())
            ++count;

        for (int n = 0; n < count && (int) particles.size() < maxParticles; ++n)
        {
            ScopeParticle s;
            // Angle jitter of at most 0.020944 rad each way, about 1.2°, which is less than the 2°
            // between positions.
            s.angle = positionAngle (i) + (sparkRandom.nextFloat() - 0.5f) * 2.0f * 0.020944f;
            // The radius fraction falls between 0.1 and 1 times the level and is biased outward by
            // the 0.55 power. Alpha lands in 0.3..0.92 and size in 1.1..2.1 px.
            s.radius = (std::pow (sparkRandom.nextFloat(), 0.55f) * 0.9f + 0.1f) * level;
            s.alpha = std::pow (sparkRandom.nextFloat(), 1.8f) * 0.62f + 0.3f;
            s.size = sparkRandom.nextFloat() + 1.1f;
            s.bornMs = now;
            particles.push_back (s);
        }
    }

    for (size_t i = 0; i < (size_t) numPositions; ++i)
    {
        // Rises are taken at once, and falls move a fraction of the gap per tick. Example for the
        // slow level: from -20 dB toward a target of -60, one tick gives -20 - 40 × 0.45 = -38.
        auto ease = [] (float& value, float target, float amount)
        {
            value = target > value ? target : value + (target - value) * amount;
        };
        ease (slowLevels[i], slowDb[i], 0.45f);
        ease (fastLevels[i], fastDb[i], 0.92f);
    }

    // The side warning moves 30 % of the gap per tick in both directions. The mid level rises at
    // once and falls 35 % of the gap per tick.
    sideWarn += (sideExcess - sideWarn) * 0.3f;
    midLevelDb = midPowerDb > midLevelDb ? midPowerDb : midLevelDb + (midPowerDb - midLevelDb) * 0.35f;
    repaint();
}

//==============================================================================
void ScopeDisplay::buildShape (int index, float cx, float cy, float radius)
{
    shapePath.clear();

    // Shape 1 is a two-lobed outline of 65 points. Its radius is 0.15 R straight up and at both
    // ends of the base line, and it peaks at 0.51 R at ±45°.
    if (index == 1)
    {
        for (int j = 0; j <= 64; ++j)
        {
            const float t = ((float) j * 180.0f / 64.0f - 90.0f) * degrees;
            const auto p = pointAt (cx, cy, t, (std::sin (2.0f * std::abs (t)) * 0.36f + 0.15f) * radius);
            if (j == 0)
                shapePath.startNewSubPath (p);
            else
                shapePath.lineTo (p);
        }
        shapePath.closeSubPath();
        return;
    }

    // Width and height as fractions of the radius; the entry for index 1 is never read. Each
    // ellipse's bottom sits on the dial centre, so every shape stands on the base line. The index
    // must be 0..6, which paintVoicingShape ensures.
    static constexpr float sizes[][2] { { 0.16f, 0.92f }, { 0.0f, 0.0f }, { 0.58f, 0.85f }, { 0.8f, 0.85f },
                                        { 1.3f, 0.62f }, { 0.04f, 0.96f }, { 0.3f, 0.94f } };
    const float w = sizes[index][0] * radius, h = sizes[index][1] * radius;
    shapePath.addEllipse (cx - w / 2.0f, cy - h, w, h);
}

void ScopeDisplay::paint (juce::Graphics& g)
{
    const auto now = clock.wallMs();
    const float w = (float) getWidth(), h = (float) getHeight();
    // The centre sits 15 px above the bottom, and the radius is limited by both the height and
    // half the width. Example: 200 × 120 gives centre (100, 105) and radius min (95, 94) = 94. A
    // tiny component gives a negative radius, which the arc and wedge code skip.
    const Dial dial { w / 2.0f, h - 15.0f, std::min (h - 25.0f, w / 2.0f - 6.0f) };

    g.setColour (ThemePalette::scopeBackground);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 4.0f);
    g.setColour (juce::Colours::black);
    g.drawRoundedRectangle (0.5f, 0.5f, std::max (0.0f, w - 1.0f), std::max (0.0f, h - 1.0f), 4.0f, 1.2f);

    // Layers later in this list draw over earlier ones.
    paintRingsAndSpokes (g, dial);
    paintSideWarnings (g, dial);
    paintWidthAndFocus (g, dial);
    paintFieldDots (g, dial);
    paintSparks (g, dial);
    paintMidFlame (g, dial);
    paintVoicingShape (g, dial, now);
    paintLabels (g, dial, now);
}

void ScopeDisplay::strokeArc (juce::Graphics& g, const Dial& dial, float radius, float from, float to, float thickness)
{
    // Non-positive radii draw nothing. arcPath is shared scratch that every user rebuilds before
    // use.
    if (radius <= 0.0f)
        return;
    arcPath.clear();
    arcPath.addCentredArc (dial.cx, dial.cy, radius, radius, 0.0f, from, to, true);
    g.strokePath (arcPath, juce::PathStrokeType (thickness));
}

void ScopeDisplay::paintRingsAndSpokes (juce::Graphics& g, const Dial& dial)
{
    const float cx = dial.cx, cy = dial.cy, R = dial.radius;
    g.setColour (ThemePalette::scopeRing);
    // Rings at -20, -40 and -60 dB land at 0.75, 0.5 and 0.25 of the radius; the rim is 0 dB.
    for (float db : { -20.0f, -40.0f, -60.0f })
        strokeArc (g, dial, radiusOf (db, R), -halfPi, halfPi, 0.8f);
    g.setColour (ThemePalette::scopeCentreLine);
    strokeArc (g, dial, R, -halfPi, halfPi, 1.0f);

    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 51));
    g.drawLine (cx - R, cy, cx + R, cy, 0.8f);
    g.setColour (ThemePalette::scopeDiagonal);
    for (float a : { -45.0f, 0.0f, 45.0f })
    {
        const auto p = pointAt (cx, cy, a * degrees, R);
        g.drawLine (cx, cy, p.x, p.y, 0.8f);
    }
}

void ScopeDisplay::paintSideWarnings (juce::Graphics& g, const Dial& dial)
{
    // A held trace shows what was, so it does not warn of what is.
    const float warning = hold ? 0.0f : sideWarn;
    const float cx = dial.cx, cy = dial.cy, R = dial.radius;
    // One wedge on each side, from 60° to 90° off vertical. At a warning of 1 the fill alpha is
    // multiplied by 3.5 and the edge alpha by 3, both capped at 255.
    for (float s : { -1.0f, 1.0f })
    {
        if (R > 0.0f)
        {
            arcPath.clear();
            arcPath.startNewSubPath (cx, cy);
            arcPath.lineTo (pointAt (cx, cy, s * 60.0f * degrees, R));
            arcPath.addCentredArc (cx, cy, R, R, 0.0f, s * 60.0f * degrees, s * 90.0f * degrees, false);
            arcPath.closeSubPath();
            const auto fill = ThemePalette::scopeWarnFill;
            g.setColour (fill.withAlpha ((juce::uint8) std::min (255.0f, (float) fill.getAlpha() * (1.0f + 2.5f * warning))));
            g.fillPath (arcPath);
        }
        const auto edge = ThemePalette::scopeWarnEdge;
        g.setColour (edge.withAlpha ((juce::uint8) std::min (255.0f, (float) edge.getAlpha() * (1.0f + 2.0f * warning))));
        // The edge line is drawn even when the radius guard skipped the wedge.
        const auto p = pointAt (cx, cy, s * 60.0f * degrees, R);
        g.drawLine (cx, cy, p.x, p.y, 0.8f);
    }
}

void ScopeDisplay::paintWidthAndFocus (juce::Graphics& g, const Dial& dial)
{
    const float cx = dial.cx, cy = dial.cy, R = dial.radius;
    const float width = stWidth != nullptr ? stWidth->load() : 0.0f;
    const float focus = stFocus != nullptr ? stFocus->load() : 0.0f;
    const float m = widthHalfAngle (width);
    const auto tint = widthTint (focus, width);
    g.setColour (tint.withAlpha (0.55f));
    for (float s : { -1.0f, 1.0f })
    {
        const auto p = pointAt (cx, cy, s * m * degrees, R);
        g.drawLine (cx, cy, p.x, p.y, 1.4f);
    }
    // The arc between the width lines is left out when they nearly meet, at a half-angle of 1° or
    // less.
    if (m > 1.0f)
    {
        g.setColour (tint.withAlpha (0.35f));
        strokeArc (g, dial, 0.92f * R, -m * degrees, m * degrees, 1.4f);
    }
    g.setColour (tint.withAlpha (0.55f));
    // Any focus of 0 or above draws the full radius, -50 draws half and -100 or less draws
    // nothing.
    const float f = juce::jlimit (0.0f, 1.0f, (std::min (focus, 0.0f) + 100.0f) / 100.0f);
    g.drawLine (cx, cy, cx, cy - f * R, 1.4f);
}

void ScopeDisplay::paintFieldDots (juce::Graphics& g, const Dial& dial)
{
    // Every second position has a fixed echo, so the field reads as a cloud rather than a line.
    const float cx = dial.cx, cy = dial.cy;
    const auto dotColour = scopeWarnTint (ThemePalette::scopeTrace);
    // Positions 0 and 90 lie on the base line and are left out. Dots closer than 3 px to the
    // centre are skipped.
    for (int i = 1; i <= 89; ++i)
    {
        const float r = radiusOf (slowLevels[(size_t) i], dial.radius);
        if (r < 3.0f)
            continue;
        const auto p = pointAt (cx, cy, positionAngle (i), r);
        g.setColour (dotColour.withAlpha (0.3f));
        g.fillRect (p.x - 0.7f, p.y - 0.7f, 1.4f, 1.4f);

        if (i % 2 == 0)
        {
            // The low 16 bits of the hash set the outward push, (k / 65535 - 0.35) × 4 + 3, which
            // gives 1.6..5.6 px along the line from the centre through the dot.
            const float k = (float) (echoHash ((juce::uint32) i) & 0xffffu);
            const float spread = (k / 65535.0f - 0.35f) * 4.0f + 3.0f;
            const float d = std::max (r, 1.0f);
            g.setColour (dotColour.withAlpha (0.16f));
            g.fillRect (p.x + (p.x - cx) / d * spread - 0.6f, p.y + (p.y - cy) / d * spread - 0.6f, 1.2f, 1.2f);
        }
    }
}

void ScopeDisplay::paintSparks (juce::Graphics& g, const Dial& dial)
{
    const auto sparkColour = scopeWarnTint (ThemePalette::scopeGlow.interpolatedWith (juce::Colours::white, 0.35f));
    for (const auto& s : particles)
    {
        // Ages use nowMs from the last feed rather than paint's clock, so a held view keeps sparks
        // at their frozen brightness. Brightness falls with the square of the remaining life.
        const float fade = 1.0f - (float) (juce::uint32) (nowMs - s.bornMs) / (float) sparkLifeMs;
        if (fade <= 0.0f)
            continue;
        const auto p = pointAt (dial.cx, dial.cy, s.angle, s.radius * dial.radius);
        g.setColour (sparkColour.withAlpha (fade * fade * s.alpha));
        g.fillRect (p.x - s.size / 2.0f, p.y - s.size / 2.0f, s.size, s.size);
    }
}

void ScopeDisplay::paintMidFlame (juce::Graphics& g, const Dial& dial)
{
    const float cx = dial.cx, cy = dial.cy;
    const float rm = radiusOf (midLevelDb, dial.radius);
    // A mid radius of 2 px or less draws nothing.
    if (rm <= 2.0f)
        return;
    arcPath.clear();
    arcPath.startNewSubPath (cx, cy);
    // A filled tongue from the centre out to ±8° at 0.72 of the mid radius, closed by a curve
    // pulled up to 1.06 of it. A line and a dot then mark the exact radius.
    arcPath.lineTo (pointAt (cx, cy, -8.0f * degrees, 0.72f * rm));
    arcPath.quadraticTo ({ cx, cy - 1.06f * rm }, pointAt (cx, cy, 8.0f * degrees, 0.72f * rm));
    arcPath.closeSubPath();
    g.setColour (juce::Colour (0x335fb0e8u));
    g.fillPath (arcPath);
    g.setColour (juce::Colour (0xd95fb0e8u));
    g.drawLine (cx, cy, cx, cy - rm, 1.8f);
    g.fillEllipse (cx - 2.1f, cy - rm - 2.1f, 4.2f, 4.2f);
}

void ScopeDisplay::paintVoicingShape (juce::Graphics& g, const Dial& dial, juce::uint32 now)
{
    // Drawn on over 700 ms, held, and gone after 2.1 s.
    if (modeIndex < 0)
        return;
    const float elapsed = (float) (juce::uint32) (now - modeStampMs);
    // Past 2.1 s, or for an index above 6, the shape is cancelled by resetting modeIndex, so paint
    // itself ends the notice.
    if (elapsed >= 2100.0f || modeIndex > 6)
    {
        modeIndex = -1;
        return;
    }

    const float progress = juce::jlimit (0.0f, 1.0f, elapsed / 700.0f);
    // Full opacity until 1.6 s, then a linear fade to 0 at 2.1 s; at 1.85 s the factor is 0.5.
    const float fadeOut = elapsed <= 1600.0f ? 1.0f : 1.0f - (elapsed - 1600.0f) / 500.0f;
    const auto colour = shapeTint (modeIndex);
    buildShape (modeIndex, dial.cx, dial.cy, dial.radius);

    if (progress < 1.0f)
    {
        // Draw-on effect: one dash of length × progress followed by a gap of the full length shows
        // only the leading part of the outline. At 350 ms half the outline is drawn.
        const float length = shapePath.getLength (juce::AffineTransform(), 0.36f);
        const float dashes[] { length * progress, length };
        dashPath.clear();
        juce::PathStrokeType (1.4f).createDashedStroke (dashPath, shapePath, dashes, 2);
        g.setColour (colour.withAlpha (fadeOut * 0.95f));
        g.fillPath (dashPath);
    }
    else
    {
        g.setColour (colour.withAlpha (fadeOut * 0.14f));
        g.fillPath (shapePath);
        g.setColour (colour.withAlpha (fadeOut * 0.95f));
        g.strokePath (shapePath, juce::PathStrokeType (1.4f));
    }
}

void ScopeDisplay::paintLabels (juce::Graphics& g, const Dial& dial, juce::uint32 now)
{
    const int w = getWidth(), h = getHeight();
    g.setFont (morva::look::sansFont (9.0f, true));
    g.setColour (ThemePalette::scopeChannelLabel);
    g.drawText ("L", 4, 3, 20, 12, juce::Justification::centredLeft, false);
    g.drawText ("R", w - 24, 3, 20, 12, juce::Justification::centredRight, false);
    g.setFont (morva::look::sansFont (7.5f, true));
    g.setColour (ThemePalette::scopeAlertLabel);
    g.drawText ("+", (int) dial.cx - 6, (int) dial.cy - 1, 12, 10, juce::Justification::centred, false);

    // CLEAR for a moment after a clear, else HOLD while the trace is held.
    g.setFont (morva::look::sansFont (9.0f, true));
    const juce::Rectangle<int> notice (w - 46, h - 15, 40, 12);
    const float sinceClear = (float) (juce::uint32) (now - clearStampMs);
    // A stamp of 0 means no clear has happened yet. CLEAR takes precedence over HOLD; it stays
    // opaque for 1.4 s and then fades over 0.6 s.
    if (clearStampMs != 0 && sinceClear < 2000.0f)
    {
        const float a = sinceClear <= 1400.0f ? 1.0f : 1.0f - (sinceClear - 1400.0f) / 600.0f;
        g.setColour (ThemePalette::scopeGlow.withMultipliedAlpha (a));
        g.drawText ("CLEAR", notice, juce::Justification::centredRight, false);
    }
    else if (hold)
    {
        g.setColour (ThemePalette::scopeHold);
        g.drawText ("HOLD", notice, juce::Justification::centredRight, false);
    }
}
