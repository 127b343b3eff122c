// The frame's small nested helpers: the zoom grip, the preset box, the pointer tracker and the
// compare touch watch.

#include "MORVAEditor.h"

#include "MORVAProcessor.h"
#include "ThemePalette.h"

MORVAEditor::ScaleGrip::ScaleGrip()
{
    setMouseCursor (juce::MouseCursor::BottomRightCornerResizeCursor);
    setRepaintsOnMouseActivity (true);
}

void MORVAEditor::ScaleGrip::paint (juce::Graphics& g)
{
    g.setColour (ThemePalette::accent.withAlpha (isMouseOver() ? 0.9f : 0.45f));
    const float a = (float) getWidth() - 1.0f;
    for (int i = 1; i <= 3; ++i)
        g.drawLine (a - 4.0f * (float) i, a, a, a - 4.0f * (float) i, 1.2f);
}

void MORVAEditor::ScaleGrip::mouseDown (const juce::MouseEvent& e)
{
    if (owner == nullptr)
        return;
    scaleAtPress = owner->getUiScale();
    pressPoint = e.getScreenPosition();
    repaint();
}

void MORVAEditor::ScaleGrip::mouseDrag (const juce::MouseEvent& e)
{
    if (owner == nullptr)
        return;
    // Screen coordinates, so that the growing window does not feed back into the drag.
    const float dx = (float) (e.getScreenPosition().x - pressPoint.x);
    owner->setUiScale ((dx / owner->hostScale + scaleAtPress * 980.0f) / 980.0f, false, e.mods.isAltDown());
}

void MORVAEditor::ScaleGrip::mouseUp (const juce::MouseEvent& e)
{
    if (owner != nullptr)
        owner->setUiScale (owner->getUiScale(), true, e.mods.isAltDown());
    repaint();
}

void MORVAEditor::ScaleGrip::mouseDoubleClick (const juce::MouseEvent&)
{
    if (owner != nullptr)
        owner->setUiScale (1.0f, true, false);
}

//==============================================================================
void MORVAEditor::RescanComboBox::mouseDown (const juce::MouseEvent& e)
{
    juce::ComboBox::mouseDown (e);
}

void MORVAEditor::RescanComboBox::showPopup()
{
    if (onPopupOpening)
        onPopupOpening();

    if (! onPopupChoice)
    {
        juce::ComboBox::showPopup();
        return;
    }

    juce::PopupMenu menu;
    const int selected = getSelectedId();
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

    juce::Component::SafePointer<RescanComboBox> safe (this);
    menu.showMenuAsync (options, [safe] (int chosen)
    {
        if (safe == nullptr)
            return;
        safe->hidePopup();
        safe->repaint();
        if (chosen != 0 && safe->onPopupChoice)
            safe->onPopupChoice (chosen);
    });
}

//==============================================================================
void MORVAEditor::PtrTracker::track (const juce::MouseEvent& e, bool inside)
{
    const auto p = e.getEventRelativeTo (&owner).getPosition();
    owner.ptrX = p.x;
    owner.ptrY = p.y;
    owner.ptrInside = inside;
}

void MORVAEditor::PtrTracker::mouseMove (const juce::MouseEvent& e) { track (e, true); }
void MORVAEditor::PtrTracker::mouseEnter (const juce::MouseEvent& e) { track (e, true); }
void MORVAEditor::PtrTracker::mouseDrag (const juce::MouseEvent& e) { track (e, true); }
void MORVAEditor::PtrTracker::mouseExit (const juce::MouseEvent& e) { track (e, false); }
void MORVAEditor::PtrTracker::mouseDown (const juce::MouseEvent&) { owner.ptrPressMs = owner.clock.wallMs(); }
void MORVAEditor::PtrTracker::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&)
{
    owner.ptrPressMs = owner.clock.wallMs();
}

//==============================================================================
void MORVAEditor::CmpTouchWatch::parameterGestureChanged (int, bool gestureIsStarting)
{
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

    if (juce::ModifierKeys::getCurrentModifiersRealtime().isAnyMouseButtonDown())
    {
        toggle();
        return;
    }

    const bool textFocused = dynamic_cast<juce::TextEditor*> (juce::Component::getCurrentlyFocusedComponent()) != nullptr;
    if (owner.clock.wallMs() - owner.ptrPressMs >= 1500 && ! textFocused)
        return; // a host's automation, not the user
    if (textFocused)
    {
        toggle();
        return;
    }
    if (owner.ptrInside && owner.getCompareBadgeBounds().expanded (8).contains (owner.ptrX, owner.ptrY))
        return;
    toggle();
}
