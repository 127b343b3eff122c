/*
 * Paints the time-attack result panel, the pause menu layer and the title's trophy, and formats
 * record times for them and the ranking table. The result panel is driven by the result's own
 * clock. Its parts appear in steps as that clock passes 0.3, 0.9, 1.25, 1.38 and 1.6 s, while
 * blinks run on the play state's phase and game clocks. Button press feedback comes from the
 * stored pressed id and the live pointer, so a press that slides off a button shows as released.
 */
#include "MenuPainters.h"

#include "paint/PixelDrawing.h"
#include "paint/PixelFonts.h"
#include "paint/RoundButton.h"
#include "sprites/GameSprites.h"

#include <algorithm>
#include <cmath>

namespace morva::game
{
namespace
{
constexpr juce::uint32 ink = 0xff111111, grey = 0xff888888, red = 0xffdd2222, green = 0xff1a9e46, orange = 0xffe07818;
// The order of cast kinds along the parade, one per 36-pixel column.
constexpr std::array<int, 8> castOrder { 7, 1, 6, 3, 2, 0, 5, 4 };

bool evenStep (float clock, float rate) noexcept
{
    // True on even steps of clock * rate, so the result flips rate times per second: a rate of 2
    // flips every 0.5 s.
    return ((long) std::floor (clock * rate)) % 2 == 0;
}

void text (juce::Graphics& g, const juce::String& s, int y, int scale, juce::uint32 colour)
{
    drawSmallText (g, s, 160, y, scale, colour, alignCentre, 0);
}

void drawRunTexts (juce::Graphics& g, const RankingViewState::Result& r, const PlayState& play, std::int64_t best)
{
    const float c = r.clock;
    text (g, "TIME ATTACK", 8, 2, ink);
    if (! r.cleared)
    {
        text (g, "TIME UP!", 56, 2, red);
        text (g, "STAGE " + juce::String (r.stage), 92, 4, ink);
        // When time ran out, the panel shows the stage reached against a fixed goal of stage 10.
        text (g, "GOAL STAGE " + juce::String (10), 136, 2, grey);
        return;
    }

    text (g, "CLEAR!", 56, 2, green);
    // The time is held in hundredths, which is what formatRecordTime expects.
    auto shown = (std::int64_t) std::llround ((double) r.time * 100.0);
    auto colour = ink;
    if (c < 0.9f)
    {
        // For the first 0.9 s the time counts up with a cubic ease-out: at c = 0.45, rest is 0.5
        // and the shown value is 0.875 of the final time.
        const float rest = 1.0f - c / 0.9f;
        shown = std::llround ((1.0 - (double) (rest * rest * rest)) * (double) r.time * 100.0);
    }
    else if (c < 1.38f && evenStep (c - 0.9f, 12.5f))
        colour = orange;
    text (g, formatRecordTime (shown), 92, 4, colour);

    // A best time is shown only once the count-up has finished and the best is above 0.
    if (c >= 0.9f && best > 0)
        text (g, "BEST " + formatRecordTime (best), 136, 2, grey);
    if (r.newRecord && c >= 1.25f && evenStep (play.phaseClock, 2.0f))
        text (g, "NEW RECORD!", 164, 2, red);
    // The rank appears from 1.6 s, labelled as world or local by worldRankShown.
    if (r.rank > 0 && c >= 1.6f)
        text (g, (r.worldRankShown ? "WORLD #" : "RANK #") + juce::String (r.rank), 192, 2, ink);
}

void drawParade (juce::Graphics& g, const RankingViewState::Result& r, const PlayState& play, const GameSprites& sprites)
{
    for (int i = 0; i < 8; ++i)
    {
        const int kind = castOrder[(size_t) i];
        int hop = 0;
        // Only a cleared run hops, and only after the count-up. The hop is an even height from 0
        // to 8, and each member is phase-shifted by 0.7 per index.
        if (r.cleared && r.clock >= 0.9f)
            hop = 2 * (int) std::floor (std::abs (std::sin (0.7f * (float) i + 6.0f * play.gameClock)) * 4.0f + 0.5f);
        // The shadow narrows to 20 when the sprite is more than 4 pixels up.
        const int shadow = hop > 4 ? 20 : 28;
        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 36));
        g.fillRect (36 * i + 32 - shadow / 2, 332, shadow, 4);

        // A cleared run alternates two frames every 0.22 s, with neighbours offset by one. A
        // failed run shows grey stills.
        const auto image = r.cleared ? sprites.castFrame (kind, 0, (i + (int) (play.gameClock / 0.22f)) % 2)
                                     : sprites.castGreyImage (kind);
        g.setColour (juce::Colours::black);
        drawSprite (g, image, (float) (16 + 36 * i), (float) (300 - hop), 32);
    }
}
} // namespace

juce::String formatRecordTime (std::int64_t hundredths)
{
    // Values are clamped to 0..99999: 123456 gives "999.99", and negatives give "0.00".
    const auto v = std::clamp<std::int64_t> (hundredths, 0, 99999);
    return juce::String (v / 100) + "." + juce::String (v % 100).paddedLeft ('0', 2);
}

void drawTimeAttackResult (juce::Graphics& g, const RankingViewState& view, const PlayState& play, std::int64_t best,
                           const GameSprites& sprites)
{
    const auto& r = view.result;
    drawRunTexts (g, r, play, best);
    drawParade (g, r, play, sprites);

    // A button shows pressed only while the pointer is still down inside the 64 x 64 square around
    // its centre. For the button at x 64, that is x 32..95 and y 408..471.
    const auto pressedIn = [&view, &play] (int id, int left)
    {
        const int px = (int) play.pointerX, py = (int) play.pointerY;
        return view.pressed == id && play.pointerDown && px >= left && px < left + 64 && py >= 408 && py < 472;
    };
    drawRoundButton (g, 6, 64, 440, pressedIn (6, 32), false, 14);
    drawRoundButton (g, 1, 256, 440, pressedIn (1, 224), false, 14);
    // From 0.3 s an arrow points at the button on the right.
    if (r.clock >= 0.3f)
        drawDownArrowMarker (g, 256, 396, evenStep (play.phaseClock, 2.0f) ? 1 : 0);
}

void drawPauseMenu (juce::Graphics& g, const std::vector<MenuButton>& buttons, int pressedId, bool timeAttack, double hiResMs)
{
    // During a time attack the board is covered fully, and otherwise dimmed with alpha 140.
    g.setColour (timeAttack ? juce::Colours::black : juce::Colours::black.withAlpha ((juce::uint8) 140));
    g.fillRect (0, 0, 320, 480);
    drawSmallText (g, "PAUSE", 160, 232, 2, 0xfff2f2f2, alignCentre, 0);
    for (const auto& b : buttons)
    {
        drawRoundButton (g, b.id, b.x, b.y, pressedId == b.id, true, 14);
        if (b.id == PauseMenu::resume)
            drawDownArrowMarker (g, b.x, b.y - 44, ((long long) std::floor (hiResMs / 500.0)) % 2 == 0 ? 1 : 0);
    }
}

juce::Rectangle<int> getTrophyBounds (bool withMemories, bool progress)
{
    // The trophy drops 56 pixels when MEMORIES is listed, and 28 more once progress exists.
    const int y = withMemories ? (progress ? 384 : 356) : (progress ? 328 : 300);
    return { 146, y, 28, 26 };
}

void drawTrophy (juce::Graphics& g, juce::Rectangle<int> bounds, float sparkleTime)
{
    // Each character is one 2 x 2 cell: '.' is left clear, and 'C', 'B' and the remaining letter
    // each take one of three colours. 14 columns by 13 rows fill a 28 x 26 bounds.
    static constexpr const char* rows[13] { "..CCBBBBBBBA..", "BBCCBBBBBBBABA", "B.CCBBBBBBBA.A", "B.CCBBBBBBBA.A",
                                            ".BCCBBBBBBBAA.", "...CCBBBBBA...", "....CCBBBA....", ".....CBBA.....",
                                            "......CA......", "......CA......", ".....CBBA.....", "....CCBBBA....",
                                            "...CCBBBBBA..." };
    for (int r = 0; r < 13; ++r)
        for (int c = 0; c < 14; ++c)
        {
            const char cell = rows[r][c];
            if (cell == '.')
                continue;
            g.setColour (juce::Colour (cell == 'C' ? 0xffffde5au : cell == 'B' ? 0xfff7b500u : 0xffb56b00u));
            g.fillRect (bounds.getX() + 2 * c, bounds.getY() + 2 * r, 2, 2);
        }
    // The sparkle is placed 18 right and 6 down from the trophy's top left.
    drawPixelSparkle (g, bounds.getX() + 18, bounds.getY() + 6, sparkleTime);
}

} // namespace morva::game
