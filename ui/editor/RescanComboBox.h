#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The preset box: its menu is built anew whenever its popup is about to open, and a choice from
    the popup is handed over as an item id. */
class RescanComboBox : public juce::ComboBox
{
public:
    void mouseDown (const juce::MouseEvent&) override;
    void showPopup() override;

    /** Called before the popup opens. */
    std::function<void()> onPopupOpening;
    /** Called with the chosen item's id; without it the box chooses as a plain combo box. */
    std::function<void (int)> onPopupChoice;
};
