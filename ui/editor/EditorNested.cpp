// The frame's small nested helpers: the zoom grip, the preset box, the pointer tracker and the
// compare touch watch.

#include "MORVAEditor.h"

#include "MORVAProcessor.h"
#include "ThemePalette.h"

//==============================================================================
void MORVAEditor::RescanComboBox::mouseDown (const juce::MouseEvent& e)
{
    juce::ComboBox::mouseDown (e);
}

void MORVAEditor::RescanComboBox::showPopup()
{
    // onPopupOpening runs before either popup, including the stock one.
    if (onPopupOpening)
        onPopupOpening();

    if (! onPopupChoice)
    {
        juce::ComboBox::showPopup();
        return;
    }

    juce::PopupMenu menu;
    const int selected = getSelectedId();
    // The root menu's items are copied into a new menu, with the selected id ticked. Items with id
    // 0 keep their own tick state.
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

    // The menu is asynchronous, so the box may be deleted before a choice arrives. The SafePointer
    // turns that case into an early return.
    juce::Component::SafePointer<RescanComboBox> safe (this);
    menu.showMenuAsync (options, [safe] (int chosen)
    {
        if (safe == nullptr)
            return;
        safe->hidePopup();
        safe->repaint();
        // Chosen is 0 when the menu is dismissed without a choice, so onPopupChoice is not called
        // then.
        if (chosen != 0 && safe->onPopupChoice)
            safe->onPopupChoice (chosen);
    });
}

//==============================================================================
void MORVAEditor::CmpTouchWatch::parameterGestureChanged (int, bool gestureIsStarting)
{
    // Only gesture starts on the message thread count, and only while compare is on with side A
    // active.
    if (! gestureIsStarting || ! juce::MessageManager::existsAndIsCurrentThread())
        return;

    auto& pv = owner.processor.published;
    if (! pv.compareOn.load() || ! pv.compareSideA.load())
        return;

    auto toggle = [this]
    {
        owner.processor.toggleCompare();
        owner.updateCompareAnimation (true);
    };

    // A gesture started with a mouse button held always toggles compare.
    if (juce::ModifierKeys::getCurrentModifiersRealtime().isAnyMouseButtonDown())
    {
        toggle();
        return;
    }

    const bool textFocused = dynamic_cast<juce::TextEditor*> (juce::Component::getCurrentlyFocusedComponent()) != nullptr;
    // With no press in the last 1500 ms and no text editor focused, nothing changes.
    if (owner.clock.wallMs() - owner.pointer.getLastPressMs() >= 1500 && ! textFocused)
        return; // a host's automation, not the user
    if (textFocused)
    {
        toggle();
        return;
    }
    // A gesture begun with the pointer inside the component and within 8 pixels of the compare
    // badge leaves compare as it is.
    if (owner.pointer.isInside() && owner.getCompareBadgeBounds().expanded (8).contains (owner.pointer.getPosition().toFloat()))
        return;
    toggle();
}
