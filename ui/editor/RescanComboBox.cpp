// The preset box: its menu is built anew whenever it is about to open.

#include "RescanComboBox.h"

void RescanComboBox::mouseDown (const juce::MouseEvent& e)
{
    juce::ComboBox::mouseDown (e);
}

void RescanComboBox::showPopup()
{
    // Runs first, so the root menu read below has already been rebuilt.
    if (onPopupOpening)
        onPopupOpening();

    if (! onPopupChoice)
    {
        juce::ComboBox::showPopup();
        return;
    }

    juce::PopupMenu menu;
    const int selected = getSelectedId();
    // The menu is copied item by item, and only the selected id is ticked; items with id 0 keep
    // their own flags.
    for (juce::PopupMenu::MenuItemIterator it (*getRootMenu()); it.next();)
    {
        auto item = it.getItem();
        if (item.itemID != 0)
            item.isTicked = item.itemID == selected;
        menu.addItem (item);
    }

    auto options = juce::PopupMenu::Options()
                       .withTargetComponent (this)
                       .withMinimumWidth (getWidth())
                       .withMaximumNumColumns (1)
                       .withStandardItemHeight (juce::jmax (18, getHeight()));

    // The box may be deleted before the async menu returns, hence the SafePointer check.
    juce::Component::SafePointer<RescanComboBox> safe (this);
    menu.showMenuAsync (options, [safe] (int chosen)
    {
        if (safe == nullptr)
            return;
        safe->hidePopup();
        safe->repaint();
        // A dismissed menu gives 0 and reports nothing. A choice goes to onPopupChoice without
        // being selected here.
        if (chosen != 0 && safe->onPopupChoice)
            safe->onPopupChoice (chosen);
    });
}

