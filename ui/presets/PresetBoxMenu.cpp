/*
 * Turns the preset menu model into combo box rows in the model's order: headings, items under
 * their own ids, and separators. It replaces whatever the box held.
 */
#include "PresetBoxMenu.h"

#include "PresetMenuModel.h"

namespace morva
{

void fillPresetBox (juce::ComboBox& box, const PresetMenuModel& menu)
{
    box.clear (juce::dontSendNotification);
    for (const auto& entry : menu.getEntries())
    {
        switch (entry.kind)
        {
            case PresetMenuEntry::Kind::heading: box.addSectionHeading (entry.text); break;
            case PresetMenuEntry::Kind::item: box.addItem (entry.text, entry.id); break;
            case PresetMenuEntry::Kind::separator: box.addSeparator(); break;
        }
    }
}

} // namespace morva
