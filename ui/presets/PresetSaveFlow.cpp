#include "PresetSaveFlow.h"

#include "PresetActions.h"
#include "PresetFile.h"
#include "PresetTexts.h"
#include "UserDataFolder.h"

namespace morva
{

PresetSaveFlow::Next PresetSaveFlow::nameEntered (bool confirmed, const juce::String& typedName)
{
    typed = typedName;
    if (! confirmed)
    {
        actions.showLoadedPreset();
        return Next::finished;
    }

    // Names that differ only in characters a file name cannot hold ask about the same file.
    const auto folder = getUserPresetFolder();
    const auto fileName = presetFileNameFor (typed);
    if (fileName.isNotEmpty() && folder.getChildFile (fileName).existsAsFile())
        return Next::askOverwrite;
    if (fileName.isEmpty() && folder.getChildFile (presetExtension).existsAsFile())
        return Next::askOverwrite; // the file an empty name would have had
    return save();
}

PresetSaveFlow::Next PresetSaveFlow::overwriteAnswered (bool replace)
{
    if (! replace)
    {
        actions.showLoadedPreset();
        return Next::finished;
    }
    return save();
}

PresetSaveFlow::Next PresetSaveFlow::save()
{
    if (actions.savePreset (typed, error))
        return Next::finished;

    // Whichever way the save was reached, the box does not keep an item it no longer stands for.
    actions.showLoadedPreset();
    return Next::showFailure;
}

juce::String PresetSaveFlow::overwriteQuestion() const
{
    return presetText::overwriteMessage (typed.trim());
}

} // namespace morva
