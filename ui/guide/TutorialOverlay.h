#pragma once

#include "FlagButton.h"
#include "NavIconButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

namespace morva
{

/** The number of a tour step, as the editor's target callback sees it. */
using TutTarget = int;

/** The guided tour over the editor. The editor's demonstration moves point at its controls through
    the pointer fields; the tour's pages and texts come with the guidance of the presets. */
class TutorialOverlay : public juce::Component,
                        private juce::Timer
{
public:
    TutorialOverlay();
    ~TutorialOverlay() override;

    /** The pointer: its target, how far it has arrived (1 = at the target; it is drawn
        (1 - arrival) x 6 pixels further away) and whether it bobs. */
    juce::Rectangle<int> pointerTarget;
    float pointerArrival = 1.0f;
    bool pointerBobbing = false;

    /** Called when a step is entered (false) or left (true). */
    std::function<void (TutTarget target, bool leaving)> onTarget;
    /** Called once when the tour is finished or closed. */
    std::function<void()> onFinished;

    NavIconButton nextButton { NavIconButton::kindNext };
    NavIconButton backButton { NavIconButton::kindBack };
    NavIconButton closeButton { NavIconButton::kindClose };
    std::array<std::unique_ptr<FlagButton>, 5> flagButtons;

    /** Leaves the current step, if any, and enters another. */
    void goToTarget (TutTarget target);
    /** The step shown, -1 before the first. */
    TutTarget getCurrentTarget() const noexcept { return currentTarget; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void timerCallback() override;
    void finish();
    bool finished = false;
    TutTarget currentTarget = -1;
};

} // namespace morva
