#include "HelpSheet.h"

#include "GuideText.h"
#include "TextFunctions.h"

namespace morva::guide
{
std::vector<HelpRow> makeHelpRows (int language)
{
    std::vector<HelpRow> rows;
    rows.reserve (numHelpRows);
    for (int i = 1; i <= numHelpRows; ++i)
    {
        const auto key = juce::String::formatted ("help.%02d", i).toStdString();
        HelpRow row;
        // A row without a description in the text source is a heading.
        row.heading = ! hasGuideText (key + ".desc");
        row.text = toWindowsShortcutText (guideText (key, language));
        if (! row.heading)
            row.description = toWindowsShortcutText (guideText (key + ".desc", language));
        rows.push_back (row);
    }
    return rows;
}

juce::Rectangle<int> helpPanel (int w, int h)
{
    const int d = juce::jmin (h - 40, 680);
    return { (w - 800) / 2, (h - d) / 2, 800, d };
}

juce::Rectangle<int> helpCloseButton (juce::Rectangle<int> panel)
{
    return { panel.getX() + 650, panel.getBottom() - 40, 130, 26 };
}

std::vector<juce::Point<int>> layoutHelpRows (const std::vector<HelpRow>& rows, juce::Rectangle<int> panel)
{
    const int top = panel.getY() + 46;
    const int limit = panel.getBottom() - 52;
    int x = panel.getX() + 24, y = top;
    bool secondColumn = false;

    std::vector<juce::Point<int>> places;
    places.reserve (rows.size());
    for (const auto& row : rows)
    {
        // A heading is not left alone at a column's foot; the second column is not broken again.
        const int needed = row.heading ? 79 : 19;
        if (y + needed > limit && ! secondColumn)
        {
            x = panel.getX() + 418;
            y = top;
            secondColumn = true;
        }
        places.emplace_back (x, y);
        y += helpRowAdvance (row);
    }
    return places;
}

HelpRowsFit fitHelpRows (const std::vector<HelpRow>& rows, juce::Rectangle<int> panel)
{
    // In a short window (folded rows) the second column would run over the close button and out
    // of the panel: the rows shrink instead, all together, so that they keep their columns.
    constexpr int rowsTop = 46, rowsFoot = 52;
    auto tall = panel;
    auto places = layoutHelpRows (rows, tall);
    const auto fits = [&] { return rows.empty() || places.back().y + helpRowAdvance (rows.back()) <= tall.getBottom() - rowsFoot; };
    while (! fits() && tall.getHeight() < 4000)
    {
        tall.setHeight (tall.getHeight() + 2);
        places = layoutHelpRows (rows, tall);
    }

    if (tall.getHeight() == panel.getHeight())
        return { std::move (places), {}, 1.0f };

    const float scale = (float) juce::jmax (1, panel.getHeight() - rowsTop - rowsFoot) / (float) (tall.getHeight() - rowsTop - rowsFoot);
    return { std::move (places), juce::AffineTransform::scale (scale, scale, (float) panel.getCentreX(), (float) (panel.getY() + rowsTop)), scale };
}
} // namespace morva::guide
