// The overlay's texts and the drawing built on them: the interface text table, the glyph font,
// the popup text effect, the speech bubble, captions and the dialogue window's place.

#include "BimsyOverlay.h"

#include "paint/PixelDrawing.h"
#include "story/DialogueWindow.h"
#include "text/PixelText.h"
#include "text/UiText.h"

namespace morva
{

juce::String BimsyOverlay::getUiText (int row) const
{
    return game::getUiText (row, language);
}

const game::Glyph* BimsyOverlay::findGlyph (std::uint32_t codePoint) const
{
    return glyphs.findGlyph (codePoint);
}

void BimsyOverlay::drawPixelText (juce::Graphics& g, const juce::String& text, int centreX, int y, juce::uint32 colour, int scale) const
{
    game::drawPixelText (g, glyphs, text, centreX, y, colour, scale);
}

int BimsyOverlay::getPixelTextWidth (const juce::String& text, int scale) const
{
    return game::getPixelTextWidth (glyphs, text, scale);
}

void BimsyOverlay::drawBubbleFrame (juce::Graphics& g, int x, int y, int width, int height, bool tint) const
{
    game::drawBubbleFrame (g, sprites.bubble(), x, y, width, height, tint);
}

int BimsyOverlay::getDialogueWindowY() const
{
    // The window's height depends on the scene being played and on the map piece points from the
    // sprites.
    return game::getDialogueWindowY (story.getScenePlay(), sprites.mapPiecePoints());
}

void BimsyOverlay::addPopupText (const juce::String& text, float x, float y, juce::uint32 colour, float life)
{
    // The popup becomes a game effect owned by the rules, which receive it by move. Its text is
    // converted to a std::string.
    game::GameEffect e;
    e.kind = game::GameEffect::popupText;
    e.text = text.toStdString();
    e.x = x;
    e.y = y;
    e.life = life;
    e.colour = colour;
    rules.addEffect (std::move (e));
}

int BimsyOverlay::getCaptionWidth (const juce::StringArray& lines) const
{
    // The width is the widest line at scale 2 plus 8, at least 32, then rounded up to even. For
    // example, a widest line of 25 gives 33 and then 34.
    int widest = 0;
    for (const auto& line : lines)
        widest = std::max (widest, getPixelTextWidth (line, 2));
    const int width = std::max (32, widest + 8);
    return width + (width & 1);
}

juce::Rectangle<int> BimsyOverlay::getCaptionBounds (const SceneCaption& caption) const
{
    // Each line takes 40 pixels, with at least one line counted even when the caption is empty.
    const int h = 40 * std::max (caption.lines.size(), 1);
    const int width = getCaptionWidth (caption.lines);
    // Placements 1 to 3 pin the caption at x 52; any other value centres it across 320.
    // Vertically, 1 is the top (40), 2 is the bottom (456 minus the height), 3 is 140 and the
    // default is 196.
    const bool placed = caption.placement >= 1 && caption.placement <= 3;
    const int x = placed ? 52 : (320 - width) / 2;
    const int y = caption.placement == 1 ? 40 : caption.placement == 2 ? 456 - h : caption.placement == 3 ? 140 : 196;
    // The rectangle is 10 taller than the lines. For example, two lines at placement 2 give h 80,
    // y 376 and height 90.
    return { x, y, width, h + 10 };
}

} // namespace morva
