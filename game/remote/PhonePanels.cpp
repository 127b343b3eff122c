#include "PhonePanels.h"

#include <algorithm>

namespace morva::game
{

int PhonePanels::qrCellSize (int rows) noexcept
{
    if (rows <= 0)
        return 2;
    return std::max (2, (190 / rows) & ~1);
}

void PhonePanels::paintQrPanel (juce::Graphics& g, const QrModules& modules, const juce::String& url,
                                const juce::String& title, const juce::String& hint)
{
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 184));
    g.fillRect (0, 0, 320, 480);
    g.setColour (juce::Colours::white);
    g.fillRect (34, 84, 252, 288);

    const int rows = (int) modules.size();
    const int cell = qrCellSize (rows);
    const int size = rows * cell;
    const int left = ((320 - size) / 2) & ~1;
    g.setColour (juce::Colours::black);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < (int) modules[(std::size_t) r].size(); ++c)
            if (modules[(std::size_t) r][(std::size_t) c])
                g.fillRect (left + c * cell, 126 + r * cell, cell, cell);

    g.setFont (juce::Font (juce::FontOptions (13.0f, juce::Font::bold)));
    g.drawText (title, juce::Rectangle<int> (34, 96, 252, 18), juce::Justification::centred, true);
    g.setFont (juce::Font (juce::FontOptions (11.0f)));
    g.drawText (hint, juce::Rectangle<int> (34, 136 + size, 252, 14), juce::Justification::centred, true);
    // The address carries a 32-digit secret, too long for one line at this size: two lines,
    // so a player whose camera cannot read the code can still type it.
    g.setFont (juce::Font (juce::FontOptions (12.0f)));
    g.drawFittedText (url, juce::Rectangle<int> (34, 154 + size, 252, 32), juce::Justification::centredTop, 2, 1.0f);
}

} // namespace morva::game
