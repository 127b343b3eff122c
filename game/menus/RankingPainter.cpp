/*
 * Paints the ranking table and the name entry from a RankingLook. The table shows the heading with
 * a busy mark, the two board tabs, up to eight rows revealed one by one by the view's clock, the
 * back button, and the start button on the time board. The player's own entry is pinned into the
 * last row when it ranks below the first eight. The name entry shows the bouncing heroine, the
 * prompt, three letter slots with a cursor, a 28-key keyboard and back. Pressed feedback
 * everywhere comes from held: the stored id must match and the pointer must still be inside.
 */
#include "RankingPainter.h"

#include "menus/MenuPainters.h"
#include "paint/PixelDrawing.h"
#include "paint/PixelFonts.h"
#include "paint/RoundButton.h"
#include "paint/ScoreFooter.h"
#include "sprites/GameSprites.h"
#include "text/PixelText.h"
#include "text/UiText.h"

#include <array>
#include <cmath>

namespace morva::game
{
namespace
{
constexpr juce::uint32 ink = 0xff111111, light = 0xfff7f7f7, grey = 0xff888888, red = 0xffdd2222, pale = 0xffcccccc;
// Rows step 36 pixels down from an offset of 84, which leaves room for the heading and the tabs.
constexpr int shownRows = 8;

// A 7 x 7 medal: 'o' cells take the outline colour, 'y' the highlight and 'm' the body. One colour
// set exists for each of ranks 1 to 3.
constexpr std::array<const char*, 7> medalPattern { "..ooo..", ".oyymo.", "oymmmmo", "ommmmmo", "ommmmmo", ".ommmo.", "..ooo.." };
struct MedalColours { juce::uint32 outline, highlight, body; };
constexpr std::array<MedalColours, 3> medalColours { { { 0xffb56b00, 0xffffde5a, 0xfff7b500 },
                                                       { 0xff7c7c7c, 0xfffcfcfc, 0xffbcbcbc },
                                                       { 0xff881400, 0xfffca044, 0xffe45c10 } } };

bool held (const RankingLook& look, int id, int pressedId, juce::Rectangle<int> area)
{
    return pressedId == id && look.pointerDown && area.contains ((int) look.pointerX, (int) look.pointerY);
}

void text (juce::Graphics& g, const juce::String& s, int x, int y, juce::uint32 colour, int align, int scale = 2)
{
    drawSmallText (g, s, x, y, scale, colour, align, 0);
}

// A row's columns: the rank ends at 60 and starts after the row's left edge; the name (three
// letters) runs from 108; the value ends at 306 and keeps clear of the name.
constexpr int rankLeft = 10, rankRight = 60, nameLeft = 108, valueLeft = 150, valueRight = 306;

/** A text right-aligned in its column: at scale 2 when it fits, else at scale 1 in the middle
    of the line's height, so that a long number stays whole and inside its column. */
void fittedText (juce::Graphics& g, const juce::String& s, int right, int width, int y, juce::uint32 colour)
{
    if (getSmallTextWidth (s, 2) <= width)
        text (g, s, right, y, colour, alignRight);
    else
        text (g, s, right, y + 4, colour, alignRight, 1);
}

/** A rank as it fits its column: past eight digits in millions. */
juce::String rankText (int rank)
{
    if (rank < 1)
        return "--";
    // The rank is measured at scale 1 against the 50-pixel column. A rank that does not fit is cut
    // to whole millions, so 123456789 becomes "123M".
    if (getSmallTextWidth (juce::String (rank), 1) <= rankRight - rankLeft)
        return juce::String (rank);
    return juce::String (rank / 1000000) + "M";
}

void drawMedal (juce::Graphics& g, int rank, int y)
{
    // Valid only for ranks 1 to 3, which drawRow checks before calling.
    const auto& colours = medalColours[(size_t) rank - 1];
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 7; ++c)
        {
            const char cell = medalPattern[(size_t) r][c];
            if (cell == '.')
                continue;
            g.setColour (juce::Colour (cell == 'o' ? colours.outline : cell == 'y' ? colours.highlight : colours.body));
            // The medal sits at x 14, 10 pixels below the row's top offset of 74.
            g.fillRect (14 + 2 * c, y + 84 + 2 * r, 2, 2);
        }
}

void drawTabs (juce::Graphics& g, const GameSprites& sprites, const RankingLook& look)
{
    for (int i = 0; i < 2; ++i)
    {
        // A pressed tab moves its bubble and label 2 pixels down. Only the selected page gets a
        // bubble, and the other tab's label is grey.
        const int x = i == 0 ? 8 : 164;
        const int p = held (look, RankingView::scoreTab + i, look.view.pressed, { x, 30, 148, 36 }) ? 1 : 0;
        const bool selected = i == look.view.page;
        if (selected)
        {
            g.setColour (juce::Colour (ink));
            drawBubbleFrame (g, sprites.bubble(), x, 30 + 2 * p, 148, 36, true);
        }
        text (g, i == 0 ? "HI-SCORE" : "TIME ATTACK", i == 0 ? 82 : 238, 40 + 2 * p, selected ? light : grey, alignCentre);
    }
}

/** The name and cast kind a row shows. */
void nameOf (const RankingLook& look, const RankingRow& row, juce::String& name, int& kind)
{
    // A rival index takes precedence, then the player's own row, and only then the packed name is
    // unpacked.
    if (row.rivalIndex >= 0)
    {
        const auto& rival = getRivalEntry (row.rivalIndex);
        name = rival.name;
        kind = rival.castKind;
        return;
    }
    if (row.isSelf)
    {
        // An empty own name is shown as "YOU".
        name = look.ownName.empty() ? juce::String ("YOU") : juce::String (look.ownName);
        kind = look.topCastKind;
        return;
    }
    std::string letters;
    // The unpacked kind may stay negative, and drawRow then draws the small mark instead of a
    // sprite.
    unpackRankName (row.packedName, letters, kind);
    name = letters;
}

void drawRow (juce::Graphics& g, const GameSprites& sprites, const RankingLook& look, const RankingRow& row, int i)
{
    // Row i's content sits at y 84 + 36 * i.
    const int y = 36 * i;
    juce::uint32 colour = ink;
    if (row.isSelf)
    {
        g.setColour (juce::Colour (ink));
        drawBubbleFrame (g, sprites.bubble(), 8, y + 74, 304, 36, true);
        colour = light;
    }
    if (row.rank >= 1 && row.rank <= 3)
        drawMedal (g, row.rank, y);
    fittedText (g, rankText (row.rank), rankRight, rankRight - rankLeft, y + 84, colour);

    juce::String name;
    int kind = -1;
    nameOf (look, row, name, kind);
    if (kind < 0)
    {
        drawChibiPos (g, sprites.smallMarkCells(), 78, y + 84, colour, colour, -1.0f, 0);
    }
    else
    {
        // Frames alternate every 220 ms, offset by rank so that neighbouring rows differ. std::abs
        // keeps the index at 0 or 1 when the sum is negative.
        const int frame = (row.rank + (int) std::floor (look.playClock * 1000.0f / 220.0f)) % 2;
        g.setColour (juce::Colours::black);
        drawSprite (g, sprites.castFrame (kind, 0, std::abs (frame)), 68.0f, (float) (y + 76), 32);
    }
    text (g, name, nameLeft, y + 84, colour, alignLeft);

    juce::String value = "--";
    // The player's own row shows "--" until it has a value above 0. Every other row always shows
    // its value.
    if (! row.isSelf || row.value > 0)
        value = look.view.page == timeBoard ? formatRecordTime (row.value) : formatScoreDigits ((double) row.value);
    fittedText (g, value, valueRight, valueRight - valueLeft, y + 84, colour);
}
} // namespace

int getShownRankingEntry (int row, int selfIndex, int listSize) noexcept
{
    // Example: with selfIndex 20 and 30 entries, rows 0..6 show entries 0..6 and row 7 shows entry
    // 20. With selfIndex below 8 nothing is pinned. A row past listSize gives -1 and is skipped.
    if (row == shownRows - 1 && selfIndex >= shownRows)
        return selfIndex;
    return row < listSize ? row : -1;
}

void drawRankingTable (juce::Graphics& g, const GameSprites& sprites, const GlyphFont&, const RankingLook& look)
{
    text (g, look.worldReady ? "WORLD RANKING" : "RANKING", 160, 8, ink, alignCentre);
    // While busy, the mark at the top right blinks four steps per second.
    if (look.busy && (int) (4.0f * look.playClock) % 2 == 0)
        drawChibiPos (g, sprites.smallMarkCells(), 298, 6, ink, ink, -1.0f, 0);
    drawTabs (g, sprites, look);

    const int size = (int) look.rows.size();
    // Rows appear as the view's clock reveals them, never more than eight and never more than the
    // list has.
    const int rows = std::min ({ RankingView::rowsRevealed (look.view.clock), shownRows, size });
    for (int i = 0; i < rows; ++i)
        if (const int entry = getShownRankingEntry (i, look.selfIndex, size); entry >= 0)
            drawRow (g, sprites, look, look.rows[(size_t) entry], i);

    drawRoundButton (g, RankingView::back, 64, 440, held (look, RankingView::back, look.view.pressed, { 32, 408, 64, 64 }), false, 14);
    // Only the time board offers START, with its arrow blinking every 0.5 s and the stage range
    // under it.
    if (look.view.page == timeBoard)
    {
        drawRoundButton (g, RankingView::start, 256, 440, held (look, RankingView::start, look.view.pressed, { 224, 408, 64, 64 }),
                         false, 14);
        drawDownArrowMarker (g, 256, 396, (int) (2.0f * look.phaseClock) % 2 == 0 ? 1 : 0);
        text (g, "STAGE 1-10", 160, 432, grey, alignCentre);
    }
    g.setColour (juce::Colours::black);
}

void drawNameEntry (juce::Graphics& g, const GameSprites& sprites, const GlyphFont& glyphs, const RankingLook& look)
{
    const float t = look.playClock;
    // The hop is an even height from 0 to 6, and the shadow and the sprite share it.
    const int hop = 2 * (int) std::floor (3.0f * std::abs (std::sin (2.2f * t)) + 0.5f);
    drawBounceShadow (g, 160.0f, 70.0f, (float) hop, 6.0f);
    g.setColour (juce::Colours::black);
    drawSprite (g, sprites.heroine ((int) std::floor (2.5f * t) % 2), 144.0f, (float) (36 - hop), 32);

    g.setColour (juce::Colour (ink));
    drawBubbleFrame (g, sprites.bubble(), 24, 80, 272, 68, true);
    drawPixelText (g, glyphs, getUiText (43, look.language), 160, 92, light, 2);
    drawPixelText (g, glyphs, getUiText (look.worldHooks ? 44 : 45, look.language), 160, 116, light, 2);

    const auto& name = look.view.nameEditText;
    // At most three letters are shown, even if nameEditText holds more.
    const int length = (int) std::min<size_t> (3, name.size());
    for (int i = 0; i < length; ++i)
        text (g, juce::String::charToString ((juce::juce_wchar) name[(size_t) i]), 112 + 48 * i, 162, ink, alignCentre, 4);

    // The cursor sits under the next free slot, and stays on the third slot once three letters are
    // in.
    const int cursor = std::min (2, length);
    // While nameShakeTimer runs, all three underlines flash red every 0.1 s.
    const bool flash = look.view.nameShakeTimer > 0.0f && (int) (10.0f * t) % 2 == 0;
    for (int i = 0; i < 3; ++i)
    {
        // The cursor's underline blinks off on odd thirds of a second.
        if (i == cursor && (int) (3.0f * t) % 2 != 0)
            continue;
        g.setColour (juce::Colour (flash ? red : i == cursor ? ink : grey));
        g.fillRect (100 + 48 * i, 198, 24, 4);
    }

    // 28 keys in 7 columns of 4 rows. Keys 0..25 are the letters, deleteKey is grey, and the last
    // non-letter key is pale while no letter is entered and red after that.
    for (int k = 0; k < 28; ++k)
    {
        const int column = k % 7, row = k / 7;
        const juce::Rectangle<int> area (20 + 40 * column, 224 + 40 * row, 40, 40);
        juce::uint32 colour = k < 26 ? ink : k == RankingView::deleteKey ? grey : length == 0 ? pale : red;
        if (held (look, k, look.view.nameEntryKey, area))
        {
            g.setColour (juce::Colour (ink));
            drawBubbleFrame (g, sprites.bubble(), area.getX(), area.getY(), 40, 40, true);
            colour = light;
        }
        const juce::String label = k < 26 ? juce::String::charToString ((juce::juce_wchar) ('A' + k)) : k == 26 ? "DEL" : "END";
        text (g, label, 40 + 40 * column, 236 + 40 * row, colour, alignCentre);
    }

    // The back button is drawn with the id back, but its pressed state is tested against backKey
    // in nameEntryKey.
    drawRoundButton (g, RankingView::back, 64, 440, held (look, RankingView::backKey, look.view.nameEntryKey, { 32, 408, 64, 64 }),
                     false, 14);
    g.setColour (juce::Colours::black);
}

} // namespace morva::game
