// The header's A/B compare badge: a card that turns over when compare engages, its two halves
// (unprocessed and processed sound), the end lamp beside it, the veil over the rack while the
// unprocessed sound plays, and their animation state.

#include "CompareBadge.h"

#include "AutoLamp.h"
#include "ColourFunctions.h"
#include "EditorClock.h"
#include "EditorFunctions.h"
#include "LayoutTable.h"
#include "MORVAProcessor.h"
#include "PointerTracker.h"
#include "PreferenceFiles.h"
#include "TextFunctions.h"
#include "ThemePalette.h"

namespace
{
// These are the badge's size in px. Each label font is fitted to half the width minus 4, which is
// 28 px.
constexpr float badgeWidth = 64.0f, badgeHeight = 21.0f;
// The turn lasts 380 ms, and its final 110 ms, starting at 270 ms, is the settle: 270 + 110 = 380.
constexpr double turnMs = 380.0, settleStartMs = 270.0, settleMs = 110.0;
// The end lamp appears 250 ms after compare engages, fades in over 320 ms, and fades out over 250
// ms.
constexpr double hintDelayMs = 250.0, hintFadeInMs = 320.0, hintFadeOutMs = 250.0;
// The whole editor is repainted for 184 ms after a veil change, slightly longer than the 150 ms
// veil fade, so the last frame is drawn.
constexpr double sideFadeMs = 80.0, litFadeMs = 150.0, litRepaintMs = 184.0;
// Compare is switched off once the window has been hidden for more than 500 ms; see
// releaseWhenHidden.
constexpr juce::uint32 hiddenReleaseMs = 500;
// A drag longer than 4 px between press and release does not count as a click.
constexpr int clickSlop = 4;

const juce::Colour originalTint { 0xffffa040 }, processedTint { 0xff86e878 };
const juce::Colour lampGlint { 0xffc4f0ff }, lampDeep { 0xff1f7fa8 }, lampBright { 0xff5fd4ff };


/** The wordmark "M O R V A " in the header's font, measured once per process. */
float wordmarkWidth()
{
    // The width is cached in a static, and the value −1 means it has not been measured yet.
    static float width = -1.0f;
    if (width < 0.0f)
        width = juce::GlyphArrangement::getStringWidth (morva::look::sansFont (27.0f, true), "M O R V A ");
    return width;
}

/** Saturation multiplied by f, at most 1. */
juce::Colour saturatedBy (juce::Colour c, float f)
{
    // For example, saturation 0.6 × 1.5 gives 0.9, while 0.6 × 2 gives 1.2, which is capped at 1.
    return c.withSaturation (juce::jmin (1.0f, c.getSaturation() * f));
}

// If the two points coincide, the function returns from rather than dividing by a zero length.
juce::Point<float> towards (juce::Point<float> from, juce::Point<float> to, float distance)
{
    const auto d = to - from;
    const float length = d.getDistanceFromOrigin();
    return length > 0.0f ? from + d * (distance / length) : from;
}

/** A quadrilateral whose corners are rounded by quadratic curves through them, starting and
    ending min(4, half the edge) away from each corner. */
juce::Path roundedQuad (const std::array<juce::Point<float>, 4>& p)
{
    // The cut is half the edge, at most 4 px: a 6 px edge gives 3, and a 30 px edge gives 4.
    auto cut = [&p] (int from, int to) { return juce::jmin (4.0f, p[(size_t) from].getDistanceFrom (p[(size_t) to]) * 0.5f); };

    juce::Path path;
    // Each pass draws a line to just before corner i+1, then curves through that corner to just
    // past it toward corner i+2. The last pass curves through corner 0 and ends where the path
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

// Each language has one row. The difference text carries a {db} placeholder that getInfoText
// replaces with the measured value.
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

const juce::Colour bannerFill { 0xF20D0D10 }, bannerInk { 0xFFFFA040 };

// Indexed by the clamped language index, in the same order as compareTexts.
const char* const bannerTexts[] {
    "原音を聴いています(触るとMRVに戻ります)",
    "Listening to the original (touch any control to return to MRV)",
    "원음을 듣고 있습니다 (조작하면 MRV로 돌아갑니다)",
    "正在听原声(操作任意控件即回到 MRV)",
    "Escuchando el original (toca cualquier control para volver a MRV)",
};
/** Where the card stands at a moment: its angle, the settle after the turn, its colours. */
struct CardPose
{
    juce::Rectangle<float> badge;
    float w, h, cx, cy;
    // c and s are the cosine and sine of the flip angle. The sign of c tells front (≥ 0) from
    // back, and the absolute values drive the squeeze and the shading.
    float c, s, absC, absS;
    // settle falls from 1 to 0 during the settle phase, and scale is the small bump applied around
    // the card's centre at the same time.
    float settle = 0.0f, scale = 1.0f;
    juce::Colour background, face;
    // u and v are the perceived brightness of the background and of the accent. glow is the accent
    // wash's alpha.
    float u, v, glow;
    bool turning;
};

/** The card's three labels and their fonts. */
struct CardLabels
{
    // Every member is a reference, so a CardLabels value may only live within the paint call that
    // builds it from the badge's own strings and fonts.
    const juce::String& edition;
    const juce::Font& editionFont;
    const juce::String& original;
    const juce::Font& originalFont;
    const juce::String& unitPrefix;
    const juce::Font& unitPrefixFont;
};

/** The card in perspective: the nearer edge is the taller one. */
struct CardShape
{
    // J is the half-width, D a viewing distance of 3.5 widths, and H the depth of the card's left
    // edge. left and right are the projected x positions, and F is the larger projected
    // half-height.
    float J, D, H, left, right, F;
    juce::Path path;
};

// Example with w = 64 at 45°: J = 32, D = 224 and H ≈ 22.6. That gives factors 224/201.4 ≈ 1.11 on
// the left and 224/246.6 ≈ 0.91 on the right. So left ≈ cx − 25.2 and right ≈ cx + 20.5, with
// half-heights ≈ 11.7 and 9.5. H's sign follows c, so on the back the right edge becomes the
// taller one. At rest the shape is just the rounded badge.
CardShape shapeOf (const CardPose& p)
{
    CardShape k;
    k.J = p.w * 0.5f;
    k.D = 3.5f * p.w;
    k.H = (p.c < 0.0f ? -k.J : k.J) * p.s;
    const float far = k.D / (k.D + k.H), near = k.D / (k.D - k.H);
    k.left = p.cx - p.absC * k.J * near;
    k.right = p.cx + p.absC * k.J * far;
    const float hl = near * p.h * 0.5f, hr = far * p.h * 0.5f;
    k.F = juce::jmax (hl, hr);
    if (p.turning)
        k.path = roundedQuad ({ { { k.left, p.cy - hl }, { k.right, p.cy - hr }, { k.right, p.cy + hr }, { k.left, p.cy + hl } } });
    else
        k.path.addRoundedRectangle (p.badge, 4.0f);
    return k;
}

/** One label of the back, in the perspective of its half. */
void paintBackLabel (juce::Graphics& g, const CardPose& p, const CardShape& k, const juce::String& text, const juce::Font& font,
                     juce::Colour tint, float e, float sign, float alpha)
{
    // The depth e scales the label by D / (D − e), so each back label grows or shrinks with its
    // own half. The label is moved to the centre of the left half (sign −1) or the right half (+1)
    // and squeezed horizontally by absC.
    const float scale = k.D / (k.D - e);
    juce::Graphics::ScopedSaveState one (g);
    g.addTransform (juce::AffineTransform::scale (scale * p.absC, scale).translated (p.cx + sign * (k.J * 0.5f) * p.absC * scale, p.cy));
    g.setColour (tint.interpolatedWith (juce::Colours::black, 0.45f * p.absS).withAlpha (alpha));
    g.setFont (font);
    g.drawText (text, juce::Rectangle<float> (-k.J * 0.5f, -p.h * 0.5f, k.J, p.h), juce::Justification::centred, false);
}

/** The front while it turns: the card's face in the header's colour, shaded to the far edge. */
void paintTurningFront (juce::Graphics& g, const CardPose& p, const CardShape& k, juce::Colour deepBackground,
                        const juce::String& text, const juce::Font& font)
{
    // Layers are drawn in order: the background, the accent glow while it is visible, then a shade
    // gradient. With H > 0 the left end takes the stronger shade, 0.24 × absS, against 0.04 × absS
    // on the right. Below absC 0.1 the text is skipped, since it would be flattened to nothing.
    g.setColour (p.background);
    g.fillPath (k.path);
    if (p.glow > 0.004f)
    {
        g.setColour (ThemePalette::accent.withAlpha (p.glow));
        g.fillPath (k.path);
    }
    const auto shade = deepBackground.interpolatedWith (juce::Colours::black, 0.6f);
    const float a1 = 0.24f * p.absS, a2 = 0.04f * p.absS;
    g.setGradientFill ({ shade.withAlpha (k.H > 0.0f ? a1 : a2), k.left, p.cy, shade.withAlpha (k.H > 0.0f ? a2 : a1), k.right, p.cy, false });
    g.fillPath (k.path);

    if (p.absC > 0.1f)
    {
        juce::Graphics::ScopedSaveState squeezed (g);
        g.addTransform (juce::AffineTransform::scale (p.absC, 1.0f, p.cx, p.cy));
        g.setColour (p.face.interpolatedWith (juce::Colours::black, 0.45f * p.absS));
        g.setFont (font);
        g.drawText (text, juce::Rectangle<float> (p.cx - k.J, p.cy - p.h * 0.5f, 2.0f * k.J, p.h), juce::Justification::centred, false);
    }
}
// The back is a dark card. Its left half is tinted by originalTint with weight 1 − sideValue, and
// its right half by processedTint with weight sideValue. Each label's alpha runs from 0.36 to 1
// with its own side's weight. A 1 px divider sits at the centre and is whitish when the accent's
// brightness v is below 0.35.
void paintBack (juce::Graphics& g, const CardPose& p, const CardShape& k, const CardLabels& labels, float sideValue)
{
    const float sv = sideValue;
    g.setColour (juce::Colour (0xf20f1013));
    g.fillPath (k.path);
    {
        juce::Graphics::ScopedSaveState inside (g);
        g.reduceClipRegion (k.path);
        g.setColour (originalTint.withAlpha (0.2f * (1.0f - sv)));
        // The tint rectangles reach 2 px past the projected shape and are clipped by the path, so
        // the shape's anti-aliased edge is covered too.
        g.fillRect (juce::Rectangle<float>::leftTopRightBottom (k.left - 2.0f, p.cy - k.F - 2.0f, p.cx, p.cy + k.F + 2.0f));
        g.setColour (processedTint.withAlpha (0.2f * sv));
        g.fillRect (juce::Rectangle<float>::leftTopRightBottom (p.cx, p.cy - k.F - 2.0f, k.right + 2.0f, p.cy + k.F + 2.0f));

        if (p.absC > 0.1f)
        {
            paintBackLabel (g, p, k, labels.original, labels.originalFont, originalTint, k.H * 0.5f, -1.0f, 0.36f + 0.64f * (1.0f - sv));
            paintBackLabel (g, p, k, labels.unitPrefix, labels.unitPrefixFont, processedTint, -k.H * 0.5f, 1.0f, 0.36f + 0.64f * sv);
        }
    }
    g.setColour (p.v < 0.35f ? juce::Colours::white.withAlpha ((juce::uint8) 0x5c) : p.face.withAlpha ((juce::uint8) 0xcc));
    g.fillRect (juce::Rectangle<float> (p.cx - 0.5f, p.cy - p.h * 0.5f + 1.0f, 1.0f, p.h - 2.0f));
}

// While turning, a dark rounded rectangle fills the resting badge's place behind the card. Its
// alpha is 1.6 × absS, reaching 1 at absS 0.625. The face is drawn for c ≥ 0 and the back
// otherwise, with neither drawn when nearly edge-on (absC ≤ 0.04). Below absC 0.3 a vertical edge
// line fades in: at absC 0.15 its alpha is 0.9 × 0.5 = 0.45.
void paintTurnedCard (juce::Graphics& g, const CardPose& p, const CardLabels& labels, float sideValue)
{
    const auto deepBackground = saturatedBy (p.background, 1.0f + p.u);
    if (p.turning)
    {
        g.setColour (deepBackground.interpolatedWith (juce::Colours::black, 0.6f - 0.4f * p.u).withAlpha (juce::jmin (1.6f * p.absS, 1.0f)));
        g.fillRoundedRectangle (p.badge, 4.0f);
    }

    const auto k = shapeOf (p);
    if (p.absC > 0.04f)
    {
        if (p.c < 0.0f)
            paintBack (g, p, k, labels, sideValue);
        else
            paintTurningFront (g, p, k, deepBackground, labels.edition, labels.editionFont);

        const auto light = p.face.interpolatedWith (juce::Colours::white, 0.18f * p.absS);
        const auto dark = p.face.interpolatedWith (juce::Colours::black, 0.55f * p.absS);
        if (p.turning)
            g.setGradientFill ({ k.H > 0.0f ? dark : light, k.left, p.cy, k.H > 0.0f ? light : dark, k.right, p.cy, false });
        else
            g.setColour (p.face);
        g.strokePath (k.path, juce::PathStrokeType (1.4f + 0.8f * p.settle));
    }

    if (p.absC < 0.3f)
    {
        g.setColour (p.face.interpolatedWith (juce::Colours::black, 0.25f).withAlpha (0.9f * (1.0f - p.absC / 0.3f)));
        g.drawLine (p.cx, p.cy - k.F, p.cx, p.cy + k.F, 1.6f);
    }
}
} // namespace

// The per-frame callback is bound to the editor, not to a component of its own, since the badge is
// painted by the editor.
CompareBadge::CompareBadge (juce::Component& e, MORVAProcessor& p, const EditorClock& c, const PointerTracker& tracker,
                            std::function<void()> tipChanged, std::function<void()> lampGone)
    : editor (e),
      processor (p),
      clock (c),
      pointer (tracker),
      tipTextChanged (std::move (tipChanged)),
      endLampGone (std::move (lampGone)),
      editionText ("ENCORE"),
      originalText (juce::String::fromUTF8 ("\xe5\x8e\x9f\xe9\x9f\xb3")), // 原音
      unitPrefixText ("MRV"),
      editionFont (juce::FontOptions (13.0f, juce::Font::bold)),
      originalFont (fitFontToWidth (badgeWidth * 0.5f - 4.0f, juce::FontOptions (9.5f, juce::Font::bold), originalText)),
      unitPrefixFont (fitFontToWidth (badgeWidth * 0.5f - 4.0f, juce::FontOptions (8.5f, juce::Font::bold), unitPrefixText)),
      vblank (&e, [this] { onVBlank(); })
{
}

// Listeners are removed only if watchParameterTouches has run.
CompareBadge::~CompareBadge()
{
    if (watching)
        for (auto* param : processor.getParameters())
            param->removeListener (this);
}

// Each listener is removed before it is added, so calling this more than once never registers the
// badge twice with a parameter.
void CompareBadge::watchParameterTouches()
{
    for (auto* param : processor.getParameters())
    {
        param->removeListener (this);
        param->addListener (this);
    }
    watching = true;
}

//==============================================================================
juce::Rectangle<float> CompareBadge::getBounds() const
{
    // The badge sits 10 px right of the measured wordmark and 5 px below the top of the wordmark's
    // layout rectangle.
    const auto word = morva::layout::rectOf ("titleWordmark");
    return { (float) word.getX() + wordmarkWidth() + 10.0f, (float) word.getY() + 5.0f, badgeWidth, badgeHeight };
}

juce::Rectangle<int> CompareBadge::getHitBounds() const
{
    return getBounds().getSmallestIntegerContainer().expanded (2);
}

juce::Rectangle<int> CompareBadge::getEndLampBounds() const
{
    const auto badge = getBounds();
    // The lamp's centre is 15.65 px right of the badge, the same point paintEndLamp starts from,
    // and its hit area is a 22 px square around it.
    const float cx = badge.getRight() + 8.0f + 7.65f, cy = badge.getCentreY();
    return juce::Rectangle<float> (cx - 11.0f, cy - 11.0f, 22.0f, 22.0f).getSmallestIntegerContainer();
}

juce::Rectangle<int> CompareBadge::getRepaintArea() const
{
    const auto badge = getBounds();
    const float cy = badge.getCentreY();
    // The area reaches 30 px right of the lamp's centre and 21 px above and below the badge's
    // centre. That covers the largest glow, radius 17 even when shifted 7 px right, and the fading
    // streak, which ends 24 px right.
    return juce::Rectangle<float>::leftTopRightBottom (badge.getX() - 6.0f, cy - 21.0f, badge.getRight() + 8.0f + 7.65f + 30.0f, cy + 21.0f)
        .getSmallestIntegerContainer();
}

//==============================================================================
float CompareBadge::getFlipAngle (double now) const
{
    // At rest the angle is 0 on the front or 180 on the back. During a turn, compareTurnCurve of
    // the elapsed ms gives the progress toward the target side, mirrored when turning back to the
    // front.
    if (! slideRunning)
        return slideOn ? 180.0f : 0.0f;

    const float a = compareTurnCurve (now - slideStartMs);
    return slideOn ? a : 180.0f - a;
}

float CompareBadge::getSideValue (double now) const
{
    // The side value heads to 0 while side A is seen and to 1 otherwise. It moves linearly from
    // sideFlipPhase over 80 ms; for example, a flip from 1 read at 40 ms gives 0.5. A stamp of
    // −1e9 jumps straight to the target.
    const float target = sideSeen ? 0.0f : 1.0f;
    const double x = (now - sideFlipMs) / sideFadeMs;
    if (x >= 1.0)
        return target;
    return sideFlipPhase + (target - sideFlipPhase) * (float) juce::jmax (x, 0.0);
}

float CompareBadge::getHintLevel (double now) const
{
    // In phase 1 the level is 0 before the start, then eases out cubically over 320 ms: at 160 ms,
    // e = 0.5 gives 1 − 0.125 = 0.875. Phase 2 falls linearly from hintFadeFrom over 250 ms, and
    // phase 0 is dark.
    if (hintPhase == 1)
    {
        const double x = now - hintStartMs;
        if (x <= 0.0)
            return 0.0f;
        const double e = juce::jmin (x / hintFadeInMs, 1.0);
        return (float) (1.0 - (1.0 - e) * (1.0 - e) * (1.0 - e));
    }
    if (hintPhase == 2)
        return (1.0f - (float) juce::jlimit (0.0, 1.0, (now - hintFadeStartMs) / hintFadeOutMs)) * hintFadeFrom;
    return 0.0f;
}

bool CompareBadge::isEndLampUp() const
{
    // The lamp counts as up, and so clickable and hoverable, from its start time while still
    // fading in.
    return hintPhase == 1 && clock.animationMs() >= hintStartMs;
}

juce::String CompareBadge::getInfoText() const
{
    // The language index is clamped to the five rows of the table.
    const auto& texts = compareTexts[juce::jlimit (0, 4, loadLanguageIndex())];
    if (! engagedSeen)
        return juce::String::fromUTF8 (texts.notEngaged);

    auto text = juce::String::fromUTF8 (texts.engaged);
    if (processor.published.compareMatchReady.load())
    {
        const float d = processor.published.compareLoudnessDiffDb.load();
        // A difference under 0.05 dB in magnitude is shown as a fixed zero reading. Otherwise the
        // sign and one decimal are shown, so −1.26 becomes "-1.3 dB".
        const auto db = std::abs (d) < 0.05f ? juce::String::fromUTF8 ("\xc2\xb1" "0.0 dB")
                                             : juce::String (d > 0.0f ? "+" : "-") + juce::String (std::abs (d), 1) + " dB";
        // The difference is appended only once the processor has published compareMatchReady.
        text << juce::String::fromUTF8 ("  \xc2\xb7  ") << juce::String::fromUTF8 (texts.difference).replace ("{db}", db);
    }
    return text;
}

//==============================================================================
void CompareBadge::update (bool animate)
{
    // Engagement and side are read from the processor's published atomics, and the side counts as
    // true whenever compare is off.
    auto& pv = processor.published;
    const bool on = pv.compareOn.load();
    const bool side = ! on || pv.compareSideA.load();
    const double now = clock.animationMs();

    bool engagementChanged = false;
    if (on != engagedSeen)
    {
        engagementChanged = true;
        engagedSeen = on;
        startTurn (on, now, animate);

        if (on)
        {
            hintPhase = 1;
            // Without animation the start is placed far in the past, so getHintLevel reads full at
            // once and the fade-in never runs.
            hintStartMs = animate ? now + hintDelayMs : now - 1000000.0;
            sideSeen = side;
            sideFlipMs = -1.0e9;
            tipTextChanged();
        }
        else
        {
            // The lamp fades out from its current level only when animated and visible. Otherwise
            // it goes dark at once.
            const float level = getHintLevel (now);
            if (animate && level > 0.01f)
            {
                hintFadeStartMs = now;
                hintFadeFrom = level;
                hintPhase = 2;
            }
            else
            {
                hintPhase = 0;
            }
            tipTextChanged();
            // The end lamp's tip goes with the lamp.
            endLampGone();
            editor.repaint (getRepaintArea());
        }
    }

    // The side is followed only while engaged, because the side fade and the veil both depend on
    // it.
    if (on)
        followSide (side, engagementChanged, now, animate);
    followLit (now, animate);
}

// Without animation the card snaps to its side.
void CompareBadge::startTurn (bool on, double now, bool animate)
{
    if (! animate)
    {
        slideOn = on;
        slideRunning = false;
        return;
    }

    // A reversal mid-turn continues from the angle the card has now.
    const float angle = getFlipAngle (now);
    slideOn = on;
    const float progress = on ? angle : 180.0f - angle;
    double start = 0.0;
    if (progress > 0.0f)
    {
        // This bisects over 0..270 ms for the elapsed time at which compareTurnCurve reaches the
        // current progress. 24 halvings narrow 270 ms to about 0.00002 ms. For example, reversing
        // at 90° backdates the start to where the curve reads 90, so the card continues without a
        // jump.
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
    slideStartMs = now - start;
    slideRunning = true;
}

// On a side change, the fade restarts from the value showing now, so a flip during a fade does not
// jump. Without animation the stamp of −1e9 skips the fade.
void CompareBadge::followSide (bool side, bool engagementChanged, double now, bool animate)
{
    if (side != sideSeen)
    {
        sideFlipPhase = getSideValue (now);
        sideSeen = side;
        sideFlipMs = animate ? now : -1.0e9;
        editor.repaint (getRepaintArea());
    }
    else if (engagementChanged)
    {
        editor.repaint (getRepaintArea());
    }
}

// The veil is lit only while engaged and on side A.
void CompareBadge::followLit (double now, bool animate)
{
    const bool nowLit = engagedSeen && sideSeen;
    if (nowLit == lit)
        return;

    // litLevel is first advanced to its current faded value and then retargeted, so the cross-fade
    // reverses smoothly. The whole editor is repainted because the veil spans the rack.
    litLevel += (litTarget - litLevel) * (float) juce::jlimit (0.0, 1.0, (now - litStampMs) / litFadeMs);
    lit = nowLit;
    litTarget = nowLit ? 1.0f : 0.0f;
    litStampMs = animate ? now : -1.0e9;
    editor.repaint();
}

void CompareBadge::tick (bool tourRunning, int hoveredItemId)
{
    auto& pv = processor.published;
    // The tour forces compare off, so its view of the rack is never veiled.
    if (tourRunning && pv.compareOn.load())
    {
        pv.compareOn.exchange (false);
        pv.compareSideA.exchange (false);
    }

    update (true);

    const float hoverTarget = ! tourRunning && pointer.isOver (getHitBounds()) ? 1.0f : 0.0f;
    if (std::abs (hoverGlow - hoverTarget) > 0.001f)
    {
        // Hover glow eases 35% per tick and snaps to the target within 0.02, which ends the
        // repaints.
        hoverGlow += (hoverTarget - hoverGlow) * 0.35f;
        if (std::abs (hoverGlow - hoverTarget) < 0.02f)
            hoverGlow = hoverTarget;
        editor.repaint (getRepaintArea());
    }

    const bool lampHover = ! tourRunning && isEndLampUp() && pointer.isOver (getEndLampBounds());
    if (lampHover != endLampHover)
    {
        endLampHover = lampHover;
        editor.repaint (getRepaintArea());
    }

    // The lamp pulses once it is fully in.
    const double now = clock.animationMs();
    // Once the lamp has fully faded in, the card is at rest and any side fade is over, the lamp's
    // area grown by 9 px is repainted every tick. The 9 px covers the 17 px glow around the lamp's
    // centre.
    if (hintPhase == 1 && ! slideRunning && now >= hintStartMs + hintFadeInMs && now - sideFlipMs >= sideFadeMs)
        editor.repaint (getEndLampBounds().expanded (9));

    // The badge's tip carries the live loudness difference, so it is rebuilt while it shows.
    if (hoveredItemId == badgeHoverId || hoveredItemId == endLampHoverId)
    {
        // The tip is rebuilt on the wall clock at most every 500 ms.
        const auto ms = clock.wallMs();
        if (ms - tipRefreshMs > 500)
        {
            tipRefreshMs = ms;
            tipTextChanged();
        }
    }
}

// A stamp of 0 means the window is showing, and the first hidden call records the time. After more
// than 500 ms hidden while engaged, compare is switched off and the badge updates without
// animation.
void CompareBadge::releaseWhenHidden (bool windowShowing)
{
    const auto now = clock.wallMs();
    if (windowShowing)
    {
        hiddenSinceMs = 0;
    }
    else if (hiddenSinceMs == 0)
    {
        hiddenSinceMs = now;
    }
    else if (now - hiddenSinceMs > hiddenReleaseMs && processor.published.compareOn.load())
    {
        processor.published.compareOn.exchange (false);
        processor.published.compareSideA.exchange (false);
        update (false);
    }
}

// Every frame, the whole editor is repainted during the veil window. The badge area is repainted
// while a turn, a lamp fade or a side fade runs. This is also where the turn ends after 380 ms and
// the fade-out ends after 250 ms.
void CompareBadge::onVBlank()
{
    const double now = clock.animationMs();

    if (now - litStampMs < litRepaintMs)
        editor.repaint();

    if (slideRunning || hintPhase == 2 || (hintPhase == 1 && now < hintStartMs + hintFadeInMs) || now - sideFlipMs < sideFadeMs)
    {
        editor.repaint (getRepaintArea());
        if (slideRunning && now - slideStartMs >= turnMs)
            slideRunning = false;
        if (hintPhase == 2 && now - hintFadeStartMs >= hintFadeOutMs)
            hintPhase = 0;
    }
}

//==============================================================================
bool CompareBadge::press (juce::Point<int> p, const juce::ModifierKeys& mods, bool tourRunning)
{
    // The press target is 2 for the lamp, which wins where the lamp and badge overlap, or 1 for
    // the badge. Presses during the tour, without the left button, or with the right button held
    // are refused, and a true result claims the press.
    pressTarget = 0;
    if (tourRunning || ! mods.isLeftButtonDown() || mods.isRightButtonDown())
        return false;

    if (isEndLampUp() && getEndLampBounds().contains (p))
        pressTarget = 2;
    else if (getHitBounds().contains (p))
        pressTarget = 1;
    return pressTarget != 0;
}

void CompareBadge::release (juce::Point<int> p, int dragDistance, bool tourRunning)
{
    const int target = pressTarget;
    if (target == 0)
        return;
    pressTarget = 0;

    // A release counts only if its drag stayed within clickSlop and it lands on the same target
    // that was pressed.
    if (tourRunning || dragDistance > clickSlop)
        return;

    if (target == 1 && getHitBounds().contains (p))
    {
        processor.toggleCompare();
        update (true);
    }
    else if (target == 2 && isEndLampUp() && getEndLampBounds().contains (p))
    {
        processor.published.compareOn.exchange (false);
        processor.published.compareSideA.exchange (false);
        update (true);
    }
}

bool CompareBadge::isClickable (juce::Point<int> p, bool tourRunning) const
{
    return ! tourRunning && (getHitBounds().contains (p) || (isEndLampUp() && getEndLampBounds().contains (p)));
}

//==============================================================================
void CompareBadge::parameterGestureChanged (int, bool gestureIsStarting)
{
    // Only gesture starts on the message thread count, and only while the original is playing
    // (engaged on side A).
    if (! gestureIsStarting || ! juce::MessageManager::existsAndIsCurrentThread())
        return;

    auto& pv = processor.published;
    if (! pv.compareOn.load() || ! pv.compareSideA.load())
        return;

    auto toggle = [this]
    {
        processor.toggleCompare();
        update (true);
    };

    // A gesture made while a mouse button is down returns to MRV at once.
    if (juce::ModifierKeys::getCurrentModifiersRealtime().isAnyMouseButtonDown())
    {
        toggle();
        return;
    }

    const bool textFocused = dynamic_cast<juce::TextEditor*> (juce::Component::getCurrentlyFocusedComponent()) != nullptr;
    // A gesture with no press in the last 1.5 s and no text editor focused is ignored.
    if (clock.wallMs() - pointer.getLastPressMs() >= 1500 && ! textFocused)
        return; // a host's automation, not the user
    if (textFocused)
    {
        toggle();
        return;
    }
    // A gesture begun while the pointer rests on or within 8 px of the badge leaves compare alone.
    if (pointer.isInside() && getBounds().expanded (8).contains (pointer.getPosition().toFloat()))
        return;
    toggle();
}

//==============================================================================
void CompareBadge::paint (juce::Graphics& g) const
{
    const double now = clock.animationMs();
    paintCard (g, now);
    paintEndLamp (g, now);
}

void CompareBadge::paintCard (juce::Graphics& g, double now) const
{
    CardPose p;
    p.badge = getBounds();
    p.w = p.badge.getWidth();
    p.h = p.badge.getHeight();
    p.cx = p.badge.getCentreX();
    p.cy = p.badge.getCentreY();

    const float theta = juce::degreesToRadians (getFlipAngle (now));
    p.c = std::cos (theta);
    p.s = std::sin (theta);
    p.absC = std::abs (p.c);
    p.absS = std::abs (p.s);

    // The settle runs from 270 ms: r goes from 0 to 1 over 110 ms, settle is (1 − r)², and scale
    // is 1 + 0.06 (1 − r) sin(πr). At r = 0.5 that gives a scale of 1.03.
    if (slideRunning && now - slideStartMs >= settleStartMs)
    {
        const float r = (float) juce::jmin ((now - slideStartMs - settleStartMs) / settleMs, 1.0);
        p.settle = (1.0f - r) * (1.0f - r);
        p.scale = 1.0f + 0.06f * (1.0f - r) * std::sin (juce::MathConstants<float>::pi * r);
    }

    // The background is sampled from the panel gradient at the fraction cy / 64, limited to 0..1.
    p.background = ThemePalette::panelGradientTop.interpolatedWith (ThemePalette::panelGradientBottom, juce::jlimit (0.0f, 1.0f, p.cy / 64.0f));
    p.u = perceivedBrightness (p.background);
    p.v = perceivedBrightness (ThemePalette::accent);
    // The face is lightened by hover, up to 22%. It is then pushed toward white, or toward black
    // when the accent is darker than the background, in proportion to settle.
    p.face = ThemePalette::accent.interpolatedWith (juce::Colours::white, juce::jmin (0.22f * hoverGlow, 1.0f))
                 .interpolatedWith (p.v >= p.u ? juce::Colours::white : juce::Colours::black, 0.45f * p.settle);
    p.glow = juce::jmin (0.15f * p.settle + 0.18f * hoverGlow, 0.4f);
    p.turning = slideRunning;

    juce::Graphics::ScopedSaveState saved (g);
    if (p.scale > 1.0001f)
        g.addTransform (juce::AffineTransform::scale (p.scale, p.scale, p.cx, p.cy));

    if (p.glow > 0.004f)
    {
        g.setColour (ThemePalette::accent.withAlpha (p.glow));
        g.fillRoundedRectangle (p.badge.expanded (2.0f), 5.0f);
    }

    // Every other state goes through paintTurnedCard, including resting on the back.
    if (! p.turning && p.c >= 0.0f)
    {
        // At rest on the front: an outlined card with the edition word.
        g.setColour (p.face);
        g.drawRoundedRectangle (p.badge, 4.0f, 1.4f);
        g.setFont (editionFont);
        g.drawText (editionText, p.badge, juce::Justification::centred, false);
        return;
    }

    paintTurnedCard (g, p, { editionText, editionFont, originalText, originalFont, unitPrefixText, unitPrefixFont }, getSideValue (now));
}


void CompareBadge::paintEndLamp (juce::Graphics& g, double now) const
{
    const float a = getHintLevel (now);
    if (a <= 0.003f)
        return;

    const auto lamp = getBounds();
    float ex = lamp.getRight() + 8.0f + 7.65f;
    const float ey = lamp.getCentreY();
    float pulse = 1.0f, vertical = 1.0f, horizontal = 1.0f, fade = 0.0f;
    // In phase 1 the pulse swings between 0.556 and 1 on a 2400 ms cosine. The lamp slides in from
    // 7 px to the right as the level rises.
    if (hintPhase == 1)
    {
        pulse = 0.556f + 0.444f * (0.5f + 0.5f * std::cos (juce::MathConstants<float>::twoPi * (float) ((now - hintStartMs) / 2400.0)));
        vertical = horizontal = 0.86f + 0.14f * a;
        ex += 7.0f * (1.0f - a);
    }
    else if (hintPhase == 2)
    {
        // In phase 2 the lamp squashes to 0.15 of its height and 0.75 of its width, while a streak
        // stretches to the right.
        fade = (float) juce::jlimit (0.0, 1.0, (now - hintFadeStartMs) / hintFadeOutMs);
        vertical = 1.0f - 0.85f * fade * fade;
        horizontal = 1.0f - 0.25f * fade;
    }

    // For example, with a = 1, pulse = 1 and no hover, the alpha is (0.3 + 0.1) × 1 = 0.4 and the
    // radius is 17.
    const float glowAlpha = juce::jmin ((0.3f * pulse * a + 0.1f + (endLampHover ? 0.1f : 0.0f)) * a, 1.0f);
    const float glowRadius = 8.0f + 9.0f * pulse * a;
    g.setGradientFill ({ lampBright.withAlpha (glowAlpha), ex, ey, lampBright.withAlpha (0.0f), ex + glowRadius, ey, true });
    g.fillEllipse (ex - glowRadius, ey - glowRadius, 2.0f * glowRadius, 2.0f * glowRadius);

    if (fade > 0.0f)
    {
        const float reach = 6.0f + 18.0f * fade;
        const float half = 0.6f + 3.2f * (1.0f - fade);
        g.setGradientFill ({ lampBright.withAlpha (0.65f * hintFadeFrom * (1.0f - fade)), ex, ey,
                             lampBright.withAlpha (0.0f), ex + reach, ey, true });
        g.fillEllipse (juce::Rectangle<float>::leftTopRightBottom (ex - 4.0f, ey - half, ex + 6.0f + 18.0f * fade, ey + half));
    }

    juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (juce::AffineTransform::scale (horizontal, vertical, ex, ey));
    drawAutoLamp (g, { ex - 10.0f, ey - 10.0f, 20.0f, 20.0f }, true, pulse, endLampHover, lampGlint, lampDeep, lampBright, a);
}

void CompareBadge::paintVeil (juce::Graphics& g) const
{
    // Cross-faded over 150 ms.
    const double now = clock.animationMs();
    // The level is interpolated the same way followLit advances litLevel, so the paint matches the
    // state the fade will settle on.
    const float fade = juce::jlimit (0.0f, 1.0f, (float) ((now - litStampMs) / litFadeMs));
    const float level = litLevel + (litTarget - litLevel) * fade;
    if (level <= 0.002f)
        return;

    const int width = editor.getWidth(), height = editor.getHeight();
    // A transparency layer makes the dimming and the banner fade together as one.
    g.beginTransparencyLayer (level);
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 97));
    g.fillRect (0, 64, width, std::max (height - 64, 0));

    const auto text = juce::String::fromUTF8 (bannerTexts[juce::jlimit (0, 4, loadLanguageIndex())]);
    const auto font = morva::look::sansFont (12.0f, true);
    const float pillWidth = juce::GlyphArrangement::getStringWidth (font, text) + 24.0f;
    // The pill is centred horizontally at y 71, as wide as the text plus 24 px.
    const juce::Rectangle<float> pill ((float) (width / 2) - pillWidth / 2.0f, 71.0f, pillWidth, 22.0f);
    g.setColour (bannerFill);
    g.fillRoundedRectangle (pill, 11.0f);
    g.setColour (bannerInk);
    // The outline is inset by 0.5 px and the width is clamped at 0, which keeps the stroke on the
    // pill's edge.
    g.drawRoundedRectangle (pill.getX() + 0.5f, 71.5f, std::max (pillWidth - 1.0f, 0.0f), 21.0f, 11.0f, 1.2f);
    g.setFont (font);
    g.drawText (text, pill, juce::Justification::centred, false);
    g.endTransparencyLayer();
}
