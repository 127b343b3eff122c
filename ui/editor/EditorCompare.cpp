// The header's A/B compare badge: a card that turns over when compare engages, its two halves
// (unprocessed and processed sound), the end lamp beside it, and their animation state.

#include "MORVAEditor.h"

#include "AutoLamp.h"
#include "ColourFunctions.h"
#include "EditorFunctions.h"
#include "MORVAProcessor.h"
#include "PreferenceFiles.h"
#include "TextFunctions.h"
#include "ThemePalette.h"

namespace
{
// Badge size in design pixels.
constexpr float badgeWidth = 64.0f, badgeHeight = 21.0f;
// The turn lasts 380 ms; its settle starts at 270 ms and runs 110 ms, so both end together.
constexpr double turnMs = 380.0, settleStartMs = 270.0, settleMs = 110.0;
// The end lamp appears 250 ms after compare engages, fades in over 320 ms and out over 250 ms.
constexpr double hintDelayMs = 250.0, hintFadeInMs = 320.0, hintFadeOutMs = 250.0;
// The lit repaint window of 184 ms outlasts the 150 ms lit fade, so its last frame is drawn.
constexpr double sideFadeMs = 80.0, litFadeMs = 150.0, litRepaintMs = 184.0;
// Matched against hoverId to tell when the badge's or the end lamp's tip is shown.
constexpr int badgeHoverId = 40, endLampHoverId = 41;

// originalTint colours the unprocessed half of the card's back and its label, processedTint the
// processed half.
const juce::Colour originalTint { 0xffffa040 }, processedTint { 0xff86e878 };
const juce::Colour lampGlint { 0xffc4f0ff }, lampDeep { 0xff1f7fa8 }, lampBright { 0xff5fd4ff };


/** The wordmark "M O R V A " in the header's font, measured once per process. */
float wordmarkWidth()
{
    // Measured on the first call and cached in a static for the rest of the process.
    static float width = -1.0f;
    if (width < 0.0f)
        width = juce::GlyphArrangement::getStringWidth (morva::look::sansFont (27.0f, true), "M O R V A ");
    return width;
}

/** Saturation multiplied by f, at most 1. */
juce::Colour saturatedBy (juce::Colour c, float f)
{
    // A saturation of 0.6 times 1.5 gives 0.9; times 2 it stops at 1.
    return c.withSaturation (juce::jmin (1.0f, c.getSaturation() * f));
}

juce::Point<float> towards (juce::Point<float> from, juce::Point<float> to, float distance)
{
    const auto d = to - from;
    const float length = d.getDistanceFromOrigin();
    // Equal points return the start unchanged, so no zero division happens.
    return length > 0.0f ? from + d * (distance / length) : from;
}

/** A quadrilateral whose corners are rounded by quadratic curves through them, starting and
    ending min(4, half the edge) away from each corner. */
juce::Path roundedQuad (const std::array<juce::Point<float>, 4>& p)
{
    // Each cut is half its edge at most, so the curves at the two ends of a short edge never
    // overlap: an edge of 6 cuts 3, one of 20 cuts 4.
    auto cut = [&p] (int from, int to) { return juce::jmin (4.0f, p[(size_t) from].getDistanceFrom (p[(size_t) to]) * 0.5f); };

    juce::Path path;
    // The path starts on edge 0-1 near p[0]; each pass draws a line to just before the next corner
    // and a curve through it onto the following edge, so the fourth curve ends where the path
    // began.
    path.startNewSubPath (towards (p[0], p[1], cut (0, 1)));
    for (int i = 0; i < 4; ++i)
    {
        const int corner = (i + 1) % 4, next = (i + 2) % 4;
        const auto q = p[(size_t) corner];
        path.lineTo (towards (q, p[(size_t) i], cut (i, corner)));
        path.quadraticTo (q, towards (q, p[(size_t) next], cut (corner, next)));
    }
    path.closeSubPath();
    return path;
}

// The three tip texts: before compare engages, while it is engaged, and the loudness phrase whose
// {db} is replaced by the measured difference.
struct CompareTexts
{
    const char* notEngaged;
    const char* engaged;
    const char* difference;
};

// By UI language: ja, en, ko, zh, es.
const CompareTexts compareTexts[] {
    { "\xe3\x82\xaf\xe3\x83\xaa\xe3\x83\x83\xe3\x82\xaf\xe3\x81\xa7\xe3\x80\x81\xe5\x8e\x9f\xe9\x9f\xb3\xe3\x81\xa8\xe5\x90\x8c\xe3\x81\x98\xe9\x9f\xb3\xe9\x87\x8f\xe3\x81\xa7\xe8\x81\xb4\xe3\x81\x8d\xe6\xaf\x94\xe3\x81\xb9",
      "\xe3\x82\xaf\xe3\x83\xaa\xe3\x83\x83\xe3\x82\xaf\xe3\x81\xa7 \xe5\x8e\x9f\xe9\x9f\xb3 \xe2\x87\x94 MRV(\xe3\x81\xa9\xe3\x81\xa1\xe3\x82\x89\xe3\x82\x82\xe5\x90\x8c\xe3\x81\x98\xe9\x9f\xb3\xe9\x87\x8f)",
      "MORVA \xe3\x81\xaf\xe5\x8e\x9f\xe9\x9f\xb3\xe3\x82\x88\xe3\x82\x8a {db}" },
    { "Click to compare with the original at the same loudness",
      "Click: \xe5\x8e\x9f\xe9\x9f\xb3 (original) \xe2\x87\x94 MRV (both at the same loudness)",
      "MORVA is {db} vs. the original" },
    { "\xed\x81\xb4\xeb\xa6\xad\xed\x95\x98\xeb\xa9\xb4 \xec\x9b\x90\xec\x9d\x8c\xea\xb3\xbc \xea\xb0\x99\xec\x9d\x80 \xec\x9d\x8c\xeb\x9f\x89\xec\x9c\xbc\xeb\xa1\x9c \xeb\xb9\x84\xea\xb5\x90 \xec\xb2\xad\xec\xb7\xa8",
      "\xed\x81\xb4\xeb\xa6\xad: \xe5\x8e\x9f\xe9\x9f\xb3(\xec\x9b\x90\xec\x9d\x8c) \xe2\x87\x94 MRV (\xeb\x91\x98 \xeb\x8b\xa4 \xea\xb0\x99\xec\x9d\x80 \xec\x9d\x8c\xeb\x9f\x89)",
      "MORVA\xeb\x8a\x94 \xec\x9b\x90\xec\x9d\x8c\xeb\xb3\xb4\xeb\x8b\xa4 {db}" },
    { "\xe5\x8d\x95\xe5\x87\xbb\xef\xbc\x8c\xe4\xbb\xa5\xe4\xb8\x8e\xe5\x8e\x9f\xe5\xa3\xb0\xe7\x9b\xb8\xe5\x90\x8c\xe7\x9a\x84\xe9\x9f\xb3\xe9\x87\x8f\xe5\xaf\xb9\xe6\xaf\x94\xe8\xaf\x95\xe5\x90\xac",
      "\xe5\x8d\x95\xe5\x87\xbb\xef\xbc\x9a\xe5\x8e\x9f\xe9\x9f\xb3(\xe5\x8e\x9f\xe5\xa3\xb0) \xe2\x87\x94 MRV(\xe4\xb8\xa4\xe8\x80\x85\xe9\x9f\xb3\xe9\x87\x8f\xe7\x9b\xb8\xe5\x90\x8c)",
      "MORVA \xe6\xaf\x94\xe5\x8e\x9f\xe5\xa3\xb0 {db}" },
    { "Clic para comparar con el original al mismo volumen",
      "Clic: \xe5\x8e\x9f\xe9\x9f\xb3 (original) \xe2\x87\x94 MRV (ambos al mismo volumen)",
      "MORVA: {db} respecto al original" },
};
} // namespace

//==============================================================================
juce::Rectangle<float> MORVAEditor::getCompareBadgeBounds() const
{
    // The badge sits 10 px past the measured wordmark and 5 px below its top.
    const auto word = getLayoutRect ("titleWordmark");
    return { (float) word.getX() + wordmarkWidth() + 10.0f, (float) word.getY() + 5.0f, badgeWidth, badgeHeight };
}

juce::Rectangle<int> MORVAEditor::getCompareBadgeHitBounds() const
{
    // Grown 2 px on each side for pointer tests.
    return getCompareBadgeBounds().getSmallestIntegerContainer().expanded (2);
}

juce::Rectangle<int> MORVAEditor::getCompareEndLampBounds() const
{
    const auto badge = getCompareBadgeBounds();
    // The lamp's centre lies 15.65 px right of the badge, the same point paintCompareBadge draws
    // it at, with a 22 px box around it.
    const float cx = badge.getRight() + 8.0f + 7.65f, cy = badge.getCentreY();
    return juce::Rectangle<float> (cx - 11.0f, cy - 11.0f, 22.0f, 22.0f).getSmallestIntegerContainer();
}

juce::Rectangle<int> MORVAEditor::getCompareRepaintArea() const
{
    const auto badge = getCompareBadgeBounds();
    const float cy = badge.getCentreY();
    // Covers the badge from 6 px to its left to 30 px past the lamp's centre, and 21 px above and
    // below its middle, room for the lamp's glow and the settle's scale.
    return juce::Rectangle<float>::leftTopRightBottom (badge.getX() - 6.0f, cy - 21.0f, badge.getRight() + 8.0f + 7.65f + 30.0f, cy + 21.0f)
        .getSmallestIntegerContainer();
}

//==============================================================================
float MORVAEditor::getCompareFlipAngle (double now) const
{
    // At rest the card lies at 180 degrees when engaged and at 0 when not.
    if (! compareSlideRunning)
        return compareSlideOn ? 180.0f : 0.0f;

    // Disengaging runs the same curve backwards from 180.
    const float a = compareTurnCurve (now - compareSlideStartMs);
    return compareSlideOn ? a : 180.0f - a;
}

float MORVAEditor::getCompareSideValue (double now) const
{
    // A value of 0 lights the original half, 1 the processed one. The value moves linearly from
    // the phase at the flip to the target over 80 ms: phase 0.5 toward 1, 40 ms in, gives 0.75.
    // Times before the flip hold the phase.
    const float target = compareSideSeen ? 0.0f : 1.0f;
    const double x = (now - compareSideFlipMs) / sideFadeMs;
    if (x >= 1.0)
        return target;
    return compareSideFlipPhase + (target - compareSideFlipPhase) * (float) juce::jmax (x, 0.0);
}

float MORVAEditor::getCompareHintLevel (double now) const
{
    if (compareHintPhase == 1)
    {
        const double x = now - compareHintStartMs;
        if (x <= 0.0)
            return 0.0f;
        // An ease-out cubic: halfway through, at 160 ms, e = 0.5 gives 0.875. During the 250 ms
        // delay the level stays 0.
        const double e = juce::jmin (x / hintFadeInMs, 1.0);
        return (float) (1.0 - (1.0 - e) * (1.0 - e) * (1.0 - e));
    }
    if (compareHintPhase == 2)
        return (1.0f - (float) juce::jlimit (0.0, 1.0, (now - compareHintFadeStartMs) / hintFadeOutMs)) * compareHintFadeFrom;
    return 0.0f;
}

bool MORVAEditor::deadlineReached() const
{
    // True once the lamp has begun to fade in; only then can the pointer hover it.
    return compareHintPhase == 1 && clock.animationMs() >= compareHintStartMs;
}

//==============================================================================
void MORVAEditor::updateCompareAnimation (bool animate)
{
    auto& pv = processor.published;
    const bool on = pv.compareOn.load();
    // With compare off, side is always true.
    const bool side = ! on || pv.compareSideA.load();
    const double now = clock.animationMs();

    bool engagementChanged = false;
    // This block runs only when engagement changes, not on every tick.
    if (on != compareEngagedSeen)
    {
        engagementChanged = true;
        compareEngagedSeen = on;

        if (animate)
        {
            // A reversal mid-turn continues from the angle the card has now.
            const float angle = getCompareFlipAngle (now);
            compareSlideOn = on;
            const float progress = on ? angle : 180.0f - angle;
            double start = 0.0;
            if (progress > 0.0f)
            {
                double lo = 0.0, hi = settleStartMs;
                for (int i = 0; i < 24; ++i)
                {
                    const double mid = 0.5 * (lo + hi);
                    if (compareTurnCurve (mid) < progress)
                        lo = mid;
                    else
                        hi = mid;
                }
                start = 0.5 * (lo + hi);
            }
            // Back-dating the start by that time lets the new turn continue from the current angle
            // without a jump.
            compareSlideStartMs = now - start;
            compareSlideRunning = true;
        }
        else
        {
            // Without animation the card goes straight to its resting side.
            compareSlideOn = on;
            compareSlideRunning = false;
        }

        if (on)
        {
            compareHintPhase = 1;
            // Without animation the start lies far in the past, so the lamp shows at full level at
            // once.
            compareHintStartMs = animate ? now + hintDelayMs : now - 1000000.0;
            compareSideSeen = side;
            // A flip stamp far in the past makes the side value equal its target right away.
            compareSideFlipMs = -1.0e9;
            refreshHoverText();
        }
        else
        {
            const float level = getCompareHintLevel (now);
            // The lamp fades out only when animating and when it shows above 0.01; otherwise it is
            // switched off at once.
            if (animate && level > 0.01f)
            {
                compareHintFadeStartMs = now;
                compareHintFadeFrom = level;
                compareHintPhase = 2;
            }
            else
            {
                compareHintPhase = 0;
            }
            refreshHoverText();

            // The end lamp's tip goes with the lamp.
            if (hoverId == endLampHoverId)
            {
                if (hoverKey >= 0)
                    hoverShown = true;
                hoverKey = hoverId = -1;
                hoverLeftMs = clock.wallMs();
                setMouseCursor (juce::MouseCursor::NormalCursor);
                repaint();
            }
            repaint (getCompareRepaintArea());
        }
    }

    if (on)
    {
        // A side change starts its fade from the value shown now, so a switch mid-fade doesn't
        // jump.
        if (side != compareSideSeen)
        {
            compareSideFlipPhase = getCompareSideValue (now);
            compareSideSeen = side;
            compareSideFlipMs = animate ? now : -1.0e9;
            repaint (getCompareRepaintArea());
        }
        else if (engagementChanged)
        {
            repaint (getCompareRepaintArea());
        }
    }

    // Lit only while engaged on side A or with side set by the off state.
    const bool lit = on && compareSideSeen;
    if (lit != compareLit)
    {
        // Folds the running fade into the level before retargeting: level 0 aiming at 1, 75 ms
        // into the 150 ms fade, becomes 0.5.
        compareLitLevel += (compareLitTarget - compareLitLevel)
                           * (float) juce::jlimit (0.0, 1.0, (now - compareLitStampMs) / litFadeMs);
        compareLit = lit;
        compareLitTarget = lit ? 1.0f : 0.0f;
        compareLitStampMs = animate ? now : -1.0e9;
        repaint();
    }
}

void MORVAEditor::tickCompareBadge()
{
    auto& pv = processor.published;
    const bool tutorial = tutorialOverlay != nullptr;
    // While the tour overlay exists, compare is forced off in the published flags on each tick, so
    // the animation below sees it off.
    if (tutorial && pv.compareOn.load())
    {
        pv.compareOn.exchange (false);
        pv.compareSideA.exchange (false);
    }

    updateCompareAnimation (true);

    // The badge's hover level moves 35% of the way to its target each tick and snaps once within
    // 0.02: from 0 it goes 0.35, 0.58, and so on.
    const float hoverTarget = ! tutorial && pointer.isOver (getCompareBadgeHitBounds()) ? 1.0f : 0.0f;
    if (std::abs (compareBadgeHover - hoverTarget) > 0.001f)
    {
        compareBadgeHover += (hoverTarget - compareBadgeHover) * 0.35f;
        if (std::abs (compareBadgeHover - hoverTarget) < 0.02f)
            compareBadgeHover = hoverTarget;
        repaint (getCompareRepaintArea());
    }

    // The lamp takes hover only outside the tour and after its fade-in has begun.
    const bool lampHover = ! tutorial && deadlineReached() && pointer.isOver (getCompareEndLampBounds());
    if (lampHover != compareHintCloseHover)
    {
        compareHintCloseHover = lampHover;
        repaint (getCompareRepaintArea());
    }

    // The lamp pulses once it is fully in.
    const double now = clock.animationMs();
    // Once the lamp is fully in and nothing else animates, its box is repainted each tick for the
    // pulse; the 9 px margin covers the glow, whose radius reaches 8 + 9 = 17 px against the box's
    // 11 px half.
    if (compareHintPhase == 1 && ! compareSlideRunning && now >= compareHintStartMs + hintFadeInMs
        && now - compareSideFlipMs >= sideFadeMs)
        repaint (getCompareEndLampBounds().expanded (9));

    // The badge's tip carries the live loudness difference, so it is rebuilt while it shows.
    if (hoverId == badgeHoverId || hoverId == endLampHoverId)
    {
        const auto ms = clock.wallMs();
        // The tip text is rebuilt at most every 500 ms.
        if (ms - compareHoverRefreshMs > 500)
        {
            compareHoverRefreshMs = ms;
            refreshHoverText();
        }
    }
}

juce::String MORVAEditor::getCompareInfoText() const
{
    // The language index is clamped to 0..4, so any other index uses the nearest row.
    const auto& texts = compareTexts[juce::jlimit (0, 4, loadLanguageIndex())];
    if (! compareEngagedSeen)
        return juce::String::fromUTF8 (texts.notEngaged);

    auto text = juce::String::fromUTF8 (texts.engaged);
    if (processor.published.compareMatchReady.load())
    {
        const float d = processor.published.compareLoudnessDiffDb.load();
        // Differences under 0.05 dB get a fixed zero text; others carry a sign and one decimal, so
        // -1.26 reads "-1.3 dB".
        const auto db = std::abs (d) < 0.05f ? juce::String::fromUTF8 ("\xc2\xb1" "0.0 dB")
                                             : juce::String (d > 0.0f ? "+" : "-") + juce::String (std::abs (d), 1) + " dB";
        // The difference is added only once the loudness match is ready.
        text << juce::String::fromUTF8 ("  \xc2\xb7  ") << juce::String::fromUTF8 (texts.difference).replace ("{db}", db);
    }
    return text;
}

//==============================================================================
void MORVAEditor::onVBlank()
{
    const double now = clock.animationMs();

    // The whole editor is repainted for 184 ms after a lit change.
    if (now - compareLitStampMs < litRepaintMs)
        repaint();

    // While a turn, a fade-out, a fade-in or a side fade runs, the badge area is repainted; the
    // turn and fade-out states are ended here once their time is up, not while painting.
    if (compareSlideRunning || compareHintPhase == 2 || (compareHintPhase == 1 && now < compareHintStartMs + hintFadeInMs)
        || now - compareSideFlipMs < sideFadeMs)
    {
        repaint (getCompareRepaintArea());
        if (compareSlideRunning && now - compareSlideStartMs >= turnMs)
            compareSlideRunning = false;
        if (compareHintPhase == 2 && now - compareHintFadeStartMs >= hintFadeOutMs)
            compareHintPhase = 0;
    }
}

//==============================================================================
void MORVAEditor::paintCompareBadge (juce::Graphics& g)
{
    const double now = clock.animationMs();
    const auto badge = getCompareBadgeBounds();
    const float w = badge.getWidth(), h = badge.getHeight();
    const float cx = badge.getCentreX(), cy = badge.getCentreY();

    // A positive cosine means the front face is toward the viewer, a negative one the back.
    const float theta = juce::degreesToRadians (getCompareFlipAngle (now));
    const float c = std::cos (theta), s = std::sin (theta);
    const float absC = std::abs (c), absS = std::abs (s);

    float settle = 0.0f, scale = 1.0f;
    // During the last 110 ms, r goes from 0 to 1: settle = (1-r)^2 and a scale bump of up to 6%
    // follows (1-r)·sin(πr); at r = 0.5 settle is 0.25 and the scale 1.03.
    if (compareSlideRunning && now - compareSlideStartMs >= settleStartMs)
    {
        const float r = (float) juce::jmin ((now - compareSlideStartMs - settleStartMs) / settleMs, 1.0);
        settle = (1.0f - r) * (1.0f - r);
        scale = 1.0f + 0.06f * (1.0f - r) * std::sin (juce::MathConstants<float>::pi * r);
    }

    // The background is sampled from the panel gradient at the badge's centre height over 64 px.
    const auto background = ThemePalette::panelGradientTop.interpolatedWith (ThemePalette::panelGradientBottom,
                                                                             juce::jlimit (0.0f, 1.0f, cy / 64.0f));
    const float u = perceivedBrightness (background), v = perceivedBrightness (ThemePalette::accent);
    // Hover whitens the face by up to 22%; during the settle it moves up to 45% toward white when
    // the accent is at least as bright as the background, toward black otherwise.
    const auto face = ThemePalette::accent.interpolatedWith (juce::Colours::white, juce::jmin (0.22f * compareBadgeHover, 1.0f))
                          .interpolatedWith (v >= u ? juce::Colours::white : juce::Colours::black, 0.45f * settle);
    // The glow is capped at 0.4 alpha.
    const float glow = juce::jmin (0.15f * settle + 0.18f * compareBadgeHover, 0.4f);

    {
        juce::Graphics::ScopedSaveState saved (g);
        if (scale > 1.0001f)
            g.addTransform (juce::AffineTransform::scale (scale, scale, cx, cy));

        if (glow > 0.004f)
        {
            g.setColour (ThemePalette::accent.withAlpha (glow));
            g.fillRoundedRectangle (badge.expanded (2.0f), 5.0f);
        }

        const bool turning = compareSlideRunning;
        if (! turning && c >= 0.0f)
        {
            // At rest on the front: an outlined card with the edition word.
            g.setColour (face);
            g.drawRoundedRectangle (badge, 4.0f, 1.4f);
            g.setFont (boldFont13);
            g.drawText (badgeEditionText, badge, juce::Justification::centred, false);
        }
        else
        {
            // Brighter backgrounds get a stronger saturation boost, by 1 + their brightness.
            const auto deepBackground = saturatedBy (background, 1.0f + u);
            if (turning)
            {
                // While turning, a dark plate fills the badge rectangle, fully opaque once the
                // sine reaches 0.625.
                g.setColour (deepBackground.interpolatedWith (juce::Colours::black, 0.6f - 0.4f * u).withAlpha (juce::jmin (1.6f * absS, 1.0f)));
                g.fillRoundedRectangle (badge, 4.0f);
            }

            // The card in perspective: the nearer edge is the taller one.
            const float J = w * 0.5f, D = 3.5f * w;
            const float H = (c < 0.0f ? -J : J) * s;
            const float far = D / (D + H), near = D / (D - H);
            const float left = cx - absC * J * near, right = cx + absC * J * far;
            const float hl = near * h * 0.5f, hr = far * h * 0.5f, F = juce::jmax (hl, hr);

            juce::Path card;
            // Corners go top-left, top-right, bottom-right, bottom-left.
            if (turning)
                card = roundedQuad ({ { { left, cy - hl }, { right, cy - hr }, { right, cy + hr }, { left, cy + hl } } });
            else
                card.addRoundedRectangle (badge, 4.0f);

            const auto light = face.interpolatedWith (juce::Colours::white, 0.18f * absS);
            const auto dark = face.interpolatedWith (juce::Colours::black, 0.55f * absS);

            // A card nearly edge-on skips its face and draws only the centre line below.
            if (absC > 0.04f)
            {
                const float thickness = 1.4f + 0.8f * settle;
                if (c < 0.0f)
                {
                    // The back: a dark fill, the two halves tinted by the side value, their labels
                    // and a divider.
                    const float sv = getCompareSideValue (now);
                    g.setColour (juce::Colour (0xf20f1013));
                    g.fillPath (card);
                    {
                        juce::Graphics::ScopedSaveState inside (g);
                        g.reduceClipRegion (card);
                        g.setColour (originalTint.withAlpha (0.2f * (1.0f - sv)));
                        g.fillRect (juce::Rectangle<float>::leftTopRightBottom (left - 2.0f, cy - F - 2.0f, cx, cy + F + 2.0f));
                        g.setColour (processedTint.withAlpha (0.2f * sv));
                        g.fillRect (juce::Rectangle<float>::leftTopRightBottom (cx, cy - F - 2.0f, right + 2.0f, cy + F + 2.0f));

                        if (absC > 0.1f)
                        {
                            // Each label is scaled by the depth of its half's centre, squeezed by
                            // the cosine, placed a quarter width either side of the centre and
                            // darkened as the card turns.
                            auto label = [&] (const juce::String& text, const juce::Font& font, juce::Colour tint, float e, float sign, float alpha)
                            {
                                const float k = D / (D - e);
                                juce::Graphics::ScopedSaveState one (g);
                                g.addTransform (juce::AffineTransform::scale (k * absC, k).translated (cx + sign * (J * 0.5f) * absC * k, cy));
                                g.setColour (tint.interpolatedWith (juce::Colours::black, 0.45f * absS).withAlpha (alpha));
                                g.setFont (font);
                                g.drawText (text, juce::Rectangle<float> (-J * 0.5f, -h * 0.5f, J, h), juce::Justification::centred, false);
                            };
                            // The active half's label reaches full alpha, the other stays at 0.36.
                            label (badgeOriginalText, badgeFont, originalTint, H * 0.5f, -1.0f, 0.36f + 0.64f * (1.0f - sv));
                            label (unitPrefixText, unitPrefixFont, processedTint, -H * 0.5f, 1.0f, 0.36f + 0.64f * sv);
                        }
                    }
                    // A dim accent, below 0.35 brightness, gets a faint white divider instead of
                    // the face colour.
                    g.setColour (v < 0.35f ? juce::Colours::white.withAlpha ((juce::uint8) 0x5c) : face.withAlpha ((juce::uint8) 0xcc));
                    g.fillRect (juce::Rectangle<float> (cx - 0.5f, cy - h * 0.5f + 1.0f, 1.0f, h - 2.0f));
                }
                else
                {
                    g.setColour (background);
                    g.fillPath (card);
                    if (glow > 0.004f)
                    {
                        g.setColour (ThemePalette::accent.withAlpha (glow));
                        g.fillPath (card);
                    }
                    const auto shade = deepBackground.interpolatedWith (juce::Colours::black, 0.6f);
                    const float a1 = 0.24f * absS, a2 = 0.04f * absS;
                    // The shading is darker on the nearer side, 0.24 against 0.04 of the sine.
                    g.setGradientFill ({ shade.withAlpha (H > 0.0f ? a1 : a2), left, cy, shade.withAlpha (H > 0.0f ? a2 : a1), right, cy, false });
                    g.fillPath (card);

                    if (absC > 0.1f)
                    {
                        juce::Graphics::ScopedSaveState squeezed (g);
                        // The edition word is squeezed horizontally around the centre by the
                        // cosine.
                        g.addTransform (juce::AffineTransform::scale (absC, 1.0f, cx, cy));
                        g.setColour (face.interpolatedWith (juce::Colours::black, 0.45f * absS));
                        g.setFont (boldFont13);
                        g.drawText (badgeEditionText, juce::Rectangle<float> (cx - J, cy - h * 0.5f, 2.0f * J, h), juce::Justification::centred, false);
                    }
                }

                // While turning, the outline runs dark on the nearer side and light on the
                // farther; the settle thickens it by up to 0.8 px.
                if (turning)
                    g.setGradientFill ({ H > 0.0f ? dark : light, left, cy, H > 0.0f ? light : dark, right, cy, false });
                else
                    g.setColour (face);
                g.strokePath (card, juce::PathStrokeType (thickness));
            }

            // Near edge-on, a vertical line stands for the card's edge and darkens as the cosine
            // falls: at 0.15 its alpha is 0.45.
            if (absC < 0.3f)
            {
                g.setColour (face.interpolatedWith (juce::Colours::black, 0.25f).withAlpha (0.9f * (1.0f - absC / 0.3f)));
                g.drawLine (cx, cy - F, cx, cy + F, 1.6f);
            }
        }
    }

    // The end lamp.
    const float a = getCompareHintLevel (now);
    // Nothing is drawn while the lamp's level is at most 0.003.
    if (a <= 0.003f)
        return;

    const auto lamp = getCompareBadgeBounds();
    float ex = lamp.getRight() + 8.0f + 7.65f;
    const float ey = lamp.getCentreY();
    float pulse = 1.0f, vertical = 1.0f, horizontal = 1.0f, fade = 0.0f;
    if (compareHintPhase == 1)
    {
        // The pulse swings between 0.556 and 1 every 2.4 s; while fading in the lamp grows from
        // 0.86 to full size and slides in from 7 px to the right.
        pulse = 0.556f + 0.444f * (0.5f + 0.5f * std::cos (juce::MathConstants<float>::twoPi * (float) ((now - compareHintStartMs) / 2400.0)));
        vertical = horizontal = 0.86f + 0.14f * a;
        ex += 7.0f * (1.0f - a);
    }
    else if (compareHintPhase == 2)
    {
        // On fade-out the lamp flattens vertically to 0.15 far faster than it narrows to 0.75, as
        // a streak stretches to the right.
        fade = (float) juce::jlimit (0.0, 1.0, (now - compareHintFadeStartMs) / hintFadeOutMs);
        vertical = 1.0f - 0.85f * fade * fade;
        horizontal = 1.0f - 0.25f * fade;
    }

    // At full level and pulse with no hover the glow's alpha is (0.3 + 0.1) × 1 = 0.4.
    const float glowAlpha = juce::jmin ((0.3f * pulse * a + 0.1f + (compareHintCloseHover ? 0.1f : 0.0f)) * a, 1.0f);
    const float glowRadius = 8.0f + 9.0f * pulse * a;
    g.setGradientFill ({ lampBright.withAlpha (glowAlpha), ex, ey, lampBright.withAlpha (0.0f), ex + glowRadius, ey, true });
    g.fillEllipse (ex - glowRadius, ey - glowRadius, 2.0f * glowRadius, 2.0f * glowRadius);

    if (fade > 0.0f)
    {
        const float reach = 6.0f + 18.0f * fade;
        const float half = 0.6f + 3.2f * (1.0f - fade);
        g.setGradientFill ({ lampBright.withAlpha (0.65f * compareHintFadeFrom * (1.0f - fade)), ex, ey,
                             lampBright.withAlpha (0.0f), ex + reach, ey, true });
        // The streak runs from 4 px left of the lamp to 6 + 18·fade px right and thins from 3.8 px
        // to 0.6 px high.
        g.fillEllipse (juce::Rectangle<float>::leftTopRightBottom (ex - 4.0f, ey - half, ex + 6.0f + 18.0f * fade, ey + half));
    }

    juce::Graphics::ScopedSaveState saved (g);
    // The lamp is scaled around its own centre.
    g.addTransform (juce::AffineTransform::scale (horizontal, vertical, ex, ey));
    drawAutoLamp (g, { ex - 10.0f, ey - 10.0f, 20.0f, 20.0f }, true, pulse, compareHintCloseHover, lampGlint, lampDeep, lampBright, a);
}
