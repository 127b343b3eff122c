// Rack rows: the editor's side of the row folding (its size follows the folds).

#include "MORVAEditor.h"

#include "EditorOverlays.h"
#include "MORVAProcessor.h"
#include "RackRows.h"

using namespace morva::rack;

// Each query and the mask save and load below pass straight through to the folding object, which
// holds the fold state; the editor keeps no copy of it.
int MORVAEditor::getFoldedHeightAbove (int rows) const { return folding.getFoldedHeightAbove (rows); }
int MORVAEditor::getRemovedHeight (int row) const { return folding.getRemovedHeight (row); }
juce::Rectangle<int> MORVAEditor::getUnitRowBounds (int unit) const { return folding.getUnitRowBounds (unit); }
juce::Rectangle<int> MORVAEditor::getCollapsedHeaderBounds (int row) const { return folding.getCollapsedHeaderBounds (row); }
juce::Rectangle<int> MORVAEditor::placeInRack (juce::Rectangle<int> r) const { return folding.placeInRack (r); }
juce::Point<int> MORVAEditor::toDesignPoint (juce::Point<int> p) const { return folding.toDesignPoint (p); }
void MORVAEditor::saveRackMask() { folding.saveMask(); }
int MORVAEditor::loadRackMask() const { return folding.loadMask(); }
int MORVAEditor::getDesignHeight() const { return folding.getDesignHeight(); }
bool MORVAEditor::allUnitsShown() const { return folding.allUnitsShown(); }

void MORVAEditor::applyRackMask (int mask)
{
    // The mask goes into the folding first, so that relayoutRows reads the new design height from
    // it.
    folding.applyMask (mask);
    relayoutRows();
}

void MORVAEditor::relayoutRows()
{
    // The width stays at the design width and only the height follows the folds; resized then
    // places the children for the new height.
    setSize (designWidth, getDesignHeight());
    resized();
    repaint();
}

void MORVAEditor::showAllUnits()
{
    // When showAll reports false, the editor keeps its size and skips the repaint.
    if (! folding.showAll())
        return;
    setSize (designWidth, getDesignHeight());
    repaint();
}

void MORVAEditor::raiseAutoLamps()
{
    // There is nothing to raise until the scan layer exists.
    if (autoScanLayer == nullptr)
        return;

    // The layer goes to the front first and the four lamps after it, so the lamps end up above it;
    // false keeps the keyboard focus where it is.
    autoScanLayer->toFront (false);
    for (auto* lamp : { &autoGainLamp, &autoTrimLamp, &autoDuzurLamp, &autoEqLamp })
        lamp->toFront (false);
}
