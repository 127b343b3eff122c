#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace morva
{

class PresetActions;

/** The save command's dialogs, asynchronous and tied to the component they belong to: the name
    dialog, the question when a preset of that name exists and the box that says why a save
    failed. They drive a PresetSaveFlow; each callback first checks that the owner still exists,
    and does nothing once it is gone. The actions must live as long as the owner. */
namespace SavePresetDialog
{
/** The name of the dialog's text field. */
inline constexpr const char* nameField = "name";

void show (juce::Component& owner, PresetActions& actions);
} // namespace SavePresetDialog

} // namespace morva
