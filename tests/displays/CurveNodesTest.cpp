/*
 * Tests how SpectrumDisplay turns mouse and key input on its curve nodes into parameter changes.
 * The nodes are the low cut (eq_freq, eq_q), the air shelf (eq_air_*) and the optional VuvirEde
 * peak, stored as gp_*. The fixture prepares the processor at 48 kHz, sizes the display to 571 ×
 * 109 and paints it once; tests that change parameters call refresh before reading node positions.
 * A GestureRecorder sees every parameter write, so each test can check that writes stay inside
 * begin/end gestures. Band listen and node locks are not parameters: they live in
 * processor.published and in the display's own state.
 */
#include "displays/DisplayTestSupport.h"
#include "ui/look/SpectrumDisplay.h"

#include <gtest/gtest.h>

namespace
{
using juce::ModifierKeys;
using morva::test::leftButton;
using morva::test::mouseEvent;
using morva::test::plain;
using morva::test::rightButton;

class CurveNodes : public ::testing::Test
{
protected:
    CurveNodes()
    {
        morva::test::prepare (processor, 48000.0);
        // Held in a unique_ptr so tests can destroy the display early and check what its
        // destruction leaves in processor.published.
        display = std::make_unique<SpectrumDisplay> (processor, clock);
        display->setSize (571, 109);
        refresh();
    }

    /** Paints once, which places the nodes where the interaction looks for them. */
    void refresh() { morva::test::render (*display); }

    void expectCleanGestures()
    {
        // Prints the first write found outside a gesture, to show which one broke the rule.
        EXPECT_TRUE (recorder.writesOutsideGestures().empty())
            << "first: " << (recorder.writesOutsideGestures().empty() ? "" : recorder.writesOutsideGestures()[0]);
        EXPECT_TRUE (recorder.nestedBegins.empty());
        EXPECT_TRUE (recorder.strayEnds.empty());
        EXPECT_TRUE (recorder.allClosed());
    }

    float zeroDbY() const { return display->getPlotArea().getCentreY(); }
    // The plot runs from +12 dB at its top to -12 dB at its bottom. With the plot at y 9 and
    // height 83, 0 dB maps to 9 + 83 · 12 / 24 = 50.5 and 6 dB maps to 29.75.
    float dbToY (float db) const
    {
        const auto plot = display->getPlotArea();
        return plot.getY() + plot.getHeight() * (12.0f - db) / 24.0f;
    }

    MORVAProcessor processor;
    const EditorClock clock = morva::test::heldClock();
    std::unique_ptr<SpectrumDisplay> display;
    morva::test::GestureRecorder recorder { processor };
};
} // namespace

TEST_F (CurveNodes, PlotAreaAndAxesFollowTheComponentSize)
{
    // For a 571 × 109 component, the plot spans x 32 to 553 and y 9 to 92, and 20 Hz to 20 kHz
    // covers its full width. The low cut node starts at the plot's left edge on the 0 dB line.
    EXPECT_EQ (display->getPlotArea(), juce::Rectangle<float> (32.0f, 9.0f, 521.0f, 83.0f));
    EXPECT_FLOAT_EQ (display->frequencyToX (20.0f), 32.0f);
    EXPECT_FLOAT_EQ (display->frequencyToX (20000.0f), 553.0f);
    EXPECT_NEAR (display->xToFrequency (display->frequencyToX (1234.0f)), 1234.0f, 0.05f);
    EXPECT_FLOAT_EQ (zeroDbY(), 50.5f);
    EXPECT_EQ (display->getLowCutNode(), juce::Point<float> (32.0f, 50.5f));
}

TEST_F (CurveNodes, LowCutDragFollowsThePointerInsideItsGestures)
{
    const auto node = display->getLowCutNode();
    const float target = display->frequencyToX (200.0f);
    // The press lands 2 pixels right of the node, then the drag passes through two points; their
    // heights do not affect the frequency.
    morva::test::pressDragRelease (*display, node.translated (2.0f, 1.0f), { { 100.0f, 52.0f }, { target, 60.0f } });

    // The low cut ends at the pointer's x, and the drag opened a gesture for eq_q as well as for
    // eq_freq, although only the frequency moved.
    EXPECT_NEAR (plain (processor, "eq_freq"), 200.0f, 0.2f);
    EXPECT_EQ (recorder.begins["eq_freq"], 1);
    EXPECT_EQ (recorder.ends["eq_freq"], 1);
    EXPECT_EQ (recorder.begins["eq_q"], 1);
    expectCleanGestures();

    // The press alone moved the node to the pointer's x.
    EXPECT_NEAR (recorder.writes.front().normalised,
                 processor.parameters.getParameter ("eq_freq")->convertTo0to1 (display->xToFrequency (node.x + 2.0f)), 1.0e-3f);
}

TEST_F (CurveNodes, CtrlDragOnTheLowCutChangesItsSlope)
{
    const float slope0 = processor.parameters.getParameter ("eq_q")->getValue();
    const auto node = display->getLowCutNode();
    morva::test::pressDragRelease (*display, node, { node.translated (0.0f, 50.0f) }, leftButton (ModifierKeys::ctrlModifier));

    // Ctrl-dragging 50 pixels down lowers eq_q's normalised value by 0.3, about 0.006 per pixel,
    // and leaves the frequency at 20 Hz.
    EXPECT_NEAR (processor.parameters.getParameter ("eq_q")->getValue(), slope0 - 0.3f, 0.011f);
    EXPECT_NEAR (plain (processor, "eq_freq"), 20.0f, 0.01f);
    expectCleanGestures();
}

TEST_F (CurveNodes, LowCutStopsTwelvePixelsShortOfTheAirNodeWithOneBump)
{
    // Air moves to 500 Hz so the low cut can reach it, and refresh places the nodes again.
    morva::test::setPlain (processor, "eq_air_freq", 500.0f);
    refresh();
    const auto node = display->getLowCutNode();
    const float airX = display->getAirNode().x;

    display->mouseDown (mouseEvent (*display, node, node, leftButton()));
    // The pointer passes the air node by up to 60 pixels, yet the low cut ends 12 pixels short of
    // it.
    for (float x : { airX - 20.0f, airX + 40.0f, airX + 60.0f })
        display->mouseDrag (mouseEvent (*display, { x, node.y }, node, leftButton()));
    display->mouseUp (mouseEvent (*display, { airX + 60.0f, node.y }, node, {}));

    EXPECT_NEAR (display->frequencyToX (plain (processor, "eq_freq")), airX - 12.0f, 0.05f);
    expectCleanGestures();
}

TEST_F (CurveNodes, AirDragMovesFrequencyAndGainRelativeToThePress)
{
    const auto node = display->getAirNode();
    const float halfPlot = display->getPlotArea().getHeight() / 2.0f;
    // The press is offset (3, 2) from the node, then the pointer moves 30 pixels right and a
    // quarter plot height up.
    morva::test::pressDragRelease (*display, node.translated (3.0f, 2.0f), { node.translated (33.0f, 2.0f - halfPlot / 2.0f) });

    // 15 dB per half plot height, relative to the press; the node keeps its offset to the pointer.
    EXPECT_NEAR (plain (processor, "eq_air_gain"), 7.5f, 0.05f);
    // Frequency moves by the 30-pixel travel rather than to the pointer, and each of the three air
    // parameters got exactly one gesture.
    EXPECT_NEAR (plain (processor, "eq_air_freq"), display->xToFrequency (node.x + 30.0f), 1.0f);
    EXPECT_EQ (recorder.begins["eq_air_freq"], 1);
    EXPECT_EQ (recorder.begins["eq_air_gain"], 1);
    EXPECT_EQ (recorder.begins["eq_air_slope"], 1);
    expectCleanGestures();
}

TEST_F (CurveNodes, AirDraggedIntoTheLowCutStopsTwelvePixelsToItsRight)
{
    morva::test::setPlain (processor, "eq_freq", 200.0f);
    refresh();
    const auto air = display->getAirNode();
    const float lcX = display->getLowCutNode().x;
    // The drag ends at x 0, far left of the low cut, yet the air node stops 12 pixels to the low
    // cut's right.
    morva::test::pressDragRelease (*display, air, { air.translated (-100.0f, 0.0f), { 0.0f, air.y } });

    EXPECT_NEAR (display->frequencyToX (plain (processor, "eq_air_freq")), lcX + 12.0f, 0.3f);   // 1 Hz steps
    expectCleanGestures();
}

TEST_F (CurveNodes, ClickOnTheZeroLineCreatesTheVuvirEdeWithGestures)
{
    const float x = display->frequencyToX (1000.0f);

    // Seven pixels above the line: nothing.
    display->mouseDown (mouseEvent (*display, { x, zeroDbY() - 7.0f }, { x, zeroDbY() - 7.0f }, leftButton()));
    display->mouseUp (mouseEvent (*display, { x, zeroDbY() - 7.0f }, { x, zeroDbY() - 7.0f }, {}));
    // A press 7 pixels off the zero line misses it, so nothing is written and gp_on stays off.
    EXPECT_TRUE (recorder.writes.empty());
    EXPECT_LT (plain (processor, "gp_on"), 0.5f);

    // Five pixels above: created at that frequency with 0 dB, then dragged.
    const juce::Point<float> press (x, zeroDbY() - 5.0f);
    // The node is created on the press itself: gp_freq comes from the press x, gain is exactly 0
    // dB, and drag mode 3 means the new node is already being dragged.
    display->mouseDown (mouseEvent (*display, press, press, leftButton()));
    EXPECT_GT (plain (processor, "gp_on"), 0.5f);
    EXPECT_NEAR (plain (processor, "gp_freq"), display->xToFrequency (x), 0.5f);
    EXPECT_NEAR (plain (processor, "gp_gain"), 0.0f, 1.0e-6f);
    EXPECT_EQ (display->getDragMode(), 3);

    const juce::Point<float> to (display->frequencyToX (400.0f), dbToY (6.0f));
    // The new node then follows the pointer to an absolute position, 400 Hz at 6 dB.
    display->mouseDrag (mouseEvent (*display, to, press, leftButton()));
    display->mouseUp (mouseEvent (*display, to, press, {}));

    EXPECT_NEAR (plain (processor, "gp_freq"), 400.0f, 0.5f);
    EXPECT_NEAR (plain (processor, "gp_gain"), 6.0f, 0.05f);
    // Creation also writes gp_mute, and all four writes happen inside gestures.
    for (const char* id : { "gp_on", "gp_freq", "gp_gain", "gp_mute" })
        EXPECT_TRUE (recorder.wrote (id)) << id;
    expectCleanGestures();
}

TEST_F (CurveNodes, PressOnTheVuvirEdeLeavesItUnderThePointer)
{
    morva::test::setPlain (processor, "gp_on", 1.0f);
    morva::test::setPlain (processor, "gp_freq", 1000.0f);
    morva::test::setPlain (processor, "gp_gain", 6.0f);
    refresh();

    // The node is drawn at its gain, which here is 6 dB at y 29.75.
    const auto node = display->getPeakNode();
    EXPECT_NEAR (node.y, dbToY (6.0f), 0.1f);
    // A press and release without movement must not snap gain or frequency to the pointer.
    display->mouseDown (mouseEvent (*display, node, node, leftButton()));
    display->mouseUp (mouseEvent (*display, node, node, {}));

    EXPECT_NEAR (plain (processor, "gp_gain"), 6.0f, 0.1f);
    EXPECT_NEAR (plain (processor, "gp_freq"), 1000.0f, 1.0f);
    expectCleanGestures();
}

TEST_F (CurveNodes, CtrlDragOnTheVuvirEdeWidensABoostWhenDraggedUp)
{
    morva::test::setPlain (processor, "gp_on", 1.0f);
    morva::test::setPlain (processor, "gp_gain", 6.0f);
    morva::test::setPlain (processor, "gp_q", 2.0f);
    refresh();

    const auto node = display->getPeakNode();
    // Ctrl with 10 pixels up multiplies gp_q by e^(-0.2), that is e^(-0.02) per pixel, and a
    // smaller q widens the boost.
    morva::test::pressDragRelease (*display, node, { node.translated (0.0f, -10.0f) }, leftButton (ModifierKeys::ctrlModifier));
    EXPECT_NEAR (plain (processor, "gp_q"), 2.0f * std::exp (-0.2f), 0.01f);
    expectCleanGestures();
}

TEST_F (CurveNodes, RightClicksMuteAndUnmuteTheVuvirEdeAndSwitchBands)
{
    morva::test::setPlain (processor, "gp_on", 1.0f);
    morva::test::setPlain (processor, "gp_gain", 5.0f);
    refresh();
    const auto node = display->getPeakNode();

    // A right-click on the peak node sets gp_mute, after which the tone curve reads 0 dB at 1000
    // Hz.
    display->mouseDown (mouseEvent (*display, node, node, rightButton()));
    EXPECT_GT (plain (processor, "gp_mute"), 0.5f);
    refresh();
    EXPECT_NEAR (display->toneCurveDb (1000.0), 0.0, 1.0e-6);
    // The muted node still floats where the peak would be.
    EXPECT_NEAR (display->getPeakNode().y, node.y, 0.5f);

    // A second right-click unmutes the peak, and the same click on the air node turns eq_air_on
    // off.
    display->mouseDown (mouseEvent (*display, display->getPeakNode(), display->getPeakNode(), rightButton()));
    EXPECT_LT (plain (processor, "gp_mute"), 0.5f);

    const auto air = display->getAirNode();
    display->mouseDown (mouseEvent (*display, air, air, rightButton()));
    EXPECT_LT (plain (processor, "eq_air_on"), 0.5f);
    expectCleanGestures();
}

TEST_F (CurveNodes, AltClickTogglesBandListenWhichDiesWithTheDisplay)
{
    morva::test::setPlain (processor, "gp_on", 1.0f);
    morva::test::setPlain (processor, "gp_freq", 700.0f);
    morva::test::setPlain (processor, "gp_q", 0.4f);
    refresh();
    recorder.clear();
    const auto node = display->getPeakNode();
    const auto alt = leftButton (ModifierKeys::altModifier);

    // Alt-click publishes band listen at gp_freq without writing any parameter. The gp_q of 0.4 is
    // published as 0.5.
    display->mouseDown (mouseEvent (*display, node, node, alt));
    display->mouseUp (mouseEvent (*display, node, node, {}));
    EXPECT_TRUE (processor.published.bandListenOn.load());
    EXPECT_NEAR (processor.published.bandListenFreq.load(), 700.0f, 0.5f);
    EXPECT_FLOAT_EQ (processor.published.bandListenQ.load(), 0.5f);
    EXPECT_TRUE (recorder.writes.empty());

    // Each further alt-click toggles band listen.
    display->mouseDown (mouseEvent (*display, node, node, alt));
    EXPECT_FALSE (processor.published.bandListenOn.load());
    display->mouseDown (mouseEvent (*display, node, node, alt));
    EXPECT_TRUE (processor.published.bandListenOn.load());

    // Destroying a display that switched band listen on switches it off again.
    display.reset();
    EXPECT_FALSE (processor.published.bandListenOn.load());
}

TEST_F (CurveNodes, ADisplayThatNeverListenedLeavesBandListenAlone)
{
    // Band listen was set from outside the display, so destroying the display leaves it on.
    processor.published.bandListenOn.store (true);
    display.reset();
    EXPECT_TRUE (processor.published.bandListenOn.load());
}

TEST_F (CurveNodes, LockedNodesMoveTogetherAndEscapeReleasesThem)
{
    morva::test::setPlain (processor, "eq_freq", 60.0f);
    morva::test::setPlain (processor, "eq_air_freq", 4000.0f);
    refresh();
    recorder.clear();
    const auto lc = display->getLowCutNode();
    const auto air = display->getAirNode();
    const auto shift = leftButton (ModifierKeys::shiftModifier);

    // A shift-click locks a node without writing any parameter.
    for (auto p : { lc, air })
    {
        display->mouseDown (mouseEvent (*display, p, p, shift));
        display->mouseUp (mouseEvent (*display, p, p, {}));
    }
    EXPECT_TRUE (display->isLowCutLocked());
    EXPECT_TRUE (display->isAirLocked());
    EXPECT_TRUE (recorder.writes.empty());

    const float halfPlot = display->getPlotArea().getHeight() / 2.0f;
    // Dragging the low cut 40 pixels right also moves the locked air node 40 pixels. A rise of a
    // fifth of half the plot gives the air gain 15 dB · 1/5 = 3 dB.
    morva::test::pressDragRelease (*display, lc, { lc.translated (40.0f, -halfPlot / 5.0f) });
    EXPECT_NEAR (display->frequencyToX (plain (processor, "eq_freq")), lc.x + 40.0f, 0.05f);
    EXPECT_NEAR (display->frequencyToX (plain (processor, "eq_air_freq")), air.x + 40.0f, 0.05f);
    EXPECT_NEAR (plain (processor, "eq_air_gain"), 3.0f, 0.05f);
    expectCleanGestures();

    // Escape clears every lock and reports the key as handled; with no locks left, it returns
    // false.
    EXPECT_TRUE (display->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (display->isLowCutLocked());
    EXPECT_FALSE (display->isAirLocked());
    EXPECT_FALSE (display->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
}

TEST_F (CurveNodes, PresetLocksNeedTheVuvirEdeAndGoWithThePresetName)
{
    // Locks are tied to the preset name current when setPresetLocks is called.
    processor.parameters.state.setProperty ("presetName", "Bright", nullptr);
    // "gp" has no effect while gp_on is off, so only the low cut locks; the call also raises
    // presetLocksChanged.
    display->setPresetLocks ("lc, gp");
    EXPECT_TRUE (display->isLowCutLocked());
    EXPECT_FALSE (display->isPeakLocked());
    EXPECT_FALSE (display->isAirLocked());
    EXPECT_TRUE (processor.presetLocksChanged.load());

    display->refreshPresetLocks();
    EXPECT_TRUE (display->isLowCutLocked());

    processor.parameters.state.setProperty ("presetName", "Other", nullptr);
    // Under another preset name the locks drop on refresh, but they are kept for a return to the
    // old name.
    display->refreshPresetLocks();
    EXPECT_FALSE (display->isLowCutLocked());

    // Back to the preset's name: its locks return.
    processor.parameters.state.setProperty ("presetName", "Bright", nullptr);
    display->refreshPresetLocks();
    EXPECT_TRUE (display->isLowCutLocked());

    display->setPresetLocks ({});
    EXPECT_FALSE (display->isLowCutLocked());
}

TEST_F (CurveNodes, DoubleClicksResetTheAirAndRemoveTheVuvirEdeWithGestures)
{
    morva::test::setPlain (processor, "eq_air_freq", 6000.0f);
    morva::test::setPlain (processor, "eq_air_gain", -4.0f);
    morva::test::setPlain (processor, "eq_air_slope", 0.4f);
    morva::test::setPlain (processor, "gp_on", 1.0f);
    morva::test::setPlain (processor, "gp_freq", 300.0f);
    refresh();
    processor.published.bandListenOn.store (true);

    const auto air = display->getAirNode();
    // A double-click on air resets it to 2000 Hz, 0 dB and the default slope.
    display->mouseDoubleClick (mouseEvent (*display, air, air, {}, 2));
    EXPECT_NEAR (plain (processor, "eq_air_freq"), 2000.0f, 1.0f);
    EXPECT_NEAR (plain (processor, "eq_air_gain"), 0.0f, 1.0e-6f);
    auto* slope = processor.parameters.getParameter ("eq_air_slope");
    EXPECT_FLOAT_EQ (slope->getValue(), slope->getDefaultValue());

    const auto gp = display->getPeakNode();
    // A double-click on the peak removes it: gp_on goes off, band listen ends, and the node moves
    // out of the plot to x below -50.
    display->mouseDoubleClick (mouseEvent (*display, gp, gp, {}, 2));
    EXPECT_LT (plain (processor, "gp_on"), 0.5f);
    EXPECT_FALSE (processor.published.bandListenOn.load());
    EXPECT_LT (display->getPeakNode().x, -50.0f);
    expectCleanGestures();
}

TEST_F (CurveNodes, GrabbingANodeCallsOnNodeGrabFirst)
{
    int grabs = 0;
    size_t writesAtGrab = 99;
    // Records how many writes had happened when the grab fired.
    display->onNodeGrab = [&] { ++grabs; writesAtGrab = recorder.writes.size(); };

    const auto air = display->getAirNode();
    morva::test::pressDragRelease (*display, air, { air.translated (5.0f, 0.0f) });
    // The grab fires once per press, before any parameter write.
    EXPECT_EQ (grabs, 1);
    EXPECT_EQ (writesAtGrab, 0u);
}
