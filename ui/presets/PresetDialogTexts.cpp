/*
 * Looks up the preset box's texts in the editor's language from the guide texts, under keys below
 * "preset.". It also maps save errors and drop problems onto those keys.
 */
#include "PresetDialogTexts.h"

#include "GuideText.h"
#include "PresetTexts.h"

namespace morva::presetDialogText
{

juce::String text (const char* key, int language)
{
    return guide::guideText ("preset." + std::string (key), language);
}

juce::String overwriteQuestion (const juce::String& trimmedName, int language)
{
    // Every {name} in the translated text is replaced by the name.
    return text ("overwrite.message", language).replace ("{name}", trimmedName);
}

juce::String saveFailure (const juce::String& saveError, int language)
{
    // A save error is matched against the exact texts savePresetFile gives; any other text passes
    // through untranslated.
    if (saveError == presetText::noNameError())
        return text ("failure.noname", language);
    if (saveError == presetText::noStateError())
        return text ("failure.nostate", language);
    if (saveError == presetText::writeError())
        return text ("failure.write", language);
    return saveError;
}

juce::String dropRefused (PresetProblem problem, int language)
{
    switch (problem)
    {
        case PresetProblem::tooLarge:   return text ("drop.toolarge", language);
        case PresetProblem::gone:       return text ("drop.gone", language);
        case PresetProblem::folder:     return text ("drop.folder", language);
        case PresetProblem::unreadable: return text ("drop.unreadable", language);
        case PresetProblem::notAPreset: return text ("drop.notpreset", language);
        case PresetProblem::noSettings: return text ("drop.nosettings", language);
        case PresetProblem::none:       break;
    }
    // PresetProblem::none has no message, so the result is an empty string.
    return {};
}

} // namespace morva::presetDialogText
