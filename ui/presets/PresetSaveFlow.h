#pragma once

#include <juce_core/juce_core.h>

namespace morva
{

class PresetActions;

/** The steps of saving the current sound as a user preset, between the name dialog, the
    overwrite question and the failure box that a dialog shows: it decides, saves and sets the
    box; the dialog only asks and shows. One flow serves one save. */
class PresetSaveFlow
{
public:
    enum class Next
    {
        finished,       ///< saved, or cancelled: the box shows what it should
        askOverwrite,   ///< a preset of that name exists: ask overwriteQuestion()
        showFailure     ///< the save failed: show failureText()
    };

    explicit PresetSaveFlow (PresetActions& presetActions) : actions (presetActions) {}

    /** The name dialog closed, with its save button (confirmed) or otherwise, holding this text. */
    Next nameEntered (bool confirmed, const juce::String& typedName);

    /** The overwrite question was answered. */
    Next overwriteAnswered (bool replace);

    juce::String overwriteQuestion() const;
    /** The name as typed into the dialog. */
    const juce::String& typedName() const noexcept { return typed; }
    const juce::String& failureText() const noexcept { return error; }

private:
    Next save();

    PresetActions& actions;
    juce::String typed, error;
};

} // namespace morva
