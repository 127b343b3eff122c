#pragma once

#include "TourSteps.h"
#include "TutorialCallbacks.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <optional>
#include <vector>

class EditorClock;

namespace morva
{
/** The tour's course and clocks: the mission (move the DUZUR! fader to the right), the walk of
    the spotlight down the five units, and the ten steps with their 700 ms title cards; when each
    phase and step began, the success text, the walk's pace, and when the bubble may show. It
    knows nothing of buttons or painting: the overlay asks it and tells it what happened.
    Times are the editor clock's milliseconds; every read of the clock stamps the shared
    last-activity time. */
class TutorialFlow
{
public:
    enum class Phase
    {
        mission,
        walk,
        tour
    };

    TutorialFlow (const EditorClock&, const TutorialCallbacks&, int language);

    /** The clock's milliseconds, stamped as activity. */
    juce::uint32 now() const;

    Phase getPhase() const noexcept { return phase; }
    int getLanguage() const noexcept { return language; }
    int getStep() const noexcept { return step; }
    const TutorialStep& getCurrentStep() const noexcept;
    juce::uint32 getTicks() const noexcept { return ticks; }

    //==============================================================================
    // Moving on and back.
    /** From the mission to the walk; after the success text the walk waits 400 ms first. */
    void enterWalk (bool afterSuccess);
    /** To the first step (its card is the overlay's to begin). */
    void enterTour();
    /** The next step; false past the last one (the tour is over). */
    bool stepForward();
    /** The previous step; false at the first one. */
    bool stepBack();
    /** The step's title card: 700 ms, the bubble allowed again, the step's animation not yet
        started; the editor hears the target. */
    void beginStepCard();
    /** The phase clock and the spotlight's flash start now. */
    void restartPhaseClock();

    //==============================================================================
    // Timer steps.
    void countTick() noexcept { ++ticks; }
    /** The walk's step: after its delay, one unit per 2000 / n ms, then done. True when the
        navigation should appear now (260 ms after the walk, once). */
    bool tickWalk (bool navigationShown);

    enum class MissionTick
    {
        waiting,
        enteredWalk,
        showNavigation
    };
    /** The mission's step: success at 97 % shows "GREAT!!" for 900 ms, then the walk; after 15 s
        without it the navigation appears. */
    MissionTick tickMission (bool navigationShown);

    /** The card's step: true when it has just ended (the phase clock restarts, the editor hears
        the target again). */
    bool tickCard();

    //==============================================================================
    // What painting and the timer read.
    bool isCardRunning() const noexcept { return cardEndMs.has_value(); }
    /** 1 at the card's start .. 0 at its end. */
    float getCardRemaining() const;
    juce::uint32 getPhaseStartMs() const noexcept { return phaseStartMs; }
    juce::uint32 getFlashStartMs() const noexcept { return flashStartMs; }
    bool isShowingSuccess() const noexcept { return successUntilMs.has_value(); }
    /** 1 when "GREAT!!" appears .. 0 when it is over. */
    float getSuccessRemaining() const;

    /** The walk's units with a rectangle, asked once; empty when none has one. */
    const std::vector<TutTarget>& collectWalkTargets();
    int getWalkIndex() const noexcept { return walkIndex; }
    bool isWalkDone() const noexcept { return walkDone; }
    bool isWalkDelayed() const noexcept { return walkDelayUntilMs.has_value(); }

    /** The animated steps' own clock: started by the step's first paint after its card. */
    juce::uint32 stepAnimationElapsed();
    bool isBubbleAllowed() const noexcept { return bubbleAllowed; }
    void setBubbleAllowed (bool allowed) noexcept { bubbleAllowed = allowed; }

private:
    const EditorClock& clock;
    const TutorialCallbacks& callbacks;
    const int language;
    const std::array<TutorialStep, numTourSteps> steps;

    Phase phase = Phase::mission;
    int step = 0;
    juce::uint32 ticks = 0;
    juce::uint32 phaseStartMs = 0, flashStartMs = 0, missionStartMs = 0;
    std::optional<juce::uint32> successUntilMs, cardEndMs, stepAnimationStartMs;
    bool bubbleAllowed = true;

    std::vector<TutTarget> walkTargets;
    int walkIndex = 0;
    bool walkDone = false;
    juce::uint32 walkEndMs = 0;
    std::optional<juce::uint32> walkDelayUntilMs;
};
} // namespace morva
