/*
 * Draws the guide's vector pictures: a pointing hand, a flame and a pen. The hand is built on each
 * call from overlapping rounded rectangles in a 100 x 64 design box pointing right, and
 * handPlacement scales it uniformly into the target box, turning it a quarter to the left first
 * when it points up. pointingHandPath returns only the placed outline, while drawPointingHand also
 * strokes the creases. The flame and the pen are built directly in box coordinates from fractions
 * of the box.
 */
#include "GuideShapes.h"

namespace morva::guide::shapes
{
namespace
{
// The hand is drawn pointing right in a 100 x 64 design box, then turned and fitted.
constexpr float handWidth = 100.0f, handHeight = 64.0f;

// The parts overlap, so filling the outline gives one solid silhouette under the path's non-zero
// winding.
struct HandParts
{
    juce::Path outline; // every part, for the silhouette
    juce::Path creases; // the lines between the curled fingers and the thumb
};

HandParts makeRightHand()
{
    HandParts hand;
    auto& p = hand.outline;
    p.addRoundedRectangle (0.0f, 16.0f, 14.0f, 40.0f, 4.0f);   // cuff
    p.addRoundedRectangle (10.0f, 12.0f, 48.0f, 48.0f, 14.0f); // palm
    p.addRoundedRectangle (40.0f, 12.0f, 60.0f, 16.0f, 8.0f);  // index finger
    p.addRoundedRectangle (42.0f, 27.0f, 24.0f, 12.0f, 6.0f);  // curled fingers
    p.addRoundedRectangle (42.0f, 37.0f, 22.0f, 12.0f, 6.0f);
    p.addRoundedRectangle (40.0f, 47.0f, 20.0f, 12.0f, 6.0f);
    p.addRoundedRectangle (22.0f, 2.0f, 28.0f, 14.0f, 7.0f);   // thumb over the palm

    auto& c = hand.creases;
    // The creases are open subpaths, only ever stroked.
    c.startNewSubPath (46.0f, 39.0f);
    c.lineTo (60.0f, 39.0f);
    c.startNewSubPath (46.0f, 49.0f);
    c.lineTo (58.0f, 49.0f);
    c.startNewSubPath (30.0f, 16.0f);
    c.quadraticTo (36.0f, 20.0f, 44.0f, 16.0f);
    return hand;
}

juce::AffineTransform handPlacement (juce::Rectangle<float> box, HandDirection direction)
{
    if (direction == HandDirection::right)
    {
        // The fingertip on the box's right edge, the hand centred from top to bottom.
        const float s = juce::jmin (box.getWidth() / handWidth, box.getHeight() / handHeight);
        // A 50 x 50 box at the origin gives s = 0.5, so the 50 x 32 hand spans x 0..50 and y
        // 9..41.
        return juce::AffineTransform::scale (s).translated (box.getRight() - handWidth * s, box.getCentreY() - 0.5f * handHeight * s);
    }

    // A quarter turn to the left: the fingertip on the box's top edge, centred from side to side.
    const float s = juce::jmin (box.getWidth() / handHeight, box.getHeight() / handWidth);
    // Rotating by minus a quarter turn sends (x, y) to (y, -x): the fingertip at x 100 goes to y
    // -100 and the hand becomes 64 wide and 100 tall, so the shift by 100 brings it to 0..100 with
    // the tip at the top before the scale and the move to the box's top centre.
    return juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi)
        .translated (0.0f, handWidth)
        .scaled (s)
        .translated (box.getCentreX() - 0.5f * handHeight * s, box.getY());
}
} // namespace

juce::Path pointingHandPath (juce::Rectangle<float> box, HandDirection direction)
{
    auto path = makeRightHand().outline;
    path.applyTransform (handPlacement (box, direction));
    return path;
}

void drawPointingHand (juce::Graphics& g, juce::Rectangle<float> box, HandDirection direction, juce::Colour fill, juce::Colour outline)
{
    auto hand = makeRightHand();
    const auto placement = handPlacement (box, direction);
    hand.outline.applyTransform (placement);
    hand.creases.applyTransform (placement);
    // unit repeats handPlacement's scale factor so that stroke widths follow the drawn size; the
    // two formulas have to stay in step.
    const float unit = direction == HandDirection::up ? juce::jmin (box.getWidth() / handHeight, box.getHeight() / handWidth)
                                                      : juce::jmin (box.getWidth() / handWidth, box.getHeight() / handHeight);

    // The outline stroked first and every part filled over it: only the silhouette's edge stays.
    g.setColour (outline);
    // The 5-unit stroke is half covered by the fill, leaving an edge about 2.5 units wide; the
    // 1.2-pixel floor keeps it visible at small sizes.
    g.strokePath (hand.outline, juce::PathStrokeType (juce::jmax (1.2f, 5.0f * unit), juce::PathStrokeType::curved));
    g.setColour (fill);
    g.fillPath (hand.outline);
    g.setColour (outline.withMultipliedAlpha (0.7f));
    // The creases go over the fill at 70 % of the outline's alpha, at least 0.8 pixels wide, with
    // rounded ends.
    g.strokePath (hand.creases, juce::PathStrokeType (juce::jmax (0.8f, 2.5f * unit), juce::PathStrokeType::curved,
                                                      juce::PathStrokeType::rounded));
}

void drawFlame (juce::Graphics& g, juce::Rectangle<float> box)
{
    const float w = box.getWidth(), h = box.getHeight();
    const float x = box.getX(), y = box.getY();

    // The outline runs from the bottom centre up the left side to a small notch, on to the tip 58
    // % across the top, and down the right side; control points at -0.02 and 1.04 of the width let
    // the sides bulge slightly past the box.
    juce::Path outer;
    outer.startNewSubPath (x + 0.5f * w, y + h);
    outer.cubicTo (x + 0.05f * w, y + h, x - 0.02f * w, y + 0.62f * h, x + 0.22f * w, y + 0.38f * h);
    outer.cubicTo (x + 0.30f * w, y + 0.52f * h, x + 0.36f * w, y + 0.50f * h, x + 0.38f * w, y + 0.42f * h);
    outer.cubicTo (x + 0.34f * w, y + 0.24f * h, x + 0.46f * w, y + 0.10f * h, x + 0.58f * w, y);
    outer.cubicTo (x + 0.60f * w, y + 0.18f * h, x + 1.04f * w, y + 0.40f * h, x + 0.96f * w, y + 0.72f * h);
    outer.cubicTo (x + 0.92f * w, y + 0.92f * h, x + 0.74f * w, y + h, x + 0.5f * w, y + h);
    outer.closeSubPath();
    // The gradient runs along the vertical centre line from the base up to the tip.
    g.setGradientFill ({ juce::Colour (0xffffb02e), x + 0.5f * w, y + h, juce::Colour (0xffe8361c), x + 0.5f * w, y, false });
    g.fillPath (outer);

    // A smaller core sharing the base point is filled over the outer flame in one flat colour.
    juce::Path core;
    core.startNewSubPath (x + 0.5f * w, y + h);
    core.cubicTo (x + 0.26f * w, y + h, x + 0.24f * w, y + 0.74f * h, x + 0.40f * w, y + 0.58f * h);
    core.cubicTo (x + 0.44f * w, y + 0.66f * h, x + 0.50f * w, y + 0.64f * h, x + 0.54f * w, y + 0.46f * h);
    core.cubicTo (x + 0.70f * w, y + 0.60f * h, x + 0.78f * w, y + 0.80f * h, x + 0.70f * w, y + 0.92f * h);
    core.cubicTo (x + 0.64f * w, y + 0.99f * h, x + 0.58f * w, y + h, x + 0.5f * w, y + h);
    core.closeSubPath();
    g.setColour (juce::Colour (0xffffe27a));
    g.fillPath (core);
}

void drawPen (juce::Graphics& g, juce::Rectangle<float> box, juce::Colour colour)
{
    // Points are fractions of the shorter side around the centre, so the pen keeps its proportions
    // in any box.
    const float s = juce::jmin (box.getWidth(), box.getHeight());
    const auto c = box.getCentre();
    const auto at = [&] (float u, float v) { return juce::Point<float> (c.x + u * s, c.y + v * s); };

    // The pen lies from the upper right down to its point at the lower left.
    juce::Path body;
    // The five points trace the cap at the upper right, the shaft, and the nib meeting at (-0.22,
    // 0.38).
    body.startNewSubPath (at (0.40f, -0.30f));
    body.lineTo (at (0.48f, -0.22f));
    body.lineTo (at (-0.08f, 0.34f));
    body.lineTo (at (-0.22f, 0.38f));
    body.lineTo (at (-0.16f, 0.24f));
    body.closeSubPath();
    g.setColour (colour);
    g.fillPath (body);

    // A short curved mark to the lower left of the nib, 7 % of the shorter side wide and at least
    // one pixel.
    juce::Path stroke;
    stroke.startNewSubPath (at (-0.46f, 0.44f));
    stroke.quadraticTo (at (-0.36f, 0.36f), at (-0.28f, 0.44f));
    g.strokePath (stroke, juce::PathStrokeType (juce::jmax (1.0f, 0.07f * s), juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace morva::guide::shapes
