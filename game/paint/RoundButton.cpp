/*
 * Draws the round buttons and their small marks in 2 × 2 "big pixels", with every position snapped
 * to even coordinates so each big pixel lands on the 2-pixel grid. Icons are rows of characters
 * where each '#' fills one big pixel, discs are built row by row from discHalfWidth, and rainbow
 * cells take their colour from rainbowColour. drawRoundButton draws kind 5's rainbow ring first
 * and then the disc. On the disc it puts either an icon in the ink colour or three POS marks from
 * drawChibiPos. The medal icon and the vibration row reuse the same pattern and disc helpers.
 */
#include "RoundButton.h"

#include "PixelDrawing.h"
#include "PixelFonts.h"
#include "text/PixelText.h"

#include <cmath>
#include <initializer_list>

namespace morva::game
{
namespace
{
/** Halved and doubled toward zero. */
constexpr int madeEven (int v) noexcept
{
    // Rounds toward zero: 7 gives 6 and -7 gives -6, whereas the & ~1 used elsewhere gives -8 for
    // -7.
    return v / 2 * 2;
}

using Pattern = std::initializer_list<const char*>;

// Character c of row r fills the 2 × 2 square at (left + 2c, top + 2r); any other character leaves
// a gap. The colour is whatever the caller set.
void fillPattern (juce::Graphics& g, Pattern rows, int left, int top)
{
    int r = 0;
    for (const char* row : rows)
    {
        for (int c = 0; row[c] != '\0'; ++c)
            if (row[c] == '#')
                g.fillRect (left + 2 * c, top + 2 * r, 2, 2);
        ++r;
    }
}

constexpr Pattern retryIcon { "...######....", "..########.#.", ".###....#####", "###......####", "##......#####",
                              "##...........", "##...........", "##.........##", "###.......###", ".###.....###.",
                              "..#########..", "...#######..." };
constexpr Pattern playIcon { "##........", "####......", "#####.....", "#######...", "########..", "##########",
                             "##########", "########..", "#######...", "#####.....", "####......", "##........" };
constexpr Pattern backIcon { "........##", "......####", ".....#####", "...#######", "..########", "##########",
                             "##########", "..########", "...#######", ".....#####", "......####", "........##" };
constexpr Pattern mapIcon { "###.###.###", "###.###.###", "###.###.###", "...........", "###.###.###", "###.###.###",
                            "###.###.###", "...........", "###.###.###", "###.###.###", "###.###.###" };

/** Half the width, in big pixels, of row `row` of a disc of `radius`. */
int discHalfWidth (int radius, int row) noexcept
{
    // d is the row centre's distance from the disc's middle, and the half width is the rounded
    // chord. For radius 14, row 0 gives d = -13.5; 196 - 182.25 = 13.75, whose square root is
    // 3.71, so the half width is 4.
    const double d = row - radius + 0.5;
    return (int) std::floor (std::sqrt (std::max (0.0, (double) radius * radius - d * d)) + 0.5);
}

/** The friends button's ring, one big pixel outside the disc, coloured by the angle of each
    cell's centre so that the rainbow turns a step every 1/20 s. */
void drawRainbowRing (juce::Graphics& g, int x, int yb, int radius, float clock)
{
    const int ringRadius = radius + 1;
    // The ring's centre is snapped even the same way as fillPixelDisc's, so the ring and the disc
    // line up.
    const int cx = x & ~1, cy = yb & ~1;
    // The rainbow moves on one colour 20 times a second.
    const int turn = (int) (20.0f * clock);
    for (int i = 0; i < 2 * ringRadius; ++i)
    {
        const int outer = discHalfWidth (ringRadius, i);
        // The ring is one big pixel larger, so ring row i lines up with disc row i - 1. Its first
        // and last rows have no disc beside them and are filled all the way across.
        const int inner = i - 1 >= 0 && i - 1 < 2 * radius ? discHalfWidth (radius, i - 1) : 0;
        for (int j = -outer; j < outer; ++j)
        {
            // Cells the disc will cover are skipped, leaving only the ring.
            if (j >= -inner && j < inner)
                continue;
            // The angle of the cell's centre, in half-cell units, runs from -π to π and is split
            // into 7 sectors. The clamp keeps an angle of exactly π in sector 6.
            const double angle = std::atan2 (2.0 * (i - ringRadius) + 1.0, 2.0 * j + 1.0);
            const int sector = std::clamp ((int) ((angle + juce::MathConstants<double>::pi) / juce::MathConstants<double>::twoPi * 7.0), 0, 6);
            // rainbowColour wraps the index, so turn can grow without bound.
            g.setColour (juce::Colour (rainbowColour (6 + turn - sector)));
            g.fillRect (cx + 2 * j, cy + 2 * (i - ringRadius), 2, 2);
        }
    }
}

void drawIcon (juce::Graphics& g, int kind, int x, int yb)
{
    switch (kind)
    {
        case 1: fillPattern (g, retryIcon, madeEven (x - 13), madeEven (yb - 12)); break;
        case 2:
        case 4: fillPattern (g, playIcon, madeEven (x - 8), madeEven (yb - 12)); break;
        case 6: fillPattern (g, backIcon, madeEven (x - 12), madeEven (yb - 12)); break;
        // Reached by kind 3 and any unknown kind, since kind 5 never calls drawIcon. Kind 3 adds a
        // 6 × 6 block over the grid's top-left corner.
        default:
            fillPattern (g, mapIcon, madeEven (x - 11), madeEven (yb - 11));
            if (kind == 3)
            {
                g.setColour (juce::Colour (0xffe8a000));
                g.fillRect (madeEven (x - 11), madeEven (yb - 11), 6, 6);
            }
            break;
    }
}
} // namespace

juce::uint32 rainbowColour (int index) noexcept
{
    // The double modulo maps negative indices into 0..6: -1 gives ((-1 % 7) + 7) % 7 = 6.
    return rainbowColours[(size_t) (((index % 7) + 7) % 7)];
}

void fillPixelDisc (juce::Graphics& g, int cx, int cy, int radius, juce::uint32 colour)
{
    if (radius <= 0)
        return;
    g.setColour (juce::Colour (colour));
    const int x = cx & ~1, y = cy & ~1;
    for (int i = 0; i < 2 * radius; ++i)
    {
        const int l = discHalfWidth (radius, i);
        // Row i is 4l pixels (2l big pixels) wide, centred on x, and runs from y - 2·radius down
        // to just above y + 2·radius.
        g.fillRect (x - 2 * l, y + 2 * (i - radius), 4 * l, 2);
    }
}

void drawRoundButton (juce::Graphics& g, int kind, int x, int y, bool pressed, bool light, int radius,
                      const RoundButtonLook& look)
{
    const int yb = y + (pressed ? 2 : 0);
    const juce::uint32 base = light ? 0xfff2f2f2 : 0xff111111, ink = light ? 0xff111111 : 0xfff2f2f2;
    // The ring goes down before the disc; drawRainbowRing also skips the disc's cells.
    if (kind == 5)
        drawRainbowRing (g, x, yb, radius, look.clock);
    fillPixelDisc (g, x, yb, radius, base);

    if (kind != 5)
    {
        g.setColour (juce::Colour (ink));
        drawIcon (g, kind, x, yb);
        return;
    }
    // With no mark cells the friends button shows only its ring and disc.
    if (look.markCells == nullptr)
        return;
    struct Mark { int dx, dy, phase; };
    // A centre mark and two side marks 14 px out and 2 px higher, with band phases 2, 4 and 0 so
    // they do not match. Dark cells take the disc colour and blend into it. The light cells take
    // look.clock's rainbow or, with a negative clock, the disc colour too.
    for (const auto& m : { Mark { -14, -2, 2 }, Mark { 14, -2, 4 }, Mark { 0, 0, 0 } })
        drawChibiPos (g, *look.markCells, madeEven (x - 6 + m.dx), madeEven (yb - 8 + m.dy), base, base, look.clock, m.phase);
}

void drawChibiPos (juce::Graphics& g, const SmallMarkCells& cells, int x, int y, juce::uint32 lightColour,
                   juce::uint32 darkColour, float clock, int phase)
{
    const int left = madeEven (x), top = madeEven (y);
    // A negative clock turns the rainbow off, so turn is never used then.
    const int turn = clock >= 0.0f ? (int) (20.0f * clock) : 0;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 6; ++c)
        {
            // The cells are stored row by row, 6 per row.
            const juce::Colour cell (cells[(size_t) (r * 6 + c)]);
            if (cell.getAlpha() == 0)
                continue;
            juce::uint32 colour = darkColour;
            // Bright cells are the light ones; with a clock of 0 or more, their band depends on
            // the row, the phase and the turn, so the colours climb.
            if (cell.getBrightness() > 0.5f)
                colour = clock >= 0.0f ? rainbowColour (r + phase + turn) : lightColour;
            g.setColour (juce::Colour (colour));
            g.fillRect (left + 2 * c, top + 2 * r, 2, 2);
        }
    g.setColour (juce::Colours::black);
}

void drawMedalIcon (juce::Graphics& g, int x, int y)
{
    static constexpr const char* rows[7] { "..ooo..", ".oyymo.", "oymmmmo", "ommmmmo", "ommmmmo", ".ommmo.", "..ooo.." };
    const int left = madeEven (x), top = madeEven (y);
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 7; ++c)
        {
            const char cell = rows[r][c];
            if (cell == '.')
                continue;
            g.setColour (juce::Colour (cell == 'o' ? 0xffb56b00u : cell == 'y' ? 0xffffde5au : 0xfff7b500u));
            g.fillRect (left + 2 * c, top + 2 * r, 2, 2);
        }
}

void drawVibrationSwitch (juce::Graphics& g, const GlyphFont& font, const juce::Image& bubble, const juce::String& label,
                          bool on, bool pressed)
{
    const int p = pressed ? 2 : 0;
    int advances = 0;
    // The label's width is the sum of the advances of the glyphs the font has; characters it lacks
    // add nothing.
    for (auto c = label.getCharPointer(); ! c.isEmpty();)
        if (const auto* glyph = font.findGlyph ((std::uint32_t) c.getAndAdvance()))
            advances += (int) glyph->advance;
    const int w = 2 * advances;
    // An empty label (w 0) gets a fixed 36-px slot.
    const int d = w > 2 ? w + 34 : 36; // 36: "OFF" at scale 2
    // The bubble's content spans d + 62 px and is centred on x 160.
    const int e = madeEven (160 - (d + 62) / 2);
    const juce::uint32 lit = on ? 0xfff2f2f2 : 0xff8c8c8c;

    drawBubbleFrame (g, bubble, e - 16, 380 + p, madeEven (d + 95), 56, false);
    fillPixelDisc (g, e + 20, 408 + p, 10, on ? 0xfff2f2f2 : 0xff3c3c3c);
    g.setColour (juce::Colour (on ? 0xff111111u : 0xff8c8c8cu));
    fillPattern (g, { "...#####...", "#..#...#..#", "#..#...#..#", ".#.#...#.#.", ".#.#...#.#.", "#..#...#..#",
                      "#..#...#..#", "...#.#.#...", "...#####..." },
                 madeEven (e + 9), 398 + p);
    // drawPixelText centres its text, so the label's centre sits half its width after x e + 50.
    drawPixelText (g, font, label, e + 50 + std::max (0, w - 2) / 2, 392 + p, lit, 2);
    // "ON" or "OFF" starts just after the label's right end, or at e + 64 with no label.
    drawSmallText (g, on ? "ON" : "OFF", (w > 2 ? e + w - 2 : e) + 64, 400 + p, 2, lit, alignLeft, 0);
}

} // namespace morva::game
