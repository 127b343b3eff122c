// The editor's controls and painted surface under a real pointer: what each press, drag and
// typed value does to the parameters, and what a host hears of it.

#include "LiveEditor.h"

using morva::test::deliverPostedMessages;
using morva::test::LiveEditorTest;

namespace
{
const juce::ModifierKeys ctrl (juce::ModifierKeys::ctrlModifier), alt (juce::ModifierKeys::altModifier);

/** A drag in one-pixel steps: dx, dy in window pixels. */
void dragBy (morva::test::FakePointer& pointer, juce::Point<float> from, int dx, int dy)
{
    pointer.press (from);
    const int steps = std::max (std::abs (dx), std::abs (dy));
    for (int i = 1; i <= steps; ++i)
        pointer.dragTo (from + juce::Point<float> ((float) dx * (float) i / (float) steps, (float) dy * (float) i / (float) steps));
    pointer.release();
}
} // namespace

TEST_F (LiveEditorTest, LcdDragMovesItsParameterInsideOneGesture)
{
    // trim_gain spans 60 dB: 200 pixels of drag cover it, 2000 with Ctrl; upward raises.
    struct Case { int pixelsUp; bool fine; float expectedDb; };
    const Case cases[] { { 20, false, 6.0f }, { -10, false, -3.0f }, { 100, true, 3.0f }, { 3, false, 0.9f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.pixelsUp) + (c.fine ? " px with Ctrl" : " px"));
        setPlain ("trim_gain", 0.0f);
        morva::test::HostRecorder host (processor);
        pointer->holdKeys (c.fine ? ctrl : juce::ModifierKeys());
        dragBy (*pointer, centreOf (editor->getTrimRow().getReadout()), 0, -c.pixelsUp);
        pointer->holdKeys ({});

        EXPECT_NEAR (plain ("trim_gain"), c.expectedDb, 0.06f);
        EXPECT_TRUE (host.isOneGesture ("trim_gain")) << host.of ("trim_gain");
        EXPECT_EQ (host.touched(), std::set<juce::String> { "trim_gain" });
    }

    // Two pixels open nothing: a press that barely moves sends nothing to the host.
    setPlain ("trim_gain", 1.0f);
    morva::test::HostRecorder host (processor);
    dragBy (*pointer, centreOf (editor->getTrimRow().getReadout()), 0, -2);
    EXPECT_TRUE (host.touched().empty());
    EXPECT_NEAR (plain ("trim_gain"), 1.0f, 1.0e-4f);
}

TEST_F (LiveEditorTest, TypedValuesAreTakenClampedOrRefused)
{
    struct Case { const char* typed; float expectedDb; };
    // lim_ceil runs from -60 to 0 dB. Letters never reach the field; what is left is read as a
    // number, an empty or sign-only field as 0, and anything outside the range is clamped.
    const Case cases[] { { "-3.5", -3.5f }, { "-99", -60.0f }, { "5", 0.0f }, { "abc", 0.0f },
                         { "-x1y2", -12.0f }, { "-", 0.0f }, { "-7.25", -7.2f } };

    auto* peer = window->getPeer();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("typed '") + c.typed + "'");
        setPlain ("lim_ceil", -20.0f);
        morva::test::HostRecorder host (processor);

        pointer->doubleClick (centreOf (editor->getLimiterRow().getCeilingReadout()));
        auto* field = editor->getLimiterRow().getCeilingReadout().getTextField();
        ASSERT_NE (field, nullptr);
        ASSERT_TRUE (field->hasKeyboardFocus (false));
        EXPECT_EQ (field->getText(), "-20.0");

        for (auto ch : juce::String (c.typed))
            peer->handleKeyPress (juce::KeyPress ((int) ch, {}, ch));
        EXPECT_FALSE (field->getText().containsAnyOf ("abcxy"));
        peer->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
        deliverPostedMessages();

        EXPECT_EQ (editor->getLimiterRow().getCeilingReadout().getTextField(), nullptr);
        EXPECT_NEAR (plain ("lim_ceil"), c.expectedDb, 0.051f);
        EXPECT_EQ (host.of ("lim_ceil"), "[v]");
    }

    // Escape leaves the value alone and tells the host nothing.
    setPlain ("lim_ceil", -20.0f);
    morva::test::HostRecorder host (processor);
    pointer->doubleClick (centreOf (editor->getLimiterRow().getCeilingReadout()));
    ASSERT_NE (editor->getLimiterRow().getCeilingReadout().getTextField(), nullptr);
    peer->handleKeyPress (juce::KeyPress ('1', {}, '1'));
    peer->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
    deliverPostedMessages();
    EXPECT_NEAR (plain ("lim_ceil"), -20.0f, 1.0e-4f);
    EXPECT_TRUE (host.touched().empty());
}

TEST_F (LiveEditorTest, PowerButtonsToggleSoloAndExclude)
{
    const char* switches[] { "trim_on", "st_on", "eq_on", "comp_on", "lim_on" };
    for (auto* id : switches)
        setPlain (id, 1.0f);

    // Alt: solo the stereo unit; four switches go off, each in a gesture of its own.
    {
        morva::test::HostRecorder host (processor);
        pointer->holdKeys (alt);
        pointer->click (centreOf (editor->getStereoRow().getPowerButton()));
        pointer->holdKeys ({});
        deliverPostedMessages();
        for (auto* id : switches)
            EXPECT_EQ (plain (id), juce::String (id) == "st_on" ? 1.0f : 0.0f) << id;
        for (auto* id : { "trim_on", "eq_on", "comp_on", "lim_on" })
            EXPECT_EQ (host.of (id), "[v]") << id;
        EXPECT_EQ (host.of ("st_on"), "");

        tick();
        EXPECT_TRUE (editor->getStereoRow().getPowerButton().getToggleState());
        EXPECT_FALSE (editor->getLimiterRow().getPowerButton().getToggleState());
    }

    // Ctrl: everything but the trim unit.
    {
        morva::test::HostRecorder host (processor);
        pointer->holdKeys (ctrl);
        pointer->click (centreOf (editor->getTrimRow().getPowerButton()));
        pointer->holdKeys ({});
        deliverPostedMessages();
        for (auto* id : switches)
            EXPECT_EQ (plain (id), juce::String (id) == "trim_on" ? 0.0f : 1.0f) << id;
        EXPECT_EQ (host.of ("st_on"), "") << "already on: nothing written";
        EXPECT_EQ (host.of ("lim_on"), "[v]");
    }

    // A plain click toggles one switch.
    pointer->click (centreOf (editor->getLimiterRow().getPowerButton()));
    deliverPostedMessages();
    EXPECT_EQ (plain ("lim_on"), 0.0f);
    EXPECT_EQ (plain ("eq_on"), 1.0f);

    // The power spot of a folded row switches that unit, with the same keys.
    editor->applyRackMask (63 & ~(1 << 5));
    const auto strip = editor->getRowFolding().getCollapsedHeaderBounds (5);
    ASSERT_FALSE (strip.isEmpty());
    pointer->click (at ({ 57 + 5, strip.getY() + 17 + 5 }));
    deliverPostedMessages();
    EXPECT_EQ (plain ("lim_on"), 1.0f);
    pointer->holdKeys (alt);
    pointer->click (at ({ 57, strip.getY() + 17 }));
    pointer->holdKeys ({});
    deliverPostedMessages();
    for (auto* id : switches)
        EXPECT_EQ (plain (id), juce::String (id) == "lim_on" ? 1.0f : 0.0f) << id;
}

TEST_F (LiveEditorTest, RowTabsFoldRowsAndTheWindowFollows)
{
    auto clickTab = [this] (int row, juce::ModifierKeys keys)
    {
        pointer->holdKeys (keys);
        pointer->click (at (editor->getFooter().getRowTabBounds (row).getCentre()));
        pointer->holdKeys ({});
    };
    auto settle = [this] { tick (10); };

    // A plain click folds the tone stage: the mask is saved at once, the fold eases.
    clickTab (2, {});
    EXPECT_FALSE (editor->getRowFolding().isShown (2));
    EXPECT_EQ ((int) processor.parameters.state["rackMask"], 63 & ~(1 << 2));
    EXPECT_EQ (editor->getFooter().getFlashedTab(), 2);
    tick();
    EXPECT_NEAR (editor->getRowFolding().foldOf (2), 0.45f, 1.0e-6f);
    EXPECT_EQ (editor->getHeight(), 845 - juce::roundToInt (118 * 0.45f));
    tick();
    EXPECT_NEAR (editor->getRowFolding().foldOf (2), 0.6975f, 1.0e-5f);
    settle();
    EXPECT_EQ (editor->getRowFolding().foldOf (2), 1.0f);
    EXPECT_EQ (editor->getHeight(), 845 - 118);

    // Ctrl: every row but the compressor.
    clickTab (3, ctrl);
    settle();
    EXPECT_EQ ((int) processor.parameters.state["rackMask"], 63 & ~(1 << 3));
    EXPECT_EQ (editor->getHeight(), 845 - 126);

    // Alt: the trim unit alone.
    clickTab (0, alt);
    settle();
    EXPECT_EQ ((int) processor.parameters.state["rackMask"], 1);
    EXPECT_EQ (editor->getHeight(), 845 - (593 - 103));
    EXPECT_FALSE (editor->getRowFolding().allUnitsShown());

    // A plain click brings a row back.
    clickTab (5, {});
    settle();
    EXPECT_EQ ((int) processor.parameters.state["rackMask"], 1 | (1 << 5));
    EXPECT_EQ (editor->getHeight(), 845 - (593 - 103 - 122));
}

TEST_F (LiveEditorTest, CompareBadgeClicksEngageAndFlip)
{
    auto& pv = processor.published;
    const auto badge = at (editor->getCompareBadge().getHitBounds().getCentre());

    pointer->click (badge);
    EXPECT_TRUE (pv.compareOn.load());
    EXPECT_TRUE (pv.compareSideA.load()) << "the unprocessed side is heard first";
    EXPECT_TRUE (editor->getCompareBadge().isTurning());
    EXPECT_TRUE (editor->getCompareBadge().isOriginalHeard());

    // The end lamp is not up yet: a press there does nothing.
    const auto lamp = at (editor->getCompareBadge().getEndLampBounds().getCentre());
    EXPECT_FALSE (editor->getCompareBadge().isEndLampUp());
    pointer->click (lamp);
    EXPECT_TRUE (pv.compareOn.load());

    pointer->click (badge);
    EXPECT_TRUE (pv.compareOn.load());
    EXPECT_FALSE (pv.compareSideA.load());
    EXPECT_FALSE (editor->getCompareBadge().isOriginalHeard());

    // Released more than 4 pixels away: no click.
    pointer->press (badge);
    pointer->dragTo (badge + juce::Point<float> (5.0f, 0.0f));
    pointer->release();
    EXPECT_FALSE (pv.compareSideA.load());

    // Within 4 pixels it is a click.
    pointer->press (badge);
    pointer->dragTo (badge + juce::Point<float> (3.0f, 2.0f));
    pointer->release();
    EXPECT_TRUE (pv.compareSideA.load());

    // A release on the badge of a press elsewhere is no click.
    pointer->press (badge + juce::Point<float> (-60.0f, 0.0f));
    pointer->dragTo (badge);
    pointer->release();
    EXPECT_TRUE (pv.compareSideA.load());

    // Once the lamp is up, it ends the compare and the card turns back.
    advance (1000.0);
    ASSERT_TRUE (editor->getCompareBadge().isEndLampUp());
    pointer->click (lamp);
    EXPECT_FALSE (pv.compareOn.load());
    EXPECT_FALSE (pv.compareSideA.load());
    EXPECT_FALSE (editor->getCompareBadge().showsBack());
    EXPECT_EQ (editor->getCompareBadge().getEndLampPhase(), 2);
}

TEST_F (LiveEditorTest, CeilingDragMovesFromTheCurrentValue)
{
    // Ctrl-drag on the output meter (or its caption): 0.02 dB per pixel, right raises, anywhere
    // in the parameter's range.
    struct Case { float startDb; int dx; float expectedDb; };
    const Case cases[] { { -60.0f, 50, -59.0f }, { -60.0f, 1, -60.0f }, { -1.5f, 50, -0.5f }, { -1.5f, 200, 0.0f },
                         { -1.5f, -100, -3.5f }, { -10.0f, -300, -16.0f }, { -59.0f, -200, -60.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.startDb) + " dB by " + juce::String (c.dx) + " px");
        setPlain ("lim_ceil", c.startDb);
        morva::test::HostRecorder host (processor);
        pointer->holdKeys (ctrl);
        dragBy (*pointer, at ({ 400, 796 }), c.dx, 0);
        pointer->holdKeys ({});
        EXPECT_NEAR (plain ("lim_ceil"), c.expectedDb, 0.051f);
        EXPECT_FALSE (editor->getLimiterRow().isDraggingCeiling());

        const auto heard = host.of ("lim_ceil");
        EXPECT_EQ (heard.front(), '[');
        EXPECT_EQ (heard.back(), ']');
        EXPECT_EQ (std::count (heard.begin(), heard.end(), '['), 1) << heard;
        EXPECT_EQ (host.touched(), std::set<juce::String> { "lim_ceil" });
    }

    // The caption left of the meter takes the drag too; a plain drag there does nothing.
    setPlain ("lim_ceil", -6.0f);
    pointer->holdKeys (ctrl);
    dragBy (*pointer, at ({ 150, 796 }), 25, 0);
    pointer->holdKeys ({});
    EXPECT_NEAR (plain ("lim_ceil"), -5.5f, 0.051f);

    morva::test::HostRecorder host (processor);
    dragBy (*pointer, at ({ 400, 796 }), 50, 0);
    EXPECT_NEAR (plain ("lim_ceil"), -5.5f, 0.051f);
    EXPECT_TRUE (host.touched().empty());
}

TEST_F (LiveEditorTest, ACeilingDragAlwaysClosesItsGesture)
{
    // A press that arrives without the release of the previous one, and a window closed mid-drag:
    // the host hears every gesture it was given closed again.
    morva::test::HostRecorder host (processor);
    pointer->holdKeys (ctrl);
    pointer->press (at ({ 400, 796 }));
    pointer->dragTo (at ({ 420, 796 }));
    editor->mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at ({ 400, 796 }),
                                         juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::leftButtonModifier),
                                         1.0f, 0.0f, 0.0f, 0.0f, 0.0f, editor.get(), editor.get(), juce::Time::getCurrentTime(),
                                         at ({ 400, 796 }), juce::Time::getCurrentTime(), 1, false));
    EXPECT_TRUE (editor->getLimiterRow().isDraggingCeiling());
    pointer->holdKeys ({});
    closeEditor();

    const auto heard = host.of ("lim_ceil");
    EXPECT_EQ (std::count (heard.begin(), heard.end(), '['), 2) << heard;
    EXPECT_EQ (std::count (heard.begin(), heard.end(), ']'), 2) << heard;
    EXPECT_EQ (heard.back(), ']') << heard;
}

TEST_F (LiveEditorTest, SecondPressOnAUnitHeaderResetsTheUnit)
{
    struct Value { const char* id; float dirty, clean; };
    struct Case { int unit; int headerY; std::vector<Value> values; };
    const Case cases[] {
        { 1, 70, { { "trim_gain", 7.0f, 0.0f } } },
        { 2, 206, { { "eq_freq", 300.0f, 20.0f }, { "eq_q", 0.7f, 1.2f }, { "eq_air_gain", -4.0f, 0.0f },
                    { "eq_air_freq", 5000.0f, 2000.0f }, { "eq_lc_on", 0.0f, 1.0f }, { "eq_air_on", 0.0f, 1.0f },
                    { "gp_on", 1.0f, 0.0f }, { "gp_gain", 5.0f, 0.0f }, { "gp_freq", 300.0f, 1000.0f } } },
        { 3, 356, { { "depth", 60.0f, 0.0f }, { "gain_m", 4.0f, 0.0f }, { "thresh_l", -40.0f, -28.0f },
                    { "thresh_h", -10.0f, -30.0f }, { "xover_hi", 4000.0f, 2500.0f }, { "mute_m", 1.0f, 0.0f } } },
        { 4, 518, { { "st_width", 40.0f, 0.0f }, { "st_focus", -30.0f, 0.0f } } },
        { 5, 675, { { "lim_gain", 4.0f, 0.0f }, { "lim_ceil", -2.0f, -0.1f }, { "out_gain", -5.0f, -0.1f }, { "lim_tp", 0.0f, 1.0f } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("unit " + std::to_string (c.unit));
        for (const auto& v : c.values)
            setPlain (v.id, v.dirty);
        processor.published.bandListenOn.store (true);
        processor.published.stereoFieldClear.store (false);
        morva::test::HostRecorder host (processor);

        const auto header = at ({ 200, c.headerY + 10 });
        pointer->click (header);
        EXPECT_EQ (editor->getUnitHeaders().getArmedUnit(), c.unit);
        for (const auto& v : c.values)
            EXPECT_NEAR (plain (v.id), v.dirty, 0.01f) << "the first press only arms: " << v.id;

        pointer->click (header);
        EXPECT_EQ (editor->getUnitHeaders().getArmedUnit(), 0);
        EXPECT_EQ (editor->getUnitHeaders().getFlashingUnit(), c.unit);
        for (const auto& v : c.values)
        {
            EXPECT_NEAR (plain (v.id), v.clean, 0.01f) << v.id;
            EXPECT_EQ (host.of (v.id), "[v]") << v.id;
        }
        EXPECT_EQ (processor.published.bandListenOn.load(), c.unit != 2);
        EXPECT_EQ (processor.published.stereoFieldClear.load(), c.unit == 4);
    }

    // A press on another header re-arms on that unit; an old arming only arms again.
    setPlain ("trim_gain", 5.0f);
    pointer->click (at ({ 200, 80 }));
    pointer->click (at ({ 200, 685 }));
    EXPECT_EQ (editor->getUnitHeaders().getArmedUnit(), 5);
    pointer->click (at ({ 200, 80 }));
    EXPECT_EQ (editor->getUnitHeaders().getArmedUnit(), 1);
    advance (4000.0);
    pointer->click (at ({ 200, 80 }));
    EXPECT_EQ (editor->getUnitHeaders().getArmedUnit(), 1);
    EXPECT_NEAR (plain ("trim_gain"), 5.0f, 0.01f);
    advance (3990.0);
    pointer->click (at ({ 200, 80 }));
    EXPECT_NEAR (plain ("trim_gain"), 0.0f, 0.01f);

    // Elsewhere a press disarms.
    pointer->click (at ({ 200, 80 }));
    pointer->click (at ({ 500, 40 }));
    EXPECT_EQ (editor->getUnitHeaders().getArmedUnit(), 0);
}

TEST_F (LiveEditorTest, TrimLampAndTakeOversAreGesturesOfTheirOwn)
{
    // The lamp: every mode but SMART goes to SMART, SMART goes to OFF.
    struct Case { float before, after; };
    for (const auto& c : { Case { 2.0f, 0.0f }, Case { 0.0f, 2.0f }, Case { 1.0f, 0.0f } })
    {
        setPlain ("trim_mode", c.before);
        morva::test::HostRecorder host (processor);
        pointer->click (centreOf (editor->getTrimRow().getLamp()));
        EXPECT_EQ (plain ("trim_mode"), c.after);
        EXPECT_EQ (host.of ("trim_mode"), "[v]");
    }

    // Grabbing the trim knob in SMART mode ends the automatic trim, in a gesture apart from the
    // knob's own.
    setPlain ("trim_mode", 0.0f);
    {
        morva::test::HostRecorder host (processor);
        dragBy (*pointer, centreOf (editor->getTrimRow().getKnob()), 0, -20);
        EXPECT_EQ (plain ("trim_mode"), 2.0f);
        EXPECT_EQ (host.of ("trim_mode"), "[v]");
        EXPECT_TRUE (host.isOneGesture ("trim_gain")) << host.of ("trim_gain");
    }

    // Grabbing the limiter gain knob while AUTO GAIN runs keeps its drive and stops it: the drive
    // joins the knob's one gesture.
    setPlain ("lim_gain", 0.0f);
    setPlain ("lim_on", 1.0f);
    processor.setLimAuto (true);
    processor.published.limAutoGainDb.store (2.5f);
    tick(); // the knob shows the drive
    {
        morva::test::HostRecorder host (processor);
        pointer->press (centreOf (editor->getLimiterRow().getGainKnob()));
        pointer->dragTo (centreOf (editor->getLimiterRow().getGainKnob()) + juce::Point<float> (0.0f, -1.0f));
        pointer->dragTo (centreOf (editor->getLimiterRow().getGainKnob()) + juce::Point<float> (0.0f, -2.0f));
        EXPECT_FALSE (processor.published.limAutoOn.load());
        pointer->release();
        EXPECT_TRUE (host.isOneGesture ("lim_gain")) << host.of ("lim_gain");
        EXPECT_GT (plain ("lim_gain"), 2.0f);
    }

    // The wheel opens the knob's gesture as well: the take-over joins it.
    processor.setLimAuto (true);
    processor.published.limAutoGainDb.store (1.0f);
    tick();
    {
        morva::test::HostRecorder host (processor);
        const juce::MouseWheelDetails wheel { 0.0f, 0.25f, false, false, false };
        window->getPeer()->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, centreOf (editor->getLimiterRow().getGainKnob()),
                                             juce::Time::currentTimeMillis(), wheel);
        EXPECT_FALSE (processor.published.limAutoOn.load());
        EXPECT_TRUE (host.isOneGesture ("lim_gain")) << host.of ("lim_gain");
        EXPECT_GT (plain ("lim_gain"), 0.9f);
    }

    // The AUTO GAIN lamp: a click while it runs writes the drive (a gesture) and stops it; the
    // next click starts it again.
    processor.setLimAuto (true);
    processor.published.limAutoGainDb.store (1.5f);
    {
        morva::test::HostRecorder host (processor);
        pointer->click (centreOf (editor->getLimiterRow().getLamp()));
        EXPECT_FALSE (processor.published.limAutoOn.load());
        EXPECT_NEAR (plain ("lim_gain"), 1.5f, 0.01f);
        EXPECT_EQ (host.of ("lim_gain"), "[v]");
    }
    pointer->click (centreOf (editor->getLimiterRow().getLamp()));
    EXPECT_TRUE (processor.published.limAutoOn.load());

    // Grabbing the depth fader while AUTO DUZUR! runs commits its result first; the depth joins
    // the fader's gesture, the rest are gestures of their own.
    setPlain ("ul_auto", 1.0f);
    processor.published.duzurDepthTarget.store (0.4f);
    processor.published.duzurGainTargetM.store (2.0f);
    {
        morva::test::HostRecorder host (processor);
        dragBy (*pointer, centreOf (editor->getCompressorRow().getDepthFader()), 3, 0);
        EXPECT_EQ (plain ("ul_auto"), 0.0f);
        EXPECT_EQ (host.of ("ul_auto"), "[v]");
        EXPECT_EQ (host.of ("gain_m"), "[v]");
        EXPECT_NEAR (plain ("gain_m"), 2.0f, 0.01f);
        EXPECT_TRUE (host.isOneGesture ("depth")) << host.of ("depth");
        EXPECT_GT (plain ("depth"), 39.0f);
    }
}

TEST_F (LiveEditorTest, HoverStatesAndCursor)
{
    pointer->moveTo (at (editor->getFooter().getCoffeeButtonBounds().getCentre()));
    EXPECT_EQ (editor->getFooter().getHoveredButton(), FooterBar::Button::coffee);
    EXPECT_EQ (editor->getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));

    pointer->moveTo (at (editor->getFooter().getRowTabBounds (3).getCentre()));
    EXPECT_EQ (editor->getFooter().getHoveredButton(), FooterBar::Button::none);
    EXPECT_EQ (editor->getFooter().getHoveredTab(), 3);
    EXPECT_EQ (editor->getFooter().getTabHover (3), 1.0f);

    pointer->moveTo (at ({ 500, 40 }));
    EXPECT_EQ (editor->getFooter().getHoveredTab(), -1);
    EXPECT_EQ (editor->getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));
    tick();
    EXPECT_NEAR (editor->getFooter().getTabHover (3), 0.91f, 1.0e-6f) << "the veil fades once the tab is left";

    pointer->moveTo (at (editor->getCompareBadge().getHitBounds().getCentre()));
    EXPECT_EQ (editor->getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
    tick();
    EXPECT_NEAR (editor->getCompareBadge().getHoverGlow(), 0.35f, 1.0e-6f);

    // With a row folded, the help button neither reacts nor lights up.
    editor->applyRackMask (63 & ~1);
    pointer->moveTo (at (editor->getFooter().getHelpButtonBounds().getCentre()));
    EXPECT_EQ (editor->getFooter().getHoveredButton(), FooterBar::Button::none);
    editor->showAllUnits();
    pointer->moveTo (at (editor->getFooter().getHelpButtonBounds().getCentre()));
    EXPECT_EQ (editor->getFooter().getHoveredButton(), FooterBar::Button::help);

    pointer->leave();
    EXPECT_EQ (editor->getFooter().getHoveredButton(), FooterBar::Button::none);
}
