/*
 * Runs the tour's timing: the phase and step it is in, and deadlines for the title card, the
 * success text, the walk's delay and its units, all in editor-clock milliseconds. The overlay
 * calls the tick methods from its timer and the step methods on input, and the painter reads the
 * fractions and start times. Every read goes through now(), so each one also stamps last activity.
 * A set optional deadline means its stage is running, and it is cleared once the clock passes it.
 */
#include "TutorialFlow.h"

#include "EditorClock.h"
#include "LastActivity.h"

namespace morva
{
namespace
{
constexpr juce::uint32 cardMs = 700;
constexpr juce::uint32 successMs = 900;
constexpr juce::uint32 walkDelayMs = 400;
constexpr juce::uint32 walkMs = 2000;
constexpr juce::uint32 navigationAfterWalkMs = 259;
constexpr juce::uint32 missionPatienceMs = 15000;
constexpr float successProgress = 0.97f;

// The difference is cast to signed 32 bits so a deadline still compares correctly across the
// clock's wrap; once past, it is negative and clamps to 0. With until 1700, now 1350 and span 700,
// the result is 350 / 700 = 0.5.
float remaining (juce::uint32 until, juce::uint32 now, float span)
{
    return juce::jlimit (0.0f, 1.0f, (float) (juce::int32) (until - now) / span);
}
} // namespace

// Mission patience counts from construction, since missionStartMs is set nowhere else.
TutorialFlow::TutorialFlow (const EditorClock& c, const TutorialCallbacks& cb, int lang)
    : clock (c), callbacks (cb), language (juce::jlimit (0, 4, lang)), steps (makeTourSteps (language))
{
    missionStartMs = phaseStartMs = flashStartMs = now();
}

juce::uint32 TutorialFlow::now() const
{
    const auto ms = clock.wallMs();
    stampLastActivity (ms);
    return ms;
}

const TutorialStep& TutorialFlow::getCurrentStep() const noexcept
{
    // An out-of-range step is clamped, so the reference always points into the array.
    return steps[(size_t) juce::jlimit (0, numTourSteps - 1, step)];
}

//==============================================================================
void TutorialFlow::enterWalk (bool afterSuccess)
{
    phase = Phase::walk;
    walkIndex = 0;
    if (afterSuccess)
        walkDelayUntilMs = now() + walkDelayMs;
}

void TutorialFlow::enterTour()
{
    phase = Phase::tour;
    step = 0;
}

bool TutorialFlow::stepForward()
{
    if (step + 1 >= numTourSteps)
        return false;
    ++step;
    return true;
}

bool TutorialFlow::stepBack()
{
    if (step <= 0)
        return false;
    --step;
    return true;
}

void TutorialFlow::beginStepCard()
{
    bubbleAllowed = true;
    // Clearing the start lets the step's first paint after the card begin the animation clock.
    stepAnimationStartMs.reset();
    cardEndMs = now() + cardMs;
    callbacks.stepTarget (getCurrentStep().target, true);
}

void TutorialFlow::restartPhaseClock()
{
    phaseStartMs = flashStartMs = now();
}

//==============================================================================
bool TutorialFlow::tickWalk (bool navigationShown)
{
    const auto t = now();
    if (walkDelayUntilMs.has_value())
    {
        if ((juce::int32) (t - *walkDelayUntilMs) < 0)
            return false;
        walkDelayUntilMs.reset();
        restartPhaseClock();
        return false;
    }

    // At least one unit, so the division never has a zero divisor. With five targets each unit
    // lasts 400 ms, so 950 ms after the phase start is unit 2.
    const int n = juce::jmax ((int) collectWalkTargets().size(), 1);
    const int unit = (int) ((t - phaseStartMs) / (walkMs / (juce::uint32) n));
    if (unit >= n)
    {
        // The first tick past the end only records it; later ticks ask for the navigation once
        // more than 259 ms have passed and it is not shown yet.
        if (! walkDone)
        {
            walkDone = true;
            walkEndMs = t;
            return false;
        }
        return ! navigationShown && t - walkEndMs > navigationAfterWalkMs;
    }

    if (unit != walkIndex)
    {
        // Each unit flashes as the spotlight reaches it.
        walkIndex = unit;
        flashStartMs = t;
    }
    return false;
}

TutorialFlow::MissionTick TutorialFlow::tickMission (bool navigationShown)
{
    const auto t = now();
    // Once success is set, progress is not read again; after 900 ms the walk begins and then waits
    // its own 400 ms.
    if (successUntilMs.has_value())
    {
        if ((juce::int32) (t - *successUntilMs) < 0)
            return MissionTick::waiting;
        successUntilMs.reset();
        enterWalk (true);
        return MissionTick::enteredWalk;
    }

    // Reaching the end once is enough: the fader may fall back.
    if (callbacks.missionProgress() >= successProgress)
        successUntilMs = t + successMs;

    // More than 15000 ms without the navigation asks for it.
    if (navigationShown || t - missionStartMs <= missionPatienceMs)
        return MissionTick::waiting;
    return MissionTick::showNavigation;
}

bool TutorialFlow::tickCard()
{
    if (! cardEndMs.has_value() || (juce::int32) (now() - *cardEndMs) < 0)
        return false;
    cardEndMs.reset();
    // Restarting here makes the bubble and toggle fades count from the card's end.
    restartPhaseClock();
    callbacks.stepTarget (getCurrentStep().target, false);
    return true;
}

//==============================================================================
float TutorialFlow::getCardRemaining() const
{
    return cardEndMs.has_value() ? remaining (*cardEndMs, now(), (float) cardMs) : 0.0f;
}

float TutorialFlow::getSuccessRemaining() const
{
    return successUntilMs.has_value() ? remaining (*successUntilMs, now(), (float) successMs) : 0.0f;
}

const std::vector<TutTarget>& TutorialFlow::collectWalkTargets()
{
    // The list fills on the first call that finds a unit with a rectangle; while none has one,
    // every call asks again.
    if (walkTargets.empty() && callbacks.getTargetBounds)
        for (auto target : { TutTarget::trim, TutTarget::eq, TutTarget::multiband, TutTarget::stereo, TutTarget::limiter })
            if (! callbacks.targetBounds (target).isEmpty())
                walkTargets.push_back (target);
    return walkTargets;
}

juce::uint32 TutorialFlow::stepAnimationElapsed()
{
    const auto t = now();
    if (! stepAnimationStartMs.has_value())
        stepAnimationStartMs = t;
    return t - *stepAnimationStartMs;
}
} // namespace morva
