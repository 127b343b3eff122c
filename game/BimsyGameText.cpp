// The overlay's texts and the drawing built on them: the interface text table, the glyph font,
// the popup text effect, the speech bubble, captions and the dialogue window's place.

#include "BimsyGame.h"

#include "paint/DemoGeometry.h"
#include "paint/PixelDrawing.h"
#include "story/DialogueWindow.h"
#include "text/PixelText.h"
#include "text/UiText.h"

namespace morva
{

// Reads the interface text table for the current language.
juce::String BimsyGame::getUiText (int row) const
{
    return game::getUiText (row, language);
}

const game::Glyph* BimsyGame::findGlyph (std::uint32_t codePoint) const
{
    return glyphs.findGlyph (codePoint);
}

void BimsyGame::drawPixelText (juce::Graphics& g, const juce::String& text, int centreX, int y, juce::uint32 colour, int scale) const
{
    game::drawPixelText (g, glyphs, text, centreX, y, colour, scale);
}

int BimsyGame::getPixelTextWidth (const juce::String& text, int scale) const
{
    return game::getPixelTextWidth (glyphs, text, scale);
}

void BimsyGame::drawBubbleFrame (juce::Graphics& g, int x, int y, int width, int height, bool tint) const
{
    game::drawBubbleFrame (g, sprites.bubble(), x, y, width, height, tint);
}

int BimsyGame::getDialogueWindowY() const
{
    return game::getDialogueWindowY (story.getScenePlay(), sprites.mapPiecePoints());
}

// Builds a popup-text effect and hands it to the rules. The text is converted to a std::string and
// the effect is moved into the rules' effect list.
void BimsyGame::addPopupText (const juce::String& text, float x, float y, juce::uint32 colour, float life)
{
    game::GameEffect e;
    e.kind = game::GameEffect::popupText;
    e.text = text.toStdString();
    e.x = x;
    e.y = y;
    e.life = life;
    e.colour = colour;
    rules.addEffect (std::move (e));
}

int BimsyGame::getCaptionWidth (const juce::StringArray& lines) const
{
    return game::getCaptionWidth (glyphs, lines);
}

juce::Rectangle<int> BimsyGame::getCaptionBounds (const SceneCaption& caption) const
{
    // The bounds use the caption width stored with the current scene demo, so captions of one demo
    // share a common width.
    return game::getCaptionBounds (glyphs, caption, story.getSceneDemo().captionWidth);
}

int BimsyGame::getCaptionIndexAt (float t) const
{
    return game::getCaptionIndexAt (story.getSceneDemo().captions, t);
}

int BimsyGame::getFirstMoveOnlyCaption() const
{
    return game::getFirstMoveOnlyCaption (story.getSceneDemo().captions);
}

game::DemoMenuLayout BimsyGame::getDemoMenuLayout() const
{
    return game::getDemoMenuLayout (glyphs, story.getSceneDemo());
}

const std::vector<game::DemoPointerTrack>& BimsyGame::getDemoPointerTracks() const
{
    // The pointer tracks and the pointer position both depend only on the scene demo's demoKind.
    return game::getDemoPointerTracks (story.getSceneDemo().demoKind);
}

bool BimsyGame::getDemoPointerPosition (float t, float& x, float& y) const
{
    return game::getDemoPointerPosition (story.getSceneDemo().demoKind, t, x, y);
}

} // namespace morva
