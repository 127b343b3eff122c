#pragma once

// Drives a running tour on the editor's held clock, as its own timer would: through the mission
// and the walk to a step of the tour, with the step's title card over.

#include "ui/editor/MORVAEditor.h"
#include "ui/guide/TutorialOverlay.h"

#include <gtest/gtest.h>

namespace morva::test
{
class TourDriver
{
public:
    explicit TourDriver (MORVAEditor& e) : editor (e) {}

    TutorialOverlay& tour() { return *editor.getTutorial().getOverlay(); }

    /** Moves the clock in 33 ms steps, ticking the tour after each. */
    void tickFor (double ms)
    {
        for (double t = 0.0; t < ms; t += 33.0)
        {
            editor.getClock().advance (33.0);
            tour().tick();
        }
    }

    /** From the mission (skipped with next) through the walk, until the buttons show. */
    void finishWalk()
    {
        if (tour().getFlow().getPhase() == TutorialFlow::Phase::mission)
            tour().advance();
        tickFor (2700.0);
        ASSERT_TRUE (tour().getNavigation().isShown());
    }

    /** To a step of the tour (0..9), its card over. */
    void goToStep (int index)
    {
        if (tour().getFlow().getPhase() != TutorialFlow::Phase::tour)
        {
            finishWalk();
            tour().advance();
        }
        while (tour().getFlow().getStep() < index)
            tour().advance();
        while (tour().getFlow().getStep() > index)
            tour().goBack();
        tickFor (733.0);
        ASSERT_FALSE (tour().getFlow().isCardRunning());
    }

private:
    MORVAEditor& editor;
};
} // namespace morva::test
