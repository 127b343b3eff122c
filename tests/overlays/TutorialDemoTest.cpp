// The tour's demonstrations: what they move, that every move reaches the host inside a gesture,
// where the finger points, and that the tour puts back every parameter when it ends.

#include "OverlayFixture.h"
#include "TourDriver.h"

using morva::test::OverlayTest;
using morva::test::TourDriver;

namespace
{
/** Moves the editor's clock to t ms after the running demo began and runs the demonstration
    steps of the refresh tick. */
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

class TourDemoTest : public OverlayTest
{
protected:
    void startTour()
    {
        editor->startTutorial (false);
        ASSERT_NE (editor->getTutorial().getOverlay(), nullptr);
    }

    const morva::TutorialScene& scene() { return editor->getTutorial().getOverlay()->getScene(); }

    void expectBackWhereTheUserHadIt (const std::vector<float>& before)
    {
        const auto after = valuesOf (*processor);
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_NEAR (after[i], before[i], 1.0e-4f) << processor->getParameters()[(int) i]->getName (64);
    }

    TourDriver driver() { return TourDriver (*editor); }
};
} // namespace

TEST_F (TourDemoTest, EachStepStartsItsDemonstrationOnceItsCardIsOver)
{
    startTour();
    const TutorialDemo byStep[] { TutorialDemo::autoTrimLamp, TutorialDemo::eq, TutorialDemo::multiband, TutorialDemo::autoDuzurLamp,
                                  TutorialDemo::stereo, TutorialDemo::limiter, TutorialDemo::autoPilotLamp, TutorialDemo::none,
                                  TutorialDemo::none, TutorialDemo::none };
    driver().finishWalk();
    EXPECT_EQ (editor->getTourDemonstrations().getDemo(), TutorialDemo::none) << "nothing runs before the tour's steps";
    driver().tour().advance();
    for (int step = 0; step < 10; ++step)
    {
        SCOPED_TRACE ("step " + std::to_string (step));
        if (step > 0)
            driver().tour().advance();
        EXPECT_TRUE (driver().tour().getFlow().isCardRunning());
        EXPECT_EQ (editor->getTourDemonstrations().getDemo(), TutorialDemo::none) << "nothing runs during a card";
        driver().tickFor (733.0);
        EXPECT_EQ (editor->getTourDemonstrations().getDemo(), byStep[step]);
    }
}

TEST_F (TourDemoTest, DemonstrationsMoveTheirControlsInsideGesturesAndTheTourPutsEverythingBack)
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
    settings().getChildFile ("tutorial_done.txt").deleteFile();
    log.clear();

    startTour();
    EXPECT_GT (plain ("comp_on"), 0.5f) << "the tour switches every unit on";

    struct Step { int index; std::vector<juce::uint32> times; };
    const Step steps[] {
        { 0, { 100, 1700, 2500, 4000 } },                    // trim lamp
        { 1, { 1000, 2500, 4999, 5000, 6500, 7900 } },       // tone stage sweep
        { 2, { 500, 1500 } },                                // compressor wobble
        { 3, { 100, 2100 } },                                // AUTO DUZUR! lamp
        { 4, { 2100, 2700, 3200, 3800, 4300, 4800, 5400 } }, // voicings
        { 5, { 1000, 3000, 5000 } },                         // limiter gain
        { 6, { 100, 2100 } },                                // limiter lamp
    };
    for (const auto& step : steps)
    {
        driver().goToStep (step.index);
        for (auto t : step.times)
        {
            tickDemosAt (*editor, t);
            editor->timerCallback();
            play (0.05, 0.6);
        }
    }

    // Close the tour with its close button: nothing moves any more, and once the posted call
    // has run everything is back and the overlay is gone.
    auto& close = driver().tour().getNavigation().getCloseButton();
    ASSERT_TRUE (close.isShowing());
    pointer->click (centreOf (close));
    ASSERT_NE (editor->getTutorial().getOverlay(), nullptr) << "let go later, by a posted call";
    EXPECT_EQ (editor->getTourDemonstrations().getDemo(), TutorialDemo::none);
    const auto eventsAfterClose = log.events.size();
    editor->timerCallback();
    EXPECT_EQ (log.events.size(), eventsAfterClose) << "no demonstration after the end";
    morva::test::deliverPostedMessages();
    EXPECT_EQ (editor->getTutorial().getOverlay(), nullptr);

    // Everything the demonstrations and the tour touched was written inside gestures...
    const auto outside = log.writtenOutsideGestures();
    EXPECT_TRUE (outside.empty()) << morva::test::describe (*processor, outside);
    const auto changed = log.changedParameters();
    for (const char* id : { "eq_freq", "eq_air_gain", "eq_air_freq", "eq_air_slope", "lim_gain", "depth", "st_width", "st_focus",
                            "st_mode", "comp_on" })
        EXPECT_TRUE (changed.count (indexOf (id)) == 1) << id << " was moved by the tour";

    // ... and is back where the user had it.
    expectBackWhereTheUserHadIt (before);
    EXPECT_EQ (settings().getChildFile ("tutorial_done.txt").loadFileAsString(), "1");
}

TEST_F (TourDemoTest, TheToneStageAndLimiterDemonstrationsFollowTheirCurvesAndTheFingerFollowsThem)
{
    startTour();
    driver().goToStep (1);

    tickDemosAt (*editor, 2500);
    EXPECT_NEAR (plain ("eq_freq"), 250.0f, 3.0f) << "20 Hz up to 250 Hz at 2.5 s";
    EXPECT_EQ (scene().getFingerTarget(), editor->getToneRow().getFrequencyKnob().getBounds());
    EXPECT_TRUE (scene().isFingerBobbing());
    EXPECT_FLOAT_EQ (scene().getFingerPress(), 1.0f) << "pressed as it arrives";
    tickDemosAt (*editor, 1250);
    EXPECT_NEAR (plain ("eq_freq"), 20.0f * std::sqrt (12.5f), 3.0f);

    log.clear();
    tickDemosAt (*editor, 5000);
    EXPECT_EQ (scene().getFingerTarget(), editor->getToneRow().getAirGainKnob().getBounds()) << "the finger moves on at 5 s";
    EXPECT_NEAR (plain ("eq_air_freq"), 2000.0f, 1.0f);
    EXPECT_NEAR (plain ("eq_air_slope"), 0.0f, 1.0e-4f);
    tickDemosAt (*editor, 5750);
    EXPECT_NEAR (plain ("eq_air_gain"), 4.0f, 0.1f) << "a quarter of the swing";
    tickDemosAt (*editor, 6500);
    EXPECT_NEAR (plain ("eq_air_gain"), 0.0f, 0.2f);
    EXPECT_EQ (log.countChanges (indexOf ("eq_air_freq")), 1) << "the air band is set once, when the finger moves";
    EXPECT_TRUE (log.writtenOutsideGestures().empty());

    // The limiter: 0 to 3 dB and back; the finger is set once and sinks back as the tour ticks.
    driver().goToStep (5);
    tickDemosAt (*editor, 3000);
    EXPECT_NEAR (plain ("lim_gain"), 3.0f, 0.05f);
    EXPECT_EQ (scene().getFingerTarget(), editor->getLimiterRow().getGainKnob().getBounds());
    driver().tour().tick();
    tickDemosAt (*editor, 3100);
    EXPECT_LT (scene().getFingerPress(), 1.0f) << "not pressed again on every tick";
    tickDemosAt (*editor, 6000);
    EXPECT_NEAR (plain ("lim_gain"), 0.0f, 0.05f);

    // Its meters pulse, and the meters show the pulse.
    const auto pulse = editor->getTourDemonstrations().getMeterValues();
    ASSERT_TRUE (pulse.has_value());
    EXPECT_LE (pulse->reductionDb, 0.0f);
    EXPECT_GE (pulse->reductionDb, -7.0f);
    editor->timerCallback();
    EXPECT_FLOAT_EQ (editor->getLimiterRow().getReductionMeterDb(), pulse->reductionDb);
    EXPECT_FLOAT_EQ (editor->getLimiterRow().getOutputMeterDb(), pulse->outputDb);
    driver().goToStep (6);
    EXPECT_FALSE (editor->getTourDemonstrations().getMeterValues().has_value());
}

TEST_F (TourDemoTest, LampAndDisplayDemonstrationsTouchNoParameter)
{
    startTour();
    driver().finishWalk();
    log.clear();

    // The trim lamp waits 1.65 s, then is lit for 2 s and dark for 2 s; no finger.
    driver().goToStep (0);
    auto& trimLamp = editor->getTrimRow().getLamp();
    trimLamp.active = false;
    trimLamp.level = 0.0f;
    tickDemosAt (*editor, 1000);
    EXPECT_FALSE (trimLamp.active);
    tickDemosAt (*editor, 1700);
    EXPECT_TRUE (trimLamp.active);
    tickDemosAt (*editor, 3600);
    EXPECT_TRUE (trimLamp.active);
    EXPECT_GT (trimLamp.level, 0.4f);
    tickDemosAt (*editor, 3700);
    EXPECT_TRUE (trimLamp.active) << "fading out over 180 ms";
    tickDemosAt (*editor, 3900);
    EXPECT_FALSE (trimLamp.active) << "dark once the fade is over";
    EXPECT_TRUE (scene().getFingerTarget().isEmpty());

    // The limiter lamp's blink brings the finger to it with a press at each change, no bobbing.
    driver().goToStep (6);
    tickDemosAt (*editor, 100);
    EXPECT_EQ (scene().getFingerTarget(), editor->getLimiterRow().getLamp().getBounds());
    EXPECT_FALSE (scene().isFingerBobbing());
    driver().tour().tick();
    EXPECT_LT (scene().getFingerPress(), 1.0f);
    tickDemosAt (*editor, 2100);
    EXPECT_FLOAT_EQ (scene().getFingerPress(), 1.0f) << "pressed again when the lamp goes dark";

    // The AUTO DUZUR! lamp blinks and the tick's own lamp step keeps the blink.
    driver().goToStep (3);
    tickDemosAt (*editor, 100);
    EXPECT_EQ (scene().getFingerTarget(), editor->getCompressorRow().getLamp().getBounds());
    EXPECT_TRUE (editor->getTourDemonstrations().blinksDuzurLamp());

    // The compressor wobbles on screen only.
    driver().goToStep (2);
    tickDemosAt (*editor, 700);
    EXPECT_NE (editor->getCompressorRow().getThresholdBar (0).demoOffset, 0.0f);
    EXPECT_NE (editor->getCompressorRow().getBandStrip().lowSplitScale, 1.0f);
    saveArtefact (render(), "tutorial_compressor_demo.png");
    driver().goToStep (7);
    tickDemosAt (*editor, 100);
    EXPECT_EQ (editor->getCompressorRow().getThresholdBar (0).demoOffset, 0.0f);
    EXPECT_EQ (editor->getCompressorRow().getBandStrip().lowSplitScale, 1.0f);
    EXPECT_EQ (editor->getCompressorRow().getBandStrip().highSplitScale, 1.0f);

    // Only the tour's own reset of the depth when its first step's card began.
    EXPECT_EQ (log.changedParameters(), std::set<int> { indexOf ("depth") }) << morva::test::describe (*processor, log.changedParameters());
    EXPECT_TRUE (log.writtenOutsideGestures().empty());
}

TEST_F (TourDemoTest, TheDepthIsAtTheBottomFromTheFirstStepsCardOnAndComesBackAtTheEnd)
{
    setPlain ("depth", 30.0f);
    startTour();
    // The mission: the user drags the fader far to the right.
    setPlain ("depth", 90.0f);
    driver().finishWalk();
    driver().tour().advance();
    EXPECT_FLOAT_EQ (param ("depth").getValue(), 0.0f) << "as the first card begins";
    driver().tour().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    morva::test::deliverPostedMessages();
    EXPECT_NEAR (plain ("depth"), 30.0f, 0.01f);
}

TEST_F (TourDemoTest, TheVoicingDemonstrationStepsThroughAndGivesTheUsersVoicingBack)
{
    setPlain ("st_width", 35.0f);
    setPlain ("st_focus", 10.0f);
    setPlain ("st_mode", 2.0f);
    startTour();
    driver().goToStep (4);
    log.clear();

    tickDemosAt (*editor, 1500);
    EXPECT_NEAR (plain ("st_width"), 35.0f, 0.01f) << "nothing before 2 s";

    // MASTER, VOX, LESS VOX, STRINGS, LEAD1, LEAD2, MONO, THRU, one every 550 ms.
    const float widths[] { 80.5f, 0.0f, 46.0f, 100.0f, 46.0f, 72.0f, -100.0f, 0.0f };
    for (int i = 0; i < 8; ++i)
    {
        tickDemosAt (*editor, 2001 + 550 * (juce::uint32) i + 200);
        EXPECT_NEAR (plain ("st_width"), widths[i], 0.05f) << i;
    }

    // Leaving the step gives the voicing back ...
    driver().goToStep (5);
    EXPECT_NEAR (plain ("st_width"), 35.0f, 0.05f);
    EXPECT_NEAR (plain ("st_focus"), 10.0f, 0.05f);
    EXPECT_EQ (juce::roundToInt (plain ("st_mode")), 2);
    EXPECT_TRUE (log.writtenOutsideGestures().empty());

    // ... and so does ending the tour during it.
    driver().goToStep (4);
    tickDemosAt (*editor, 2300);
    EXPECT_NEAR (plain ("st_width"), 80.5f, 0.05f);
    driver().tour().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    morva::test::deliverPostedMessages();
    EXPECT_NEAR (plain ("st_width"), 35.0f, 0.05f);
    EXPECT_EQ (juce::roundToInt (plain ("st_mode")), 2);
}

TEST_F (TourDemoTest, ClosingTheEditorDuringTheTourPutsEverythingBack)
{
    setPlain ("eq_freq", 120.0f);
    setPlain ("lim_gain", 1.0f);
    setPlain ("lim_on", 0.0f);
    const auto before = valuesOf (*processor);
    settings().getChildFile ("tutorial_done.txt").deleteFile();
    log.clear();

    startTour();
    driver().goToStep (1);
    tickDemosAt (*editor, 2500);
    driver().goToStep (5);
    tickDemosAt (*editor, 3000);
    ASSERT_GT (std::abs (plain ("eq_freq") - 120.0f), 1.0f);

    editor.reset();
    expectBackWhereTheUserHadIt (before);
    const auto outside = log.writtenOutsideGestures();
    EXPECT_TRUE (outside.empty()) << morva::test::describe (*processor, outside);
    EXPECT_FALSE (settings().getChildFile ("tutorial_done.txt").existsAsFile()) << "the tour was not seen to its end";
}
