/*
 * Paints three menu layers: the PRACTICE list, the stage-code entry and the invitation to play on
 * the phone. Each is a free function that takes the graphics context, the sprites, the glyph font
 * and a plain state value. Every movement comes from clocks the caller passes in (playClock,
 * textClock, the invitation's timer), so repainting with the same inputs gives the same picture.
 * Each painter sets the colour back to black before it returns, except the invitation's early
 * returns after a black fill.
 */
#include "MenuLayers.h"

#include "paint/PixelDrawing.h"
#include "paint/PixelFonts.h"
#include "paint/RoundButton.h"
#include "sprites/GameSprites.h"
#include "text/HeroineLines.h"
#include "text/PixelText.h"
#include "text/UiText.h"

#include <cmath>

namespace morva::game
{
namespace
{
constexpr juce::uint32 ink = 0xff111111, light = 0xfff7f7f7, red = 0xffdd2222, grey = 0xff888888,
                       darkGrey = 0xff555555, green = 0xff1a9e46, practiceGreen = 0xff007800;

int evenDown (int v) noexcept
{
    // Rounds down to an even number, toward negative infinity: 7 gives 6, -3 gives -4, -4 stays
    // -4.
    return v >= 0 ? v / 2 * 2 : -((-v + 1) / 2 * 2);
}

/** The heroine's words on the code entry: the glyph font's own kana at scale 2, left-aligned
    from x 38 with its top at y, every stroke shown. */
void drawEntryText (juce::Graphics& g, const GlyphFont& glyphs, const juce::String& text, int y, juce::uint32 colour)
{
    const auto choice = GlyphChoice::builtInOnly;
    drawPixelText (g, glyphs, text, codeEntryTextLeft + getPixelTextWidth (glyphs, text, 2, choice) / 2, y, colour, 2, choice);
}

void drawCodeSlots (juce::Graphics& g, const GameSprites& sprites, const StageCodeEntryState& entry, bool flashOn)
{
    for (int i = 0; i < 5; ++i)
    {
        // Every slot's underline blinks red on the flash-on frames while errorTimer is above 0.
        g.setColour (juce::Colour (entry.errorTimer > 0.0f && flashOn ? red : darkGrey));
        g.fillRect (76 + 36 * i, 226, 22, 2);
        // A slot of -1 stays empty. Any other value is used directly as the cast kind for the
        // sprite.
        if (const int kind = entry.symbols[(size_t) i]; kind >= 0)
        {
            g.setColour (juce::Colours::black);
            drawSprite (g, sprites.castFrame (kind, 0, 0), (float) (71 + 36 * i), 190.0f, 32);
        }
    }
}

void drawCodeSymbols (juce::Graphics& g, const GameSprites& sprites, float playClock)
{
    for (int i = 0; i < 8; ++i)
    {
        // The eight symbols sit in a 4 x 2 grid: symbol 5 is centred at x 132, y 336.
        const int x = 76 + 56 * (i % 4), y = 288 + 48 * (i / 4);
        // s runs from 0 to 1. The 0.8 phase step per index keeps neighbouring symbols bobbing out
        // of step.
        const float s = std::abs (std::sin (2.2f * playClock + 0.8f * (float) i));
        // The shadow narrows as the sprite rises and is snapped down to a multiple of 4: s = 0
        // gives 28, and s = 1 gives 16.
        drawSpriteShadow (g, (float) x, (float) (y + 18), ((int) std::nearbyint (28.0f - 12.0f * s)) / 4 * 4);
        g.setColour (juce::Colours::black);
        drawSprite (g, sprites.castFrame (i, 0, 0), (float) (x - 16), (float) y - 16.0f - 5.0f * s, 32);
    }
}
} // namespace

juce::String fitPracticeTitle (const GlyphFont& glyphs, juce::String title)
{
    // The width is measured with the default glyph choice. The length test keeps at least one
    // character, even when that character is wider than 240.
    while (getPixelTextWidth (glyphs, title, 2) > 240 && title.length() > 1)
        title = title.dropLastCharacters (1);
    return title;
}

void drawPracticeList (juce::Graphics& g, const GameSprites& sprites, const GlyphFont& glyphs,
                       const juce::StringArray& lessonTitles, bool backPressed)
{
    g.fillAll (juce::Colours::white);
    drawSmallText (g, "PRACTICE", 160, 8, 2, ink, alignCentre, 0);
    // Titles beyond the sixth are not drawn.
    for (int i = 0; i < std::min (6, lessonTitles.size()); ++i)
    {
        g.setColour (juce::Colour (practiceGreen));
        drawBubbleFrame (g, sprites.bubble(), 36, 56 + 58 * i, 248, 50, true);
        drawPixelText (g, glyphs, fitPracticeTitle (glyphs, lessonTitles[i]), 160, 68 + 58 * i, light, 2);
    }
    drawRoundButton (g, 6, 64, 440, backPressed, false, 14);
    g.setColour (juce::Colours::black);
}

void drawStageCodeEntry (juce::Graphics& g, const GameSprites& sprites, const GlyphFont& glyphs, const StageCodeEntryState& entry,
                         float playClock)
{
    // The heroine bobs up to 6 pixels either way. Her shadow gets the same bob, so the two move
    // together.
    const float bob = 6.0f * std::sin (2.2f * playClock);
    drawBounceShadow (g, 160.0f, 94.0f, bob, 6.0f);
    g.setColour (juce::Colours::black);
    drawSprite (g, sprites.heroine ((int) std::floor (2.5f * playClock) % 2), 144.0f, 60.0f - bob, 32);
    g.fillRoundedRectangle (24.0f, 110.0f, 272.0f, 56.0f, 6.0f);

    // The heroine's words are the game's own, in Japanese whatever the language.
    const auto lineOne = getHeroineLine (HeroineLine::codeEntryFirst), lineTwo = getHeroineLine (HeroineLine::codeEntrySecond);
    // One character appears per 0.07 s of textClock, capped at the length of both lines: 0.5 s
    // shows 7 characters.
    const int typed = std::min ((int) std::floor (entry.textClock / 0.07f), lineOne.length() + lineTwo.length());
    // The second line starts only after the first is complete, and gets whatever is left of typed.
    drawEntryText (g, glyphs, lineOne.substring (0, std::min (typed, lineOne.length())), codeEntryLineTops[0], 0xffffffff);
    if (typed > lineOne.length())
        drawEntryText (g, glyphs, lineTwo.substring (0, typed - lineOne.length()), codeEntryLineTops[1], 0xffffffff);

    // flashOn flips every 0.1 s of playClock. The slot underlines and the wrong-code line share
    // it, so they blink together.
    const bool flashOn = ((int) (10.0f * playClock)) % 2 == 0;
    drawCodeSlots (g, sprites, entry, flashOn);
    if (entry.errorTimer > 0.0f && flashOn)
        drawPixelText (g, glyphs, getHeroineLine (HeroineLine::codeEntryWrong), 160, codeEntryWrongTop, red, 2, GlyphChoice::builtInOnly);
    drawCodeSymbols (g, sprites, playClock);

    drawSmallText (g, "DEL", 76, 384, 2, red, alignCentre, 0);
    // OK turns green only once five symbols are in.
    drawSmallText (g, "OK", 244, 384, 2, entry.entered >= 5 ? green : grey, alignCentre, 0);
    drawSmallText (g, "BACK", 160, 416, 2, darkGrey, alignCentre, 0);
    g.setColour (juce::Colours::black);
}

void drawPhoneInvitation (juce::Graphics& g, const GameSprites& sprites, const GlyphFont& glyphs, const PhoneInvitationLook& look)
{
    // State 0 is hidden and paints nothing.
    if (look.state == 0)
        return;
    const float flash = 1.0f / 30.0f;
    g.setColour (juce::Colours::black);
    // A two-step flash. Opening shows a black block for its first 1/30 s and then the empty frame.
    // Closing shows the frame for 1/30 s and then the black block.
    if ((look.state == 1 && look.timer < flash) || (look.state == 3 && look.timer >= flash))
    {
        g.fillRect (16, 136, 288, 164);
        return;
    }
    drawBubbleFrame (g, sprites.bubble(), 8, 128, 304, 180, true);
    // Only state 2 gets the text, the choices and the mark.
    if (look.state == 1 || look.state == 3)
        return;

    // UI text ids of the question's three lines, drawn 40 pixels apart from y 140.
    const int rows[] { 49, 50, 51 };
    for (int i = 0; i < 3; ++i)
    {
        const auto text = getUiText (rows[i], look.language);
        const int width = getPixelTextWidth (glyphs, text, 2);
        const int left = evenDown (160 - width / 2);
        drawPixelText (g, glyphs, text, left + width / 2, 140 + 40 * i, light, 2);
    }
    // Yes and No are left-aligned from x 72 and x 196 by adding half their width to the centre.
    const auto yes = getUiText (3, look.language), no = getUiText (4, look.language);
    drawPixelText (g, glyphs, yes, 72 + getPixelTextWidth (glyphs, yes, 2) / 2, 260, light, 2);
    drawPixelText (g, glyphs, no, 196 + getPixelTextWidth (glyphs, no, 2) / 2, 260, light, 2);
    // The mark blinks every 0.267 s. It goes beside No (x 176) when chosen is 1, and beside Yes (x
    // 52) otherwise.
    if (((int) (look.playClock / 0.267f)) % 2 == 0)
        drawChibiPos (g, sprites.smallMarkCells(), look.chosen == 1 ? 176 : 52, 268, light, 0xff000000, -1.0f, 0);
    g.setColour (juce::Colours::black);
}

} // namespace morva::game
