// The first size and place of the game window on a display, and the shape it keeps while the
// user resizes it.

#include "game/screen/ScreenLayout.h"
#include "game/window/BareConstrainer.h"
#include "game/window/WindowFit.h"

#include <gtest/gtest.h>

using morva::game::BareConstrainer;
using morva::game::DisplayInfo;
using morva::game::fitRectOnDisplay;
using morva::game::ScreenLayout;
using Rect = juce::Rectangle<int>;

namespace
{
/** One display whose user area leaves a 40-pixel panel at the bottom. */
std::vector<DisplayInfo> oneDisplay (int userWidth, int userHeight, double scale = 1.0)
{
    return { { { 0, 0, userWidth, userHeight + 40 }, { 0, 0, userWidth, userHeight }, scale, true } };
}

/** True when a window of this content size shows the game screen at 2:3 beside its strip,
    with nothing left over: the size the constrainer must keep. */
bool hasGameShape (int width, int height)
{
    const ScreenLayout layout (width, height);
    const auto screen = layout.getScreenRect();
    return screen.getX() == 0 && screen.getY() == 0 && screen.getHeight() == height
        && screen.getWidth() + layout.getStripWidth() == width && std::abs (screen.getWidth() * 3 - height * 2) <= 2;
}
} // namespace

TEST (WindowFit, TheFirstGameScreenOnADisplay)
{
    const Rect editor { 400, 200, 980, 845 };
    struct Case
    {
        const char* what;
        std::vector<DisplayInfo> displays;
        Rect area;
        int zoomPercent;
        int width, height;
    };
    const Case cases[] {
        // The tallest skin needs 1116 pixels at zoom 1, skin 0 fits: zoom 1.
        { "1920 x 1040", oneDisplay (1920, 1040), editor, 0, 320, 480 },
        // 1.5 is a whole number of device pixels, but skin 0 needs 1419 pixels at 1.5.
        { "1920 x 1040, zoom 150 %", oneDisplay (1920, 1040), editor, 150, 320, 480 },
        { "1920 x 1040, zoom 50 %", oneDisplay (1920, 1040), editor, 50, 160, 240 },
        { "1920 x 1040, zoom 80 % is no step", oneDisplay (1920, 1040), editor, 80, 320, 480 },
        // No skin fits; the screen alone fits at 1 (1.5 would need 772 pixels of height).
        { "1366 x 728", oneDisplay (1366, 728), editor, 0, 320, 480 },
        { "1366 x 728, zoom 150 % needs a skin", oneDisplay (1366, 728), editor, 150, 320, 480 },
        // Steps of 0.4 device pixels: 0.4, 0.8, 1.2 ...
        { "1366 x 728 at scale 1.25", oneDisplay (1366, 728, 1.25), editor, 0, 384, 576 },
        { "600 x 300 at scale 1.25: never below 0.5", oneDisplay (600, 300, 1.25), { 0, 0, 300, 200 }, 0, 160, 240 },
        { "the whole skin set fits a tall display", oneDisplay (2560, 2008), editor, 0, 480, 720 },
        // Without a display list: a 1280 x 800 one, where the screen alone fits at 1.5.
        { "no display", {}, editor, 0, 480, 720 },
    };

    for (const auto& c : cases)
    {
        const auto r = fitRectOnDisplay (c.area, c.zoomPercent, 0, c.displays);
        EXPECT_EQ (r.getWidth(), c.width) << c.what;
        EXPECT_EQ (r.getHeight(), c.height) << c.what;
    }

    // Centred on the editor when there is room.
    const auto r = fitRectOnDisplay (editor, 0, 0, oneDisplay (1920, 1040));
    EXPECT_LE (std::abs (r.getCentreX() - editor.getCentreX()), 1);
    EXPECT_LE (std::abs (r.getCentreY() - editor.getCentreY()), 1);
}

TEST (WindowFit, TheScreenStaysInsideTheUserArea)
{
    // A second display to the right, with a panel on top.
    const std::vector<DisplayInfo> displays {
        { { 0, 0, 1920, 1080 }, { 0, 0, 1920, 1040 }, 1.0, true },
        { { 1920, 0, 1600, 900 }, { 1920, 30, 1600, 870 }, 1.0, false },
    };

    struct Case { const char* what; Rect area; Rect user; };
    const Case cases[] {
        { "partly off the top left", { -500, -300, 980, 845 }, displays[0].userArea },
        { "partly off the bottom right", { 3000, 600, 980, 845 }, displays[1].userArea },
        { "on the second display", { 2200, 100, 980, 845 }, displays[1].userArea },
        { "no editor area: the main display", {}, displays[0].userArea },
    };
    for (const auto& c : cases)
    {
        const auto r = fitRectOnDisplay (c.area, 0, 0, displays);
        EXPECT_GE (r.getX(), c.user.getX() + 44) << c.what;
        EXPECT_LE (r.getRight(), c.user.getRight() - 44) << c.what;
        EXPECT_GE (r.getY(), c.user.getY() + 34) << c.what;
        EXPECT_LE (r.getBottom(), c.user.getBottom()) << c.what;
    }

    const auto centred = fitRectOnDisplay ({}, 0, 0, displays);
    EXPECT_LE (std::abs (centred.getCentreX() - displays[0].userArea.getCentreX()), 1);
}

TEST (WindowFit, ResizingKeepsTheGameShape)
{
    BareConstrainer constrainer;
    constrainer.setMinimumContentHeight (240);
    const Rect previous { 100, 100, 352, 480 };

    struct Drag
    {
        const char* what;
        Rect bounds;
        bool top, left, bottom, right;
        Rect limits;
    };
    const Drag drags[] {
        { "bottom edge", { 100, 100, 352, 700 }, false, false, true, false, {} },
        { "right edge", { 100, 100, 600, 480 }, false, false, false, true, {} },
        { "top-left corner", { 50, 20, 402, 560 }, true, true, false, false, {} },
        { "bottom-right corner, wider than tall", { 100, 100, 800, 500 }, false, false, true, true, {} },
        { "bottom edge up to nothing", { 100, 100, 352, 20 }, false, false, true, false, {} },
        { "bottom edge past the limits", { 100, 100, 352, 2000 }, false, false, true, false, { 0, 0, 1500, 900 } },
        { "a move", { 300, 300, 352, 480 }, false, false, false, false, {} },
    };

    for (const auto& d : drags)
    {
        auto b = d.bounds;
        constrainer.checkBounds (b, previous, d.limits, d.top, d.left, d.bottom, d.right);
        EXPECT_TRUE (hasGameShape (b.getWidth(), b.getHeight())) << d.what << ": " << b.toString();
        EXPECT_GE (b.getHeight(), 240) << d.what;
        if (! d.limits.isEmpty())
        {
            EXPECT_LE (b.getHeight(), d.limits.getHeight()) << d.what;
        }

        if (d.bottom && ! d.left && ! d.right && d.bounds.getHeight() >= 240 && d.limits.isEmpty())
        {
            EXPECT_EQ (b.getHeight(), d.bounds.getHeight()) << d.what << ": the height follows the pointer";
        }
        if (d.right && ! d.bottom)
        {
            EXPECT_LE (std::abs (b.getWidth() - d.bounds.getWidth()), 2) << d.what << ": the width follows the pointer";
        }
        if (d.top && d.left)
        {
            EXPECT_EQ (b.getBottomRight(), previous.getBottomRight()) << d.what << ": the opposite corner stays";
        }
        if (! d.top && ! d.left)
        {
            EXPECT_EQ (b.getPosition(), d.bounds.getPosition()) << d.what;
        }
    }

    // Content 300 wide: (300 - 32) x 1.5 = 402 high.
    auto narrow = Rect { 0, 0, 300, 480 };
    constrainer.checkBounds (narrow, previous, {}, false, false, false, true);
    EXPECT_EQ (narrow.getHeight(), 402);

    // A frame around the content is kept around it.
    constrainer.setBorder ({ 30, 5, 5, 5 });
    auto framed = Rect { 0, 0, 400, 535 };
    constrainer.checkBounds (framed, previous, {}, false, false, true, false);
    EXPECT_EQ (framed.getHeight(), 535);
    EXPECT_TRUE (hasGameShape (framed.getWidth() - 10, framed.getHeight() - 35)) << framed.toString();
}
