/*
 * Draws one frame of the tour and records what it drew. Each instance lives for one paint: it
 * reads phase, step and deadlines from TutorialFlow and control rectangles from the callbacks, and
 * writes the spotlight, bubble and anchor into TutorialScene, which the overlay then uses for hit
 * tests, clicks and repaint areas. The animated steps also decide, during this paint, whether the
 * bubble may show. Every part of a frame is timed from the one clock reading taken at
 * construction, so they all agree.
 */
#include "TutorialPainter.h"

#include "BubblePlacement.h"
#include "GuideColours.h"
#include "GuideShapes.h"
#include "GuideText.h"
#include "GuideTextBlock.h"
#include "TextFunctions.h"

#include <cmath>

namespace morva
{
namespace
{
namespace colours = guide::colours;

constexpr float titleFont = 16.0f, bodyFont = 13.5f;
constexpr float titleSpacing = 1.3f, bodySpacing = 1.6f;
constexpr float smallestTitleFont = 11.0f;
// The comment toggle sits 40 pixels from the bubble's right edge; the title stops 8 before it.
constexpr int toggleRoom = 28;

// The title starts 20 px in; it keeps 20 px clear on the right, and 28 more beside the toggle,
// ending 48 px from the right edge, 8 short of the toggle at 40. The result is never negative.
int titleWidthIn (int bubbleWidth, bool besideToggle) { return juce::jmax (bubbleWidth - 40 - (besideToggle ? toggleRoom : 0), 0); }

float clamp01 (float v) { return juce::jlimit (0.0f, 1.0f, v); }
// Eases 0..1 with zero slope at both ends: 0.5 maps to 0.5 and 0.25 to 0.15625.
float smoothStep (float s) { return s * s * (3.0f - 2.0f * s); }

// The hole is 4 px larger than the target on every side with 6 px corners; the dim cut-out, the
// cover and the outline all use this shape, so they line up.
juce::Path holeShape (juce::Rectangle<int> target)
{
    juce::Path hole;
    hole.addRoundedRectangle (target.expanded (4).toFloat(), 6.0f);
    return hole;
}

juce::Colour holeCover (float alpha) { return juce::Colour ((juce::uint8) 5, (juce::uint8) 5, (juce::uint8) 6, clamp01 (alpha)); }
} // namespace

// Reading now here also stamps activity once per paint.
TutorialPainter::TutorialPainter (juce::Graphics& graphics, TutorialFlow& f, TutorialScene& s, const TutorialCallbacks& c,
                                  juce::Rectangle<int> a, bool comment)
    : g (graphics), flow (f), scene (s), callbacks (c), area (a), commentOn (comment), now (f.now())
{
}

float TutorialPainter::bubbleAlpha (juce::uint32 nowMs, juce::uint32 phaseStartMs)
{
    // Zero for the first 700 ms after the phase start, then linear up to 1 at 940 ms, so 820 ms
    // gives 0.5; the signed cast keeps a start later than now at zero.
    return clamp01 (((float) (juce::int32) (nowMs - phaseStartMs) - 700.0f) / 240.0f);
}

void TutorialPainter::paint()
{
    switch (flow.getPhase())
    {
        case TutorialFlow::Phase::mission: paintMission(); break;
        case TutorialFlow::Phase::walk:    paintWalk(); break;
        case TutorialFlow::Phase::tour:    paintTour(); break;
    }
}

//==============================================================================
void TutorialPainter::paintMission()
{
    const auto spot = callbacks.targetBounds (TutTarget::duzur);
    // Stored in the scene so hitTest lets the fader under it take the mouse.
    scene.setSpotlight (spot);
    drawSpotlight (spot);

    const int language = flow.getLanguage();
    if (flow.isShowingSuccess())
    {
        // "GREAT!!" rises a little as it fades; nothing else shows meanwhile.
        const float j = flow.getSuccessRemaining();
        // j falls from 1 to 0 over 900 ms, so the box rises from 52 px above the spot to 66 px as
        // the text fades.
        const juce::Rectangle<float> box ((float) spot.getX(), (float) spot.getY() - (1.0f - j) * 14.0f - 52.0f, (float) spot.getWidth(), 46.0f);
        g.setColour (colours::readableHeading().withMultipliedAlpha (j));
        g.setFont (juce::Font (juce::FontOptions (44.0f, juce::Font::bold | juce::Font::italic)));
        g.drawText (guide::guideText ("mission.great", language), box, juce::Justification::centredBottom, false);
        return;
    }

    const float progress = callbacks.missionProgress();
    const auto title = guide::guideText ("mission.title", language);
    const auto instruction = guide::guideText ("mission.instruction", language);
    // Progress 0.6 shows the half-way hint, 0.85 the almost hint, and anything below 0.5 the
    // instruction.
    const auto hint = progress >= 0.8f ? guide::guideText ("mission.almost", language)
                    : progress >= 0.5f ? guide::guideText ("mission.half", language)
                                       : instruction;
    // The bubble keeps the instruction's size whatever hint it shows.
    const auto bubble = placeBubble (spot, title, instruction);
    scene.setBubble (bubble);
    drawBubble (bubble, spot, title, hint, colours::bodyText(), false);

    if (! spot.isEmpty())
    {
        drawEmber (spot, progress);
        drawPointer (spot);
    }
}

void TutorialPainter::paintWalk()
{
    const auto& targets = flow.collectWalkTargets();
    // During the delay and after the walk, the whole area is dimmed with no hole.
    if (targets.empty() || flow.isWalkDelayed() || flow.isWalkDone())
    {
        drawSpotlight ({});
        return;
    }

    // Clamped so the walk index never reads past the list.
    const int index = juce::jlimit (0, (int) targets.size() - 1, flow.getWalkIndex());
    const auto spot = callbacks.targetBounds (targets[(size_t) index]);
    scene.setSpotlight (spot);
    drawSpotlight (spot);
    scene.setBubble ({});
}

void TutorialPainter::paintTour()
{
    if (flow.isCardRunning())
    {
        paintTitleCard();
        return;
    }

    const auto target = flow.getCurrentStep().target;
    scene.setSpotlight (callbacks.targetBounds (target));
    if (target == TutTarget::trim)
        paintTrimStep();
    else if (target == TutTarget::fireWatch)
        paintFireWatchStep();
    else
        drawSpotlight (scene.getSpotlight());

    // The animated steps set the permission earlier in this same paint, so the bubble appears on
    // the very frame their wait ends.
    if (flow.isBubbleAllowed())
        paintStepBubble();
    else
        scene.setBubble ({});
}

void TutorialPainter::paintTitleCard()
{
    // With spotlight and bubble cleared, any click during the card advances.
    scene.setSpotlight ({});
    scene.setBubble ({});
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 235));
    g.fillRect (area);

    const float q = flow.getCardRemaining();
    // q runs from 1 to 0; the title fades in over the first 22 % and out over the last, so at q
    // 0.9 alpha is 0.1 / 0.22 = 0.45.
    const float alpha = juce::jmin (clamp01 (q / 0.22f), clamp01 ((1.0f - q) / 0.22f));
    const auto* key = titleCardKey (flow.getCurrentStep().target);
    g.setColour (colours::cardTitle().withMultipliedAlpha (alpha));
    g.setFont (look::sansFont (34.0f, true));
    g.drawText (key != nullptr ? guide::guideText (key, flow.getLanguage()) : juce::String(), area, juce::Justification::centred, true);
}

void TutorialPainter::paintTrimStep()
{
    // The TRIM row's hole opens over 600 ms; from 1.75 s the spotlight glides onto the AUTO TRIM
    // lamp, which glows; the bubble waits 700 ms.
    const auto t = (float) flow.stepAnimationElapsed();
    const auto row = callbacks.targetBounds (TutTarget::trim);
    auto lamp = callbacks.targetBounds (TutTarget::autoTrim);
    if (! lamp.isEmpty())
        lamp = lamp.expanded (4);
    // opened reaches 1 at 600 ms; glide eases from 1750 ms to 2300 ms.
    const float opened = clamp01 (t / 600.0f);
    const float glide = smoothStep (clamp01 ((t - 1750.0f) / 550.0f));

    auto spot = row;
    if (! lamp.isEmpty() && glide > 0.0f)
    {
        // Each edge moves by the eased fraction: at glide 0.5, x goes from 100 toward 300 and
        // lands on 200.
        const auto toward = [glide] (int from, int to) { return from + juce::roundToInt (glide * (float) (to - from)); };
        spot = { toward (row.getX(), lamp.getX()), toward (row.getY(), lamp.getY()), toward (row.getWidth(), lamp.getWidth()),
                 toward (row.getHeight(), lamp.getHeight()) };
    }
    scene.setSpotlight (spot);
    drawSpotlight (spot);
    // The cover starts at 0.847 alpha and thins to nothing as the hole opens.
    if (opened < 1.0f)
        coverHole (row, 0.847f * (1.0f - opened));

    if (glide > 0.0f && ! lamp.isEmpty())
    {
        const auto glow = callbacks.targetBounds (TutTarget::autoTrim).expanded (3).toFloat();
        const auto colour = colours::readableHeading();
        g.setColour (colour.withMultipliedAlpha (0.16f * glide));
        g.fillRoundedRectangle (glow, 9.0f);
        g.setColour (colour.withMultipliedAlpha (0.85f * glide));
        g.drawRoundedRectangle (glow, 9.0f, 1.6f);
    }

    // The bubble stays anchored to the whole row while the spotlight moves onto the lamp.
    scene.setAnchor (row);
    flow.setBubbleAllowed (t >= 700.0f);
}

void TutorialPainter::paintFireWatchStep()
{
    // The rack stays dark while the sparks light up one by one; the compressor's hole opens from
    // 1.15 s to 3.35 s, and then the bubble shows.
    const auto elapsed = flow.stepAnimationElapsed();
    const auto row = callbacks.targetBounds (TutTarget::multiband);
    // k is 0 until 1150 ms and eases to 1 at 3350 ms.
    const float k = smoothStep (clamp01 (((float) elapsed - 1150.0f) / 2200.0f));

    // Before k rises the dim has no hole; after that the row is cut out and covered, and the cover
    // fades with k.
    drawDim (k > 0.0f ? row : juce::Rectangle<int>());
    if (k > 0.0f && k < 1.0f)
        coverHole (row, 0.847f * (1.0f - k));
    // Sparks are drawn over the dim, so they show in the dark rack.
    drawSparks (elapsed);

    // Set after drawing for the bubble's anchor and tail, clicks and repaints; no flash or outline
    // is drawn for it.
    scene.setSpotlight (row);
    flow.setBubbleAllowed (k >= 1.0f);
}

void TutorialPainter::paintStepBubble()
{
    const auto& step = flow.getCurrentStep();
    const bool showComment = commentOn && step.comment.isNotEmpty();
    const auto& text = showComment ? step.comment : step.body;
    // The anchor left by the trim step takes precedence over the spotlight.
    const auto anchor = scene.getAnchor().isEmpty() ? scene.getSpotlight() : scene.getAnchor();
    const auto bubble = placeBubble (anchor, step.title, text);
    scene.setBubble (bubble);
    // The title narrows whenever the step has a comment, because the toggle is shown then.
    drawBubble (bubble, scene.getSpotlight(), step.title, text, showComment ? colours::commentText() : colours::bodyText(),
                step.comment.isNotEmpty());
    drawFinger();
}

//==============================================================================
void TutorialPainter::drawDim (juce::Rectangle<int> hole)
{
    juce::Path dim;
    dim.addRectangle (area.toFloat());
    // Even-odd filling lets the hole path cut the rectangle instead of adding to it; without a
    // hole, the whole area is dimmed.
    if (hole.getWidth() > 0 && hole.getHeight() > 0)
    {
        dim.addPath (holeShape (hole));
        dim.setUsingNonZeroWinding (false);
    }
    g.setColour (colours::dim());
    g.fillPath (dim);
}

void TutorialPainter::coverHole (juce::Rectangle<int> target, float amount)
{
    if (target.isEmpty())
        return;
    g.setColour (holeCover (amount));
    g.fillPath (holeShape (target));
}

void TutorialPainter::drawSpotlight (juce::Rectangle<int> target)
{
    drawDim (target);
    if (target.isEmpty())
        return;

    const auto accent = colours::spotlight();
    const auto hole = holeShape (target);
    // Signed, so a flash start later than now counts as zero elapsed.
    const float since = (float) (juce::int32) (now - flow.getFlashStartMs());

    // The hole's fill fades quadratically over 420 ms.
    if (const float e = 1.0f - clamp01 (since / 420.0f); e > 0.0f)
    {
        g.setColour (accent.withMultipliedAlpha (0.2f * e * e));
        g.fillPath (hole);
    }

    // Three rings for 190 ms, n = 3 the outermost at 14.2 px out, then 10.8 and 7.4, each weaker
    // in proportion to n.
    if (const float l = 1.0f - clamp01 (since / 190.0f); l > 0.0f)
        for (int n = 3; n >= 1; --n)
        {
            const float u = 3.4f * (float) n + 4.0f;
            g.setColour (accent.withMultipliedAlpha (0.18f * l / (float) n));
            g.drawRoundedRectangle (target.toFloat().expanded (u), 0.4f * u + 6.0f, 2.6f);
        }

    g.setColour (accent.withAlpha ((juce::uint8) 230));
    g.strokePath (hole, juce::PathStrokeType (1.6f));
}

juce::Rectangle<int> TutorialPainter::placeBubble (juce::Rectangle<int> anchor, const juce::String& title, const juce::String& body) const
{
    const bool noTexts = title.isEmpty() && body.isEmpty();
    // The body is measured wrapped at 390 px; with neither title nor body, measuring is skipped.
    const float measured = noTexts ? 0.0f : guide::measureGuideText (body, 390.0f, bodyFont, bodySpacing);
    return guide::placeBubble (anchor, guide::bubbleHeightFor (noTexts, measured), area.getWidth(), area.getHeight());
}

float TutorialPainter::bubbleTitleFont (const juce::String& title, int bubbleWidth, bool besideToggle)
{
    // A wrapped title's second line would run into the body below its one-line box.
    return guide::oneLineFontHeight (title, (float) titleWidthIn (bubbleWidth, besideToggle), titleFont, smallestTitleFont, true);
}

void TutorialPainter::drawBubble (juce::Rectangle<int> bubble, juce::Rectangle<int> target, const juce::String& title,
                                  const juce::String& text, juce::Colour textColour, bool besideToggle)
{
    const float alpha = bubbleAlpha (now, flow.getPhaseStartMs());
    if (alpha <= 0.0f)
        return;
    // Partial alpha goes through a transparency layer, so panel, frame and text fade as one image
    // without overlaps showing through.
    if (alpha < 1.0f)
        g.beginTransparencyLayer (alpha);

    drawSpeechBubble (bubble, target);
    const int innerWidth = juce::jmax (bubble.getWidth() - 40, 0);
    // 18 px margins top and bottom; the title takes up to 26 px, the gap up to 10, and the body
    // the rest: a 120 px bubble gives inner 84, title 26, gap 10, body 48.
    const int inner = juce::jmax (bubble.getHeight() - 36, 0);
    const int titleHeight = juce::jmin (inner, 26);
    const int rest = inner - titleHeight;
    const int gap = juce::jmin (rest, 10);
    const juce::Rectangle<float> titleBox ((float) bubble.getX() + 20.0f, (float) bubble.getY() + 18.0f,
                                           (float) titleWidthIn (bubble.getWidth(), besideToggle), (float) titleHeight);
    const juce::Rectangle<float> bodyBox (titleBox.getX(), titleBox.getBottom() + (float) gap, (float) innerWidth, (float) (rest - gap));
    guide::drawGuideText (g, title, titleBox, bubbleTitleFont (title, bubble.getWidth(), besideToggle), colours::readableHeading(), true,
                          titleSpacing);
    guide::drawGuideText (g, text, bodyBox, bodyFont, textColour, false, bodySpacing);

    if (alpha < 1.0f)
        g.endTransparencyLayer();
}

void TutorialPainter::drawSpeechBubble (juce::Rectangle<int> bubble, juce::Rectangle<int> target)
{
    const auto b = bubble.toFloat();
    g.setColour (colours::panel());
    g.fillRoundedRectangle (b, 8.0f);
    g.setColour (colours::frame().withAlpha ((juce::uint8) 166));
    g.drawRoundedRectangle (b, 8.0f, 1.4f);

    // The tail, toward a target that lies wholly above or below the bubble.
    const bool overlapping = target.getY() < bubble.getBottom() && bubble.getY() < target.getBottom();
    if (target.isEmpty() || overlapping)
        return;
    // The tail is centred on the target but kept at least 24 px from each side, clear of the 8 px
    // corners; it is 20 px wide and 11 long.
    const float tx = (float) juce::jlimit (bubble.getX() + 24, bubble.getRight() - 24, target.getCentreX());
    const bool above = target.getBottom() <= bubble.getY();
    const float base = above ? b.getY() : b.getBottom();
    const float tip = above ? base - 11.0f : base + 11.0f;
    juce::Path tail;
    tail.addTriangle (tx - 10.0f, base, tx + 10.0f, base, tx, tip);
    g.setColour (colours::panel());
    g.fillPath (tail);
}

void TutorialPainter::drawSparks (juce::uint32 elapsedMs)
{
    const auto spots = callbacks.sparkSpots();
    for (size_t i = 0; i < spots.size(); ++i)
    {
        // Spark i appears 150 + 220 i ms after the start, so the third appears at 590 ms.
        const auto start = 150u + 220u * (juce::uint32) i;
        if (elapsedMs < start)
            continue;
        const auto b = elapsedMs - start;
        // Orange "on the edge" for a second, then red and flickering "clipping", in turn.
        const bool red = b % 1600 >= 1000;
        const float e = red ? (0.5f * std::sin (0.07f * (float) b) + 0.5f) * 0.55f + 0.45f : 0.92f;
        const auto colour = red ? juce::Colour (255, 64, 48) : juce::Colour (232, 150, 60);
        const auto c = spots[i].toFloat().getCentre();

        // Only the last spot gets the 18 px halo.
        if (i + 1 == spots.size())
        {
            g.setColour (colour.withAlpha (0.3f * e));
            g.fillEllipse (c.x - 9.0f, c.y - 9.0f, 18.0f, 18.0f);
        }
        g.setColour (colour.withAlpha (e));
        g.fillEllipse (c.x - 3.4f, c.y - 3.4f, 6.8f, 6.8f);
        g.setColour (juce::Colours::white.withAlpha ((red ? 0.55f : 0.32f) * e));
        g.fillEllipse (c.x - 1.3f, c.y - 1.5f, 2.6f, 2.6f);
    }
}

void TutorialPainter::drawFinger()
{
    const auto target = scene.getFingerTarget();
    if (target.getWidth() <= 0 || target.getHeight() <= 0)
        return;

    // A press of 1 lifts the finger 6 px higher than no press; bobbing adds up to 3 px either way,
    // driven by the clock.
    const float offset = (1.0f - scene.getFingerPress()) * 6.0f;
    const float bob = scene.isFingerBobbing() ? 3.0f * std::sin (0.0075f * (float) now) : 0.0f;
    // The hand sits under the target, pointing up, with its top 12 px above the target's bottom
    // before the offsets.
    const juce::Rectangle<float> box ((float) target.getCentreX() - 17.0f, (float) target.getBottom() - 12.0f + offset + bob, 34.0f, 38.0f);
    guide::shapes::drawPointingHand (g, box.withTrimmedBottom (6.0f), guide::shapes::HandDirection::up, juce::Colours::white,
                                     juce::Colours::black);
}

void TutorialPainter::drawEmber (juce::Rectangle<int> spot, float progress)
{
    // z pulses with the tick count between 0.2 and 0.75, or up to 0.95 once progress reaches 0.05.
    const float z = (progress >= 0.05f ? 0.75f : 0.55f) * (0.5f * std::sin (0.16f * (float) flow.getTicks()) + 0.5f) + 0.2f;
    // The ember is centred 26 px inside the spot's right edge.
    const juce::Point<float> c ((float) spot.getRight() - 26.0f, (float) spot.getCentreY());

    juce::ColourGradient outer (juce::Colour (255, 122, 42).withAlpha (0.7f * z), c, juce::Colour (255, 122, 42).withAlpha (0.0f),
                                c.translated (21.0f, 0.0f), true);
    outer.addColour (0.35, juce::Colour (255, 122, 42).withAlpha (0.38f * z));
    g.setGradientFill (outer);
    g.fillEllipse (c.x - 21.0f, c.y - 21.0f, 42.0f, 42.0f);

    g.setGradientFill ({ juce::Colour (255, 230, 200).withAlpha (0.85f * z), c, juce::Colour (255, 230, 200).withAlpha (0.0f),
                         c.translated (9.0f, 0.0f), true });
    g.fillEllipse (c.x - 9.0f, c.y - 9.0f, 18.0f, 18.0f);
}

void TutorialPainter::drawPointer (juce::Rectangle<int> spot)
{
    // A hand pointing right at the panel from its left, swaying.
    const float x = (float) spot.getX() - 54.0f + 7.0f * std::sin (0.1f * (float) flow.getTicks());
    const juce::Rectangle<float> box (x, (float) spot.getCentreY() - 22.0f, 68.0f, 44.0f);
    guide::shapes::drawPointingHand (g, box.withSizeKeepingCentre (54.0f, 34.0f), guide::shapes::HandDirection::right,
                                     juce::Colour (0xfffff3e0), juce::Colours::black);
}
} // namespace morva
