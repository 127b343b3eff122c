// The pictures the shows make from the stored ones: the spinning medal's frames and the turned
// sprites with their cache, whose keys keep every field apart, negative angles included.

#include "ScreenFixture.h"

#include "game/sprites/ShowSprites.h"

#include <gtest/gtest.h>

namespace
{
using namespace morva::game;
using morva::test::storedSprites;

// Counts only fully opaque pixels; any alpha below 255 is left out.
int countOpaque (const juce::Image& image)
{
    int n = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            n += image.getPixelAt (x, y).getAlpha() == 255 ? 1 : 0;
    return n;
}

// Scans row by row from the top left and returns the first fully opaque pixel, or a default colour
// when there is none.
juce::Colour firstOpaque (const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() == 255)
                return image.getPixelAt (x, y);
    return {};
}

/** An "L" of opaque pixels in a 6 x 8 sprite: a column of 8 and a foot of 3 more. */
juce::Image makeL (juce::Colour colour)
{
    // Column x = 1 gives 8 pixels and the foot at y = 7, x = 2 to 4, gives 3 more, so the L has 11
    // opaque pixels on a transparent ground.
    juce::Image image (juce::Image::ARGB, 6, 8, true, juce::SoftwareImageType());
    for (int y = 0; y < 8; ++y)
        image.setPixelAt (1, y, colour);
    for (int x = 2; x < 5; ++x)
        image.setPixelAt (x, 7, colour);
    return image;
}
} // namespace

TEST (SpinFrames, WidthsOfTheSmallAndTheBigMedal)
{
    const auto& sprites = storedSprites();
    struct Expected
    {
        int width, height;
    };
    // Frames 0 to 4 are 14 pixels high and frames 5 to 9 are 56. Within each medal the width
    // shrinks as it turns edge on. Frame 0 holds 37 source pixels as 2 x 2 blocks, which is 148
    // opaque pixels.
    const std::vector<Expected> frames { { 14, 14 }, { 10, 14 }, { 6, 14 }, { 2, 14 }, { 2, 14 },
                                         { 56, 56 }, { 44, 56 }, { 28, 56 }, { 12, 56 }, { 4, 56 } };
    for (int i = 0; i < 10; ++i)
    {
        const auto frame = sprites.spinFrame (i);
        ASSERT_TRUE (frame.isValid()) << i;
        EXPECT_EQ (frame.getWidth(), frames[(size_t) i].width) << i;
        EXPECT_EQ (frame.getHeight(), frames[(size_t) i].height) << i;
    }
    EXPECT_EQ (countOpaque (sprites.spinFrame (0)), 4 * 37) << "the whole 37-pixel medal in 2 x 2 blocks";
}

TEST (SpinFrames, EdgeOnTheMedalIsAnOrangeBarAndOtherwiseItsColumnsSqueezed)
{
    const auto gold = storedSprites().medal (GameSprites::medalGold);
    ASSERT_TRUE (gold.isValid());
    for (const int width : { 1, 2 })
        for (const auto& [source, size] : { std::pair { makeMedalPixelImage(), 7 }, std::pair { gold, 28 } })
        {
            // At width w the bar is 2w columns of 2 x size - 4 rows. For the size-7 medal at width
            // 1 that is 2 x 10 = 20 opaque pixels, with the two top rows left clear.
            const auto bar = makeSpinFrame (source, size, width);
            EXPECT_EQ (countOpaque (bar), 2 * width * (2 * size - 4)) << size << " at width " << width;
            EXPECT_EQ (bar.getPixelAt (0, 2).getARGB(), 0xffb56b00u);
            EXPECT_EQ (bar.getPixelAt (0, 1).getAlpha(), 0) << "the rims stay clear";
        }

    // At full width every opaque source pixel is one 2 x 2 block; at half width every second column.
    const auto whole = makeSpinFrame (gold, 28, 28), half = makeSpinFrame (gold, 28, 14);
    for (int r = 0; r < 28; r += 3)
        for (int c = 0; c < 28; ++c)
        {
            const auto pixel = gold.getPixelAt (c, r);
            // Source pixels at alpha 128 or above must come out opaque in their own colour. For
            // weaker ones only the alpha byte is compared, through the mask, and it must be zero.
            const auto expected = pixel.getAlpha() >= 128 ? pixel.withAlpha ((juce::uint8) 255).getARGB() : 0u;
            // Source pixel (c, r) becomes the block at columns 2c to 2c + 1 and rows 2r to 2r + 1;
            // the test checks that block's lower right pixel.
            EXPECT_EQ (whole.getPixelAt (2 * c + 1, 2 * r + 1).getARGB() & (expected == 0 ? 0xff000000u : 0xffffffffu), expected)
                << c << ", " << r;
            if (c % 2 == 1)
            {
                // The half-width frame keeps the odd source columns: half column c - 1 equals
                // whole column 2c. For c = 3, source column 3 lands at half x = 2.
                EXPECT_EQ (half.getPixelAt (c - 1, 2 * r).getARGB(), whole.getPixelAt (2 * c, 2 * r).getARGB()) << c << ", " << r;
            }
        }
}

TEST (RotatedSprites, KeysKeepTheIdTheScaleAndTheAngleApart)
{
    struct Case
    {
        int id, scale, angle, keptAngle;
    };
    for (const auto& c : { Case { 0, 2, 0, 0 }, Case { 3, 14, -45, 315 }, Case { 4, 12, -30, 330 }, Case { 1, 8, -15, 345 },
                           Case { 2, 2, 360, 0 }, Case { 2, 2, 405, 45 }, Case { 0x7fffffff, 0xffff, -1, 359 } })
    {
        // The key holds the id from bit 32 up, the scale in bits 16 to 31, and the angle, reduced
        // into 0 to 359, in the low 16 bits. So -45 becomes 315 and 405 becomes 45. Even at angle
        // -1, the largest id and scale come back whole.
        const auto key = RotatedSpriteCache::makeKey (c.id, c.scale, c.angle);
        EXPECT_EQ (key >> 32, (std::uint64_t) c.id) << c.id << " " << c.scale << " " << c.angle;
        EXPECT_EQ ((key >> 16) & 0xffffu, (std::uint64_t) c.scale) << c.id << " " << c.scale << " " << c.angle;
        EXPECT_EQ (key & 0xffffu, (std::uint64_t) c.keptAngle) << c.id << " " << c.scale << " " << c.angle;
    }
    EXPECT_EQ (RotatedSpriteCache::makeKey (1, 2, -45), RotatedSpriteCache::makeKey (1, 2, 315));
}

TEST (RotatedSprites, TheCacheNeverShowsOneSpriteForAnother)
{
    // A negative angle once spilled into the id and the scale, so that the heroine turned -15
    // degrees came back as whichever sprite was cached under the wiped key.
    RotatedSpriteCache cache;
    // Two sprites of the same shape in different colours go under ids 0 and 1, plus a third entry
    // at scale 4. Three angles times three id and scale pairs make nine entries.
    const auto red = makeL (juce::Colours::red), blue = makeL (juce::Colours::blue);
    for (const int angle : { -45, -30, -15 })
    {
        const auto a = cache.get (red, 0, 2, angle), b = cache.get (blue, 1, 2, angle), c = cache.get (blue, 1, 4, angle);
        EXPECT_EQ (countOpaque (a), countOpaque (b)) << angle;
        EXPECT_EQ (firstOpaque (a), juce::Colours::red) << angle;
        EXPECT_EQ (firstOpaque (b), juce::Colours::blue) << angle;
        EXPECT_GT (c.getWidth(), b.getWidth()) << angle;
    }
    EXPECT_EQ (cache.size(), 9u);
    cache.get (blue, 1, 2, 315);
    EXPECT_EQ (cache.size(), 9u) << "-45 and 315 degrees are one picture";
}

TEST (RotatedSprites, TurningKeepsTheSpritesPixels)
{
    const auto l = makeL (juce::Colours::green);
    const auto upright = makeRotatedSprite (l, 2, 0);
    EXPECT_EQ (countOpaque (upright), 11) << "at scale 2 one sprite pixel is one picture pixel";
    // A quarter turn must neither lose nor add pixels: still 11.
    EXPECT_EQ (countOpaque (makeRotatedSprite (l, 2, 90)), 11);
    EXPECT_EQ (countOpaque (makeRotatedSprite (l, 4, 0)), 44) << "at scale 4 it is 2 x 2";

    // A half turn puts the foot of the L at the top.
    const auto turned = makeRotatedSprite (l, 2, 180);
    // The loop uses the width for both sides, so it takes the turned picture as square. It counts
    // opaque pixels above and below the middle row, and the foot's three extra pixels tip the
    // balance to the top.
    const int side = turned.getWidth();
    int topHalf = 0, bottomHalf = 0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if (turned.getPixelAt (x, y).getAlpha() == 255)
                (y < side / 2 ? topHalf : bottomHalf)++;
    EXPECT_GT (topHalf, bottomHalf);
    // An empty source gives an invalid picture, not an empty one.
    EXPECT_FALSE (makeRotatedSprite ({}, 2, 30).isValid());
}
