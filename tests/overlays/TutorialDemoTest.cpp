// The tour's demonstrations: what they move, that every move reaches the host inside a gesture,
// and that the tour puts back every parameter when it ends.

#include "OverlayFixture.h"

using morva::test::OverlayTest;

namespace
{
/** Moves the editor's clock to t ms after the running demo began and runs the demonstration
    hooks of the refresh tick. */
void tickDemosAt (MORVAEditor& editor, juce::uint32 t)
{
    auto& clock = editor.getClock();
    auto& demos = editor.getTourDemonstrations();
    clock.advance ((double) (juce::int32) (demos.getStartMs() + t - clock.wallMs()));
    demos.endIfTourGone();
    demos.tickLamps();
    demos.tickMoves();
    demos.tickDisplays();
}

std::vector<float> valuesOf (MORVAProcessor& p)
{
    std::vector<float> v;
    for (auto* param : p.getParameters())
        v.push_back (param->getValue());
    return v;
}
} // namespace

TEST_F (OverlayTest, EveryTourStepPicksItsDemonstration)
{
    editor->startTutorial (false);
    ASSERT_NE (editor->getTutorial().getOverlay(), nullptr);
    auto& tour = *editor->getTutorial().getOverlay();

    const std::pair<int, int> table[] { { 0, 0 }, { 1, 3 }, { 2, 9 }, { 3, 5 }, { 4, 6 }, { 5, 10 }, { 6, 0 }, { 10, 1 },
                                        { 11, 2 }, { 12, 0 }, { 13, 4 }, { 15, 7 }, { 17, 8 }, { 18, 0 } };
    for (const auto& [target, mode] : table)
    {
        tour.goToTarget (target);
        EXPECT_EQ (editor->getTourDemonstrations().getMode(), mode) << "target " << target;
    }
}

TEST_F (OverlayTest, DemonstrationsMoveTheirControlsInsideGesturesAndTheTourPutsEverythingBack)
{
    // The user's own settings, several away from their defaults, and a unit switched off.
    setPlain ("eq_freq", 80.0f);
    setPlain ("eq_air_gain", -3.0f);
    setPlain ("eq_air_freq", 6000.0f);
    setPlain ("eq_air_slope", 0.4f);
    setPlain ("lim_gain", 2.5f);
    setPlain ("depth", 40.0f);
    setPlain ("st_width", 35.0f);
    setPlain ("st_focus", 10.0f);
    setPlain ("st_mode", 2.0f);
    setPlain ("comp_on", 0.0f);
    play (1.0, 0.6);
    const auto before = valuesOf (*processor);
    log.clear();

    editor->startTutorial (false);
    ASSERT_NE (editor->getTutorial().getOverlay(), nullptr);
    auto& tour = *editor->getTutorial().getOverlay();
    EXPECT_GT (plain ("comp_on"), 0.5f) << "the tour switches every unit on";

    struct Step { int target; std::vector<juce::uint32> times; };
    const Step steps[] {
        { 1, { 100, 1700, 2500, 4000 } },                     // trim lamp
        { 2, { 1000, 2500, 4999, 5000, 6500, 7900 } },        // tone stage sweep
        { 3, { 500, 1500 } },                                 // compressor wobble
        { 4, { 2100, 2700, 3200, 3800, 4300, 4800, 5400 } },  // voicings
        { 5, { 1000, 3000, 5000 } },                          // limiter gain
        { 10, { 100, 2100 } },                                // limiter lamp
        { 13, { 1700, 2400 } },                               // limiter meters
        { 15, { 100, 2100 } },                                // AUTO DUZUR! lamp
    };
    for (const auto& step : steps)
    {
        tour.goToTarget (step.target);
        for (auto t : step.times)
        {
            tickDemosAt (*editor, t);
            editor->timerCallback();
            play (0.05, 0.6);
        }
    }
    tickDemosAt (*editor, 0);

    // Close the tour through its close button. Nothing moves between its end and the moment the
    // editor lets go of it.
    pointer->click (centreOf (tour.closeButton));
    ASSERT_NE (editor->getTutorial().getOverlay(), nullptr) << "deleted later, by a posted call";
    const auto afterClose = valuesOf (*processor);
    const auto eventsAfterClose = log.events.size();
    for (juce::uint32 t : { 2500u, 6500u, 3000u, 3500u })
        tickDemosAt (*editor, t);
    EXPECT_EQ (log.events.size(), eventsAfterClose);
    EXPECT_EQ (valuesOf (*processor), afterClose);
    morva::test::deliverPostedMessages();
    EXPECT_EQ (editor->getTutorial().getOverlay(), nullptr);
    EXPECT_EQ (editor->getTourDemonstrations().getMode(), 0);

    // Everything the demonstrations and the tour touched was written inside gestures...
    const auto outside = log.writtenOutsideGestures();
    EXPECT_TRUE (outside.empty()) << morva::test::describe (*processor, outside);
    const auto changed = log.changedParameters();
    for (const char* id : { "eq_freq", "eq_air_gain", "eq_air_freq", "eq_air_slope", "lim_gain", "depth", "st_width", "st_focus",
                            "st_mode", "comp_on" })
        EXPECT_TRUE (changed.count (indexOf (id)) == 1) << id << " was moved by the tour";

    // ... and is back where the user had it.
    const auto after = valuesOf (*processor);
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_NEAR (after[i], before[i], 1.0e-4f) << processor->getParameters()[(int) i]->getName (64);
}

TEST_F (OverlayTest, TheToneStageAndLimiterDemonstrationsFollowTheirCurves)
{
    editor->startTutorial (false);
    auto& tour = *editor->getTutorial().getOverlay();

    tour.goToTarget (2);
    tickDemosAt (*editor, 2500);
    EXPECT_NEAR (plain ("eq_freq"), 250.0f, 3.0f) << "20 Hz up to 250 Hz at 2.5 s";
    EXPECT_EQ (tour.pointerTarget, editor->getToneRow().getFrequencyKnob().getBounds());
    EXPECT_TRUE (tour.pointerBobbing);
    tickDemosAt (*editor, 1250);
    EXPECT_NEAR (plain ("eq_freq"), 20.0f * std::sqrt (12.5f), 3.0f);

    log.clear();
    tickDemosAt (*editor, 5000);
    EXPECT_EQ (tour.pointerTarget, editor->getToneRow().getAirGainKnob().getBounds()) << "the pointer moves on at 5 s";
    EXPECT_NEAR (plain ("eq_air_freq"), 2000.0f, 1.0f);
    EXPECT_NEAR (plain ("eq_air_slope"), 0.0f, 1.0e-4f);
    tickDemosAt (*editor, 5750);
    EXPECT_NEAR (plain ("eq_air_gain"), 4.0f, 0.1f) << "a quarter of the swing";
    tickDemosAt (*editor, 6500);
    EXPECT_NEAR (plain ("eq_air_gain"), 0.0f, 0.2f);
    EXPECT_EQ (log.countChanges (indexOf ("eq_air_freq")), 1) << "the air band is set once, when the pointer moves";
    EXPECT_TRUE (log.writtenOutsideGestures().empty());

    tour.goToTarget (5);
    tickDemosAt (*editor, 3000);
    EXPECT_NEAR (plain ("lim_gain"), 3.0f, 0.05f);
    EXPECT_EQ (tour.pointerTarget, editor->getLimiterRow().getGainKnob().getBounds());
    tickDemosAt (*editor, 0);
    EXPECT_NEAR (plain ("lim_gain"), 0.0f, 0.05f);

    // The limiter meters pulse in demos 4 and 10 only, and the meters show them.
    const auto pulse = editor->getTourDemonstrations().getMeterValues();
    ASSERT_TRUE (pulse.has_value());
    EXPECT_LE (pulse->reductionDb, 0.0f);
    EXPECT_GE (pulse->reductionDb, -7.0f);
    editor->timerCallback();
    EXPECT_FLOAT_EQ (editor->getLimiterRow().getReductionMeterDb(), pulse->reductionDb);
    EXPECT_FLOAT_EQ (editor->getLimiterRow().getOutputMeterDb(), pulse->outputDb);
    tour.goToTarget (6);
    EXPECT_FALSE (editor->getTourDemonstrations().getMeterValues().has_value());
}

TEST_F (OverlayTest, LampMeterAndDisplayDemonstrationsTouchNoParameter)
{
    editor->startTutorial (false);
    auto& tour = *editor->getTutorial().getOverlay();
    log.clear();

    // The trim lamp waits 1.65 s, then is lit for 2 s and dark for 2 s.
    tour.goToTarget (1);
    editor->getTrimRow().getLamp().active = false;
    editor->getTrimRow().getLamp().level = 0.0f;
    tickDemosAt (*editor, 1000);
    EXPECT_FALSE (editor->getTrimRow().getLamp().active);
    tickDemosAt (*editor, 1700);
    EXPECT_TRUE (editor->getTrimRow().getLamp().active);
    tickDemosAt (*editor, 3600);
    EXPECT_TRUE (editor->getTrimRow().getLamp().active);
    EXPECT_GT (editor->getTrimRow().getLamp().level, 0.4f);
    tickDemosAt (*editor, 3700);
    EXPECT_TRUE (editor->getTrimRow().getLamp().active) << "fading out over 180 ms";
    tickDemosAt (*editor, 3900);
    EXPECT_FALSE (editor->getTrimRow().getLamp().active) << "dark once the fade is over";

    // The limiter lamp's blink brings the pointer to it.
    tour.goToTarget (10);
    tickDemosAt (*editor, 100);
    EXPECT_EQ (tour.pointerTarget, editor->getLimiterRow().getLamp().getBounds());
    EXPECT_FALSE (tour.pointerBobbing);

    // The gain-reduction segments step after 1.65 s; closing the step clears them.
    tour.goToTarget (13);
    tickDemosAt (*editor, 1000);
    EXPECT_EQ (editor->getTourDemonstrations().getSegment(), -1);
    tickDemosAt (*editor, 1700);
    EXPECT_EQ (editor->getTourDemonstrations().getSegment(), 1);
    tickDemosAt (*editor, 2400);
    EXPECT_EQ (editor->getTourDemonstrations().getSegment(), 2);

    // The compressor wobbles on screen only.
    tour.goToTarget (3);
    EXPECT_EQ (editor->getTourDemonstrations().getSegment(), -1);
    tickDemosAt (*editor, 700);
    EXPECT_NE (editor->getCompressorRow().getThresholdBar (0).demoOffset, 0.0f);
    EXPECT_NE (editor->getCompressorRow().getBandStrip().lowSplitScale, 1.0f);
    const auto wobbling = render();
    saveArtefact (wobbling, "tutorial_compressor_demo.png");
    tour.goToTarget (6);
    tickDemosAt (*editor, 100);
    EXPECT_EQ (editor->getCompressorRow().getThresholdBar (0).demoOffset, 0.0f);
    EXPECT_EQ (editor->getCompressorRow().getBandStrip().lowSplitScale, 1.0f);
    EXPECT_EQ (editor->getCompressorRow().getBandStrip().highSplitScale, 1.0f);

    // Only the tour's own reset of the depth on leaving its first step.
    EXPECT_EQ (log.changedParameters(), std::set<int> { indexOf ("depth") }) << morva::test::describe (*processor, log.changedParameters());
}

TEST_F (OverlayTest, TheVoicingDemonstrationStepsThroughAndGivesTheUsersVoicingBack)
{
    setPlain ("st_width", 35.0f);
    setPlain ("st_focus", 10.0f);
    setPlain ("st_mode", 2.0f);
    editor->startTutorial (false);
    auto& tour = *editor->getTutorial().getOverlay();
    log.clear();

    tour.goToTarget (4);
    tickDemosAt (*editor, 1500);
    EXPECT_NEAR (plain ("st_width"), 35.0f, 0.01f) << "nothing before 2 s";

    // MASTER, VOX, LESS VOX, STRINGS, LEAD1, LEAD2, MONO, THRU, one every 550 ms.
    const float widths[] { 80.5f, 0.0f, 46.0f, 100.0f, 46.0f, 72.0f, -100.0f, 0.0f };
    for (int i = 0; i < 8; ++i)
    {
        tickDemosAt (*editor, 2001 + 550 * (juce::uint32) i + 200);
        EXPECT_NEAR (plain ("st_width"), widths[i], 0.05f) << i;
    }

    tour.goToTarget (5);
    EXPECT_NEAR (plain ("st_width"), 35.0f, 0.05f);
    EXPECT_NEAR (plain ("st_focus"), 10.0f, 0.05f);
    EXPECT_EQ (juce::roundToInt (plain ("st_mode")), 2);
    EXPECT_TRUE (log.writtenOutsideGestures().empty());
}

TEST_F (OverlayTest, ClosingTheEditorDuringTheTourPutsEverythingBack)
{
    setPlain ("eq_freq", 120.0f);
    setPlain ("lim_gain", 1.0f);
    const auto before = valuesOf (*processor);
    log.clear();

    editor->startTutorial (false);
    editor->getTutorial().getOverlay()->goToTarget (2);
    tickDemosAt (*editor, 2500);
    editor->getTutorial().getOverlay()->goToTarget (5);
    tickDemosAt (*editor, 3000);
    ASSERT_GT (std::abs (plain ("eq_freq") - 120.0f), 1.0f);

    editor.reset();
    const auto after = valuesOf (*processor);
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_NEAR (after[i], before[i], 1.0e-4f) << processor->getParameters()[(int) i]->getName (64);
    const auto outside = log.writtenOutsideGestures();
    EXPECT_TRUE (outside.empty()) << morva::test::describe (*processor, outside);

}
