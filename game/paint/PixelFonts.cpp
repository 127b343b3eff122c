/*
 * Draws text in two blocky bitmap fonts, a 3 x 5 one and a 5 x 7 one, built from pattern strings.
 * Each BitmapFont parses its table once, on first use through tinyFont or smallFont, into per-row
 * bitmasks indexed by code point, and fillBitmap fills runs of inked cells as rectangles.
 * drawTinyText, drawSmallText and drawSmallTextCentred align text from its character count and
 * advance a fixed width per character; getSmallTextWidth gives the matching width. A character
 * without a pattern draws nothing but still takes its advance.
 */
#include "PixelFonts.h"

#include <array>
#include <cmath>

namespace morva::game
{
namespace
{
/** A character's pattern: rows separated by "|", top row first; "#" inks a cell, "." leaves
    it clear, leftmost cell first. */
struct FontPattern
{
    char32_t codePoint;
    const char* rows;
};

// Patterns here are 3 cells wide and 5 rows tall; '0' and 'O' share a shape, and one entry lies
// outside ASCII and is stored in its own slot.
const FontPattern tinyPatterns[] {
    { U'!', ".#.|.#.|.#.|...|.#." },
    { U'+', "...|.#.|###|.#.|..." },
    { U'-', "...|...|###|...|..." },
    { U'.', "...|...|...|...|.#." },
    { U'/', "...|..#|.#.|#..|..." },
    { U'0', "###|#.#|#.#|#.#|###" },
    { U'O', "###|#.#|#.#|#.#|###" },
    { U'1', ".#.|##.|.#.|.#.|###" },
    { U'2', "###|..#|###|#..|###" },
    { U'3', "###|..#|.##|..#|###" },
    { U'4', "#.#|#.#|###|..#|..#" },
    { U'5', "###|#..|###|..#|###" },
    { U'6', "###|#..|###|#.#|###" },
    { U'7', "###|..#|.#.|.#.|.#." },
    { U'8', "###|#.#|###|#.#|###" },
    { U'9', "###|#.#|###|..#|###" },
    { U':', "...|.#.|...|.#.|..." },
    { U'A', ".#.|#.#|###|#.#|#.#" },
    { U'B', "##.|#.#|##.|#.#|##." },
    { U'C', ".##|#..|#..|#..|.##" },
    { U'D', "##.|#.#|#.#|#.#|##." },
    { U'E', "###|#..|##.|#..|###" },
    { U'G', ".##|#..|#.#|#.#|.##" },
    { U'H', "#.#|#.#|###|#.#|#.#" },
    { U'I', "###|.#.|.#.|.#.|###" },
    { U'K', "#.#|##.|#..|##.|#.#" },
    { U'L', "#..|#..|#..|#..|###" },
    { U'M', "#.#|###|###|#.#|#.#" },
    { U'N', "#.#|###|###|###|#.#" },
    { U'P', "##.|#.#|##.|#..|#.." },
    { U'R', "##.|#.#|##.|##.|#.#" },
    { U'S', ".##|#..|.#.|..#|##." },
    { U'T', "###|.#.|.#.|.#.|.#." },
    { U'U', "#.#|#.#|#.#|#.#|###" },
    { U'V', "#.#|#.#|#.#|#.#|.#." },
    { U'X', "...|#.#|.#.|#.#|..." },
    { U'Y', "#.#|#.#|.#.|.#.|.#." },
    { 0xff38, "#.#|#.#|.#.|#.#|#.#" },
};
// Patterns here are 5 cells wide and 7 rows tall; drawSmallText advances 6 cells, leaving one
// blank column between characters.
const FontPattern smallPatterns[] {
    { U'!', "..#..|..#..|..#..|..#..|..#..|.....|..#.." },
    { U'#', ".#.#.|.#.#.|#####|.#.#.|#####|.#.#.|.#.#." },
    { U'+', ".....|..#..|..#..|#####|..#..|..#..|....." },
    { U'-', ".....|.....|.....|####.|.....|.....|....." },
    { U'.', ".....|.....|.....|.....|.....|.##..|.##.." },
    { U'/', "....#|....#|...#.|..#..|.#...|#....|#...." },
    { U'0', ".###.|#..##|#.#.#|##..#|#...#|#...#|.###." },
    { U'1', "..#..|.##..|..#..|..#..|..#..|..#..|#####" },
    { U'2', ".###.|#...#|....#|..##.|.#...|#....|#####" },
    { U'3', ".###.|#...#|....#|..##.|....#|#...#|.###." },
    { U'4', "...#.|..##.|.#.#.|#..#.|#####|...#.|...#." },
    { U'5', "#####|#....|####.|....#|....#|#...#|####." },
    { U'6', ".###.|#....|####.|#...#|#...#|#...#|.###." },
    { U'7', "#####|....#|...#.|..#..|.#...|.#...|.#..." },
    { U'8', ".###.|#...#|#...#|.###.|#...#|#...#|.###." },
    { U'9', ".###.|#...#|#...#|.####|....#|....#|.###." },
    { U':', ".....|.##..|.##..|.....|.##..|.##..|....." },
    { U'<', "...#.|..#..|.#...|#....|.#...|..#..|...#." },
    { U'>', "#....|.#...|..#..|...#.|..#..|.#...|#...." },
    { U'?', ".###.|#...#|....#|...#.|..#..|.....|..#.." },
    { U'A', ".###.|#...#|#...#|#####|#...#|#...#|#...#" },
    { U'B', "####.|#...#|####.|#...#|#...#|#...#|####." },
    { U'C', ".###.|#...#|#....|#....|#....|#...#|.###." },
    { U'D', "####.|#...#|#...#|#...#|#...#|#...#|####." },
    { U'E', "#####|#....|####.|#....|#....|#....|#####" },
    { U'F', "#####|#....|#....|####.|#....|#....|#...." },
    { U'G', ".###.|#...#|#....|#.###|#...#|#...#|.###." },
    { U'H', "#...#|#...#|#...#|#####|#...#|#...#|#...#" },
    { U'I', "#####|..#..|..#..|..#..|..#..|..#..|#####" },
    { U'J', "..###|...#.|...#.|...#.|...#.|#..#.|.##.." },
    { U'K', "#...#|#..#.|#.#..|##...|#.#..|#..#.|#...#" },
    { U'L', "#....|#....|#....|#....|#....|#....|#####" },
    { U'M', "#...#|##.##|#.#.#|#.#.#|#...#|#...#|#...#" },
    { U'N', "#...#|##..#|#.#.#|#..##|#...#|#...#|#...#" },
    { U'O', ".###.|#...#|#...#|#...#|#...#|#...#|.###." },
    { U'P', "####.|#...#|#...#|####.|#....|#....|#...." },
    { U'Q', ".###.|#...#|#...#|#...#|#.#.#|#..#.|.##.#" },
    { U'R', "####.|#...#|#...#|####.|#.#..|#..#.|#...#" },
    { U'S', ".####|#....|#....|.###.|....#|....#|####." },
    { U'T', "#####|..#..|..#..|..#..|..#..|..#..|..#.." },
    { U'U', "#...#|#...#|#...#|#...#|#...#|#...#|.###." },
    { U'V', "#...#|#...#|#...#|#...#|#...#|.#.#.|..#.." },
    { U'W', "#...#|#...#|#...#|#.#.#|#.#.#|##.##|#...#" },
    { U'X', "#...#|#...#|.#.#.|..#..|.#.#.|#...#|#...#" },
    { U'Y', "#...#|#...#|.#.#.|..#..|..#..|..#..|..#.." },
    { U'Z', "#####|....#|...#.|..#..|.#...|#....|#####" },
};

/** A font's patterns as row bitmasks (bit c = cell c from the left), by code point; the
    characters it lacks are blank. */
template <int Rows>
class BitmapFont
{
public:
    using Bitmap = std::array<std::uint8_t, (std::size_t) Rows>;

    // Sets bits row by row: '|' moves to the next row, '#' sets the bit for the current cell and
    // '.' only advances, so '.#.' gives 2 and '##.' gives 3. Code points below 128 go to ascii,
    // and every other one goes to fullWidthX.
    template <size_t N>
    explicit BitmapFont (const FontPattern (&patterns)[N])
    {
        for (const auto& p : patterns)
        {
            auto& bitmap = p.codePoint < ascii.size() ? ascii[p.codePoint] : fullWidthX;
            int row = 0, cell = 0;
            // Characters past the last allowed row are ignored.
            for (const char* c = p.rows; *c != 0 && row < Rows; ++c)
            {
                if (*c == '|')
                {
                    ++row;
                    cell = 0;
                    continue;
                }
                if (*c == '#')
                    bitmap[(size_t) row] = (std::uint8_t) (bitmap[(size_t) row] | (1u << cell));
                ++cell;
            }
        }
    }

    // Negative and unknown code points fall to the zero-filled blank bitmap, so they draw nothing.
    const Bitmap& operator[] (juce::juce_wchar c) const noexcept
    {
        if (c >= 0 && (size_t) c < ascii.size())
            return ascii[(size_t) c];
        return c == 0xff38 ? fullWidthX : blank;
    }

private:
    std::array<Bitmap, 128> ascii {};
    Bitmap fullWidthX {}, blank {};
};

// A static local, parsed on the first call and shared after that.
const BitmapFont<5>& tinyFont()
{
    static const BitmapFont<5> font (tinyPatterns);
    return font;
}

const BitmapFont<7>& smallFont()
{
    static const BitmapFont<7> font (smallPatterns);
    return font;
}

/** Fills the inked cells of a bitmap at (x, y), a row's neighbouring cells as one rectangle. */
template <size_t Rows>
void fillBitmap (juce::Graphics& g, const std::array<std::uint8_t, Rows>& bitmap, int x, int y, int cellSize)
{
    // Bit c is drawn at column c from the left, and each run of set bits becomes one fillRect, so
    // '###' costs one rectangle three cells wide.
    for (size_t row = 0; row < Rows; ++row)
    {
        const unsigned bits = bitmap[row];
        // Only the 8 bits of a row byte are scanned.
        for (int c = 0; c < 8;)
        {
            if ((bits & (1u << c)) == 0)
            {
                ++c;
                continue;
            }
            const int start = c;
            while (c < 8 && (bits & (1u << c)) != 0)
                ++c;
            g.fillRect (x + start * cellSize, y + (int) row * cellSize, (c - start) * cellSize, cellSize);
        }
    }
}

/** snap(v): the even pixel nearest to v. */
int snapEven (double v)
{
    // Rounds halves up: 3.0 gives floor(2.0) · 2 = 4, and 2.9 gives floor(1.95) · 2 = 2.
    return (int) std::floor (v / 2.0 + 0.5) * 2;
}
} // namespace

// Each character advances 8 pixels, three 2-pixel cells plus a gap. Centring subtracts half of 8n
// - 2, the width without the trailing gap, then clears the low bit; for example, x 160 with 3
// characters gives 149, then 148. Right alignment ends the last character at x.
void drawTinyText (juce::Graphics& g, const juce::String& text, int x, int y, juce::uint32 colour, int align)
{
    const int n = text.length();
    if (align == alignCentre)
        x = (x - (8 * n - 2) / 2) & ~1;
    else if (align == alignRight)
        x = x + 2 - 8 * n;

    g.setColour (juce::Colour (colour));
    const auto& font = tinyFont();
    for (auto p = text.getCharPointer(); ! p.isEmpty(); x += 8)
        fillBitmap (g, font[p.getAndAdvance()], x, y, 2);
}

void drawSmallText (juce::Graphics& g, const juce::String& text, int x, int y, int scale, juce::uint32 colour,
                    int align, juce::uint32 outline)
{
    // An outline with nonzero alpha is drawn first, in the outline colour at the eight
    // neighbouring offsets one scale step away, with the main text drawn over it; the recursive
    // calls pass outline 0, so each draws only once.
    if (outline > 0x00ffffffu)
        for (int i = -1; i <= 1; ++i)
            for (int j = -1; j <= 1; ++j)
                if (i != 0 || j != 0)
                    drawSmallText (g, text, x + scale * j, y + scale * i, scale, outline, align, 0);

    const int n = text.length();
    if (align == alignCentre)
    {
        // The width of n characters is scale · (6n - 1), and even scales get an even left edge;
        // for example, scale 2 with 4 characters at x 160 gives 160 - 23 = 137, made 136.
        x -= scale * (6 * n - 1) / 2;
        if (scale % 2 == 0)
            x &= ~1;
    }
    else if (align == alignRight)
        x -= scale * (6 * n - 1);

    g.setColour (juce::Colour (colour));
    const auto& font = smallFont();
    for (auto p = text.getCharPointer(); ! p.isEmpty(); x += 6 * scale)
        fillBitmap (g, font[p.getAndAdvance()], x, y, scale);
}

int getSmallTextWidth (const juce::String& text, int scale)
{
    // Matches the layout above, 6 cells per character less the trailing blank column, so empty
    // text gives -scale.
    return scale * (6 * text.length() - 1);
}

void drawSmallTextCentred (juce::Graphics& g, const juce::String& text, int x, int y, juce::uint32 colour,
                           juce::uint32 outline)
{
    const int n = text.length();
    // Uses the same width as drawSmallText at scale 2 but snaps the left edge to the nearest even
    // pixel instead of clearing its low bit; for example, x 160 with 4 characters gives 137,
    // snapped to 138 rather than 136.
    drawSmallText (g, text, snapEven (x - (12.0 * n - 2.0) / 2.0), y, 2, colour, alignLeft, outline);
}

} // namespace morva::game
