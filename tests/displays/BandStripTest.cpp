/*
 * Exercises BandStrip, which shows and edits a MORVAProcessor's two crossover splits, xover_lo and
 * xover_hi, and the mutes of the three bands. The fixture places the strip at x 133 in a 980-wide
 * parent and attaches a GestureRecorder. Each test can then call the strip's mouse handlers
 * directly, read the plain parameter values back, and check that every write happened inside one
 * begin/end gesture. Positions are in strip coordinates and convert through xOfFrequency and
 * frequencyOfX.
 */
#include "displays/DisplayTestSupport.h"
#include "ui/look/BandStrip.h"

#include <gtest/gtest.h>

namespace
{
using juce::ModifierKeys;
using morva::test::leftButton;
using morva::test::mouseEvent;
using morva::test::plain;
using morva::test::rightButton;

class BandStripTest : public ::testing::Test
{
protected:
    BandStripTest()
    {
        parent.setSize (980, 700);
        parent.addAndMakeVisible (strip);
        strip.setBounds (133, 381, 576, 16);
    }

    // Passes only when no write fell outside a gesture, no gesture began while already open, no
    // end came without a begin, and every gesture is closed.
    void expectCleanGestures()
    {
        EXPECT_TRUE (recorder.writesOutsideGestures().empty());
        EXPECT_TRUE (recorder.nestedBegins.empty());
        EXPECT_TRUE (recorder.strayEnds.empty());
        EXPECT_TRUE (recorder.allClosed());
    }

    // A mute parameter counts as on above the midpoint 0.5.
    bool muted (const char* id) { return plain (processor, id) > 0.5f; }

    MORVAProcessor processor;
    juce::Component parent;
    BandStrip strip { processor };
    morva::test::GestureRecorder recorder { processor };
};
} // namespace

TEST (BandStripFormat, FrequenciesReadAsHertzOrKilohertz)
{
    struct Case
    {
        float frequency;
        const char* text;
    };
    // Below 1 kHz the value rounds to whole hertz. Above it, the value rounds to one decimal of
    // kilohertz and a trailing .0 is dropped: 1240 reads 1.2 kHz and 1000 reads 1 kHz.
    for (const auto& c : { Case { 88.3f, "88 Hz" }, Case { 30.0f, "30 Hz" }, Case { 1000.0f, "1 kHz" }, Case { 2500.0f, "2.5 kHz" },
                           Case { 16000.0f, "16 kHz" }, Case { 1240.0f, "1.2 kHz" } })
        EXPECT_EQ (BandStrip::formatFrequency (c.frequency), c.text) << c.frequency;
}

TEST_F (BandStripTest, DefaultSplitsSitTwentyNinePixelsLeftOfTheBars)
{
    // The bar positions 354 and 546 are parent coordinates. Subtracting the strip's x of 133 and
    // the 29-pixel offset gives 354 - 133 - 29 = 192 for 88.3 Hz and 384 for 2500 Hz.
    EXPECT_NEAR (strip.xOfFrequency (88.3f), 354.0f - 133.0f - 29.0f, 1.0e-3f);
    EXPECT_NEAR (strip.xOfFrequency (2500.0f), 546.0f - 133.0f - 29.0f, 0.01f);
    // A round trip through both mappings must give back the frequency.
    EXPECT_NEAR (strip.frequencyOfX (strip.xOfFrequency (640.0f)), 640.0f, 0.01f);
}

TEST_F (BandStripTest, RightClickSolosAndAltRightClickMutes)
{
    // Halfway between the splits lies in the middle band. h at x 500 is right of the high split at
    // about 384, so it lies in the high band.
    const float xM = (strip.xOfFrequency (88.3f) + strip.xOfFrequency (2500.0f)) / 2.0f;
    const juce::Point<float> m (xM, 8.0f), h (500.0f, 8.0f);

    // A plain right-click solos its band by muting the other two, and the same click again clears
    // every mute.
    strip.mouseDown (mouseEvent (strip, m, m, rightButton()));
    EXPECT_TRUE (muted ("mute_l"));
    EXPECT_FALSE (muted ("mute_m"));
    EXPECT_TRUE (muted ("mute_h"));

    strip.mouseDown (mouseEvent (strip, m, m, rightButton()));
    EXPECT_FALSE (muted ("mute_l") || muted ("mute_m") || muted ("mute_h"));

    // With alt held, a right-click mutes only the band under the pointer.
    strip.mouseDown (mouseEvent (strip, h, h, rightButton (ModifierKeys::altModifier)));
    EXPECT_FALSE (muted ("mute_l") || muted ("mute_m"));
    EXPECT_TRUE (muted ("mute_h"));
    expectCleanGestures();
}

TEST_F (BandStripTest, DraggingTheLowSplitStopsAtThirtyHertzAndFlashes)
{
    // A press 3 pixels right of the low split still grabs it, which is drag mode 1.
    const juce::Point<float> press (strip.xOfFrequency (88.3f) + 3.0f, 8.0f);
    strip.mouseDown (mouseEvent (strip, press, press, leftButton()));
    EXPECT_EQ (strip.getDragMode(), 1);

    // The split moves by the pointer's 30-pixel travel rather than jumping to the pointer. While
    // it stays inside its range no flash shows, and the value flag shows the formatted split.
    strip.mouseDrag (mouseEvent (strip, press.translated (-30.0f, 0.0f), press, leftButton()));
    EXPECT_NEAR (plain (processor, "xover_lo"), strip.frequencyOfX (strip.xOfFrequency (88.3f) - 30.0f), 0.1f);
    EXPECT_FLOAT_EQ (strip.getFlashLevel(), 0.0f);
    auto* flag = strip.getValueFlag();
    ASSERT_NE (flag, nullptr);
    EXPECT_EQ (flag->text, BandStrip::formatFrequency (plain (processor, "xover_lo")));
    EXPECT_TRUE (flag->isVisible());

    // 150 pixels to the left would pass 30 Hz, so the split stops at its lower limit and a flash
    // of level 0.9 marks that x.
    strip.mouseDrag (mouseEvent (strip, press.translated (-150.0f, 0.0f), press, leftButton()));
    EXPECT_NEAR (plain (processor, "xover_lo"), 30.0f, 0.05f);
    EXPECT_FLOAT_EQ (strip.getFlashLevel(), 0.9f);
    EXPECT_NEAR (strip.getFlashX(), strip.xOfFrequency (30.0f), 1.0e-3f);

    // Release hides the flag, leaves drag mode, and closes the single xover_lo gesture; xover_hi
    // never began one.
    strip.mouseUp (mouseEvent (strip, press.translated (-150.0f, 0.0f), press, {}));
    EXPECT_FALSE (flag->isVisible());
    EXPECT_EQ (strip.getDragMode(), 0);
    EXPECT_EQ (recorder.begins["xover_lo"], 1);
    EXPECT_EQ (recorder.begins["xover_hi"], 0);
    expectCleanGestures();
}

TEST_F (BandStripTest, DraggingTheMiddleMovesBothUntilOneMeetsItsRange)
{
    const float x1 = strip.xOfFrequency (88.3f), x2 = strip.xOfFrequency (2500.0f);
    // A press between the splits picks drag mode 3, which shifts both splits by the same pixel
    // count and shows both values joined by " - ".
    const juce::Point<float> press ((x1 + x2) / 2.0f, 8.0f);

    strip.mouseDown (mouseEvent (strip, press, press, leftButton()));
    EXPECT_EQ (strip.getDragMode(), 3);
    strip.mouseDrag (mouseEvent (strip, press.translated (20.0f, 0.0f), press, leftButton()));
    EXPECT_NEAR (strip.xOfFrequency (plain (processor, "xover_lo")), x1 + 20.0f, 0.05f);
    EXPECT_NEAR (strip.xOfFrequency (plain (processor, "xover_hi")), x2 + 20.0f, 0.05f);
    EXPECT_EQ (strip.getValueFlag()->text, BandStrip::formatFrequency (plain (processor, "xover_lo")) + " - "
                                               + BandStrip::formatFrequency (plain (processor, "xover_hi")));

    // Far right: the low split reaches 450 Hz first and both stop there.
    strip.mouseDrag (mouseEvent (strip, press.translated (300.0f, 0.0f), press, leftButton()));
    // Both splits got only the shift the low split needed to reach 450 Hz, so the pair keeps its
    // pixel width.
    const float shift = strip.xOfFrequency (450.0f) - x1;
    EXPECT_NEAR (plain (processor, "xover_lo"), 450.0f, 0.1f);
    EXPECT_NEAR (strip.xOfFrequency (plain (processor, "xover_hi")), x2 + shift, 0.05f);
    strip.mouseUp (mouseEvent (strip, press.translated (300.0f, 0.0f), press, {}));

    EXPECT_EQ (recorder.begins["xover_lo"], 1);
    EXPECT_EQ (recorder.begins["xover_hi"], 1);
    expectCleanGestures();
}

TEST_F (BandStripTest, CtrlDragSpreadsOrNarrowsTheMiddleBand)
{
    morva::test::setPlain (processor, "xover_lo", 200.0f);
    morva::test::setPlain (processor, "xover_hi", 1100.0f);
    // Cleared after the setup writes so that only what follows is counted.
    recorder.clear();

    struct Case
    {
        float dy, factor;
    };
    // Ctrl with a vertical drag scales the pixel distance between the splits: 60 pixels down
    // doubles it and 60 up halves it.
    for (const auto& c : { Case { 60.0f, 2.0f }, Case { -60.0f, 0.5f } })
    {
        SCOPED_TRACE (c.dy);
        morva::test::setPlain (processor, "xover_lo", 200.0f);
        morva::test::setPlain (processor, "xover_hi", 1100.0f);
        const float x1 = strip.xOfFrequency (plain (processor, "xover_lo"));
        const float x2 = strip.xOfFrequency (plain (processor, "xover_hi"));
        const juce::Point<float> press ((x1 + x2) / 2.0f, 8.0f);

        morva::test::pressDragRelease (strip, press, { press.translated (0.0f, c.dy) }, leftButton (ModifierKeys::ctrlModifier));
        const float distance = strip.xOfFrequency (plain (processor, "xover_hi")) - strip.xOfFrequency (plain (processor, "xover_lo"));
        EXPECT_NEAR (distance, (x2 - x1) * c.factor, 0.1f);
    }
    expectCleanGestures();
}

TEST_F (BandStripTest, PinchAndDoubleClickWriteInsideGestures)
{
    const float x1 = strip.xOfFrequency (88.3f), x2 = strip.xOfFrequency (2500.0f);
    const juce::Point<float> at ((x1 + x2) / 2.0f, 8.0f);

    // A magnify scale of 0.5 halves the pixel distance between the splits and shows the value
    // flag.
    strip.mouseMagnify (mouseEvent (strip, at, at, {}), 0.5f);
    const float distance = strip.xOfFrequency (plain (processor, "xover_hi")) - strip.xOfFrequency (plain (processor, "xover_lo"));
    EXPECT_NEAR (distance, (x2 - x1) / 2.0f, 0.1f);
    EXPECT_TRUE (strip.getValueFlag()->isVisible());

    // A double-click puts both splits back at 88.3 Hz and 2500 Hz, and this reset is also written
    // inside gestures.
    strip.mouseDoubleClick (mouseEvent (strip, at, at, {}, 2));
    EXPECT_NEAR (plain (processor, "xover_lo"), 88.3f, 0.05f);
    EXPECT_NEAR (plain (processor, "xover_hi"), 2500.0f, 0.5f);
    expectCleanGestures();
}

TEST_F (BandStripTest, AutoDuzurTargetsAreShownAndADragStillWritesTheParameters)
{
    // With ul_auto on, the split getters report the published duzur targets instead of the
    // parameters.
    morva::test::setPlain (processor, "ul_auto", 1.0f);
    processor.published.duzurXoverTargetLo.store (150.0f);
    processor.published.duzurXoverTargetHi.store (4000.0f);
    EXPECT_FLOAT_EQ (strip.getLowSplit(), 150.0f);
    EXPECT_FLOAT_EQ (strip.getHighSplit(), 4000.0f);

    // A drag starting from the shown target still writes xover_lo, as the frequency 10 pixels
    // right of 150 Hz.
    const juce::Point<float> press (strip.xOfFrequency (150.0f), 8.0f);
    morva::test::pressDragRelease (strip, press, { press.translated (10.0f, 0.0f) });
    EXPECT_NEAR (plain (processor, "xover_lo"), strip.frequencyOfX (strip.xOfFrequency (150.0f) + 10.0f), 0.1f);
}
