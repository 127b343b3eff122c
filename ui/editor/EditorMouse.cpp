// The painted surface under the mouse: footer buttons and row tabs, power spots of folded rows,
// the ceiling drag on the output meter, the compare badge and its end lamp, the title logo and
// the unit resets by a second press on a unit's header.

#include "MORVAEditor.h"

#include "CoffeeWindow.h"
#include "EditorFunctions.h"
#include "MORVAProcessor.h"
#include "RackRows.h"

using morva::rack::numRows;

namespace
{
// The ids are indexed by the row number that footer.powerSpotAt returns, and are compared as
// strings with the second member of each powerButtons entry.
constexpr const char* rowPowerIds[] { "trim_on", "even_on", "eq_on", "comp_on", "st_on", "lim_on" };

// The strip spans x 102 to 645, ending where the limiter's OUT meter ends (198 + 447). It is
// tested in design coordinates.
const juce::Rectangle<int> ceilingStrip { 102, 786, 543, 20 };

// Each pixel of horizontal drag moves the ceiling by 0.02 dB, so 100 pixels change it by 2 dB.
constexpr float ceilingDbPerPixel = 0.02f;
} // namespace

//==============================================================================
void MORVAEditor::clickRowTab (int row, const juce::ModifierKeys& modifiers)
{
    // The tab flashes on every click. The mask is saved and the layout redone only when
    // chooseFromTab reports a change.
    footer.flashTab (row);

    if (! folding.chooseFromTab (row, modifiers))
        return;

    saveRackMask();
    // resized runs the fold pass again, so the children follow the new folds.
    resized();
    repaint();
}

//==============================================================================
void MORVAEditor::mouseDown (const juce::MouseEvent& e)
{
    // The footer tests take this raw component position. The later tests use the design point from
    // toDesignPoint.
    const auto pos = e.getPosition();

    if (slotNameEditor != nullptr && ! slotNameEditor->getBounds().contains (pos))
        endSlotRename (true);
    // A pending memory confirmation is dropped by any press outside its own button. The range
    // check keeps the index into memButtons valid.
    if (memClickSlot >= 0 && memClickSlot < (int) memButtons.size() && ! memButtons[(size_t) memClickSlot].getBounds().contains (pos))
    {
        memClickSlot = -1;
        repaint();
    }

    // While the tutorial is showing, the footer buttons, row tabs and folded-row power spots do
    // not react.
    const bool tutorial = tutorialOverlay != nullptr;
    if (! tutorial)
    {
        switch (footer.buttonAt (pos))
        {
            case FooterBar::Button::help:
                openHelpOverlay();
                return;
            case FooterBar::Button::settings:
                showCredit (3, false);
                return;
            case FooterBar::Button::coffee:
                // Before the coffee window is raised or opened, every folded unit is shown.
                if (! allUnitsShown())
                    showAllUnits();
                if (coffeeWindow != nullptr)
                    raiseCoffeeWindow();
                else
                    showCoffeeDialog();
                return;
            case FooterBar::Button::none:
                break;
        }

        if (const int tab = footer.tabAt (pos); tab >= 0)
        {
            clickRowTab (tab, e.mods);
            return;
        }

        if (const int row = footer.powerSpotAt (pos); row >= 0)
        {
            // The row's id is looked up in powerButtons, and the matching index, not the row, goes
            // to clickUnitPower. A row with no match does nothing but still consumes the press.
            for (int i = 0; i < (int) powerButtons.size(); ++i)
                if (juce::String (powerButtons[(size_t) i].second) == rowPowerIds[row])
                {
                    clickUnitPower (i, e.mods);
                    break;
                }
            return;
        }
    }

    const auto p = toDesignPoint (pos);

    // A press on the strip is always consumed. Only a press with command held and an existing
    // lim_ceil parameter starts a drag.
    if (ceilingStrip.contains (p))
    {
        auto* ceiling = processor.parameters.getParameter ("lim_ceil");
        if (e.mods.isCommandDown() && ceiling != nullptr)
        {
            // A press that arrives without the release of the previous one closes its gesture.
            endCeilingDrag();
            ceilDragActive = true;
            ceilDragStartX = pos.x;
            // The start value is kept in dB, so the drag works in dB rather than in normalised
            // units.
            ceilDragStartDb = ceiling->convertFrom0to1 (ceiling->getValue());
            // This gesture stays open until endCeilingDrag closes it.
            ceiling->beginChangeGesture();
        }
        repaint();
        return;
    }

    // The compare badge gets the press only after the footer and the ceiling strip have declined
    // it.
    if (compare.press (p, e.mods, tutorial))
        return;

    // The logo's hit area is grown by 3 pixels on each side. With alt held, the press starts the
    // tutorial; otherwise it opens the credit only when no callout is already open.
    if (getLayoutRect ("titleLogo").expanded (3).contains (p))
    {
        if (e.mods.isAltDown())
        {
            closeCreditCallout();
            startTutorial (false);
        }
        else if (creditCallout == nullptr)
        {
            showCredit (0, true);
        }
        return;
    }

    // Unit headers are the last to be tested and receive any press nothing above consumed.
    unitHeaders.press (p);
}

void MORVAEditor::mouseDrag (const juce::MouseEvent& e)
{
    if (! ceilDragActive)
        return;

    auto* ceiling = processor.parameters.getParameter ("lim_ceil");
    if (ceiling == nullptr)
        return;

    // Relative to where the drag began, anywhere in the parameter's range: a muted ceiling
    // (-60 dB) comes up by the drag's own amount rather than jumping to the top few dB.
    const auto& range = ceiling->getNormalisableRange();
    // For example, a drag that starts at -6 dB and moves 150 pixels right asks for -6 + 3 = -3 dB.
    // That value is then clamped to the range and snapped to a legal value.
    const float wanted = ceilDragStartDb + (float) (e.getPosition().x - ceilDragStartX) * ceilingDbPerPixel;
    const float value = range.snapToLegalValue (juce::jlimit (range.start, range.end, wanted));
    // The new value is sent inside the change gesture begun in mouseDown.
    ceiling->setValueNotifyingHost (range.convertTo0to1 (value));
    repaint();
}

void MORVAEditor::endCeilingDrag()
{
    // This returns at once when no drag is active, so both mouseUp and a new press can call it
    // without closing a gesture twice.
    if (! ceilDragActive)
        return;
    if (auto* ceiling = processor.parameters.getParameter ("lim_ceil"))
        ceiling->endChangeGesture();
    ceilDragActive = false;
}

void MORVAEditor::mouseUp (const juce::MouseEvent& e)
{
    endCeilingDrag();

    // The drag distance is rounded to whole pixels before compare.release gets it.
    compare.release (toDesignPoint (e.getPosition()), juce::roundToInt (e.getDistanceFromDragStart()), tutorialOverlay != nullptr);
}

void MORVAEditor::mouseMove (const juce::MouseEvent& e)
{
    const auto pos = e.getPosition();
    const bool tutorial = tutorialOverlay != nullptr;

    const bool overFooter = footer.pointerMoved (pos, tutorial);

    updateHoverAt (pos);

    const auto p = toDesignPoint (pos);
    // The cursor tests mirror the press targets in mouseDown, with the header test done through
    // hitUnitHeader.
    const bool pointing = overFooter || footer.powerSpotAt (pos) >= 0
                          || getLayoutRect ("titleLogo").expanded (3).contains (p) || hitUnitHeader (p) != 0
                          || compare.isClickable (p, tutorial);
    setMouseCursor (pointing ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
}

void MORVAEditor::mouseExit (const juce::MouseEvent&)
{
    footer.pointerLeft();

    // When the pointer leaves, the active hover is marked as shown. Both hover ids are cleared,
    // and the time of leaving is stamped with the wall clock.
    if (hoverKey >= 0)
        hoverShown = true;
    if (hoverKey >= 0 || hoverId >= 0)
    {
        hoverKey = hoverId = -1;
        hoverLeftMs = clock.wallMs();
        repaint();
    }
}

void MORVAEditor::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // The wheel event goes to juce::Component's default handling.
    juce::Component::mouseWheelMove (e, wheel);
}
