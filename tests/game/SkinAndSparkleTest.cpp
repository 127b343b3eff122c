// The skin file's zoom line, the skins' proportions and the pixel sparkle.

#include "game/paint/PixelDrawing.h"
#include "game/window/SkinCatalogue.h"

#include <gtest/gtest.h>

using namespace morva::game;

// Only 50, 75, 100, 125 and 150 are accepted; anything else gives 0. The word must be lower case
// and followed by whitespace. Spaces around the line, a plus sign, characters after the number and
// CRLF line ends are all tolerated. When several zoom lines appear the last one alone counts, so
// an invalid last line gives 0.
TEST (SkinFile, TheZoomLine)
{
    struct Case { const char* text; int zoom; };
    const Case cases[] {
        { "zoom 50", 50 },        { "zoom 75", 75 },          { "zoom 100", 100 },      { "zoom 125", 125 },
        { "zoom 150", 150 },      { "zoom 80", 0 },           { "zoom abc", 0 },        { "zoom ", 0 },
        { "Zoom 100", 0 },        { "zoom100", 0 },           { "  zoom   100  ", 100 }, { "zoom +75", 75 },
        { "zoom 100x", 100 },     { "zoom -100", 0 },         { "zoom 99999999999999999999", 0 },
        { "last 3\r\nfx 1\r\nzoom 125\r\nsetup 0\r\n", 125 },
        { "zoom 150\nzoom 90\n", 0 },                          // the last zoom line decides
        { "zoom 90\nzoom 150", 150 },
        { "", 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (parseSkinZoom (juce::String::fromUTF8 (c.text)), c.zoom) << "\"" << c.text << "\"";
}

TEST (SkinFile, ReadFromTheDataFolder)
{
    // createTempFile only picks an unused name, and the test turns that path into a folder.
    const auto folder = juce::File::createTempFile ("skins");
    ASSERT_TRUE (folder.createDirectory());

    EXPECT_EQ (readSkinZoom (folder), 0) << "missing file";
    EXPECT_EQ (readSkinZoom ({}), 0) << "no folder";
    folder.getChildFile ("bimsy_skin.txt").replaceWithText ("");
    EXPECT_EQ (readSkinZoom (folder), 0) << "empty file";
    folder.getChildFile ("bimsy_skin.txt").replaceWithText ("last 2\nzoom 75\n");
    EXPECT_EQ (readSkinZoom (folder), 75);

    // A file far larger than any skin file is not read at all.
    folder.getChildFile ("bimsy_skin.txt").replaceWithText (juce::String::repeatedString ("fx 1\n", 4000) + "zoom 75\n");
    // 4000 copies of the five-character line make a 20000-character file, which yields 0 even
    // though it ends with a valid zoom line.
    EXPECT_EQ (readSkinZoom (folder), 0);

    folder.deleteRecursively();
}

TEST (SkinCatalogue, TheLargestSkinBoundsTheWindow)
{
    // Every skin must be wider than the 320-pixel screen and fit within the largest extents. Index
    // -3 must give skin 0's width and index 40 index 6's height, and index 6's picture name
    // carries a 7.
    const auto largest = SkinCatalogue::largestExtents();
    EXPECT_NEAR (largest.width, 661.24, 0.01);
    EXPECT_NEAR (largest.height, 1114.43, 0.01);
    for (int i = 0; i < SkinCatalogue::numSkins; ++i)
    {
        const auto e = SkinCatalogue::extentsOf (i);
        EXPECT_GT (e.width, 320.0);
        EXPECT_LE (e.width, largest.width);
        EXPECT_LE (e.height, largest.height);
    }
    EXPECT_EQ (SkinCatalogue::extentsOf (-3).width, SkinCatalogue::extentsOf (0).width);
    EXPECT_EQ (SkinCatalogue::extentsOf (40).height, SkinCatalogue::extentsOf (6).height);
    EXPECT_STREQ (SkinCatalogue::pictureName (6), "skin7_png");
}

namespace
{
/** The 2 x 2 blocks a sparkle at (20, 20) lights at time t. */
int sparkleBlocks (float t)
{
    // Draws one sparkle on a black 40 x 40 image and counts pixels of the exact sparkle colour. A
    // count that is not a multiple of 4 would mean a partly drawn or blended block.
    juce::Image image (juce::Image::RGB, 40, 40, true);
    {
        juce::Graphics g (image);
        drawPixelSparkle (g, 20, 20, t);
    }
    int lit = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            lit += image.getPixelAt (x, y).getARGB() == 0xfffcfcfcu ? 1 : 0;
    EXPECT_EQ (lit % 4, 0) << "whole blocks at t " << t;
    return lit / 4;
}
} // namespace

TEST (PixelSparkle, GrowsAndShrinksOnceEveryCycle)
{
    // The lit blocks rise from 1 at t = 0 to 9 at t = 0.2 and fall to 0 by 0.4. The sparkle is
    // still dark at 2.0 and lit again at 2.5, and a negative time still lights one block.
    const std::pair<float, int> cases[] { { 0.0f, 1 }, { 0.1f, 5 }, { 0.2f, 9 }, { 0.25f, 5 }, { 0.3f, 1 }, { 0.4f, 0 },
                                          { 2.0f, 0 }, { 2.5f, 5 }, { -0.5f, 1 } };
    for (const auto& [t, blocks] : cases)
        EXPECT_EQ (sparkleBlocks (t), blocks) << "t " << t;
}

TEST (PixelDrawing, SmallHelpers)
{
    // hopCurve rises from 0 to 1 at the midpoint and falls back to 0 at 1; before the start it
    // gives 0.
    EXPECT_EQ (hopCurve (0.0f), 0.0f);
    EXPECT_EQ (hopCurve (0.5f), 1.0f);
    EXPECT_EQ (hopCurve (1.0f), 0.0f);
    EXPECT_EQ (hopCurve (-2.0f), 0.0f);

    struct Case { float x, y; int id; };
    // Button 6 covers x from 48 up to 112 and y from 358 up to 422, a 64-pixel square around (80,
    // 390). So 111.9 is inside, while x = 112 and y = 357 are outside. NaN and huge coordinates
    // hit no button.
    const Case buttons[] { { 80, 390, 6 }, { 48, 358, 6 }, { 111.9f, 421.9f, 6 }, { 112, 390, -1 }, { 128, 390, 5 },
                           { 240, 390, 2 }, { 271, 390, 2 }, { 272, 390, -1 }, { 160, 357, -1 }, { 160, 200, -1 },
                           { std::numeric_limits<float>::quiet_NaN(), 390, -1 }, { 1.0e30f, 1.0e30f, -1 } };
    for (const auto& b : buttons)
        EXPECT_EQ (getSceneButtonAt (b.x, b.y), b.id) << b.x << ", " << b.y;
}
