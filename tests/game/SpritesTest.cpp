// The stored pictures, the images derived from them and the pixel typeface.

#include "game/sprites/GameSprites.h"
#include "game/sprites/NamedImages.h"
#include "game/sprites/PixelOps.h"

#include <gtest/gtest.h>

using namespace morva::game;

namespace
{
// Builds a straight, not premultiplied, colour from four channels of 0 to 255.
juce::Colour rgba (int r, int g, int b, int a)
{
    return juce::Colour ((juce::uint8) r, (juce::uint8) g, (juce::uint8) b, (juce::uint8) a);
}

/** A w x 1 ARGB image of the given colours. */
juce::Image row (std::initializer_list<juce::Colour> colours)
{
    // The image starts fully transparent, and each colour fills the next column of its one row.
    juce::Image image (juce::Image::ARGB, (int) colours.size(), 1, true);
    int x = 0;
    for (auto c : colours)
        image.setPixelAt (x++, 0, c);
    return image;
}

/** Channels may move by the rounding of premultiplied storage at low alpha. */
void expectNear (juce::Colour actual, juce::Colour expected, int tolerance, const char* what)
{
    EXPECT_NEAR (actual.getRed(), expected.getRed(), tolerance) << what;
    EXPECT_NEAR (actual.getGreen(), expected.getGreen(), tolerance) << what;
    EXPECT_NEAR (actual.getBlue(), expected.getBlue(), tolerance) << what;
    // Alpha must match exactly; only the colour channels get the tolerance.
    EXPECT_EQ (actual.getAlpha(), expected.getAlpha()) << what;
}
} // namespace

TEST (PixelOps, SilhouetteAndHardAlpha)
{
    auto shadow = row ({ rgba (200, 40, 90, 255), rgba (10, 250, 10, 8), rgba (10, 250, 10, 7), rgba (0, 0, 0, 0) });
    // makeSilhouette turns each pixel of alpha 8 or more into (18, 18, 20) and keeps its alpha.
    // Pixels 0 and 1 change, while the alpha-7 pixel keeps its green.
    makeSilhouette (shadow);
    expectNear (shadow.getPixelAt (0, 0), rgba (18, 18, 20, 255), 0, "opaque");
    // At alpha 8 the premultiplied channels keep only a few levels, hence the tolerance of 16.
    expectNear (shadow.getPixelAt (1, 0), rgba (18, 18, 20, 8), 16, "alpha 8 is above 7");
    EXPECT_EQ (shadow.getPixelAt (2, 0).getAlpha(), 7) << "alpha 7 is left alone";
    EXPECT_GT (shadow.getPixelAt (2, 0).getGreen(), 100);

    auto hard = row ({ rgba (200, 100, 50, 127), rgba (200, 100, 50, 128), rgba (9, 8, 7, 255) });
    // hardenAlpha splits at 128. At 127 the whole pixel is zeroed; at 128 it becomes opaque in its
    // own colour, within the rounding of premultiplied storage.
    hardenAlpha (hard);
    EXPECT_EQ (hard.getPixelAt (0, 0).getARGB(), 0u) << "below 128: fully transparent";
    expectNear (hard.getPixelAt (1, 0), rgba (200, 100, 50, 255), 2, "128 and above: opaque in its colour");
    expectNear (hard.getPixelAt (2, 0), rgba (9, 8, 7, 255), 0, "opaque stays");
}

TEST (PixelOps, MirrorAndUpsideDownMoveEveryPixel)
{
    juce::Image source (juce::Image::ARGB, 3, 2, true);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            source.setPixelAt (x, y, rgba (40 * x + 1, 100 * y + 1, 7, 255));
    source.setPixelAt (2, 1, rgba (255, 0, 0, 90)); // translucent pixels move unchanged too

    const auto mirrored = makeMirroredImage (source);
    const auto flipped = makeUpsideDownImage (source);
    ASSERT_EQ (mirrored.getFormat(), juce::Image::ARGB);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
        {
            // Mirroring sends column x to 2 - x, and flipping sends row y to 1 - y, for each of
            // the six pixels.
            EXPECT_EQ (mirrored.getPixelAt (x, y), source.getPixelAt (2 - x, y)) << x << ", " << y;
            EXPECT_EQ (flipped.getPixelAt (x, y), source.getPixelAt (x, 1 - y)) << x << ", " << y;
        }

    // An image without alpha comes back with it, every pixel opaque.
    juce::Image rgb (juce::Image::RGB, 2, 1, true);
    rgb.setPixelAt (0, 0, rgba (1, 2, 3, 255));
    // The RGB source comes back as ARGB with every pixel opaque, so mirrored x = 1 holds the
    // source colour of x = 0 at alpha 255.
    EXPECT_EQ (makeMirroredImage (rgb).getPixelAt (1, 0), rgba (1, 2, 3, 255));

    EXPECT_FALSE (makeMirroredImage ({}).isValid());
    EXPECT_FALSE (makeUpsideDownImage ({}).isValid());
}

TEST (PixelOps, TheKeyColourGoesWhateverItsAlpha)
{
    auto star = row ({ rgba (255, 255, 255, 128), rgba (254, 255, 255, 255), rgba (255, 255, 255, 255), rgba (0, 90, 200, 255) });
    // Only exact white in the colour channels is cleared, whatever its alpha. The half-transparent
    // white goes, while (254, 255, 255) stays, and each cleared pixel becomes all zero.
    clearKeyColour (star, juce::Colours::white);
    EXPECT_EQ (star.getPixelAt (0, 0).getARGB(), 0u);
    EXPECT_EQ (star.getPixelAt (1, 0), rgba (254, 255, 255, 255));
    EXPECT_EQ (star.getPixelAt (2, 0).getARGB(), 0u);
    EXPECT_EQ (star.getPixelAt (3, 0), rgba (0, 90, 200, 255));

    juce::Image rgb (juce::Image::RGB, 1, 1, true);
    rgb.setPixelAt (0, 0, juce::Colours::white);
    // The RGB image has no alpha to clear, so it must come back converted to ARGB with its white
    // pixel cleared.
    clearKeyColour (rgb, juce::Colours::white);
    EXPECT_EQ (rgb.getFormat(), juce::Image::ARGB);
    EXPECT_EQ (rgb.getPixelAt (0, 0).getARGB(), 0u);
}

TEST (PixelOps, GreyCopies)
{
    // Grey sprite: v = min(230, N(N(0.3 R + 0.59 G + 0.11 B) x 0.55 + 110)).
    const auto source = row ({ rgba (255, 255, 255, 255), rgba (0, 0, 0, 255), rgba (100, 150, 200, 255),
                               rgba (255, 255, 255, 128), rgba (100, 150, 200, 127) });
    const auto sprite = makeGreySprite (source);
    // 255 x 0.55 + 110 = 250.25, which the cap of 230 cuts down.
    expectNear (sprite.getPixelAt (0, 0), rgba (230, 230, 230, 255), 0, "white: 250, capped");
    expectNear (sprite.getPixelAt (1, 0), rgba (110, 110, 110, 255), 0, "black");
    expectNear (sprite.getPixelAt (2, 0), rgba (188, 188, 188, 255), 0, "luma 140.5 rounds to 141, then 187.55 to 188");
    expectNear (sprite.getPixelAt (3, 0), rgba (230, 230, 230, 128), 1, "alpha 128 turns grey, alpha kept");
    EXPECT_EQ (sprite.getPixelAt (4, 0), source.getPixelAt (4, 0)) << "below 128 alpha: unchanged";
    EXPECT_FALSE (makeGreySprite ({}).isValid());

    const auto colours = row ({ rgba (200, 100, 50, 255), rgba (0, 0, 0, 0), rgba (10, 20, 30, 255) });
    // Saturation 0 leaves only the luma, 0.299 x 200 + 0.587 x 100 + 0.114 x 50 = 124.2, which
    // shows as 124. The fully transparent pixel stays all zero.
    const auto grey = adjustImageSaturation (colours, 0.0f);
    expectNear (grey.getPixelAt (0, 0), rgba (124, 124, 124, 255), 0, "luma 124.2");
    EXPECT_EQ (grey.getPixelAt (1, 0).getARGB(), 0u);
    // Saturation 1 must give back every pixel unchanged, the transparent one included.
    const auto same = adjustImageSaturation (colours, 1.0f);
    for (int x = 0; x < 3; ++x)
    {
        EXPECT_EQ (same.getPixelAt (x, 0), colours.getPixelAt (x, 0));
    }
    const auto vivid = adjustImageSaturation (colours, 3.0f);
    // Saturation 3 moves each channel three times as far from the luma. Red becomes 124.2 + 3 x
    // 75.8 = 351.6, clamped to 255, and blue becomes 124.2 - 3 x 74.2, which is below zero and
    // clamped to 0.
    expectNear (vivid.getPixelAt (0, 0), rgba (255, 51, 0, 255), 0, "pushed away from the luma and clamped");
}

TEST (PixelOps, ScaledPortraitsKeepTheirProportions)
{
    const juce::Image portrait (juce::Image::ARGB, 80, 60, true);
    // The width follows the new height: 80 x 44 / 60 = 58.67, and 58 is expected, so the fraction
    // is dropped. A 1 x 500 image keeps width 1 instead of shrinking to 0, and an empty image
    // gives an invalid one.
    const auto small = scaleToHeight (portrait, 44);
    EXPECT_EQ (small.getWidth(), 58);
    EXPECT_EQ (small.getHeight(), 44);
    EXPECT_EQ (scaleToHeight (juce::Image (juce::Image::ARGB, 1, 500, true), 44).getWidth(), 1);
    EXPECT_FALSE (scaleToHeight ({}, 44).isValid());
}

TEST (NamedImages, OnlyStoredNamesAreFetched)
{
    // A picture is fetched only when both name and extension match a stored entry and the stored
    // data decodes as an image.
    EXPECT_FALSE (loadNamedImage ("no_such_sprite", "png").isValid());
    EXPECT_FALSE (loadNamedImage ("rumbo_front1", "png").isValid()) << "stored as a GIF, not a PNG";
    EXPECT_FALSE (loadNamedImage ("hime_scenes", "txt").isValid()) << "stored, but no picture";

    const auto gif = loadNamedImage ("rumbo_front1", "gif");
    ASSERT_TRUE (gif.isValid());
    EXPECT_EQ (gif.getWidth(), 16);
    EXPECT_TRUE (loadNamedImage ("share_color", "jpg").isValid());
}

TEST (GameSprites, EveryPictureLoadsWithItsDerivedCopies)
{
    GameSprites sprites;
    sprites.load();

    int missing = 0;
    // Counts each missing picture and reports it by name, so one run lists every gap instead of
    // stopping at the first.
    const auto check = [&missing] (const juce::Image& image, const juce::String& what)
    {
        if (! image.isValid())
        {
            ++missing;
            ADD_FAILURE() << what << " is missing";
        }
    };
    for (int k = 0; k < GameSprites::castKinds; ++k)
    {
        for (int d = 0; d < GameSprites::directions; ++d)
            for (int f = 0; f < GameSprites::walkFrames; ++f)
                check (sprites.castFrame (k, d, f), juce::String (GameSprites::castId (k)) + " frame");
        check (sprites.castPortrait (k), "portrait");
        check (sprites.castPortraitSmall (k), "small portrait");
        check (sprites.castGreyImage (k), "grey image");
        check (sprites.castGreyFrame (k, 1), "grey frame");
        // Every kind's small portrait must be exactly 44 pixels high.
        EXPECT_EQ (sprites.castPortraitSmall (k).getHeight(), 44);
    }
    for (int i = 0; i < GameSprites::numChaserFrames; ++i)
        check (sprites.chaserFrame (i), "chaser");
    for (int i = 0; i < GameSprites::numStackFrames; ++i)
        check (sprites.stackFrame (i), "stack");
    for (int i = 0; i < 5; ++i)
        check (sprites.stackFlipFrame (i), "flip");
    for (int i = 0; i < 7; ++i)
        check (sprites.sproutFrame (i), "sprout");
    for (int i = 0; i < 6; ++i)
    {
        check (sprites.dustFrame (i, false), "dust");
        check (sprites.dustFrame (i, true), "mirrored dust");
    }
    for (const auto& image : { sprites.kingFrame (false), sprites.kingFrame (true), sprites.peek(), sprites.crown(), sprites.heroine (0),
                               sprites.heroine (1), sprites.smallMarkWhite(), sprites.bubble(), sprites.smallMark (2), sprites.medal (3),
                               sprites.mapPiece(), sprites.mapPieceGrey(), sprites.star (0), sprites.star (2), sprites.logoClean(),
                               sprites.logoGrey(), sprites.logoPlain(), sprites.shareBackground (0), sprites.shareBackground (1) })
        check (image, "a picture");
    EXPECT_EQ (missing, 0);
    EXPECT_NE (sprites.pixelTypeface(), nullptr);
    EXPECT_FALSE (sprites.mapPiecePoints().empty());

    // Chasers are dark shapes; the held stack's mirrored copy is the mirror image.
    const auto chaser = sprites.chaserFrame (GameSprites::chaserWalk1);
    // Every pixel above alpha 127 in a chaser frame must be exactly (18, 18, 20), the colour
    // makeSilhouette gives.
    for (int y = 0; y < chaser.getHeight(); ++y)
        for (int x = 0; x < chaser.getWidth(); ++x)
            if (const auto c = chaser.getPixelAt (x, y); c.getAlpha() > 127)
            {
                ASSERT_TRUE (c.getRed() == 18 && c.getGreen() == 18 && c.getBlue() == 20) << x << ", " << y;
            }
    const auto held = sprites.stackFrame (GameSprites::stackHeld), heldMirrored = sprites.stackFrame (GameSprites::stackHeldMirrored);
    // In the middle row, the mirrored copy's left edge must equal the original's right edge.
    EXPECT_EQ (heldMirrored.getPixelAt (0, held.getHeight() / 2), held.getPixelAt (held.getWidth() - 1, held.getHeight() / 2));

    // Faded copies exist only while the world has lost its colours.
    EXPECT_FALSE (sprites.fadedCastFrame (0, 0, 0).isValid());
    sprites.makeFadedCastFrames (0.0f);
    EXPECT_TRUE (sprites.fadedCastFrame (7, 3, 1).isValid());
    sprites.makeFadedCastFrames (1.0f);
    EXPECT_FALSE (sprites.fadedCastFrame (7, 3, 1).isValid());
}
