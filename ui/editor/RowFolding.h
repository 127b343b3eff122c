#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

class MORVAProcessor;

/** Which unit rows of the rack are shown, how far each is folded, and the mapping between the
    unfolded design and the window. A row the user folds shrinks to its 34-pixel header strip over
    seven refresh ticks, and every row below moves up by the height folded away above it. Which
    rows are shown is kept in the saved state as the rack mask (bit i = row i shown), so a host
    session and an undo bring their folding back. */
class RowFolding
{
public:
    explicit RowFolding (MORVAProcessor&);

    bool isShown (int row) const noexcept;
    /** 0 open .. 1 folded. */
    float foldOf (int row) const noexcept;
    /** Every row with a height is shown. */
    bool allUnitsShown() const;

    /** Height folded away in the rows above a row (rows 0..rows-1), rounded. */
    int getFoldedHeightAbove (int rows) const;
    /** Height folded away in one row. */
    int getRemovedHeight (int row) const;
    /** The editor's height in design pixels: the rack, less what is folded, plus the footer
        when at least two rows exist. */
    int getDesignHeight() const;

    /** Unit 0..4 (trim, tone stage, compressor, stereo stage, limiter): its row as it stands in
        the window; empty outside that range. */
    juce::Rectangle<int> getUnitRowBounds (int unit) const;
    /** The header strip of a folded row in the window; empty while the row is shown. */
    juce::Rectangle<int> getCollapsedHeaderBounds (int row) const;
    /** A design rectangle where it stands in the window: moved up by the folds above it, empty
        in a folded row; the header and what lies below the rack stay. */
    juce::Rectangle<int> placeInRack (juce::Rectangle<int> designRect) const;
    /** A window point in design coordinates; (-9999, -9999) in a folded row or below the rack. */
    juce::Point<int> toDesignPoint (juce::Point<int> windowPoint) const;

    /** The mask in the processor's state: 63 (every row) when there is none. */
    int loadMask() const;
    /** Writes the shown rows to the state. */
    void saveMask();
    /** Shows the rows of a mask at once (with fewer than two rows, all), folds snapped. */
    void applyMask (int mask);
    /** A restore of the processor's state since the last look: true when it brought a mask,
        which is then applied. */
    bool followStateRestore();
    /** Shows every row, unfolded at once, and saves the mask; false when all were shown. */
    bool showAll();
    /** A click on a row's footer tab: Ctrl (Cmd) shows every row but this one, Alt only this
        one, a plain click toggles it. False (nothing changed) for a row without height. */
    bool chooseFromTab (int row, const juce::ModifierKeys& modifiers);
    /** One refresh tick of the fold animation: each row eases 45 % of the way and snaps within
        0.02. True when a row moved. */
    bool stepFolds();

private:
    MORVAProcessor& processor;
    std::array<bool, 6> rowShown { true, true, true, true, true, true };
    std::array<float, 6> rowFold {};
    int restoresSeen = 0;
};
