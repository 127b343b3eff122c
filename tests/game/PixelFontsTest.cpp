// The 3 x 5 and 5 x 7 pixel fonts, sprites at a square size and the nine-slice bubble, probed
// on drawn images.

#include "GamePixels.h"
#include "Pixels.h"

#include "game/paint/PixelDrawing.h"
#include "game/paint/PixelFonts.h"
#include "game/sprites/NamedImages.h"

#include <gtest/gtest.h>

using namespace morva::game;
using morva::test::Canvas;
using morva::test::inkBounds;

namespace
{
// Fully opaque, so a text pixel can be compared with it exactly after an outline has been drawn
// beneath it.
constexpr juce::uint32 ink = 0xff102030;

// True for any pixel with a non-zero alpha, whatever its colour.
bool inked (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y).getAlpha() != 0;
}
} // namespace

// Each case draws at y 10 and compares the box around all ink. The cases fit characters 6 x 10
// pixels wide set 8 apart, so "12" is 6 + 2 + 6 = 14 wide. Centred at 101 the left edge is 101 - 7
// = 94, already even; centred at 100 it is 93, made even to 92.
TEST (PixelFonts, TinyTextPlacement)
{
    struct Case { const char* what; const char* text; int x; int align; juce::Rectangle<int> ink; };
    // A right-aligned "1" at 100 ends there, so it starts at 100 - 6 = 94. Blank and unknown
    // characters still advance 8 each, so a "1" after two of them inks from 16.
    const Case cases[] {
        { "centred: 101 - 7, made even", "12", 101, alignCentre, { 94, 10, 14, 10 } },
        { "centred on an even x", "12", 100, alignCentre, { 92, 10, 14, 10 } },
        { "right edge at the x", "1", 100, alignRight, { 94, 10, 6, 10 } },
        { "left edge at the x", "1", 33, alignLeft, { 33, 10, 6, 10 } },
        { "lower case is blank but keeps its place", "ab1", 0, alignLeft, { 16, 10, 6, 10 } },
        { "unknown characters too", "\xe3\x81\x82?1", 0, alignLeft, { 16, 10, 6, 10 } },
        { "O is the zero", "O", 0, alignLeft, { 0, 10, 6, 10 } },
        { "the multiplication cross is small", "X", 0, alignLeft, { 0, 12, 6, 6 } },
        { "the full-width X is tall", "\xef\xbc\xb8", 0, alignLeft, { 0, 10, 6, 10 } },
    };
    for (const auto& c : cases)
    {
        // A fresh canvas per case, so no ink carries over into the next case's box.
        Canvas canvas (200, 40);
        drawTinyText (canvas.g, juce::String::fromUTF8 (c.text), c.x, 10, ink, c.align);
        EXPECT_EQ (inkBounds (canvas.image), c.ink) << c.what;
    }
}

// The cases fit characters of 5 x 7 cells, each cell scale pixels, set six cells apart. "A" at
// scale 3 is 15 x 21 and, centred at 100, starts at 100 - 7 = 93, which stays. At scale 2 it is 10
// wide, and 95 is made even to 94.
TEST (PixelFonts, SmallTextPlacementAndWidth)
{
    struct Case { const char* what; const char* text; int x, scale, align; juce::Rectangle<int> ink; };
    // "AA" at scale 2 is 10 + 2 + 10 = 22 wide. The minus fills four of the five columns in the
    // middle row.
    const Case cases[] {
        { "scale 3: width 15, odd start kept", "A", 100, 3, alignCentre, { 93, 0, 15, 21 } },
        { "scale 2: 95 made even", "A", 100, 2, alignCentre, { 94, 0, 10, 14 } },
        { "right edge at the x", "A", 100, 1, alignRight, { 95, 0, 5, 7 } },
        { "a character every six cells", "AA", 0, 2, alignLeft, { 0, 0, 22, 14 } },
        { "lower case is blank but keeps its place", "aA", 0, 1, alignLeft, { 6, 0, 5, 7 } },
        { "the minus leaves its fifth cell clear", "-", 0, 1, alignLeft, { 0, 3, 4, 1 } },
    };
    for (const auto& c : cases)
    {
        Canvas canvas (200, 40);
        // The last argument is the outline colour. With zero alpha no outline is drawn, as the
        // outline test shows.
        drawSmallText (canvas.g, juce::String::fromUTF8 (c.text), c.x, 0, c.scale, ink, c.align, 0);
        EXPECT_EQ (inkBounds (canvas.image), c.ink) << c.what;
    }

    // The three widths fit (6 x characters - 1) x scale: 5 letters at scale 2 give 58, none at
    // scale 3 gives -3, and two code points at scale 1 give 11.
    EXPECT_EQ (getSmallTextWidth ("SCORE", 2), 58);
    EXPECT_EQ (getSmallTextWidth ("", 3), -3);
    EXPECT_EQ (getSmallTextWidth (juce::String::fromUTF8 ("\xe3\x81\x82" "1"), 1), 11) << "one code point, one cell";
}

// The inked diagonal (3, 1), (2, 2), (1, 3) and the clear corners (1, 1) and (3, 3) fix which way
// the slash runs inside the zero.
TEST (PixelFonts, SmallZeroIsSlashedUpwardToTheRight)
{
    Canvas canvas (10, 10);
    drawSmallText (canvas.g, "0", 0, 0, 1, ink, alignLeft, 0);
    EXPECT_TRUE (inked (canvas.image, 3, 1) && inked (canvas.image, 2, 2) && inked (canvas.image, 1, 3));
    EXPECT_FALSE (inked (canvas.image, 1, 1) || inked (canvas.image, 3, 3));
}

// An outline with alpha 0 adds nothing, so the 10 x 14 letter at (20, 20) is all the ink. Any
// other alpha, even 0x01, widens the box by 2 pixels, one scale-2 cell, on every side.
TEST (PixelFonts, OutlinesNeedAnAlpha)
{
    struct Case { juce::uint32 outline; juce::Rectangle<int> ink; };
    const Case cases[] { { 0x00ffffff, { 20, 20, 10, 14 } }, { 0x01000000, { 18, 18, 14, 18 } }, { 0xffffffff, { 18, 18, 14, 18 } } };
    for (const auto& c : cases)
    {
        Canvas canvas (60, 60);
        drawSmallText (canvas.g, "A", 20, 20, 2, ink, alignLeft, c.outline);
        EXPECT_EQ (inkBounds (canvas.image), c.ink) << std::hex << c.outline;
        // (22, 20) lies on the letter itself, so the text must be drawn after its outline for this
        // pixel to keep the ink colour.
        EXPECT_EQ (canvas.image.getPixelAt (22, 20).getARGB(), ink) << "the text lies over its outline";
    }
}

// The float position rounds to the nearest pixel, with halves going to the even one: 10.5 gives 10
// and 11.5 gives 12, while 11.4 and 2.6 give 11 and 3. A size of 0 draws nothing.
TEST (PixelDrawing, SpritesSnapToTheNearestPixelTiesToEven)
{
    // A solid 2 x 2 picture, stretched to the requested square.
    juce::Image dot (juce::Image::ARGB, 2, 2, true);
    dot.clear (dot.getBounds(), juce::Colours::red);

    struct Case { float x, y; int size; juce::Rectangle<int> ink; };
    const Case cases[] {
        { 10.5f, 3.0f, 4, { 10, 3, 4, 4 } },
        { 11.5f, 3.0f, 4, { 12, 3, 4, 4 } },
        { 11.4f, 2.6f, 6, { 11, 3, 6, 6 } },
        { 4.0f, 4.0f, 0, {} },
    };
    for (const auto& c : cases)
    {
        Canvas canvas (40, 40);
        drawSprite (canvas.g, dot, c.x, c.y, c.size);
        EXPECT_EQ (inkBounds (canvas.image), c.ink) << c.x << ", " << c.y;
    }

    // An invalid image draws nothing and raises no error.
    Canvas canvas (40, 40);
    drawSprite (canvas.g, juce::Image(), 1.0f, 1.0f, 8);
    EXPECT_TRUE (inkBounds (canvas.image).isEmpty());
}

// The shadow under (40, 10) is 4 rows from y 12, centred on x 40. It narrows from 28 at rest to 16
// at a full hop. A hop past the maximum stays at 16, a negative hop counts as rest, and a zero
// maximum with a hop gives 20. Its middle alpha is 0x24 at every hop.
TEST (PixelDrawing, BounceShadowShrinksWithTheHop)
{
    struct Case { float hop, maxHop; int width; };
    const Case cases[] { { 0.0f, 10.0f, 28 }, { 10.0f, 10.0f, 16 }, { 20.0f, 10.0f, 16 }, { 5.0f, 10.0f, 20 },
                         { 0.5f, 0.0f, 20 }, { -3.0f, 10.0f, 28 } };
    for (const auto& c : cases)
    {
        Canvas canvas (80, 40);
        drawBounceShadow (canvas.g, 40.0f, 10.0f, c.hop, c.maxHop);
        const auto shadow = inkBounds (canvas.image);
        EXPECT_EQ (shadow, juce::Rectangle<int> (40 - c.width / 2, 12, c.width, 4)) << c.hop << " of " << c.maxHop;
        EXPECT_EQ (canvas.image.getPixelAt (40, 13).getAlpha(), 0x24);
    }
}

// The 8 x 8 corners come out as 16 x 16 squares at the frame's corners, and the rest of the
// picture fills between them. Red therefore shows only where the frame is wider or taller than two
// doubled corners, 32.
TEST (PixelDrawing, BubbleNineSlice)
{
    // A picture whose corners and the rest differ: blue 8 x 8 corners, red everywhere else.
    juce::Image bubble (juce::Image::ARGB, 144, 32, true);
    bubble.clear (bubble.getBounds(), juce::Colours::red);
    for (auto corner : { juce::Point<int> (0, 0), { 136, 0 }, { 0, 24 }, { 136, 24 } })
        bubble.clear ({ corner.x, corner.y, 8, 8 }, juce::Colours::blue);

    struct Case { int width, height; bool middleColumn, middleRow; };
    const Case cases[] { { 32, 32, false, false }, { 64, 32, true, false }, { 32, 64, false, true }, { 144, 96, true, true } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        Canvas canvas (200, 140);
        drawBubbleFrame (canvas.g, bubble, 20, 10, c.width, c.height, false);

        // The frame covers exactly the requested rectangle, at every size.
        EXPECT_EQ (inkBounds (canvas.image), juce::Rectangle<int> (20, 10, c.width, c.height));
        for (auto corner : { juce::Point<int> (20, 10), { 20 + c.width - 16, 10 }, { 20, 10 + c.height - 16 },
                             { 20 + c.width - 16, 10 + c.height - 16 } })
            EXPECT_EQ (inkBounds (canvas.image.getClippedImage ({ corner.x, corner.y, 16, 16 }), juce::Colours::blue), juce::Rectangle<int>())
                << "corner " << corner.toString() << " is the picture's corner, doubled";
        EXPECT_EQ (morva::test::countNear (canvas.image, canvas.image.getBounds(), juce::Colours::red, 0) > 0,
                   c.middleColumn || c.middleRow);
    }

    // With the tint flag, the graphics colour replaces the picture's colours wherever the picture
    // has alpha, in the middle and the corners alike.
    Canvas tinted (200, 140);
    tinted.g.setColour (juce::Colour (0xff00ff00));
    drawBubbleFrame (tinted.g, bubble, 0, 0, 64, 64, true);
    EXPECT_EQ (tinted.image.getPixelAt (32, 32).getARGB(), 0xff00ff00u) << "tinted through the picture's alpha";
    EXPECT_EQ (tinted.image.getPixelAt (2, 2).getARGB(), 0xff00ff00u);

    // No picture, no frame.
    Canvas none (40, 40);
    drawBubbleFrame (none.g, juce::Image(), 0, 0, 40, 40, false);
    EXPECT_TRUE (inkBounds (none.image).isEmpty());
}

// The stored bubble, drawn at 144 x 64, fills exactly that box, with a transparent corner pixel
// and an opaque middle.
TEST (PixelDrawing, StoredBubbleIsABoxWithRoundCorners)
{
    const auto bubble = loadNamedImage ("tutorial_bubble", "png");
    ASSERT_TRUE (bubble.isValid());
    Canvas canvas (200, 100);
    canvas.g.setColour (juce::Colours::black);
    drawBubbleFrame (canvas.g, bubble, 10, 10, 144, 64, false);
    EXPECT_EQ (inkBounds (canvas.image), juce::Rectangle<int> (10, 10, 144, 64));
    EXPECT_EQ (canvas.image.getPixelAt (10, 10).getAlpha(), 0) << "a round corner";
    EXPECT_EQ (canvas.image.getPixelAt (82, 42).getAlpha(), 255) << "a solid middle";
}
