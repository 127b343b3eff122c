// The tour's course on the editor's clock: how it ends, moves on and back, the mission's success
// and its 15 s rule, the walk, the comment toggle's fade and the clicks it lets through.

#include "GuideFixture.h"

using morva::TutorialFlow;
using morva::TutorialOverlay;
using morva::test::GuideTest;
using morva::test::deliverPostedMessages;
using Phase = morva::TutorialFlow::Phase;

namespace
{
const juce::KeyPress escape (juce::KeyPress::escapeKey);
const juce::KeyPress left (juce::KeyPress::leftKey);
const juce::KeyPress up (juce::KeyPress::upKey);

class TourFlowTest : public GuideTest
{
protected:
    /** Whether the tour ended: its finish was asked for and the editor let it go. */
    bool tourEnded()
    {
        const bool finished = editor->getTutorial().getOverlay() == nullptr || editor->getTutorial().getOverlay()->isFinished();
        deliverPostedMessages();
        return finished && editor->getTutorial().getOverlay() == nullptr;
    }

    /** Paints the overlay once (painting places the spotlight and the bubble), then ticks. */
    void paintAndTick()
    {
        render();
        driver().tickFor (33.0);
    }
};
} // namespace

TEST_F (TourFlowTest, EscapeEndsTheTourFromAnywhere)
{
    struct Case
    {
        const char* where;
        std::function<void (TutorialOverlay&, morva::test::TourDriver&)> reach;
    };
    const Case cases[] {
        { "mission", [] (TutorialOverlay&, morva::test::TourDriver&) {} },
        { "mission, GREAT!!", [this] (TutorialOverlay&, morva::test::TourDriver& d)
          {
              param ("depth").setValueNotifyingHost (1.0f);
              d.tickFor (100.0);
          } },
        { "walk", [] (TutorialOverlay& t, morva::test::TourDriver& d)
          {
              t.advance();
              d.tickFor (600.0);
          } },
        { "walk done, buttons shown", [] (TutorialOverlay&, morva::test::TourDriver& d) { d.finishWalk(); } },
        { "title card", [] (TutorialOverlay& t, morva::test::TourDriver& d)
          {
              d.finishWalk();
              t.advance();
              d.tickFor (300.0);
          } },
        { "last step", [] (TutorialOverlay&, morva::test::TourDriver& d) { d.goToStep (9); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.where);
        settings().getChildFile ("tutorial_done.txt").deleteFile();
        param ("depth").setValueNotifyingHost (0.0f);
        auto& tour = startTour();
        auto drive = driver();
        c.reach (tour, drive);
        if (std::string (c.where) == "mission, GREAT!!")
        {
            EXPECT_TRUE (tour.getFlow().isShowingSuccess());
        }
        EXPECT_TRUE (tour.keyPressed (escape));
        EXPECT_TRUE (tourEnded());
        EXPECT_EQ (settings().getChildFile ("tutorial_done.txt").loadFileAsString(), "1");
    }
}

TEST_F (TourFlowTest, BackAtTheFirstStepEndsTheTourAndElsewhereReturnsWithItsCard)
{
    // Left and up at step 3 go back to step 2, which starts again with its card.
    auto& tour = startTour();
    driver().goToStep (3);
    EXPECT_TRUE (tour.keyPressed (left));
    EXPECT_EQ (tour.getFlow().getStep(), 2);
    EXPECT_TRUE (tour.getFlow().isCardRunning());
    EXPECT_TRUE (tour.keyPressed (up));
    EXPECT_EQ (tour.getFlow().getStep(), 1);

    // The back button from step 1 to 0, then once more: the end.
    driver().tickFor (733.0);
    pointer->click (centreOf (tour.getNavigation().getBackButton()));
    EXPECT_EQ (tour.getFlow().getStep(), 0);
    driver().tickFor (733.0);
    pointer->click (centreOf (tour.getNavigation().getBackButton()));
    EXPECT_TRUE (tourEnded());

    // Left at the first step ends it too.
    startTour();
    driver().goToStep (0);
    EXPECT_TRUE (editor->getTutorial().getOverlay()->keyPressed (left));
    EXPECT_TRUE (tourEnded());
}

TEST_F (TourFlowTest, NextAfterTheLastStepEndsTheTour)
{
    auto& tour = startTour();
    driver().goToStep (9);
    EXPECT_TRUE (tour.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (tourEnded());
}

TEST_F (TourFlowTest, KeysMoveOnOnlyOnceMovingOnIsOpen)
{
    auto& tour = startTour();
    auto drive = driver();
    const juce::KeyPress forward[] { juce::KeyPress (juce::KeyPress::returnKey), juce::KeyPress (juce::KeyPress::spaceKey),
                                     juce::KeyPress (juce::KeyPress::rightKey), juce::KeyPress (juce::KeyPress::downKey) };

    // In the mission every such key is taken and does nothing; back keys do nothing either;
    // other keys are left to the editor.
    for (const auto& key : forward)
        EXPECT_TRUE (tour.keyPressed (key));
    EXPECT_TRUE (tour.keyPressed (left));
    EXPECT_EQ (tour.getFlow().getPhase(), Phase::mission);
    EXPECT_FALSE (tour.keyPressed (juce::KeyPress ('a')));

    // In the walk, before it is done and the buttons show, still nothing.
    tour.advance();
    drive.tickFor (1000.0);
    for (const auto& key : forward)
        EXPECT_TRUE (tour.keyPressed (key));
    EXPECT_EQ (tour.getFlow().getPhase(), Phase::walk);
    drive.tickFor (1034.0);
    EXPECT_TRUE (tour.getFlow().isWalkDone());
    EXPECT_FALSE (tour.getNavigation().isShown()) << "the buttons follow 260 ms after the walk";
    EXPECT_TRUE (tour.keyPressed (forward[2]));
    EXPECT_EQ (tour.getFlow().getPhase(), Phase::walk);

    // Then any of them enters the tour, each key the next step.
    drive.tickFor (300.0);
    ASSERT_TRUE (tour.getNavigation().isShown());
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_TRUE (tour.keyPressed (forward[i]));
        EXPECT_EQ (tour.getFlow().getPhase(), Phase::tour);
        EXPECT_EQ (tour.getFlow().getStep(), i);
    }
}

TEST_F (TourFlowTest, TheMissionSucceedsAtTheFadersEndOrShowsTheButtonsAfterFifteenSeconds)
{
    // Success: 97 % once is enough, even if the fader falls back; "GREAT!!" for 900 ms, then the
    // walk after another 400 ms.
    auto& tour = startTour();
    auto drive = driver();
    drive.tickFor (2000.0);
    param ("depth").setValueNotifyingHost (0.98f);
    drive.tickFor (33.0);
    ASSERT_TRUE (tour.getFlow().isShowingSuccess());
    param ("depth").setValueNotifyingHost (0.2f);
    drive.tickFor (858.0);
    EXPECT_EQ (tour.getFlow().getPhase(), Phase::mission);
    drive.tickFor (66.0);
    EXPECT_EQ (tour.getFlow().getPhase(), Phase::walk);
    EXPECT_TRUE (tour.getFlow().isWalkDelayed());
    drive.tickFor (400.0);
    EXPECT_FALSE (tour.getFlow().isWalkDelayed());
    EXPECT_FALSE (tour.getNavigation().isShown()) << "succeeding early brings no buttons";

    // Without success: nothing for 15 s, then the buttons fade in and next skips to the walk.
    tour.keyPressed (escape);
    deliverPostedMessages();
    param ("depth").setValueNotifyingHost (0.0f);
    auto& second = startTour();
    drive.tickFor (14967.0);
    EXPECT_FALSE (second.getNavigation().isShown());
    drive.tickFor (66.0);
    ASSERT_TRUE (second.getNavigation().isShown());
    EXPECT_TRUE (second.getNavigation().getNextButton().isVisible());
    EXPECT_FALSE (second.getNavigation().getBackButton().isEnabled()) << "back works in the steps only";
    EXPECT_LT (second.getNavigation().getNextButton().getAlpha(), 0.2f);
    drive.tickFor (429.0);
    EXPECT_FLOAT_EQ (second.getNavigation().getNextButton().getAlpha(), 1.0f) << "faded in over 420 ms";
    pointer->click (centreOf (second.getNavigation().getNextButton()));
    EXPECT_EQ (second.getFlow().getPhase(), Phase::walk);
}

TEST_F (TourFlowTest, TheWalkVisitsTheFiveUnitsIn400MillisecondsEach)
{
    auto& tour = startTour();
    auto drive = driver();
    tour.advance();
    const morva::TutTarget units[] { morva::TutTarget::trim, morva::TutTarget::eq, morva::TutTarget::multiband, morva::TutTarget::stereo,
                                     morva::TutTarget::limiter };
    for (int i = 0; i < 5; ++i)
    {
        render();
        EXPECT_EQ (tour.getScene().getSpotlight(), editor->getTutorial().getTargetBounds (units[i])) << i;
        drive.tickFor (400.0);
    }
    EXPECT_TRUE (tour.getFlow().isWalkDone());
}

TEST_F (TourFlowTest, AnEmptyWalkGoesStraightToTheFirstStepWithoutACard)
{
    // A tour whose targets have no rectangle at all.
    morva::TutorialOverlay tour (editor->getClock());
    morva::TutorialCallbacks callbacks;
    int cards = 0;
    callbacks.getTargetBounds = [] (morva::TutTarget) { return juce::Rectangle<int>(); };
    callbacks.onStepTarget = [&cards] (morva::TutTarget, bool) { ++cards; };
    tour.setCallbacks (callbacks);
    tour.setSize (980, 827);

    tour.advance();
    ASSERT_EQ (tour.getFlow().getPhase(), Phase::walk);
    tour.createComponentSnapshot (tour.getLocalBounds());
    EXPECT_EQ (tour.getFlow().getPhase(), Phase::tour);
    EXPECT_EQ (tour.getFlow().getStep(), 0);
    EXPECT_FALSE (tour.getFlow().isCardRunning());
    EXPECT_EQ (cards, 0);

    // Without a target the bubble sits in the middle (once the first step lets it show).
    tour.createComponentSnapshot (tour.getLocalBounds());
    editor->getClock().advance (1000.0);
    tour.createComponentSnapshot (tour.getLocalBounds());
    const auto bubble = tour.getScene().getBubble();
    EXPECT_EQ (bubble.getCentreX(), 490);
    EXPECT_NEAR (bubble.getCentreY(), 413, 1);
}

TEST_F (TourFlowTest, TheCommentToggleFadesInFrom940To1200MillisecondsAndIsOffAtEveryNewStep)
{
    auto& tour = startTour();
    auto& toggle = tour.getCommentToggle();
    driver().goToStep (2);
    // The card ended within the last tick: the phase clock restarted then.
    const auto restart = tour.getFlow().getPhaseStartMs();
    const auto alphaAt = [&] (juce::uint32 since)
    {
        editor->getClock().advance ((double) (juce::int32) (restart + since - editor->getClock().wallMs()));
        render();
        tour.tick();
        return toggle.getAlpha();
    };

    EXPECT_TRUE (toggle.isVisible());
    EXPECT_FLOAT_EQ (alphaAt (500), 0.0f);
    EXPECT_FLOAT_EQ (alphaAt (940), 0.0f);
    EXPECT_NEAR (alphaAt (1070), 0.5f, 0.01f);
    EXPECT_FLOAT_EQ (alphaAt (1200), 1.0f);
    EXPECT_EQ (toggle.getBounds(), juce::Rectangle<int> (tour.getScene().getBubble().getRight() - 40, tour.getScene().getBubble().getY() + 12, 26, 24));

    // On, the bubble shows the comment in the accent colour; the next step starts with it off.
    const auto bodyBubble = tour.getScene().getBubble();
    pointer->click (centreOf (toggle));
    ASSERT_TRUE (toggle.getToggleState());
    render();
    EXPECT_NE (tour.getScene().getBubble().getHeight(), bodyBubble.getHeight()) << "measured again for the longer comment";
    tour.advance();
    EXPECT_FALSE (toggle.getToggleState());
    EXPECT_FLOAT_EQ (toggle.getAlpha(), 0.0f);

    // The AUTO PILOT step has no comment: no toggle.
    driver().goToStep (6);
    EXPECT_FALSE (toggle.isVisible());
}

TEST_F (TourFlowTest, TheTrimAndFireWatchStepsHoldTheirBubblesBack)
{
    // The steps' animations start with their first paint after the card.
    auto& tour = startTour();
    driver().goToStep (0);
    render();
    driver().tickFor (297.0);
    paintAndTick();
    EXPECT_FALSE (tour.getFlow().isBubbleAllowed()) << "no bubble before 700 ms";
    driver().tickFor (429.0);
    paintAndTick();
    EXPECT_TRUE (tour.getFlow().isBubbleAllowed());

    // From 1.75 s the spotlight glides onto the AUTO TRIM lamp, there by 2.3 s.
    driver().tickFor (1650.0);
    paintAndTick();
    EXPECT_EQ (tour.getScene().getSpotlight(), editor->getTutorial().getTargetBounds (morva::TutTarget::autoTrim).expanded (4));
    saveArtefact (render(), "tour_trim_lamp.png");

    driver().goToStep (7);
    render();
    driver().tickFor (3267.0);
    paintAndTick();
    EXPECT_FALSE (tour.getFlow().isBubbleAllowed()) << "no bubble before 3.35 s";
    driver().tickFor (66.0);
    paintAndTick();
    EXPECT_TRUE (tour.getFlow().isBubbleAllowed());
    EXPECT_EQ (tour.getScene().getSpotlight(), editor->getTutorial().getTargetBounds (morva::TutTarget::multiband));
    saveArtefact (render(), "tour_fire_watch.png");
}

TEST_F (TourFlowTest, ClicksInTheBubbleOrTheSpotlightStayClicksElsewhereMoveOn)
{
    auto& tour = startTour();
    driver().goToStep (1);
    driver().tickFor (1000.0);
    paintAndTick();
    const auto bubble = tour.getScene().getBubble();
    const auto spot = tour.getScene().getSpotlight();
    ASSERT_FALSE (bubble.isEmpty());

    pointer->click (window->getLocalPoint (editor.get(), bubble.getCentre()).toFloat());
    EXPECT_EQ (tour.getFlow().getStep(), 1);
    pointer->click (window->getLocalPoint (editor.get(), spot.getTopLeft() + juce::Point<int> (10, 10)).toFloat());
    EXPECT_EQ (tour.getFlow().getStep(), 1);
    pointer->click (window->getLocalPoint (editor.get(), juce::Point<int> (60, 790)).toFloat());
    EXPECT_EQ (tour.getFlow().getStep(), 2);
}

TEST_F (TourFlowTest, DuringTheMissionTheRealFaderTakesTheMouseAndNothingElseDoes)
{
    auto& tour = startTour();
    driver().tickFor (1000.0);
    render();
    const auto spot = tour.getScene().getSpotlight();
    EXPECT_FALSE (tour.hitTest (spot.getCentreX(), spot.getCentreY()));
    EXPECT_TRUE (tour.hitTest (100, 100));

    // Dragging the fader through the hole moves the depth; a click on a power switch does nothing.
    auto& fader = editor->getCompressorRow().getDepthFader();
    const auto from = window->getLocalPoint (&fader, juce::Point<int> (8, fader.getHeight() / 2)).toFloat();
    pointer->press (from);
    pointer->dragTo (from.translated ((float) fader.getWidth(), 0.0f));
    pointer->release();
    EXPECT_GT (plain ("depth"), 50.0f);

    const bool trimOn = plain ("trim_on") > 0.5f;
    pointer->click (centreOf (editor->getTrimRow().getPowerButton()));
    EXPECT_EQ (plain ("trim_on") > 0.5f, trimOn);
}

TEST_F (TourFlowTest, EveryTargetHoldsTheControlsItPointsAt)
{
    // A spotlight that misses its control shows the user the wrong thing: each target must
    // hold what its bubble talks about, inside the rack the overlay covers.
    startTour();
    auto& tour = editor->getTutorial();
    const auto areaOf = [this] (juce::Component& c) { return editor->getLocalArea (&c, c.getLocalBounds()); };
    using morva::TutTarget;

    struct Case
    {
        TutTarget target;
        const char* what;
        std::vector<juce::Component*> controls;
    };
    const Case cases[] {
        { TutTarget::trim, "the trim row's switch and lamp", { &editor->getTrimRow().getPowerButton(), &editor->getTrimRow().getLamp() } },
        { TutTarget::eq, "the tone row's switch", { &editor->getToneRow().getPowerButton() } },
        { TutTarget::multiband, "the band knobs", { &editor->getCompressorRow().getGainKnob (0), &editor->getCompressorRow().getGainKnob (2) } },
        { TutTarget::stereo, "the stereo row's switch", { &editor->getStereoRow().getPowerButton() } },
        { TutTarget::limiter, "the limiter row's switch and lamp", { &editor->getLimiterRow().getPowerButton(), &editor->getLimiterRow().getLamp() } },
        { TutTarget::duzur, "the DUZUR! fader", { &editor->getCompressorRow().getDepthFader() } },
        { TutTarget::fireWatch, "the DUZUR! fader", { &editor->getCompressorRow().getDepthFader() } },
        { TutTarget::power, "every power switch",
          { &editor->getTrimRow().getPowerButton(), &editor->getToneRow().getPowerButton(), &editor->getCompressorRow().getPowerButton(),
            &editor->getStereoRow().getPowerButton(), &editor->getLimiterRow().getPowerButton() } },
        { TutTarget::undoRedo, "undo and redo", { &editor->getHeader().getUndoButton(), &editor->getHeader().getRedoButton() } },
        { TutTarget::autoTrim, "the AUTO TRIM lamp", { &editor->getTrimRow().getLamp() } },
        { TutTarget::autoDuzur, "the AUTO DUZUR! lamp", { &editor->getCompressorRow().getLamp() } },
        { TutTarget::autoPilot, "the AUTO PILOT lamp", { &editor->getLimiterRow().getLamp() } },
    };

    const auto rack = tour.getOverlay()->getBounds();
    for (const auto& c : cases)
    {
        const auto bounds = tour.getTargetBounds (c.target);
        EXPECT_FALSE (bounds.isEmpty()) << c.what;
        EXPECT_TRUE (rack.contains (bounds)) << c.what << " at " << bounds.toString();
        for (auto* control : c.controls)
            EXPECT_TRUE (bounds.contains (areaOf (*control))) << c.what << ": " << areaOf (*control).toString() << " outside " << bounds.toString();
    }

    // The walk's five units follow each other down the rack without overlapping.
    const TutTarget units[] { TutTarget::trim, TutTarget::eq, TutTarget::multiband, TutTarget::stereo, TutTarget::limiter };
    for (size_t i = 1; i < std::size (units); ++i)
        EXPECT_LE (tour.getTargetBounds (units[i - 1]).getBottom(), tour.getTargetBounds (units[i]).getY()) << i;
    EXPECT_TRUE (tour.getTargetBounds (TutTarget::none).isEmpty());
}
