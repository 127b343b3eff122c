// The stage picture drawn whole: the body bounces over standing feet, closed eyes, the two
// sparkles, the highlighted stage. Probed on the stored picture.

#include "../ScreenFixture.h"

#include "game/map/StagePicture.h"

#include <gtest/gtest.h>

namespace
{
using morva::game::drawStagePicture;
using morva::game::StagePicturePose;
using morva::test::Canvas;
using morva::test::storedSprites;

juce::uint32 pictureColour (int c, int r)
{
    return storedSprites().mapPiece().getPixelAt (c, r).getARGB();
}

juce::Image draw (const StagePicturePose& pose)
{
    Canvas canvas;
    const auto& sprites = storedSprites();
    drawStagePicture (canvas.g, sprites.mapPiece(), sprites.mapPiecePoints(), 20, 4, pose);
    return canvas.image;
}

juce::uint32 at (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y).getARGB();
}
} // namespace

TEST (StagePicture, CentredAndOneCellPerStage)
{
    ASSERT_EQ (storedSprites().mapPiecePoints().size(), 256u);
    EXPECT_EQ (morva::game::getStagePictureLeft (storedSprites().mapPiece()), 20);
    EXPECT_EQ (morva::game::getStagePictureLeft (juce::Image()), 153);

    const auto image = draw ({});
    // The hat's corner cell (7, 1) covers (118, 18)-(131, 31) in its own colour.
    EXPECT_EQ (at (image, 118, 18), pictureColour (7, 1));
    EXPECT_EQ (at (image, 131, 31), pictureColour (7, 1));
    EXPECT_EQ (at (image, 117, 18), 0u);
}

TEST (StagePicture, TheBodyBouncesOverStandingFeet)
{
    const auto still = draw ({});
    StagePicturePose pose;
    pose.bounce = 4;
    const auto up = draw (pose);

    // The face's top edge (row 9, under the hat's brim) rises 4 pixels; a foot cell (row 22)
    // stays; row 19 stretches to close the gap.
    ASSERT_NE (pictureColour (5, 9), pictureColour (5, 8));
    const int faceX = 20 + 14 * 5, faceTop = 4 + 14 * 9;
    EXPECT_EQ (at (up, faceX, faceTop - 4), pictureColour (5, 9));
    EXPECT_EQ (at (still, faceX, faceTop - 4), pictureColour (5, 8));
    const int footX = 20 + 14 * 4, footTop = 4 + 14 * 22;
    EXPECT_EQ (at (up, footX, footTop), at (still, footX, footTop));
    const int legX = 20 + 14 * 6, row19 = 4 + 14 * 19;
    EXPECT_EQ (at (up, legX, row19 - 4), pictureColour (6, 19));
    EXPECT_EQ (at (up, legX, row19 + 13), pictureColour (6, 19));
}

TEST (StagePicture, ClosedEyesSparklesAndTheHighlight)
{
    StagePicturePose pose;
    pose.eyesClosed = true;
    pose.sparkles = { 2, 1 };
    const auto image = draw (pose);

    // An eye takes the skin's colour, with a lid in the eye's colour on its lower row.
    const int eyeX = 20 + 14 * 7;
    EXPECT_EQ (at (image, eyeX + 3, 4 + 14 * 15 + 6), pictureColour (8, 15));
    EXPECT_EQ (at (image, eyeX + 3, 4 + 14 * 16 - 2), pictureColour (7, 15));
    // The first sparkle shows its whole plus, the second only its centre.
    EXPECT_EQ (at (image, 20 + 14 * 17 + 7, 4 + 14 * 3 + 7), pictureColour (16, 2));
    EXPECT_EQ (at (image, 20 + 14 * 2 + 7, 4 + 14 * 20 + 7), pictureColour (2, 20));
    EXPECT_EQ (at (image, 20 + 14 * 3 + 7, 4 + 14 * 20 + 7), 0u);
    // With neither sparkle on, their cells stay empty.
    EXPECT_EQ (at (draw ({}), 20 + 14 * 16 + 7, 4 + 14 * 3 + 7), 0u);

    StagePicturePose lifted;
    lifted.highlightIndex = 0;
    lifted.highlightLift = 10;
    const auto highlighted = draw (lifted);
    const auto first = storedSprites().mapPiecePoints().front();
    const int x = 20 + 14 * first.x, y = 4 + 14 * first.y - 10;
    EXPECT_EQ (at (highlighted, x, y), 0xffffffffu);
    EXPECT_EQ (at (highlighted, x + 6, y + 6), pictureColour (first.x, first.y));
}
