/*
 * Tests the compressor threshold bar: its dB-to-position scale, its marker and lit segments, and
 * the mouse actions that write the threshold parameter. BarInParent puts the bar at the editor's
 * place inside a 980 by 700 parent. The value flag shown while dragging is added to that parent
 * and placed in its coordinates. A GestureRecorder checks that every write falls inside exactly
 * one begin/end pair.
 */
#include "displays/DisplayTestSupport.h"
#include "ui/look/ThresholdBar.h"

#include <gtest/gtest.h>

namespace
{
using morva::test::leftButton;
using morva::test::mouseEvent;
using morva::test::plain;

/** The editor's arrangement: a parent with the bar at its place. */
struct BarInParent
{
    explicit BarInParent (MORVAProcessor& p, const char* id, int band) : bar (p, id, band)
    {
        parent.setSize (980, 700);
        parent.addAndMakeVisible (bar);
        bar.setBounds (354, 404, 134, 14);
    }

    juce::Component parent;
    ThresholdBar bar;
};
} // namespace

TEST (ThresholdBar, ScaleHasTheBandsDefaultInTheMiddle)
{
    struct Case
    {
        int band;
        float knee;
    };
    // Each band's default sits at the middle of the scale: -28 for band 0, -25 for band 1, and -30
    // for band 2 and any other index. -48 dB is the left end and 0 dB the right end. Lower values
    // clamp to the left end.
    for (const auto& c : { Case { 0, -28.0f }, Case { 1, -25.0f }, Case { 2, -30.0f }, Case { 7, -30.0f } })
    {
        SCOPED_TRACE (c.band);
        EXPECT_FLOAT_EQ (ThresholdBar::thresholdToPosition (c.knee, c.band), 0.5f);
        EXPECT_FLOAT_EQ (ThresholdBar::thresholdToPosition (-48.0f, c.band), 0.0f);
        EXPECT_FLOAT_EQ (ThresholdBar::thresholdToPosition (0.0f, c.band), 1.0f);
        EXPECT_FLOAT_EQ (ThresholdBar::thresholdToPosition (-70.0f, c.band), 0.0f);
        // A round trip through both maps returns the threshold it started from.
        for (float v : { -40.0f, -31.0f, -20.0f, -3.0f })
            EXPECT_NEAR (ThresholdBar::positionToThreshold (ThresholdBar::thresholdToPosition (v, c.band), c.band), v, 1.0e-4f);
    }
}

TEST (ThresholdBar, MarkerAndSegmentsFollowThresholdAndLevel)
{
    MORVAProcessor processor;
    BarInParent b (processor, "thresh_m", 1);

    // The marker runs from x 2 to 132 on the 134-pixel bar, so the middle is 2 + 130 / 2 = 67.
    EXPECT_FLOAT_EQ (b.bar.getMarkerX(), 67.0f);                     // -25 dB: the middle
    morva::test::setPlain (processor, "thresh_m", -48.0f);
    EXPECT_FLOAT_EQ (b.bar.getMarkerX(), 2.0f);
    morva::test::setPlain (processor, "thresh_m", 0.0f);
    EXPECT_FLOAT_EQ (b.bar.getMarkerX(), 132.0f);

    b.bar.levelDb = -60.0f;
    EXPECT_EQ (b.bar.countLitSegments(), 0);
    b.bar.peakDb = -25.0f;     // the editor's name for the same level
    EXPECT_EQ (b.bar.countLitSegments(), 9);   // half of the 18 segments of a 134-pixel bar
    b.bar.active = false;
    // An inactive bar lights no segments, whatever its level.
    EXPECT_EQ (b.bar.countLitSegments(), 0);
}

TEST (ThresholdBar, DragSetsTheThresholdInsideOneGestureAndShowsTheFlag)
{
    MORVAProcessor processor;
    BarInParent b (processor, "thresh_l", 0);
    morva::test::GestureRecorder recorder (processor);
    auto& bar = b.bar;

    const juce::Point<float> press (67.0f, 7.0f);
    bar.mouseDown (mouseEvent (bar, press, press, leftButton()));
    // x 67 is the middle of the track, so the press alone sets the low band's default of -28 dB.
    // The 0.06 dB tolerance allows for rounding of the stored value.
    EXPECT_NEAR (plain (processor, "thresh_l"), -28.0f, 0.06f);

    // A quarter of the way: half of the lower half, -38 dB for the low band.
    const juce::Point<float> quarter (2.0f + 130.0f * 0.25f, 7.0f);
    bar.mouseDrag (mouseEvent (bar, quarter, press, leftButton()));
    // -38 dB is halfway between -48 and -28.
    EXPECT_NEAR (plain (processor, "thresh_l"), -38.0f, 0.06f);

    auto* flag = bar.getValueFlag();
    ASSERT_NE (flag, nullptr);
    EXPECT_TRUE (flag->isVisible());
    EXPECT_EQ (flag->getParentComponent(), &b.parent);
    EXPECT_EQ (flag->text, "-38.0 dB");
    // The flag is 58 by 16 pixels, centred on the pointer in parent coordinates (29 is half its
    // width), and 22 pixels above the bar's top at y 404.
    EXPECT_EQ (flag->getBounds(), juce::Rectangle<int> (354 + juce::roundToInt (quarter.x) - 29, 404 - 22, 58, 16));
    EXPECT_EQ (flag->getName(), "valueflag");
    bool clicks = true, childClicks = true;
    flag->getInterceptsMouseClicks (clicks, childClicks);
    // The flag takes no clicks, so it cannot catch the drag it sits over.
    EXPECT_FALSE (clicks || childClicks);

    // Far above the bar: the threshold still follows x (clamped), the flag hides.
    bar.mouseDrag (mouseEvent (bar, { 400.0f, -80.0f }, press, leftButton()));
    // x 400 lies past the bar's right end, so the threshold clamps to 0 dB.
    EXPECT_NEAR (plain (processor, "thresh_l"), 0.0f, 0.06f);
    EXPECT_FALSE (flag->isVisible());
    bar.mouseDrag (mouseEvent (bar, { 140.0f, 20.0f }, press, leftButton()));
    // y 20 is just under the 14-pixel bar, close enough for the flag to show again.
    EXPECT_TRUE (flag->isVisible());

    bar.mouseUp (mouseEvent (bar, { 140.0f, 20.0f }, press, {}));
    EXPECT_FALSE (flag->isVisible());
    // The press, both drags and the release form one gesture, with no write outside it.
    EXPECT_EQ (recorder.begins["thresh_l"], 1);
    EXPECT_EQ (recorder.ends["thresh_l"], 1);
    EXPECT_TRUE (recorder.writesOutsideGestures().empty());
    EXPECT_TRUE (recorder.allClosed());
}

TEST (ThresholdBar, DoubleClickRestoresTheDefaultInItsOwnGesture)
{
    MORVAProcessor processor;
    BarInParent b (processor, "thresh_h", 2);
    morva::test::setPlain (processor, "thresh_h", -10.0f);
    morva::test::GestureRecorder recorder (processor);

    // A double click restores the high band's default, -30 dB from -10, inside a single gesture.
    b.bar.mouseDoubleClick (mouseEvent (b.bar, { 10.0f, 7.0f }, { 10.0f, 7.0f }, {}, 2));
    EXPECT_NEAR (plain (processor, "thresh_h"), -30.0f, 0.06f);
    EXPECT_EQ (recorder.begins["thresh_h"], 1);
    EXPECT_TRUE (recorder.writesOutsideGestures().empty());
    EXPECT_TRUE (recorder.allClosed());
}

TEST (ThresholdBar, UnknownParameterDoesNothing)
{
    MORVAProcessor processor;
    ThresholdBar bar (processor, "no_such_id", 1);
    bar.setSize (134, 14);
    morva::test::GestureRecorder recorder (processor);
    bar.mouseDown (mouseEvent (bar, { 5.0f, 5.0f }, { 5.0f, 5.0f }, leftButton()));
    bar.mouseUp (mouseEvent (bar, { 5.0f, 5.0f }, { 5.0f, 5.0f }, {}));
    // An id the processor does not have produces no writes, and the bar reports -30 dB.
    EXPECT_TRUE (recorder.writes.empty());
    EXPECT_FLOAT_EQ (bar.getThresholdDb(), -30.0f);
}
