/*
 * Paints the rack's static ground through one opaque cached layer, whose key encodes the height
 * and each row's fold offset and switch. The theme's twinkles are drawn separately on top, each
 * shifted by the folds above it.
 */
#include "RackBackground.h"

#include "RackDrawing.h"
#include "RackRows.h"
#include "RowFolding.h"
#include "ThemePalette.h"
#include "UnitRow.h"

using morva::rack::numRows;

RackBackground::RackBackground (const RowFolding& f, std::vector<const UnitRow*> unitRows) : folding (f), rows (std::move (unitRows)) {}

void RackBackground::paint (juce::Graphics& g, juce::Rectangle<int> bounds)
{
    // Nothing of the header reaches into the rows, so the layer stands for the whole window.
    juce::uint64 key = (juce::uint64) bounds.getHeight();
    // Each row folds in (shown ? folded height above + 1 : 0) * 2 + on. A shown, switched-on row
    // with 34 folded above adds 71, while a hidden row adds 0 or 1; the +1 keeps a shown row with
    // nothing folded above (2 or 3) apart from a hidden one. Width is not in the key because the
    // layer compares its area itself.
    for (const auto* r : rows)
        key = key * 1000003u + (juce::uint64) (folding.isShown (r->getRow()) ? folding.getFoldedHeightAbove (r->getRow()) + 1 : 0) * 2u
              + (r->isOn() ? 1u : 0u);

    layer.draw (g, bounds.toFloat(), key, [this] (juce::Graphics& content)
    {
        content.fillAll (ThemePalette::windowBackground);

        content.setGradientFill ({ ThemePalette::panelGradientTop, 0.0f, 0.0f, ThemePalette::panelGradientBottom, 0.0f, 64.0f, false });
        content.fillRect (0, 0, 980, 64);
        morva::rackdraw::drawGrainLines (content, { 0.0f, 0.0f, 980.0f, 64.0f }, false);

        for (const auto* r : rows)
            r->paintPanel (content);
    });
}

void RackBackground::paintTwinkles (juce::Graphics& g) const
{
    if (! ThemePalette::drawsPanelDots)
        return;

    for (auto p : { juce::Point<int> (330, 53), { 625, 12 }, { 560, 80 }, { 160, 216 }, { 705, 526 } })
    {
        // Header points stay fixed. A point in a row moves up by the height folded above it and is
        // skipped when its row is hidden: (705, 526) lies in the row spanning 513 to 671, so with
        // 50 folded above it draws at y 476.
        if (p.y >= morva::rack::headerHeight)
        {
            bool hidden = false;
            for (int r = 0; r < numRows; ++r)
            {
                const auto row = rackRowRect (r);
                if (row.getHeight() > 0 && row.getY() <= p.y && p.y < row.getBottom())
                {
                    hidden = ! folding.isShown (r);
                    p.y -= folding.getFoldedHeightAbove (r);
                    break;
                }
            }
            if (hidden)
                continue;
        }
        const auto c = p.toFloat();
        g.setColour (juce::Colours::white.withAlpha (0.16f));
        g.fillEllipse (c.x - 3.0f, c.y - 3.0f, 6.0f, 6.0f);
        g.setColour (juce::Colours::white.withAlpha (0.75f));
        g.fillEllipse (c.x - 1.0f, c.y - 1.0f, 2.0f, 2.0f);
        g.setColour (juce::Colours::white.withAlpha (0.45f));
        g.drawLine (c.x - 3.4f, c.y, c.x + 3.4f, c.y, 0.7f);
        g.drawLine (c.x, c.y - 3.4f, c.x, c.y + 3.4f, 0.7f);
    }
}
