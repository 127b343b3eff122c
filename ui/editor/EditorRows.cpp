// Rack rows: folding, the rack mask in the state, and the mapping between the unfolded design
// and the folded window.

#include "MORVAEditor.h"

#include "EditorOverlays.h"
#include "MORVAProcessor.h"
#include "RackRows.h"

using namespace morva::rack;

namespace
{
const juce::Identifier rackMaskProperty { "rackMask" };
} // namespace

int MORVAEditor::getFoldedHeightAbove (int rows) const
{
    float sum = 0.0f;
    for (int i = 0; i < juce::jmin (rows, numRows); ++i)
    {
        const int h = rackRowRect (i).getHeight();
        if (h >= 1)
            sum += (float) (h - collapsedHeight) * rowFold[(size_t) i];
    }
    return nearest (sum);
}

int MORVAEditor::getRemovedHeight (int row) const
{
    const int h = rackRowRect (row).getHeight();
    return h > 0 ? nearest ((float) (h - collapsedHeight) * rowFold[(size_t) row]) : 0;
}

juce::Rectangle<int> MORVAEditor::getUnitRowBounds (int unit) const
{
    if (unit < 0 || unit >= (int) rowOfUnit.size())
        return {};
    const int row = rowOfUnit[(size_t) unit];
    const auto r = rackRowRect (row);
    if (r.getHeight() <= 0)
        return {};
    return { 0, r.getY() - getFoldedHeightAbove (row), designWidth, r.getHeight() - getRemovedHeight (row) };
}

juce::Rectangle<int> MORVAEditor::getCollapsedHeaderBounds (int row) const
{
    const auto r = rackRowRect (row);
    if (r.getHeight() <= 0 || rowShown[(size_t) row])
        return {};
    return { 0, r.getY() - getFoldedHeightAbove (row), designWidth, collapsedHeight };
}

juce::Rectangle<int> MORVAEditor::getRowTabBounds (int row) const
{
    if (rackRowRect (row).getHeight() <= 0)
        return {};
    int before = 0;
    for (int j = 0; j < row; ++j)
        before += rackRowRect (j).getHeight() > 0 ? 1 : 0;
    const int x = 57 - (countRackRows() * 18 - 4) / 2 + 18 * before;
    return { x, 830 - getFoldedHeightAbove (numRows), 14, 11 };
}

juce::Rectangle<int> MORVAEditor::getCoffeeButtonBounds() const
{
    if (countRackRows() < 2)
        return {};
    return { 916, 829 - getFoldedHeightAbove (numRows), 24, 14 };
}

juce::Rectangle<int> MORVAEditor::placeInRack (juce::Rectangle<int> r) const
{
    if (r.getBottom() <= headerHeight)
        return r;

    const int cy = r.getY() + r.getHeight() / 2;
    for (int i = 0; i < numRows; ++i)
    {
        const auto row = rackRowRect (i);
        if (row.getHeight() > 0 && row.getY() <= cy && cy < row.getBottom())
            return rowShown[(size_t) i] ? r.translated (0, -getFoldedHeightAbove (i)) : juce::Rectangle<int>();
    }
    return r;
}

juce::Point<int> MORVAEditor::toDesignPoint (juce::Point<int> p) const
{
    if (p.y < headerHeight)
        return p;

    for (int i = 0; i < numRows; ++i)
    {
        const auto row = rackRowRect (i);
        if (row.getHeight() <= 0)
            continue;
        const int top = row.getY() - getFoldedHeightAbove (i);
        const int extent = row.getHeight() - getRemovedHeight (i);
        if (top <= p.y && p.y < top + extent)
            return rowShown[(size_t) i] ? juce::Point<int> (p.x, p.y + getFoldedHeightAbove (i)) : juce::Point<int> (-9999, -9999);
    }
    return { -9999, -9999 };
}

void MORVAEditor::saveRackMask()
{
    int mask = 0;
    for (int i = 0; i < numRows; ++i)
        mask |= rowShown[(size_t) i] ? (1 << i) : 0;
    processor.setStateProperty (rackMaskProperty, mask);
}

int MORVAEditor::loadRackMask() const
{
    const auto& state = processor.parameters.state;
    if (! state.isValid() || ! state.hasProperty (rackMaskProperty))
        return 63;
    return (int) state.getProperty (rackMaskProperty) & 63;
}

int MORVAEditor::getDesignHeight() const
{
    return rackBottom - getFoldedHeightAbove (numRows) + (countRackRows() >= 2 ? footerHeight : 0);
}

void MORVAEditor::applyRackMask (int mask)
{
    for (int i = 0; i < numRows; ++i)
        rowShown[(size_t) i] = ((mask >> i) & 1) != 0;
    if (countRackRows() < 2)
        rowShown.fill (true);
    for (int i = 0; i < numRows; ++i)
        rowFold[(size_t) i] = rowShown[(size_t) i] ? 0.0f : 1.0f;

    setSize (designWidth, getDesignHeight());
    resized();
    repaint();
}

void MORVAEditor::showAllUnits()
{
    bool changed = false;
    for (int i = 0; i < numRows; ++i)
        if (! rowShown[(size_t) i])
        {
            rowShown[(size_t) i] = true;
            changed = true;
        }
    if (! changed)
        return;

    saveRackMask();
    rowFold.fill (0.0f);
    setSize (designWidth, getDesignHeight());
    repaint();
}

bool MORVAEditor::allUnitsShown() const
{
    for (int i = 0; i < numRows; ++i)
        if (rackRowRect (i).getHeight() > 0 && ! rowShown[(size_t) i])
            return false;
    return true;
}

void MORVAEditor::raiseAutoLamps()
{
    if (autoScanLayer == nullptr)
        return;

    autoScanLayer->toFront (false);
    for (auto* lamp : { &autoGainLamp, &autoTrimLamp, &autoDuzurLamp, &autoEqLamp })
        lamp->toFront (false);
}
