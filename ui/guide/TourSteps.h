#pragma once

#include "TutTarget.h"

#include <juce_core/juce_core.h>

#include <array>

namespace morva
{
/** One explained step of the tour: where it points and what it says. The comment (the maker's
    own word, behind the ✍ toggle) may be empty. */
struct TutorialStep
{
    TutTarget target = TutTarget::none;
    juce::String title, body, comment;
};

inline constexpr int numTourSteps = 10;

/** The ten steps in a language (editor order ja, en, ko, zh, es), texts as written, before the
    shortcut rewrite. */
std::array<TutorialStep, numTourSteps> makeTourSteps (int language);
} // namespace morva
