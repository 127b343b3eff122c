// The drawing primitives the screens share: the pixel disc, the round buttons and their icons,
// the arrows, the small POS mark's rainbow, the vibration row, the time curves, and the demo
// scenes' caption, menu and hand geometry.

#include "ScreenFixture.h"

#include "game/paint/DemoGeometry.h"
#include "game/paint/PixelDrawing.h"
#include "game/paint/RoundButton.h"
#include "game/paint/TimeCurves.h"

#include <gtest/gtest.h>

using namespace morva::game;
using morva::test::Canvas;
using morva::test::countColour;
using morva::test::diffBounds;
using morva::test::inkBounds;

namespace
{
// Draws one round button of the given kind, centred at (40, 40) with 14 as the size the ring check
// builds on, on a fresh 80 x 80 canvas, and returns the picture.
juce::Image button (int kind, bool pressed, const RoundButtonLook& look = {})
{
    Canvas c (80, 80);
    drawRoundButton (c.g, kind, 40, 40, pressed, false, 14, look);
    return c.image;
}

/** The image moved down by dy pixels (what falls off the bottom is lost). */
juce::Image shiftedDown (const juce::Image& image, int dy)
{
    // The output starts cleared, so the top dy rows stay transparent. The loop stops once y + dy
    // reaches the height, which drops the bottom rows.
    juce::Image out (juce::Image::ARGB, image.getWidth(), image.getHeight(), true, juce::SoftwareImageType());
    for (int y = 0; y + dy < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            out.setPixelAt (x, y + dy, image.getPixelAt (x, y));
    return out;
}
} // namespace

// cy 51 has its lowest bit cleared to 50, so the rows run from 22 to 78: 28 rows of 2 pixels, with
// the widest row 56 across. A radius of 0 or below draws nothing.
TEST (PixelDisc, RadiusFourteenIs28RowsWithAWidestRowOf56)
{
    Canvas c (100, 100);
    fillPixelDisc (c.g, 50, 51, 14, 0xff000000);
    const auto ink = inkBounds (c.image);
    EXPECT_EQ (ink.getY(), 50 - 28) << "rows from cy - 28, cy with its lowest bit cleared";
    EXPECT_EQ (ink.getBottom(), 50 + 26 + 2) << "to cy + 26";
    EXPECT_EQ (ink.getHeight(), 28 * 2);
    EXPECT_EQ (ink.getWidth(), 56);

    Canvas none (40, 40);
    fillPixelDisc (none.g, 20, 20, 0, 0xff000000);
    fillPixelDisc (none.g, 20, 20, -3, 0xff000000);
    EXPECT_TRUE (inkBounds (none.image).isEmpty());
}

// For each of these kinds the pressed picture equals the unpressed one moved down 2 pixels, so no
// part of the button, icon or ring, is left behind.
TEST (RoundButton, APressedButtonSitsTwoPixelsLowerWithItsIconAndRing)
{
    const SmallMarkCells cells = morva::test::storedSprites().smallMarkCells();
    for (const int kind : { 1, 2, 3, 5, 6 })
    {
        // Both pictures use the same look, so pressing is the only difference between them.
        const RoundButtonLook look { &cells, 0.37f };
        EXPECT_TRUE (diffBounds (shiftedDown (button (kind, false, look), 2), button (kind, true, look)).isEmpty()) << kind;
    }
}

TEST (RoundButton, EachKindShowsItsIcon)
{
    // Kinds 0 and 7 draw the same picture, and so do 2 and 4. Only the map kind has the 36 orange
    // pixels, and kinds 1 and 6 differ from each other.
    EXPECT_TRUE (diffBounds (button (0, false), button (7, false)).isEmpty()) << "no icon of their own: the plain grid";
    EXPECT_TRUE (diffBounds (button (2, false), button (4, false)).isEmpty()) << "both play";
    const auto map = button (3, false);
    EXPECT_EQ (countColour (map, map.getBounds(), 0xffe8a000), 36) << "the map's first block is orange";
    EXPECT_EQ (countColour (button (0, false), map.getBounds(), 0xffe8a000), 0);
    EXPECT_FALSE (diffBounds (button (1, false), button (6, false)).isEmpty());

    // The friends button: a rainbow ring one big pixel outside its disc, turning with the clock.
    const auto ring = button (5, false, { nullptr, 0.0f });
    // 60 pixels across is a radius of 15 in 2-pixel steps: the disc's 14 plus one for the ring.
    EXPECT_EQ (inkBounds (ring).getWidth(), 2 * 2 * 15) << "radius 14 plus one";
    // A clock of 0.05 against 0 changes the picture, so the ring's colours move with the clock.
    EXPECT_FALSE (diffBounds (ring, button (5, false, { nullptr, 0.05f })).isEmpty());
}

// A mark of 8 rows of 6 cells: rows 0 to 3 light, the rest dark, and the first cell clear. Drawn
// from (3, 1), made even to (2, 0), each cell is 2 x 2, so (4, 0) is row 0, column 1 and (4, 8) is
// row 4.
TEST (ChibiPos, LightCellsClimbTheRainbowWhileTheClockRuns)
{
    SmallMarkCells cells {};
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 6; ++c)
            cells[(size_t) (r * 6 + c)] = r < 4 ? 0xffffffffu : 0xff202020u;
    cells[0] = 0; // a clear cell stays clear

    const auto draw = [&] (float clock) {
        Canvas canvas (20, 20);
        drawChibiPos (canvas.g, cells, 3, 1, 0xff0000ffu, 0xff00ff00u, clock, 0);
        return canvas.image;
    };
    // Made even: from (2, 0); a cell is 2 x 2.
    const auto plain = draw (-1.0f);
    // The clear first cell covers (2, 0) and stays transparent.
    EXPECT_EQ (plain.getPixelAt (2, 0).getAlpha(), 0);
    EXPECT_EQ (plain.getPixelAt (4, 0).getARGB(), 0xff0000ffu) << "no clock: the light colour";
    EXPECT_EQ (plain.getPixelAt (4, 8).getARGB(), 0xff00ff00u) << "dark cells: the dark colour";

    // At clock 0.5, row 0 takes rainbow colour (0 + 10) mod 7 = 3, each row below takes one colour
    // further on, and dark cells keep the dark colour.
    const auto turning = draw (0.5f);
    EXPECT_EQ (turning.getPixelAt (4, 0).getARGB(), rainbowColours[3]) << "row 0: (0 + 10) mod 7";
    EXPECT_EQ (turning.getPixelAt (4, 2).getARGB(), rainbowColours[4]) << "row 1 one colour on";
    EXPECT_EQ (turning.getPixelAt (4, 8).getARGB(), 0xff00ff00u);
}

// The marker at (31, 21) is 7 cells of 2 pixels placed from (24, 20). Its white widest row covers
// 14 x 2 = 28 pixels, and the ink box, x 22 to 40 by y 18 to 30, adds a 2-pixel dark rim around
// it.
TEST (Arrows, SevenCellsWideWithADarkOutline)
{
    Canvas c (60, 60);
    drawDownArrowMarker (c.g, 31, 21, 0);
    // Cells from (24, 20): the wide row white over 14 pixels, the tip 3 rows lower, all in a
    // 2-pixel dark rim.
    EXPECT_EQ (countColour (c.image, { 24, 20, 14, 2 }, 0xffffffff), 28);
    EXPECT_EQ (c.image.getPixelAt (30, 26).getARGB(), 0xffffffffu);
    EXPECT_EQ (inkBounds (c.image), juce::Rectangle<int> (22, 18, 18, 12));

    // The last argument lifts the marker: 1 moves the whole box up 2 pixels.
    Canvas lifted (60, 60);
    drawDownArrowMarker (lifted.g, 31, 21, 1);
    EXPECT_EQ (inkBounds (lifted.image), juce::Rectangle<int> (22, 16, 18, 12));

    // Over a 14-pixel map cell: exactly its width, ending 4 pixels above it.
    Canvas cell (60, 60);
    // Its white part starts at x 20, is exactly 14 wide and ends at y 36.
    drawCellArrow (cell.g, 20, 40, 0);
    // The box around pure white pixels only, so the dark rim is left out.
    const auto white = [&] {
        juce::Rectangle<int> r;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x)
                if (cell.image.getPixelAt (x, y).getARGB() == 0xffffffffu)
                    r = r.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : r.getUnion ({ x, y, 1, 1 });
        return r;
    }();
    EXPECT_EQ (white.getX(), 20);
    EXPECT_EQ (white.getWidth(), 14);
    EXPECT_EQ (white.getBottom(), 40 - 4);
}

// Switched on, it has no dark pixels and shows a light disc and label. Switched off, it shows a
// dark disc and grey details and no light pixels. Pressing moves the whole switch 2 pixels down.
TEST (VibrationSwitch, LitWhenOnAndPressedTwoPixelsLower)
{
    const auto& sprites = morva::test::storedSprites();
    GlyphFont font;
    const auto draw = [&] (bool on, bool pressed) {
        Canvas c;
        drawVibrationSwitch (c.g, font, sprites.bubble(), "Vibration", on, pressed);
        return c.image;
    };
    const auto on = draw (true, false), off = draw (false, false);
    const juce::Rectangle<int> all (0, 0, 320, 480);
    EXPECT_EQ (countColour (on, all, 0xff3c3c3c), 0);
    EXPECT_GT (countColour (on, all, 0xfff2f2f2), 300) << "a light disc and label";
    EXPECT_GT (countColour (off, all, 0xff3c3c3c), 250) << "a dark disc";
    EXPECT_GT (countColour (off, all, 0xff8c8c8c), 40) << "a grey phone, label and OFF";
    EXPECT_EQ (countColour (off, all, 0xfff2f2f2), 0);
    EXPECT_TRUE (diffBounds (shiftedDown (draw (true, false), 2), draw (true, true)).isEmpty());
}

// Curve 1 clamps x to 0..1 and passes it through. At 0.5, curve 2 gives 0.75 and curve 3 gives
// 0.25. Curve 0 returns x as it is, and type 9 at 7 gives 1.
TEST (TimeCurves, AtTheirEdges)
{
    struct Ease { int type; float x, value; };
    for (const auto& c : { Ease { 1, -1.0f, 0.0f }, Ease { 1, 0.5f, 0.5f }, Ease { 1, 2.0f, 1.0f }, Ease { 2, 0.5f, 0.75f },
                           Ease { 2, 1.0f, 1.0f }, Ease { 3, 0.5f, 0.25f }, Ease { 3, 0.0f, 0.0f }, Ease { 0, 0.3f, 0.3f },
                           Ease { 9, 7.0f, 1.0f } })
        EXPECT_FLOAT_EQ (easeValue (c.type, c.x), c.value) << c.type << " at " << c.x;

    // 0 at both ends and outside 0..1, and 1 in the middle.
    for (const auto& [x, v] : { std::pair { 0.0f, 0.0f }, { 0.5f, 1.0f }, { 1.0f, 0.0f }, { -0.1f, 0.0f }, { 1.1f, 0.0f } })
        EXPECT_FLOAT_EQ (hopCurve (x), v) << x;

    // A 6-pixel hop, a pause, a 2-pixel hop, every 2.4 s; nothing the rest of the time.
    struct Hop { float t; int offset; };
    // -1.09 and 1.31 lie 2.4 s apart and both give the 6-pixel hop, which shows the period.
    for (const auto& c : { Hop { -1.2f, 0 }, Hop { -1.09f, 6 }, Hop { -0.97f, 0 }, Hop { -0.89f, 2 }, Hop { 0.0f, 0 },
                           Hop { 1.31f, 6 } })
        EXPECT_EQ (idleHopOffset (c.t), c.offset) << c.t;

    struct Letters { float t; int count; };
    // The counts fit one letter every 0.16 s from 10.92: 11.08 gives 2, and 10.92 + 7 x 0.16 =
    // 12.04 gives all 8. The count holds until 13.3, which clears it.
    for (const auto& c : { Letters { 10.91f, 0 }, Letters { 10.92f, 1 }, Letters { 11.08f, 2 }, Letters { 12.04f, 8 },
                           Letters { 13.29f, 8 }, Letters { 13.3f, 0 } })
        EXPECT_EQ (kingDemoLetterCount (c.t), c.count) << c.t;
}

TEST (DemoGeometry, CaptionsAndTheirMenuRow)
{
    GlyphFont font;
    // A caption is at least 32 wide. "line" and "a" give 36 of advances plus 8, which is 44.
    EXPECT_EQ (getCaptionWidth (font, {}), 32);
    EXPECT_EQ (getCaptionWidth (font, { "I", "" }), 32) << "short lines keep the least width";
    EXPECT_EQ (getCaptionWidth (font, { "line", "a" }), 44) << "36 of advances plus 8";

    // The end caption's second line holds the menu words. With one word there is no second marker
    // and no box to tap, and the row sits at 196 + 80 - 28 = 248.
    DemoState scene;
    SceneCaption end;
    end.isEnd = true;
    end.lines = { "Again?", "Repeat" };
    scene.captions = { end };
    scene.captionWidth = 100;
    const auto one = getDemoMenuLayout (font, scene);
    EXPECT_EQ (one.rowY, 196 + 80 - 28);
    EXPECT_EQ (one.marker2X, -1) << "one word: no second marker";
    EXPECT_EQ (one.againW, 0) << "and no box to tap";

    // Two words give a second marker to the right of the first and a tap box 42 high whose top is
    // 8 above the row. The caption is placed against the title width of 100, which gives x 128.
    scene.captions.back().lines.set (1, "Menu again");
    const auto two = getDemoMenuLayout (font, scene);
    const auto bounds = getCaptionBounds (font, scene.captions.back(), scene.captionWidth);
    EXPECT_EQ (bounds.getX(), 128) << "centred on the title caption's width";
    EXPECT_GT (two.marker2X, one.marker1X);
    EXPECT_GT (two.againW, 16);
    EXPECT_EQ (two.againH, 42);
    EXPECT_EQ (two.againY, two.rowY - 8);

    // Without an end caption, the layout's rowY is 0.
    scene.captions.back().isEnd = false;
    EXPECT_EQ (getDemoMenuLayout (font, scene).rowY, 0) << "no end caption, no menu";

    // getCaptionIndexAt returns the last caption whose time has been reached, a time equal to it
    // included (2.0 gives 1), and -1 before the first. The first moveOnly caption is at index 1.
    std::vector<SceneCaption> timed (3);
    timed[0].time = 1.0f;
    timed[1].time = 2.0f;
    timed[1].moveOnly = true;
    timed[2].time = 4.0f;
    EXPECT_EQ (getCaptionIndexAt (timed, 0.5f), -1);
    EXPECT_EQ (getCaptionIndexAt (timed, 2.0f), 1);
    EXPECT_EQ (getCaptionIndexAt (timed, 9.0f), 2);
    EXPECT_EQ (getFirstMoveOnlyCaption (timed), 1);
}

// Track 1 at 4.1 s is at (68, 250). At 3.9 s it is half way along an eased move from -24 to 68,
// and 0.75 is curve 2's value at 0.5.
TEST (DemoGeometry, TheHandFollowsItsTrack)
{
    float x = -1.0f, y = -1.0f;
    ASSERT_TRUE (getDemoPointerPosition (1, 4.1f, x, y));
    EXPECT_FLOAT_EQ (x, 68.0f);
    EXPECT_FLOAT_EQ (y, 250.0f);
    ASSERT_TRUE (getDemoPointerPosition (1, 3.9f, x, y));
    EXPECT_NEAR (x, -24.0f + 92.0f * 0.75f, 1e-4) << "eased out halfway";

    // The King demo's second hand takes over later.
    ASSERT_TRUE (getDemoPointerPosition (3, 12.0f, x, y));
    EXPECT_FLOAT_EQ (x, 236.0f);
    EXPECT_EQ (getDemoPointerTracks (3).size(), 2u);

    // When no track covers the time, or the demo has none, the call returns false and leaves x and
    // y as they were.
    x = y = 7.0f;
    EXPECT_FALSE (getDemoPointerPosition (1, 2.0f, x, y));
    EXPECT_FALSE (getDemoPointerPosition (9, 5.0f, x, y));
    EXPECT_EQ (x, 7.0f) << "untouched when no track covers the time";
}

// At whole multiples, drawImageScaled gives the same pixels as the framework's nearest-neighbour
// transform, at full and partial opacity. At other sizes, each drawn pixel depends only on its
// place within the sprite, not on where the sprite is drawn, and no ink falls right of x + w.
TEST (StretchedPictures, LookTheSameWhereverTheyAreDrawn)
{
    const auto& sprites = morva::test::storedSprites();
    for (const auto& image : { sprites.castFrame (2, 0, 1), sprites.kingFrame (true), sprites.star (1) })
    {
        // Whole multiples: the framework's own nearest-neighbour stretch, pixel for pixel.
        for (const float opacity : { 1.0f, 0.45f })
        {
            Canvas kept (120, 120), direct (120, 120);
            kept.g.setOpacity (opacity);
            drawImageScaled (kept.g, image, 6, 10, image.getWidth() * 3, image.getHeight() * 3);
            direct.g.setOpacity (opacity);
            direct.g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
            direct.g.drawImageTransformed (image, juce::AffineTransform::scale (3.0f).translated (6.0f, 10.0f));
            EXPECT_TRUE (diffBounds (kept.image, direct.image).isEmpty()) << opacity;
        }

        // Any other size: the same pixels at every place (a moving friend does not shimmer).
        for (const auto& [w, h] : { std::pair { 28, 28 }, std::pair { 23, 17 }, std::pair { 100, 100 } })
        {
            Canvas a (160, 160), b (160, 160);
            drawImageScaled (a.g, image, 3, 5, w, h);
            drawImageScaled (b.g, image, 40, 21, w, h);
            // ASSERT stops at the first differing pixel, so a failing size reports once.
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    ASSERT_EQ (a.image.getPixelAt (3 + x, 5 + y), b.image.getPixelAt (40 + x, 21 + y)) << w << " x " << h;
            EXPECT_EQ (inkBounds (a.image).getRight() <= 3 + w, true);
        }
    }
}
