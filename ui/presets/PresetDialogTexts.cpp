#include "PresetDialogTexts.h"

#include "GuideText.h"

namespace morva::presetDialogText
{

juce::String text (const char* key, int language)
{
    return guide::guideText ("preset." + std::string (key), language);
}

juce::String dropRefused (PresetProblem problem, int language)
{
    switch (problem)
    {
        case PresetProblem::tooLarge:   return text ("drop.toolarge", language);
        case PresetProblem::unreadable: return text ("drop.unreadable", language);
        case PresetProblem::notAPreset: return text ("drop.notpreset", language);
        case PresetProblem::noSettings: return text ("drop.nosettings", language);
        case PresetProblem::none:       break;
    }
    return {};
}

} // namespace morva::presetDialogText
