#pragma once

#include "PaintCache.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class RowFolding;
class UnitRow;

/** What lies under everything else: the window's ground, the header band and the panels and plates
    of the shown rows, kept as one image and drawn anew only when the folds, the switches, the
    size, the zoom or the theme change; and, in themes that have them, the twinkles drawn over the
    rows. */
class RackBackground
{
public:
    /** The rows in the order their panels are drawn. */
    RackBackground (const RowFolding&, std::vector<const UnitRow*> rows);

    void paint (juce::Graphics&, juce::Rectangle<int> editorBounds);
    void paintTwinkles (juce::Graphics&) const;

private:
    const RowFolding& folding;
    const std::vector<const UnitRow*> rows;
    morva::rackdraw::CachedLayer layer { true };
};
