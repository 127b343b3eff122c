/*
 * Keeps, for each of the six rack rows, whether it is shown and how far it is folded (0 open, 1
 * folded), and maps between design coordinates, where every row sits at its full rackRowRect, and
 * the window, where folded rows shrink toward collapsedHeight and the rows below move up. Which
 * rows are shown lives in the processor's state as the rack mask. The constructor and
 * followStateRestore read the mask and snap the folds to it. chooseFromTab changes only rowShown,
 * and stepFolds then eases rowFold toward it tick by tick. showAll both saves the mask and snaps
 * the folds open.
 */
#include "RowFolding.h"

#include "MORVAProcessor.h"
#include "RackRows.h"

using namespace morva::rack;

namespace
{
const juce::Identifier rackMaskProperty { "rackMask" };
} // namespace

RowFolding::RowFolding (MORVAProcessor& p) : processor (p)
{
    // The restore count is taken before the mask is applied, so the next followStateRestore does
    // not apply the same restore a second time.
    restoresSeen = processor.published.stateRestoreCounter.load();
    applyMask (loadMask());
}

bool RowFolding::isShown (int row) const noexcept
{
    // Indexes outside 0..numRows-1 count as not shown instead of reading past the array.
    return row >= 0 && row < numRows && rowShown[(size_t) row];
}

float RowFolding::foldOf (int row) const noexcept
{
    return row >= 0 && row < numRows ? rowFold[(size_t) row] : 0.0f;
}

bool RowFolding::allUnitsShown() const
{
    // Rows with no height are skipped, so a row that does not exist never makes this false.
    for (int i = 0; i < numRows; ++i)
        if (rackRowRect (i).getHeight() > 0 && ! rowShown[(size_t) i])
            return false;
    return true;
}

int RowFolding::getFoldedHeightAbove (int rows) const
{
    // The sum is kept in float and rounded once, so partly folded rows do not add up rounding
    // steps. For example, with two 150-pixel rows, row 0 folded and row 1 half folded: 116 + 58 =
    // 174.
    float sum = 0.0f;
    for (int i = 0; i < juce::jmin (rows, numRows); ++i)
    {
        const int h = rackRowRect (i).getHeight();
        if (h >= 1)
            sum += (float) (h - collapsedHeight) * rowFold[(size_t) i];
    }
    return nearest (sum);
}

int RowFolding::getRemovedHeight (int row) const
{
    const int h = rackRowRect (row).getHeight();
    // A fully folded row loses everything but collapsedHeight; a row without height loses nothing.
    return h > 0 ? nearest ((float) (h - collapsedHeight) * rowFold[(size_t) row]) : 0;
}

int RowFolding::getDesignHeight() const
{
    // The footer is added only with two or more rows, the same count below which applyMask forces
    // every row shown.
    return rackBottom - getFoldedHeightAbove (numRows) + (countRackRows() >= 2 ? footerHeight : 0);
}

juce::Rectangle<int> RowFolding::getUnitRowBounds (int unit) const
{
    if (unit < 0 || unit >= (int) rowOfUnit.size())
        return {};
    const int row = rowOfUnit[(size_t) unit];
    const auto r = rackRowRect (row);
    if (r.getHeight() <= 0)
        return {};
    // Moved up by the folds of the rows above, and shortened by this row's own fold while it
    // animates.
    return { 0, r.getY() - getFoldedHeightAbove (row), designWidth, r.getHeight() - getRemovedHeight (row) };
}

juce::Rectangle<int> RowFolding::getCollapsedHeaderBounds (int row) const
{
    const auto r = rackRowRect (row);
    // Only rows whose shown flag is off get a header strip, even while they are still folding
    // down.
    if (r.getHeight() <= 0 || rowShown[(size_t) row])
        return {};
    return { 0, r.getY() - getFoldedHeightAbove (row), designWidth, collapsedHeight };
}

juce::Rectangle<int> RowFolding::placeInRack (juce::Rectangle<int> r) const
{
    if (r.getBottom() <= headerHeight)
        return r;

    // The row is picked by the rectangle's vertical centre, so a rectangle spanning two rows goes
    // with the row that holds its middle.
    const int cy = r.getY() + r.getHeight() / 2;
    for (int i = 0; i < numRows; ++i)
    {
        const auto row = rackRowRect (i);
        if (row.getHeight() > 0 && row.getY() <= cy && cy < row.getBottom())
            return rowShown[(size_t) i] ? r.translated (0, -getFoldedHeightAbove (i)) : juce::Rectangle<int>();
    }
    return r;
}

juce::Point<int> RowFolding::toDesignPoint (juce::Point<int> p) const
{
    if (p.y < headerHeight)
        return p;

    for (int i = 0; i < numRows; ++i)
    {
        const auto row = rackRowRect (i);
        if (row.getHeight() <= 0)
            continue;
        // Each row is tested at its current window position and height, which is the inverse of
        // placeInRack.
        const int top = row.getY() - getFoldedHeightAbove (i);
        const int extent = row.getHeight() - getRemovedHeight (i);
        if (top <= p.y && p.y < top + extent)
            return rowShown[(size_t) i] ? juce::Point<int> (p.x, p.y + getFoldedHeightAbove (i)) : juce::Point<int> (-9999, -9999);
    }
    // Below the last row, the footer included, there is no design point, and the sentinel is
    // returned.
    return { -9999, -9999 };
}

int RowFolding::loadMask() const
{
    const auto& state = processor.parameters.state;
    // No state or no property gives 63, all six low bits set, so every row is shown.
    if (! state.isValid() || ! state.hasProperty (rackMaskProperty))
        return 63;
    return (int) state.getProperty (rackMaskProperty) & 63;
}

void RowFolding::saveMask()
{
    int mask = 0;
    for (int i = 0; i < numRows; ++i)
        mask |= rowShown[(size_t) i] ? (1 << i) : 0;
    // Bit i is set for each shown row i, and the result goes into the processor's state.
    processor.setStateProperty (rackMaskProperty, mask);
}

void RowFolding::applyMask (int mask)
{
    for (int i = 0; i < numRows; ++i)
        rowShown[(size_t) i] = ((mask >> i) & 1) != 0;
    // With fewer than two rows there is nothing to fold, so the mask is overridden.
    if (countRackRows() < 2)
        rowShown.fill (true);
    for (int i = 0; i < numRows; ++i)
        rowFold[(size_t) i] = rowShown[(size_t) i] ? 0.0f : 1.0f;
}

bool RowFolding::followStateRestore()
{
    const int restores = processor.published.stateRestoreCounter.load();
    // An unchanged counter means no restore since the last look.
    if (restores == restoresSeen)
        return false;
    restoresSeen = restores;
    applyMask (loadMask());
    return true;
}

bool RowFolding::showAll()
{
    bool changed = false;
    for (int i = 0; i < numRows; ++i)
        if (! rowShown[(size_t) i])
        {
            rowShown[(size_t) i] = true;
            changed = true;
        }
    if (! changed)
        return false;

    saveMask();
    // The folds snap open instead of animating.
    rowFold.fill (0.0f);
    return true;
}

bool RowFolding::chooseFromTab (int row, const juce::ModifierKeys& modifiers)
{
    // This branch runs before the height check and does not save the mask; callers save and
    // animate afterwards.
    if (modifiers.isCommandDown())
    {
        for (int j = 0; j < numRows; ++j)
            rowShown[(size_t) j] = j != row;
        return true;
    }

    if (rackRowRect (row).getHeight() <= 0)
        return false;
    if (modifiers.isAltDown())
        for (int j = 0; j < numRows; ++j)
            rowShown[(size_t) j] = j == row;
    else
        rowShown[(size_t) row] = ! rowShown[(size_t) row];
    return true;
}

bool RowFolding::stepFolds()
{
    bool moved = false;
    for (int i = 0; i < numRows; ++i)
    {
        auto& fold = rowFold[(size_t) i];
        const float target = rowShown[(size_t) i] ? 0.0f : 1.0f;
        // Each tick closes 45 % of the distance. From 0 toward 1 the remaining gap goes 0.55,
        // 0.30, 0.17, 0.09, 0.05, 0.028, 0.015, and the seventh tick falls under 0.02 and snaps.
        if (std::abs (fold - target) >= 0.001f)
        {
            fold += (target - fold) * 0.45f;
            if (std::abs (fold - target) < 0.02f)
                fold = target;
            moved = true;
        }
    }
    return moved;
}
