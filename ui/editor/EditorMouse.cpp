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
constexpr const char* rowPowerIds[] { "trim_on", "even_on", "eq_on", "comp_on", "st_on", "lim_on" };

const juce::Rectangle<int> ceilingStrip { 102, 786, 543, 20 };
const juce::Rectangle<int> stereoSlotD { 584, 621, 96, 32 };

constexpr float ceilingDbPerPixel = 0.02f;
constexpr juce::uint32 unitResetWindowMs = 4000;
} // namespace

//==============================================================================
juce::Rectangle<int> MORVAEditor::getHelpButtonBounds() const
{
    if (countRackRows() < 2)
        return {};
    return { 886, 829 - getFoldedHeightAbove (numRows), 24, 14 };
}

juce::Rectangle<int> MORVAEditor::getSettingsButtonBounds() const
{
    if (countRackRows() < 2)
        return {};
    return { 946, 829 - getFoldedHeightAbove (numRows), 24, 14 };
}

juce::Rectangle<int> MORVAEditor::getFooterStripBounds() const
{
    return { 0, morva::rack::rackBottom - getFoldedHeightAbove (numRows), morva::rack::designWidth,
             countRackRows() >= 2 ? morva::rack::footerHeight : 0 };
}

int MORVAEditor::powerSpotAt (juce::Point<int> p) const
{
    for (int row = 0; row < numRows; ++row)
    {
        const auto strip = getCollapsedHeaderBounds (row);
        if (strip.isEmpty())
            continue;
        const juce::Point<float> spot (57.0f, (float) strip.getY() + 17.0f);
        if ((int) p.toFloat().getDistanceFrom (spot) <= 12)
            return row;
    }
    return -1;
}

//==============================================================================
void MORVAEditor::clickRowTab (int row, const juce::ModifierKeys& modifiers)
{
    lastTabRow = row;
    lastTabMs = clock.wallMs();

    if (! folding.chooseFromTab (row, modifiers))
        return;

    saveRackMask();
    resized();
    repaint();
}

void MORVAEditor::resetUnit (int unit)
{
    auto writeDefault = [this] (const char* id)
    {
        if (auto* p = processor.parameters.getParameter (id))
            writeParameter (id, p->convertFrom0to1 (p->getDefaultValue()));
    };

    switch (unit)
    {
        case 1:
            writeParameter ("trim_gain", 0.0f);
            processor.restartAutoTrim();
            break;

        case 2:
            for (const auto& [id, value] : { std::pair { "eq_freq", 20.0f }, { "eq_q", 1.2f }, { "eq_air_gain", 0.0f },
                                             { "eq_air_freq", 2000.0f }, { "eq_air_slope", 0.0f }, { "eq_lc_on", 1.0f },
                                             { "eq_air_on", 1.0f } })
                writeParameter (id, value);
            for (const char* id : { "gp_on", "gp_mute", "gp_freq", "gp_gain", "gp_q" })
                writeDefault (id);
            processor.published.bandListenOn.exchange (false);
            break;

        case 3:
            for (const auto& [id, value] : { std::pair { "depth", 0.0f }, { "gain_l", 0.0f }, { "gain_m", 0.0f },
                                             { "gain_h", 0.0f }, { "thresh_l", -28.0f }, { "thresh_m", -25.0f },
                                             { "thresh_h", -30.0f }, { "xover_lo", 88.3f }, { "xover_hi", 2500.0f },
                                             { "mute_l", 0.0f }, { "mute_m", 0.0f }, { "mute_h", 0.0f } })
                writeParameter (id, value);
            break;

        case 4:
            writeParameter ("st_width", 0.0f);
            writeParameter ("st_focus", 0.0f);
            processor.published.stereoFieldClear.exchange (true);
            break;

        case 5:
            for (const auto& [id, value] : { std::pair { "lim_gain", 0.0f }, { "out_gain", -0.1f }, { "lim_ceil", -0.1f },
                                             { "lim_tp", 1.0f } })
                writeParameter (id, value);
            break;

        default:
            break;
    }
}

//==============================================================================
void MORVAEditor::mouseDown (const juce::MouseEvent& e)
{
    const auto pos = e.getPosition();

    if (slotNameEditor != nullptr && ! slotNameEditor->getBounds().contains (pos))
        endSlotRename (true);
    if (memClickSlot >= 0 && memClickSlot < (int) memButtons.size() && ! memButtons[(size_t) memClickSlot].getBounds().contains (pos))
    {
        memClickSlot = -1;
        repaint();
    }

    const bool tutorial = tutorialOverlay != nullptr;
    if (! tutorial)
    {
        if (allUnitsShown() && footerAlpha > 0.5f && getHelpButtonBounds().contains (pos))
        {
            openHelpOverlay();
            return;
        }

        if (getSettingsButtonBounds().contains (pos))
        {
            showCredit (3, false);
            return;
        }

        if (getCoffeeButtonBounds().contains (pos))
        {
            if (! allUnitsShown())
                showAllUnits();
            if (coffeeWindow != nullptr)
                raiseCoffeeWindow();
            else
                showCoffeeDialog();
            return;
        }

        if (countRackRows() >= 2)
            for (int k = 0; k < numRows; ++k)
                if (getRowTabBounds (k).contains (pos))
                {
                    clickRowTab (k, e.mods);
                    return;
                }

        if (const int row = powerSpotAt (pos); row >= 0)
        {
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

    if (ceilingStrip.contains (p))
    {
        auto* ceiling = processor.parameters.getParameter ("lim_ceil");
        if (e.mods.isCommandDown() && ceiling != nullptr)
        {
            // A press that arrives without the release of the previous one closes its gesture.
            endCeilingDrag();
            ceilDragActive = true;
            ceilDragStartX = pos.x;
            ceilDragStartDb = ceiling->convertFrom0to1 (ceiling->getValue());
            ceiling->beginChangeGesture();
        }
        repaint();
        return;
    }

    if (compare.press (p, e.mods, tutorial))
        return;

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

    if (stereoSlotD.contains (p))
    {
        unitClick.armedUnit = 0;
        return;
    }

    const int unit = hitUnitHeader (p);
    if (unit == 0)
    {
        unitClick.armedUnit = 0;
    }
    else
    {
        const auto now = clock.wallMs();
        if (unit == unitClick.armedUnit && now - unitClick.armedMs < unitResetWindowMs)
        {
            resetUnit (unit);
            unitClick.resetUnit = unit;
            unitClick.resetMs = now;
            unitClick.armedUnit = 0;
        }
        else
        {
            unitClick.armedMs = now;
            unitClick.armedUnit = unit;
        }
    }
    repaint();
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
    const float wanted = ceilDragStartDb + (float) (e.getPosition().x - ceilDragStartX) * ceilingDbPerPixel;
    const float value = range.snapToLegalValue (juce::jlimit (range.start, range.end, wanted));
    ceiling->setValueNotifyingHost (range.convertTo0to1 (value));
    repaint();
}

void MORVAEditor::endCeilingDrag()
{
    if (! ceilDragActive)
        return;
    if (auto* ceiling = processor.parameters.getParameter ("lim_ceil"))
        ceiling->endChangeGesture();
    ceilDragActive = false;
}

void MORVAEditor::mouseUp (const juce::MouseEvent& e)
{
    endCeilingDrag();

    compare.release (toDesignPoint (e.getPosition()), juce::roundToInt (e.getDistanceFromDragStart()), tutorialOverlay != nullptr);
}

void MORVAEditor::mouseMove (const juce::MouseEvent& e)
{
    const auto pos = e.getPosition();
    const bool tutorial = tutorialOverlay != nullptr;

    int footerButton = -1;
    if (! tutorial)
    {
        if (allUnitsShown() && footerAlpha > 0.5f && getHelpButtonBounds().contains (pos))
            footerButton = 0;
        else if (getCoffeeButtonBounds().contains (pos))
            footerButton = 1;
        else if (getSettingsButtonBounds().contains (pos))
            footerButton = 2;
    }
    if (footerButton != hoverFooterButton)
    {
        hoverFooterButton = footerButton;
        repaint (getFooterStripBounds());
    }

    int tab = -1;
    bool overTab = false;
    if (countRackRows() >= 2)
        for (int k = 0; k < numRows; ++k)
            if (getRowTabBounds (k).contains (pos))
            {
                overTab = true;
                if (! tutorial)
                    tab = k;
                break;
            }
    if (tab != hoverTab)
    {
        hoverTab = tab;
        if (tab >= 0)
            tabHoverAmt[(size_t) tab] = 1.0f;
        repaint();
    }

    updateHoverAt (pos);

    const auto p = toDesignPoint (pos);
    const bool pointing = footerButton >= 0 || tab >= 0 || overTab || powerSpotAt (pos) >= 0
                          || getLayoutRect ("titleLogo").expanded (3).contains (p) || hitUnitHeader (p) != 0
                          || compare.isClickable (p, tutorial);
    setMouseCursor (pointing ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
}

void MORVAEditor::mouseExit (const juce::MouseEvent&)
{
    if (hoverTab >= 0)
    {
        hoverTab = -1;
        repaint();
    }

    if (hoverKey >= 0)
        hoverShown = true;
    if (hoverKey >= 0 || hoverId >= 0)
    {
        hoverKey = hoverId = -1;
        hoverLeftMs = clock.wallMs();
        repaint();
    }

    if (hoverFooterButton >= 0)
    {
        hoverFooterButton = -1;
        repaint (getFooterStripBounds());
    }
}

void MORVAEditor::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    juce::Component::mouseWheelMove (e, wheel);
}
