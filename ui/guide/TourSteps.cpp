/*
 * Builds the tour's ten steps by pairing a fixed order of targets with the guide texts keyed
 * tour.NN.title, body and comment. Also maps each target to the key of its title card.
 */
#include "TourSteps.h"

#include "GuideText.h"

namespace morva
{
namespace
{
/** The targets in the order of the tour; the texts are tour.01 .. tour.10 of the guide texts. */
constexpr std::array<TutTarget, numTourSteps> stepTargets {
    TutTarget::trim,  TutTarget::eq,        TutTarget::multiband, TutTarget::autoDuzur, TutTarget::stereo,
    TutTarget::limiter, TutTarget::autoPilot, TutTarget::fireWatch, TutTarget::power,     TutTarget::undoRedo,
};
} // namespace

// Only the ten tour targets have a card; none, duzur and autoTrim fall through to nullptr.
const char* titleCardKey (TutTarget target) noexcept
{
    switch (target)
    {
        case TutTarget::trim:      return "card.trim";
        case TutTarget::eq:        return "card.eq";
        case TutTarget::multiband: return "card.multiband";
        case TutTarget::autoDuzur: return "card.autoduzur";
        case TutTarget::stereo:    return "card.stereo";
        case TutTarget::limiter:   return "card.limiter";
        case TutTarget::autoPilot: return "card.autopilot";
        case TutTarget::fireWatch: return "card.firewatch";
        case TutTarget::power:     return "card.power";
        case TutTarget::undoRedo:  return "card.undoredo";
        case TutTarget::none:
        case TutTarget::duzur:
        case TutTarget::autoTrim:  break;
    }
    return nullptr;
}

std::array<TutorialStep, numTourSteps> makeTourSteps (int language)
{
    std::array<TutorialStep, numTourSteps> steps;
    for (int i = 0; i < numTourSteps; ++i)
    {
        // Step index 2 reads tour.03.title, tour.03.body and tour.03.comment and points at
        // multiband. A key the text source lacks yields an empty text, which is how a step ends up
        // with no comment.
        const auto prefix = juce::String::formatted ("tour.%02d.", i + 1);
        auto& step = steps[(size_t) i];
        step.target = stepTargets[(size_t) i];
        step.title = guide::guideText ((prefix + "title").toStdString(), language);
        step.body = guide::guideText ((prefix + "body").toStdString(), language);
        step.comment = guide::guideText ((prefix + "comment").toStdString(), language);
    }
    return steps;
}
} // namespace morva
