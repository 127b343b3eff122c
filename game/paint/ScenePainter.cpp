/*
 * Paints one frame of a story scene from SceneLook. The share card and the demo take over the
 * whole frame through callbacks. Otherwise the painter draws the map (in roulette) or a dotted
 * sky, then lets ScenePlayState's step decide how far to go: the entrance cards, the standing
 * cast, the window with its name tag, the page text revealed character by character, the page-end
 * mark, and the answer bubbles. Many steps return early once their part is drawn. Gatherings and
 * roulette mode 2 use the low window shape. The exported helpers supply choice text, name tags and
 * window colours.
 */
#include "ScenePainter.h"

#include "CastPainter.h"
#include "PixelDrawing.h"
#include "RoundButton.h"
#include "core/CastNames.h"
#include "sprites/GameSprites.h"
#include "story/ScenePlayer.h"
#include "text/PixelText.h"
#include "text/UiText.h"

#include <algorithm>
#include <cmath>

namespace morva::game
{
namespace
{
constexpr juce::uint32 light = 0xfff7f7f7;

/** The window of a page: the tall one, or the low two-line one of gatherings and of the done
    pages over the map. */
struct WindowShape
{
    // height is the full window. The two offset/height pairs are the squashed bubbles of the
    // window's first two opening frames. textBottom ends the text clip, and lowestMark caps the
    // page-end mark's y.
    int height, firstOffset, firstHeight, secondOffset, secondHeight, textBottom, lowestMark;
};
constexpr WindowShape normalWindow { 260, 28, 114, 14, 106, 204, 238 };
constexpr WindowShape smallWindow { 144, 14, 62, 6, 58, 124, 122 };

int madeEven (int v) noexcept
{
    // Rounds toward zero, so both signs come out even.
    return v / 2 * 2;
}

int nearest (float v) noexcept
{
    return (int) std::nearbyint (v);
}

bool isQuitToMapAsk (const StoryScene* scene) noexcept
{
    // quitMode 3 counts as the quit-to-map question only if the scene also has ask text.
    return scene != nullptr && scene->quitMode == 3 && scene->ask.isNotEmpty();
}

CastLook castLook (const SceneLook& look)
{
    return { look.sprites, look.glyphs, look.playClock, look.language, isScenePageComplete (look.state) };
}

/** Text whose left edge is at x. */
void drawTextFrom (juce::Graphics& g, const GlyphFont& font, const juce::String& text, int left, int top,
                   GlyphChoice choice = GlyphChoice::languageFirst)
{
    // drawPixelText takes a centre x, so half the text's width is added to the left edge.
    drawPixelText (g, font, text, left + getPixelTextWidth (font, text, 2, choice) / 2, top, light, 2, choice);
}

void drawHeroine (juce::Graphics& g, const SceneLook& look, int x, int y, int size)
{
    g.setColour (juce::Colours::black);
    // The heroine changes frame every 0.4 s of play.
    drawSprite (g, look.sprites.heroine (((int) (2.5f * look.playClock)) % 2), (float) x, (float) y, size);
}

/** The small POS mark beside a page's end and an answer: light, with black eyes, no rainbow. */
void drawPosMark (juce::Graphics& g, const SceneLook& look, int x, int y)
{
    // A clock of -1 turns the rainbow off, leaving light cells and black eyes.
    drawChibiPos (g, look.sprites.smallMarkCells(), x, y, light, 0xff000000, -1.0f, 0);
}

void drawBubble (juce::Graphics& g, const SceneLook& look, int x, int y, int w, int h, bool tint)
{
    drawBubbleFrame (g, look.sprites.bubble(), x, y, w, h, tint);
}

void drawSky (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xff3cbcfcu));
    g.fillRect (0, 0, 320, 480);
    g.setColour (juce::Colour (0xffbcbcbcu));
    static constexpr int dots[8][2] { { 2, 2 }, { 20, 4 }, { 12, 10 }, { 28, 12 }, { 6, 18 }, { 22, 20 }, { 14, 26 }, { 30, 28 } };
    // Eight 2-px dots repeat on a 32-px tile, and 15 rows of 10 tiles cover the 320 × 480 screen.
    for (int tileY = 0; tileY <= 448; tileY += 32)
        for (int tileX = 0; tileX <= 288; tileX += 32)
            for (const auto& d : dots)
                g.fillRect (tileX + d[0], tileY + d[1], 2, 2);
}

/** Steps 0 and 1: the entrance, the name card, the heroine's card; true when the frame is
    complete. */
bool paintEntrance (juce::Graphics& g, const SceneLook& look)
{
    const auto& s = look.state;
    const float t = s.stepClock;
    const auto cast = castLook (look);
    // After step 1 the entrance draws nothing and returns false, so the caller paints the window.
    if (s.step > 1)
        return false;
    // Gathering and walk-in scenes show their cast during both entrance steps instead of name
    // cards.
    if (s.cast.gather())
    {
        drawGatherCast (g, cast, s, true);
        return true;
    }
    if (s.cast.walkIn())
    {
        drawSceneCast (g, cast, s, true);
        return true;
    }
    if (s.step == 0)
    {
        if (s.cast.mainCast() >= 0)
        {
            // The last argument flips every 1/30 s.
            drawCastNameCard (g, cast, s, look.scene != nullptr ? look.scene->id : juce::String(), s.cast.mainCast(),
                              ((int) (30.0f * t)) % 2 == 0);
            return true;
        }
        // The heroine's card: she flickers in, then her name.
        if (t >= 0.3f || ((int) (30.0f * t)) % 2 == 0)
            drawHeroine (g, look, 96, 236, 128);
        if (t >= 0.3f)
        {
            const auto name = getUiText (1, look.language);
            drawPixelText (g, look.glyphs, name, 10 + getPixelTextWidth (look.glyphs, name, 6) / 2, 110, light, 6);
        }
        return true;
    }

    // An ease-out: f = 1 - (1 - t/0.6)², so f is 0.75 at 0.3 s and reaches 1 at 0.6 s.
    const float f = 1.0f - std::pow (1.0f - std::clamp (t / 0.6f, 0.0f, 1.0f), 2.0f);
    if (s.cast.mainCast() >= 0)
    {
        // The cast member shrinks from scale 8 to 4 and rises from y 364 to 112: at f 0.75 that is
        // scale 5 at y 175.
        drawCastSprite (g, cast, s.cast.mainCast(), std::clamp (nearest (8.0f - 4.0f * f), 4, 8), nearest (364.0f - 252.0f * f));
        return true;
    }
    if (look.scene != nullptr && look.scene->card)
    {
        // The heroine's scale u runs from 8 to 2 and her centre from y 300 to 64, at 16u px across
        // x 160. At f 0.5: u 5 and c 182, an 80-px sprite at (120, 142).
        const int u = std::clamp (nearest (8.0f - 6.0f * f), 2, 8);
        const int c = nearest (300.0f - 236.0f * f);
        drawHeroine (g, look, madeEven (160 - 8 * u), madeEven (c - 8 * u), 16 * u);
        return true;
    }
    return false;
}

void paintStandingCast (juce::Graphics& g, const SceneLook& look)
{
    const auto& s = look.state;
    // In steps 1, 6 and 9 the cast vanishes on odd 1/30 s frames, and in roulette it stays hidden
    // throughout. Gathering and walk-in casts still receive the flag rather than being skipped.
    const bool flicker = (s.step == 1 || s.step == 6 || s.step == 9) && ((int) (30.0f * s.stepClock)) % 2 == 1;
    const bool visible = s.rouletteMode <= 0 && ! flicker;
    const auto cast = castLook (look);
    if (s.cast.gather())
        drawGatherCast (g, cast, s, visible);
    else if (s.cast.walkIn())
        drawSceneCast (g, cast, s, visible);
    else if (visible && s.cast.mainCast() >= 0)
        drawCastSprite (g, cast, s.cast.mainCast(), 4, 112);
    else if (visible)
        drawHeroine (g, look, 144, 48, 32);
}

void drawNameTag (juce::Graphics& g, const SceneLook& look, int windowY)
{
    const auto& s = look.state;
    const int top = windowY + 12;
    if (s.cast.mainCast() >= 0)
    {
        // A cast name keeps its own glyph forms in every language.
        drawTextFrom (g, look.glyphs, getSceneNameTag (s, false, look.language), 80, top, GlyphChoice::builtInOnly);
        return;
    }
    // The heroine's tag uses its short form only for the first 0.105 s of step 2.
    const auto tag = getSceneNameTag (s, s.step == 2 && s.stepClock < 0.105f, look.language);
    drawTextFrom (g, look.glyphs, tag, 80, top);
}

void drawPageEndMark (juce::Graphics& g, const SceneLook& look, const WindowShape& shape, int windowY)
{
    const auto& s = look.state;
    // The mark shows only in step 3 on a finished page that is neither a question nor closing, and
    // blinks in 0.267 s halves.
    if (s.step != 3 || ! isScenePageComplete (s) || s.askPage || s.closingPage || ((int) (s.doneClock2 / 0.267f)) % 2 != 0)
        return;
    // The mark drops 40 px for each line beyond the window's rows, up to lowestMark: 5 lines in 4
    // rows gives windowY + 100.
    drawPosMark (g, look, 144, windowY + std::min (60 + 40 * (s.pageLines.size() - s.windowRows), shape.lowestMark));
}

void drawLeftAnswer (juce::Graphics& g, const SceneLook& look)
{
    const auto text = getChoiceText (look.scene, 0, look.language);
    const int width = getPixelTextWidth (look.glyphs, text, 2);
    // The left answer ends at x 138, but a short one starts at x 60 at most.
    drawTextFrom (g, look.glyphs, text, std::min (60, madeEven (138 - width)), 38);
}

void drawRightAnswer (juce::Graphics& g, const SceneLook& look, bool withText)
{
    drawBubble (g, look, 172, 20, 132, 64, false);
    if (! withText)
        return;
    const auto text = getChoiceText (look.scene, 1, look.language);
    const int width = getPixelTextWidth (look.glyphs, text, 2);
    // A long answer is centred in its bubble but never starts left of x 182.
    const int left = width + 212 <= 294 ? 212 : std::max (182, madeEven ((132 - width) / 2 + 172));
    drawTextFrom (g, look.glyphs, text, left, 38);
}

void drawAnswerButtons (juce::Graphics& g, const SceneLook& look)
{
    const float t = look.state.stepClock;
    // k counts 1/30 s frames of the step; the marks blink every 0.267 s.
    const int k = (int) (30.0f * t);
    const bool markOn = ((int) (t / 0.267f)) % 2 == 0;
    if (isQuitToMapAsk (look.scene))
    {
        drawBubble (g, look, 80, 400, 160, 60, false);
        if (k < 1)
            return;
        const auto text = getChoiceText (look.scene, 0, look.language);
        // The 2 restores the sum of the advances from the drawn width.
        const int w = getPixelTextWidth (look.glyphs, text, 2) + 2; // the sum of the advances
        // The mark and its 18-px gap are centred with the text as one unit; an empty answer is
        // given 20 px.
        const int x0 = madeEven (160 - (w > 2 ? w + 18 : 20) / 2);
        drawTextFrom (g, look.glyphs, text, x0 + 20, 418);
        if (markOn)
            drawPosMark (g, look, x0, 424);
        return;
    }
    drawBubble (g, look, 16, 20, 132, 64, false);
    if (k < 1)
        return;
    // The right answer's text comes one frame after its bubble.
    drawRightAnswer (g, look, k >= 2);
    drawLeftAnswer (g, look);
    if (markOn)
        drawPosMark (g, look, 40, 46);
}
} // namespace

juce::String getChoiceText (const StoryScene* scene, int side, int language)
{
    // Any side other than 0 is treated as the right one.
    side = std::clamp (side, 0, 1);
    if (scene == nullptr)
        return getUiText (3 + side, language);
    const auto& choice = side == 0 ? scene->choiceLeft : scene->choiceRight;
    // The scene's own text comes first; a quit-to-map question without one uses UI text 20, and
    // anything else uses the default yes/no texts 3 and 4.
    if (choice.isNotEmpty())
        return choice;
    if (isQuitToMapAsk (scene))
        return getUiText (20, language);
    return getUiText (3 + side, language);
}

juce::String getSceneNameTag (const ScenePlayState& s, bool shortForm, int language)
{
    if (s.cast.mainCast() < 0)
        return getUiText (shortForm ? 2 : 0, language);
    return juce::String::fromUTF8 (getCastDisplayName (s.cast.speakingCast()));
}

juce::uint32 getSceneWindowColour (const StoryScene* scene) noexcept
{
    // Window kinds 1 to 3 have their own colours; a null scene or any other kind gives black.
    switch (scene != nullptr ? scene->getWindowKind() : 0)
    {
        case 1: return 0xff007800;
        case 2: return 0xff0000bc;
        case 3: return 0xffa80020;
        default: return 0xff000000;
    }
}

void drawPageText (juce::Graphics& g, const SceneLook& look, juce::uint32 colour, int top, int bottom)
{
    const auto& s = look.state;
    const juce::Graphics::ScopedSaveState saved (g);
    // The text is clipped to the window's inner 248-px width and to the given rows.
    g.reduceClipRegion (36, top, 248, bottom - top);
    // Lines inside the window's rows are shown whole. The lines after them are revealed from one
    // budget of `revealed` characters, spent line by line.
    int remaining = (int) s.revealed;
    for (int i = 0; i < s.pageLines.size(); ++i)
    {
        auto shown = s.pageLines[i];
        if (i >= s.windowRows)
        {
            // A hold delay stops the reveal, along with every line after the visible rows.
            if (s.holdDelay > 0.0f || remaining <= 0)
                break;
            const int n = shown.length();
            shown = shown.substring (0, std::min (n, remaining));
            remaining -= n;
        }
        const int y = look.windowY + 52 + 2 * nearest (20.0f * ((float) i - s.windowOpen));
        // Lines entirely outside the clip are skipped.
        if (y > bottom || y + 26 < top)
            continue;
        const int indent = i < (int) s.pageLineInfo.size() ? s.pageLineInfo[(size_t) i] : 0;
        const int left = 40 + 20 * indent;
        drawPixelText (g, look.glyphs, shown, left + getPixelTextWidth (look.glyphs, shown, 2) / 2, y, colour, 2);
    }
}

void paintScene (juce::Graphics& g, const SceneLook& look)
{
    const auto& s = look.state;
    const float t = s.stepClock;
    // The share card and the demo replace the whole scene; without their callback the frame is
    // left untouched.
    if (s.step == 12 && look.shareCardShowing)
    {
        if (look.drawShareCard)
            look.drawShareCard (g);
        return;
    }
    if (look.demo.demoKind >= 1)
    {
        if (look.drawDemo)
            look.drawDemo (g);
        return;
    }

    // In roulette without a map callback no background is drawn at all.
    if (s.rouletteMode >= 1 && look.paintMap)
        look.paintMap (g);
    else if (s.rouletteMode < 1)
        drawSky (g);
    // Step 10 shows the background only.
    if (s.step == 10)
        return;

    const int w = look.windowY;
    const auto& shape = s.cast.gather() || s.rouletteMode == 2 ? smallWindow : normalWindow;
    if (paintEntrance (g, look))
        return;
    paintStandingCast (g, look);
    if (s.step == 1)
        return;

    // The window colour is set on the context before the tinted bubbles below are drawn.
    g.setColour (juce::Colour (getSceneWindowColour (look.scene)));
    if (s.step == 6 || s.step == 9)
    {
        // The window squashes for one frame, then only the cast is left.
        if (t < 1.0f / 30.0f)
        {
            drawBubble (g, look, 36, w, 248, 100, true);
            const juce::Graphics::ScopedSaveState saved (g);
            g.reduceClipRegion (36, w, 248, 96);
            drawNameTag (g, look, w);
            drawPageText (g, look, light, w + 46, w + 96);
        }
        return;
    }
    // The window opens over two 0.035 s frames, each a squashed bubble from the shape, before its
    // full size.
    if (s.step == 2 && t < 0.07f)
    {
        if (t < 0.035f)
            drawBubble (g, look, 20, w + shape.firstOffset, 280, shape.firstHeight, true);
        else
            drawBubble (g, look, 28, w + shape.secondOffset, 264, shape.secondHeight, true);
        return;
    }

    drawBubble (g, look, 36, w, 248, shape.height, true);
    drawNameTag (g, look, w);
    // Step 2 shows the window and the name tag but no text yet.
    if (s.step == 2)
        return;
    drawPageText (g, look, light, w + 46, w + shape.textBottom);
    drawPageEndMark (g, look, shape, w);

    // Step 4 offers the answers. Step 5 keeps the right answer for one more frame, except for the
    // quit-to-map question.
    if (s.step == 4)
        drawAnswerButtons (g, look);
    else if (s.step == 5 && ! isQuitToMapAsk (look.scene) && t < 1.0f / 30.0f)
        drawRightAnswer (g, look, true);
    g.setColour (juce::Colours::black);
}

} // namespace morva::game
