// The stored pictures as the game's painters read them: decoded from the named resources with
// the framework's image formats, then held against what each painter relies on.
#include "ui/look/NamedResources.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace
{
juce::Image loadStored (const char* name)
{
    int size = 0;
    const char* data = getNamedResource (name, size);
    if (data == nullptr)
        return {};
    return juce::ImageFileFormat::loadFrom (data, (size_t) size);
}

bool opaque (juce::Colour c) { return c.getAlpha() == 255; }

std::uint32_t argb (juce::Colour c) { return c.getARGB(); }

const char* const castIds[] { "rumbo", "pidge", "mossa", "tesk", "vonny", "quib", "zarra", "kelp" };
const char* const directions[] { "front", "back", "left", "right" };
} // namespace

TEST (GameArt, CastFramesStandOnClearGroundAndWalk)
{
    for (const auto* id : castIds)
    {
        for (const auto* direction : directions)
        {
            juce::Image frames[2];
            for (int f = 0; f < 2; ++f)
            {
                const auto name = juce::String (id) + "_" + direction + juce::String (f + 1) + "_gif";
                SCOPED_TRACE (name);
                frames[f] = loadStored (name.toRawUTF8());
                ASSERT_TRUE (frames[f].isValid());
                ASSERT_EQ (frames[f].getBounds(), juce::Rectangle<int> (16, 16));

                int figure = 0, clear = 0;
                for (int y = 0; y < 16; ++y)
                    for (int x = 0; x < 16; ++x)
                        (frames[f].getPixelAt (x, y).getAlpha() >= 128 ? figure : clear) += 1;

                EXPECT_EQ (frames[f].getPixelAt (0, 0).getAlpha(), 0) << "the background is transparent";
                EXPECT_EQ (frames[f].getPixelAt (15, 0).getAlpha(), 0);
                EXPECT_GE (figure, 40) << "a figure, not a speck";
                EXPECT_GE (clear, 64);
            }

            int differing = 0;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x)
                    if (frames[0].getPixelAt (x, y) != frames[1].getPixelAt (x, y))
                        ++differing;
            EXPECT_GT (differing, 0) << id << " " << direction << ": the two walking frames differ";
        }
    }
}

TEST (GameArt, MapPictureHoldsTheStagesAndTheFigure)
{
    const auto map = loadStored ("map_pos_seisou_png");
    ASSERT_EQ (map.getBounds(), juce::Rectangle<int> (20, 26));

    // The stage cells: every fully opaque pixel, row by row; 256 of them, all in rows 1 to 23.
    int cells = 0;
    for (int y = 0; y < 26; ++y)
        for (int x = 0; x < 20; ++x)
            if (opaque (map.getPixelAt (x, y)))
            {
                ++cells;
                EXPECT_TRUE (y >= 1 && y <= 23) << x << ", " << y;
            }
    EXPECT_EQ (cells, 256);

    // Two sparkles: pluses whose arms share the colour just above their centre.
    for (const auto centre : { juce::Point<int> (16, 3), juce::Point<int> (2, 20) })
    {
        const auto arm = map.getPixelAt (centre.x, centre.y - 1);
        EXPECT_TRUE (opaque (map.getPixelAt (centre.x, centre.y)));
        EXPECT_NE (argb (arm), argb (map.getPixelAt (centre.x, centre.y))) << "the centre stands out";
        for (const auto d : { juce::Point<int> (0, 1), juce::Point<int> (-1, 0), juce::Point<int> (1, 0) })
            EXPECT_EQ (argb (map.getPixelAt (centre.x + d.x, centre.y + d.y)), argb (arm));
    }

    // The face: four eye cells of one colour, the skin beside the left eye another (the closed
    // eyes are painted in the skin colour, so they must differ).
    const auto eye = map.getPixelAt (7, 15);
    const auto skin = map.getPixelAt (8, 15);
    EXPECT_TRUE (opaque (eye) && opaque (skin));
    EXPECT_NE (argb (eye), argb (skin));
    for (const auto p : { juce::Point<int> (7, 16), juce::Point<int> (12, 15), juce::Point<int> (12, 16) })
        EXPECT_EQ (argb (map.getPixelAt (p.x, p.y)), argb (eye));

    // The feet stand on rows 20 and below, the figure's body reaches row 19 above them.
    int feet = 0, row19 = 0;
    for (int x = 0; x < 20; ++x)
    {
        feet += opaque (map.getPixelAt (x, 22)) ? 1 : 0;
        row19 += opaque (map.getPixelAt (x, 19)) ? 1 : 0;
    }
    EXPECT_GT (feet, 0);
    EXPECT_GT (row19, 0);

    // A cleared stage shows its colour over the unlit cell colour: no stage may look unlit.
    for (int y = 0; y < 26; ++y)
        for (int x = 0; x < 20; ++x)
            if (opaque (map.getPixelAt (x, y)))
            {
                const auto c = map.getPixelAt (x, y);
                EXPECT_GT (std::abs (c.getRed() - 0x10) + std::abs (c.getGreen() - 0x10) + std::abs (c.getBlue() - 0x14), 60)
                    << x << ", " << y;
            }
}

TEST (GameArt, SmallMarkRegionHasLightAndDarkCells)
{
    // The small POS mark is sampled from the 6 x 8 cells at (5, 4) of poschibi_white: cells of
    // alpha 0x80 or more count, light ones (brightness above 0.5) take the mark's colour, dark
    // ones the second colour.
    const auto mark = loadStored ("poschibi_white_png");
    ASSERT_EQ (mark.getBounds(), juce::Rectangle<int> (16, 16));

    int light = 0, dark = 0;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 6; ++c)
        {
            const auto p = mark.getPixelAt (5 + c, 4 + r);
            if (p.getAlpha() < 0x80)
                continue;
            (p.getBrightness() > 0.5f ? light : dark) += 1;
        }
    EXPECT_GE (light, 30) << "the mark's body";
    EXPECT_GT (dark, 0) << "its eyes";
    EXPECT_GT (light, dark);

    int outside = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if ((x < 5 || x > 10 || y < 4 || y > 11) && mark.getPixelAt (x, y).getAlpha() != 0)
                ++outside;
    EXPECT_EQ (outside, 0) << "nothing outside the sampled cells";
}

TEST (GameArt, KingSpriteHasTheColourClassesOfItsFlash)
{
    for (const auto* name : { "pos_king_ground_png", "pos_king_air_png" })
    {
        SCOPED_TRACE (name);
        const auto king = loadStored (name);
        ASSERT_EQ (king.getBounds(), juce::Rectangle<int> (16, 20));

        int green = 0, red = 0, other = 0, light = 0, dark = 0, head = 0, body = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 16; ++x)
            {
                const auto c = king.getPixelAt (x, y);
                if (c.getAlpha() == 0)
                    continue;
                (y <= 8 ? head : body) += 1;
                if (c.getGreen() > 160 && c.getRed() < 96)
                    ++green;
                else if (c.getRed() > 192 && c.getGreen() < 128)
                    ++red;
                else
                    ++other;
                // The charge rainbow fills the light pixels; the outline keeps its colour.
                const int brightest = juce::jmax (c.getRed(), c.getGreen(), c.getBlue());
                (brightest >= 0.75 * 255 ? light : dark) += 1;
            }
        EXPECT_GT (green, 4);
        EXPECT_GT (red, 2);
        EXPECT_GT (other, green + red);
        EXPECT_GT (light, 60);
        EXPECT_GT (dark, 30);
        EXPECT_GT (head, 40) << "rows 0 to 8: crown and head, squashed strip by strip in the bonus show";
        EXPECT_GT (body, 60);
    }
}

TEST (GameArt, TitleLogoHasEveryPixelClassOfItsEffects)
{
    // The title's rainbow runs along dark edge pixels and sweeps over coloured ones; the
    // near-white shine stays.
    const auto logo = loadStored ("bimsy_logo_clean_png");
    ASSERT_EQ (logo.getBounds(), juce::Rectangle<int> (138, 55));

    auto kind = [&] (int x, int y)
    {
        if (! logo.getBounds().contains (x, y))
            return 0;
        const auto c = logo.getPixelAt (x, y);
        const int sum = c.getRed() + c.getGreen() + c.getBlue();
        return c.getAlpha() < 128 ? 0 : sum < 90 ? 1 : sum >= 760 ? 3 : 2;
    };

    std::map<int, int> counts;
    int darkEdge = 0;
    for (int y = 0; y < 55; ++y)
        for (int x = 0; x < 138; ++x)
        {
            const int k = kind (x, y);
            ++counts[k];
            if (k == 1 && (kind (x - 1, y) == 0 || kind (x + 1, y) == 0 || kind (x, y - 1) == 0 || kind (x, y + 1) == 0))
                ++darkEdge;
        }
    EXPECT_GT (counts[0], 1000);
    EXPECT_GT (counts[2], 500);
    EXPECT_GT (counts[3], 40);
    EXPECT_GT (darkEdge, 200);
}

TEST (GameArt, BubbleCutsIntoNineSlices)
{
    // Corners of 8 x 8 are drawn as they are; the edges between are stretched, so every row of
    // the middle columns and every column of the middle rows must be uniform.
    const auto bubble = loadStored ("tutorial_bubble_png");
    ASSERT_EQ (bubble.getBounds(), juce::Rectangle<int> (144, 32));

    for (int y = 0; y < 32; ++y)
        for (int x = 9; x < 136; ++x)
            ASSERT_EQ (argb (bubble.getPixelAt (x, y)), argb (bubble.getPixelAt (8, y))) << x << ", " << y;
    for (int x = 0; x < 144; ++x)
        for (int y = 9; y < 24; ++y)
            ASSERT_EQ (argb (bubble.getPixelAt (x, y)), argb (bubble.getPixelAt (x, 8))) << x << ", " << y;

    EXPECT_EQ (bubble.getPixelAt (0, 0).getAlpha(), 0) << "rounded corners";
    EXPECT_EQ (bubble.getPixelAt (143, 31).getAlpha(), 0);
    EXPECT_EQ (argb (bubble.getPixelAt (72, 16)), 0xff000000u) << "a black bubble, tinted through its alpha";
}

TEST (GameArt, SharePhotosAreOneSceneInColourAndInLines)
{
    const auto colour = loadStored ("share_color_jpg");
    const auto lines = loadStored ("share_line_jpg");
    ASSERT_EQ (colour.getBounds(), juce::Rectangle<int> (1280, 816));
    ASSERT_EQ (lines.getBounds(), juce::Rectangle<int> (1280, 816));

    int vivid = 0, grey = 0, ink = 0, agree = 0, samples = 0;
    for (int y = 2; y < 816; y += 7)
        for (int x = 3; x < 1280; x += 7)
        {
            const auto c = colour.getPixelAt (x, y);
            const auto l = lines.getPixelAt (x, y);
            ++samples;
            vivid += c.getSaturation() > 0.3f ? 1 : 0;
            grey += l.getSaturation() < 0.15f ? 1 : 0;
            const bool lineInk = l.getBrightness() < 0.5f;
            ink += lineInk ? 1 : 0;
            // Ink in the line art lies where the colour photo has its dark outlines.
            if (lineInk)
                agree += c.getBrightness() < 0.5f ? 1 : 0;
        }
    EXPECT_GT (vivid, samples / 2) << "a colour photo";
    EXPECT_GT (grey, samples * 95 / 100) << "line art in ink on paper";
    EXPECT_GT (ink, samples / 100);
    EXPECT_LT (ink, samples / 4);
    EXPECT_GT (agree, ink * 8 / 10);
}
