#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace morva
{

class PresetMenuModel;

/** Fills a combo box with the preset menu, without notification. */
void fillPresetBox (juce::ComboBox& box, const PresetMenuModel& menu);

} // namespace morva
