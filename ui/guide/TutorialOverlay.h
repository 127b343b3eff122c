#pragma once

#include "CommentToggle.h"
#include "TourNavigation.h"
#include "TutorialCallbacks.h"
#include "TutorialFlow.h"
#include "TutorialScene.h"

#include <juce_gui_basics/juce_gui_basics.h>

class EditorClock;

namespace morva
{
/** The guided tour over the rack (980 x 827 design pixels; the footer stays uncovered): a
    hands-on mission with the DUZUR! fader, a walk of the spotlight down the five units, then ten
    explained steps, each with a 700 ms title card and a speech bubble, with the maker's comment
    behind a toggle. It knows nothing of the editor's layout or parameters: it asks through its
    callbacks and paints the demo finger where the editor aims it. Keys: Escape ends it anywhere;
    Return, space, right and down move on once moving on is open; left and up go back in the
    tour. It never deletes itself: onFinish asks the editor to. */
class TutorialOverlay : public juce::Component,
                        private juce::Timer
{
public:
    /** Starts in the mission, in the editor's language, reading time from the clock. */
    explicit TutorialOverlay (const EditorClock&);
    ~TutorialOverlay() override;

    /** The editor's side of the tour; set right after construction. */
    void setCallbacks (TutorialCallbacks);

    /** Aims the demo finger at a control (press lifts it, bob sways it); an empty target hides it. */
    void showFinger (juce::Rectangle<int> target, bool press, bool bob);

    /** Next: the walk from the mission, the first step once the walk is done and the buttons
        show, the next step in the tour; past the last step the tour ends. */
    void advance();
    /** Back: the previous step in the tour; anywhere else, and at the first step, the end. */
    void goBack();

    /** One 33 ms tick (the timer calls it; tests call it after moving the clock). */
    void tick();

    const TutorialFlow& getFlow() const noexcept { return flow; }
    const TutorialScene& getScene() const noexcept { return scene; }
    TourNavigation& getNavigation() noexcept { return navigation; }
    CommentToggle& getCommentToggle() noexcept { return commentToggle; }
    /** onFinish has been called: the overlay waits to be taken away and ignores input. */
    bool isFinished() const noexcept { return finished; }

    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void mouseDown (const juce::MouseEvent&) override;
    bool hitTest (int x, int y) override;
    void resized() override;

private:
    void timerCallback() override { tick(); }

    void finish();
    void markInteraction();
    void beginStepCard();
    void layoutButtons();
    void showNavigation();
    void switchCommentOff();
    bool mayMoveOnByKey() const;

    void repaintAnimatedStep();
    void placeCommentToggle();
    void tickWalk();
    void tickMissionOrTour();
    void fadeCommentToggleIn();

    TutorialCallbacks callbacks;
    TutorialFlow flow;
    TutorialScene scene;
    TourNavigation navigation { *this };
    CommentToggle commentToggle;
    bool finished = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TutorialOverlay)
};
} // namespace morva
