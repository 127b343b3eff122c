/*
 * Turns input and a 33 ms timer into moves of the tour and repaints. Buttons, keys and clicks go
 * through advance, goBack and finish, which change the flow's phase or step, start step cards and
 * lay out the navigation and the comment toggle; tick drives the flow's timed stages and the
 * fades. Each paint builds a TutorialPainter from the flow, scene and callbacks, and the spotlight
 * and bubble it leaves in the scene decide later hit tests and clicks. After finish, each entry
 * point returns early.
 */
#include "TutorialOverlay.h"

#include "PreferenceFiles.h"
#include "TutorialPainter.h"

namespace morva
{
namespace
{
constexpr int commentToggleWidth = 26, commentToggleHeight = 24;
} // namespace

// flow keeps a reference to the callbacks member, which is declared before it, so whatever
// setCallbacks assigns later is what flow reads.
TutorialOverlay::TutorialOverlay (const EditorClock& clock) : flow (clock, callbacks, loadLanguageIndex())
{
    auto& nav = navigation;
    nav.getBackButton().onClick = [this]
    {
        markInteraction();
        goBack();
    };
    nav.getNextButton().onClick = [this]
    {
        markInteraction();
        advance();
    };
    nav.getCloseButton().onClick = [this]
    {
        markInteraction();
        finish();
    };

    commentToggle.onClick = [this] { repaint(); };
    // Added hidden; layoutButtons shows it only for tour steps that carry a comment.
    addChildComponent (commentToggle);

    setWantsKeyboardFocus (true);
    layoutButtons();
    startTimer (33);
}

TutorialOverlay::~TutorialOverlay() = default;

void TutorialOverlay::setCallbacks (TutorialCallbacks newCallbacks)
{
    // Assigns into the same object that the flow and each painter refer to.
    callbacks = std::move (newCallbacks);
}

void TutorialOverlay::showFinger (juce::Rectangle<int> target, bool press, bool bob)
{
    scene.setFinger (target, press, bob);
    repaint();
}

//==============================================================================
void TutorialOverlay::finish()
{
    // Repeated calls return here, so onFinish runs at most once.
    if (finished)
        return;
    // Once over, input and time no longer move the tour: nothing it would start again can reach
    // the editor after the editor has put the parameters back.
    finished = true;
    stopTimer();
    if (callbacks.onFinish)
        callbacks.onFinish();
}

void TutorialOverlay::markInteraction()
{
    navigation.markInteraction (flow.now());
}

void TutorialOverlay::advance()
{
    if (finished)
        return;

    // Mission goes to the walk with no delay; walk moves on only once it is done and the
    // navigation shows; tour goes to the next step, or ends past the last.
    switch (flow.getPhase())
    {
        case TutorialFlow::Phase::mission:
            flow.enterWalk (false);
            break;
        case TutorialFlow::Phase::walk:
            if (! flow.isWalkDone() || ! navigation.isShown())
                return;
            flow.enterTour();
            beginStepCard();
            break;
        case TutorialFlow::Phase::tour:
            // The comment is switched off so the next step opens on its body text.
            switchCommentOff();
            if (! flow.stepForward())
            {
                finish();
                return;
            }
            beginStepCard();
            break;
    }

    // Restarting the phase clock makes the new phase's bubble fade start from zero.
    flow.restartPhaseClock();
    layoutButtons();
    repaint();
}

void TutorialOverlay::goBack()
{
    if (finished)
        return;
    // Going back from the mission, the walk or the first step ends the tour.
    if (flow.getPhase() != TutorialFlow::Phase::tour || flow.getStep() == 0)
    {
        finish();
        return;
    }

    switchCommentOff();
    flow.stepBack();
    beginStepCard();
    flow.restartPhaseClock();
    layoutButtons();
    repaint();
}

void TutorialOverlay::beginStepCard()
{
    // The previous step's anchor and finger are cleared so the card opens with nothing left over;
    // the trim step sets the anchor again.
    scene.setAnchor ({});
    scene.clearFinger();
    flow.beginStepCard();
}

void TutorialOverlay::switchCommentOff()
{
    commentToggle.setToggleState (false, juce::dontSendNotification);
}

void TutorialOverlay::showNavigation()
{
    navigation.show (flow.now());
    layoutButtons();
}

void TutorialOverlay::layoutButtons()
{
    const bool inTour = flow.getPhase() == TutorialFlow::Phase::tour;
    const bool hasComment = inTour && flow.getCurrentStep().comment.isNotEmpty();
    commentToggle.setVisible (hasComment);
    // A hidden toggle is also switched off, so it can never select comment text for a step without
    // one.
    if (! hasComment)
        switchCommentOff();
    // The timer fades it in.
    commentToggle.setAlpha (0.0f);
    navigation.layout (inTour);
}

void TutorialOverlay::resized()
{
    layoutButtons();
}

//==============================================================================
bool TutorialOverlay::mayMoveOnByKey() const
{
    return flow.getPhase() == TutorialFlow::Phase::tour
           || (flow.getPhase() == TutorialFlow::Phase::walk && flow.isWalkDone() && navigation.isShown());
}

bool TutorialOverlay::keyPressed (const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    const bool escape = code == juce::KeyPress::escapeKey;
    const bool forward = code == juce::KeyPress::returnKey || code == juce::KeyPress::spaceKey || code == juce::KeyPress::rightKey
                         || code == juce::KeyPress::downKey;
    const bool backward = code == juce::KeyPress::leftKey || code == juce::KeyPress::upKey;
    // Other keys are left unconsumed so they reach other components; handled keys are consumed
    // even after the end.
    if (! escape && ! forward && ! backward)
        return false;
    if (finished)
        return true;

    markInteraction();
    if (escape)
        finish();
    else if (forward && mayMoveOnByKey())
        advance();
    else if (backward && flow.getPhase() == TutorialFlow::Phase::tour)
        goBack();
    return true;
}

void TutorialOverlay::mouseDown (const juce::MouseEvent& e)
{
    // Only during the tour does a click move on, and only outside the bubble and the spotlit
    // control.
    if (finished || flow.getPhase() != TutorialFlow::Phase::tour)
        return;
    const auto p = e.getPosition();
    if (scene.getBubble().contains (p) || scene.getSpotlight().contains (p))
        return;
    advance();
}

bool TutorialOverlay::hitTest (int x, int y)
{
    // During the mission the DUZUR! fader under the spotlight takes the mouse itself.
    return ! (flow.getPhase() == TutorialFlow::Phase::mission && scene.getSpotlight().contains (x, y));
}

//==============================================================================
void TutorialOverlay::paint (juce::Graphics& g)
{
    // With no walk targets the tour starts without a title card and this frame paints nothing; the
    // next paint shows the first step.
    if (flow.getPhase() == TutorialFlow::Phase::walk && flow.collectWalkTargets().empty())
    {
        // Nothing to walk over: straight to the first step, without its card.
        flow.enterTour();
        layoutButtons();
        return;
    }
    TutorialPainter (g, flow, scene, callbacks, getLocalBounds(), commentToggle.getToggleState()).paint();
}

void TutorialOverlay::tick()
{
    if (finished)
        return;

    scene.decayFingerPress();
    // The tick count drives the ember's pulse, the pointer's sway and the navigation's animation.
    flow.countTick();
    // Once the card is over, animated steps need a repaint every tick, and the toggle follows the
    // bubble.
    if (flow.getPhase() == TutorialFlow::Phase::tour && ! flow.isCardRunning())
    {
        repaintAnimatedStep();
        placeCommentToggle();
    }
    navigation.animate (flow.getTicks(), flow.now());

    if (flow.getPhase() == TutorialFlow::Phase::walk)
        tickWalk();
    else
        tickMissionOrTour();
}

void TutorialOverlay::repaintAnimatedStep()
{
    const auto target = flow.getCurrentStep().target;
    // Only the trim and fire-watch steps animate; the fire-watch step's row is the multiband unit.
    // The 24 and 16 pixel margins take in the flash rings and the bubble's tail, which are drawn
    // outside the rectangles.
    if (target != TutTarget::trim && target != TutTarget::fireWatch)
        return;
    const auto row = callbacks.targetBounds (target == TutTarget::trim ? TutTarget::trim : TutTarget::multiband);
    repaint (scene.getSpotlight().expanded (24).getUnion (row.expanded (24)).getUnion (scene.getBubble().expanded (16)));
}

void TutorialOverlay::placeCommentToggle()
{
    const auto bubble = scene.getBubble();
    // At 40 px in from the bubble's right and 12 down, the 26 px toggle ends 14 px inside the
    // edge; with no bubble, or while the bubble waits, it is hidden by alpha.
    if (! bubble.isEmpty() && flow.isBubbleAllowed())
        commentToggle.setBounds (bubble.getRight() - 40, bubble.getY() + 12, commentToggleWidth, commentToggleHeight);
    else
        commentToggle.setAlpha (0.0f);
}

void TutorialOverlay::tickWalk()
{
    if (flow.tickWalk (navigation.isShown()))
        showNavigation();
    repaint();
}

void TutorialOverlay::tickMissionOrTour()
{
    // While the card runs the toggle stays invisible; the tick that ends the card repaints to show
    // the step.
    if (flow.isCardRunning())
    {
        commentToggle.setAlpha (0.0f);
        if (flow.tickCard())
            repaint();
        return;
    }

    fadeCommentToggleIn();
    // The first 1260 ms after a phase start cover the bubble fade (700 to 940 ms) and the toggle
    // fade (940 to 1200 ms).
    if (flow.now() - flow.getPhaseStartMs() < 1260)
        repaint();
    if (flow.getPhase() != TutorialFlow::Phase::mission)
        return;

    // In the mission every tick repaints, since the ember and pointer move with the tick count.
    switch (flow.tickMission (navigation.isShown()))
    {
        case TutorialFlow::MissionTick::waiting:
            repaint();
            break;
        case TutorialFlow::MissionTick::enteredWalk:
            layoutButtons();
            repaint();
            break;
        case TutorialFlow::MissionTick::showNavigation:
            showNavigation();
            repaint();
            break;
    }
}

void TutorialOverlay::fadeCommentToggleIn()
{
    if (! commentToggle.isVisible() || ! flow.isBubbleAllowed() || scene.getBubble().isEmpty())
        return;
    const float since = (float) (juce::int32) (flow.now() - flow.getPhaseStartMs());
    // The toggle fades in over 260 ms once the bubble is opaque at 940 ms: alpha is 0.5 at 1070 ms
    // and 1 at 1200 ms.
    commentToggle.setAlpha (juce::jlimit (0.0f, 1.0f, (since - 940.0f) / 260.0f));
}
} // namespace morva
