// What the editor draws over its own widgets: the compare badge's veil while the unprocessed
// sound plays, the confirmation bubble of a stereo memory button, and the hover tip. The colours are
// fixed, the same in every theme.

#include "MORVAEditor.h"

#include "PreferenceFiles.h"
#include "TextFunctions.h"

using morva::look::sansFont;

namespace
{
const juce::Colour bubbleFill { 0xF20D0D10 };
const juce::Colour saveOutline { 0x66D8CBA0 }, saveInk { 0xFFE9E6DF };
const juce::Colour deleteOutline { 0xAAD0603F }, deleteInk { 0xFFE8A37E };

float textWidth (const juce::Font& font, const juce::String& text)
{
    return juce::GlyphArrangement::getStringWidth (font, text);
}
} // namespace

void MORVAEditor::paintOverChildren (juce::Graphics& g)
{
    // 1. The unprocessed side is playing: dim the rack and say so.
    compare.paintVeil (g);

    // 2. A memory button waiting for its confirming click; forgotten after 4 s.
    if (memClickSlot >= 0 && memClickSlot < (int) memButtons.size())
    {
        if (clock.wallMs() - memClickMs > 4000)
        {
            memClickSlot = -1;
        }
        else
        {
            const bool clearing = memClickCount == 2;
            const juce::String text (clearing ? "DELETE?" : "SAVE?");
            const auto font = sansFont (11.0f, true);
            const float width = textWidth (font, text) + 16.0f;
            const auto b = memButtons[(size_t) memClickSlot].getBounds().toFloat();
            const juce::Rectangle<float> bubble (b.getX() + b.getWidth() / 2.0f - width / 2.0f, b.getY() + b.getHeight() / 2.0f - 10.0f,
                                                 width, 20.0f);
            g.setColour (bubbleFill);
            g.fillRoundedRectangle (bubble, 4.0f);
            g.setColour (clearing ? deleteOutline : saveOutline);
            g.drawRoundedRectangle (bubble.getX() + 0.5f, bubble.getY() + 0.5f, std::max (width - 1.0f, 0.0f), 19.0f, 4.0f, 1.0f);
            g.setColour (clearing ? deleteInk : saveInk);
            g.setFont (font);
            g.drawText (text, bubble, juce::Justification::centred, false);
        }
    }

    // 3. The hover tip, above its element (below it in the header's top strip).
    if (hoverKey >= 0 && hoverText.isNotEmpty() && hoverRect.getWidth() > 0 && hoverRect.getHeight() > 0)
    {
        const auto text = toWindowsShortcutText (hoverText);
        const auto font = sansFont (11.0f, true);
        const float tipWidth = textWidth (font, text) + 16.0f;
        const int cx = hoverRect.getX() + hoverRect.getWidth() / 2;

        float x = (float) cx - tipWidth / 2.0f;
        if (x < 4.0f)
            x = 4.0f;
        else
            x = std::min (x, (float) getWidth() - tipWidth - 4.0f);

        const bool below = hoverRect.getY() < 32;
        const float y = below ? (float) hoverRect.getBottom() + 7.0f : (float) hoverRect.getY() - 27.0f;
        const juce::Rectangle<float> tip (x, y, tipWidth, 20.0f);

        g.setColour (bubbleFill);
        g.fillRoundedRectangle (tip, 4.0f);

        const float ax = x + 8.0f > (float) cx ? x + 8.0f : std::min ((float) cx, x + tipWidth - 8.0f);
        juce::Path arrow;
        if (below)
            arrow.addTriangle (ax - 4.0f, y, ax + 4.0f, y, ax, y - 4.5f);
        else
            arrow.addTriangle (ax - 4.0f, y + 20.0f, ax + 4.0f, y + 20.0f, ax, y + 24.5f);
        g.fillPath (arrow);

        g.setColour (saveOutline);
        g.drawRoundedRectangle (x + 0.5f, y + 0.5f, std::max (tipWidth - 1.0f, 0.0f), 19.0f, 4.0f, 1.0f);
        g.setColour (saveInk);
        g.setFont (font);
        g.drawText (text, tip, juce::Justification::centred, false);
    }
}
