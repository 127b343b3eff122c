// The game screen and its strip of icon buttons in windows of any size, and what the strip
// shows.

#include "game/screen/FrameRing.h"
#include "game/screen/ScreenLayout.h"
#include "game/screen/SideStrip.h"
#include "game/screen/TouchTracker.h"

#include <gtest/gtest.h>

using morva::game::ScreenLayout;
using morva::game::SideStrip;
using Rect = juce::Rectangle<int>;

// Each case gives the window size, the expected screen rectangle and the expected strip width. The
// screen keeps the 320 x 480 shape (160 x 240, 480 x 720). In the narrow window, screen and strip
// fill the width, 160 + 40 = 200, and the spare height is split evenly: (600 - 240) / 2 = 180.
TEST (ScreenLayout, TheScreenBesideItsStrip)
{
    struct Case { int w, h; Rect screen; int strip; };
    const Case cases[] {
        { 352, 480, { 0, 0, 320, 480 }, 32 },    // exactly the screen and a 32-pixel strip
        { 200, 600, { 0, 180, 160, 240 }, 40 },  // too narrow: the width decides
        { 528, 720, { 0, 0, 480, 720 }, 48 },
    };
    for (const auto& c : cases)
    {
        const ScreenLayout layout (c.w, c.h);
        EXPECT_EQ (layout.getScreenRect(), c.screen) << c.w << " x " << c.h;
        EXPECT_EQ (layout.getStripWidth(), c.strip) << c.w << " x " << c.h;
    }

    // Too wide: the screen keeps its size, and screen and strip are centred together.
    const ScreenLayout wide (1000, 480);
    const auto screen = wide.getScreenRect();
    EXPECT_EQ (screen.getWidth(), 320);
    EXPECT_EQ (screen.getHeight(), 480);
    // Screen and strip together are 320 + 32 = 352 wide, so centring them in 1000 pixels leaves
    // (1000 - 352) / 2 = 324 on each side.
    EXPECT_EQ (screen.getX() * 2 + 320 + 32, 1000);
}

// For every window size, the screen rectangle's corners must map to the logical corners (0, 0) and
// (320, 480). In a 200 x 600 window, for example, (160, 420) maps to (320, 480). The far corner is
// compared with a tolerance because the scaling is done in floats.
TEST (ScreenLayout, WindowPointsMapOntoTheLogicalScreen)
{
    for (const auto size : { juce::Point<int> (352, 480), { 200, 600 }, { 1000, 480 }, { 1061, 1440 } })
    {
        const ScreenLayout layout (size.x, size.y);
        const auto r = layout.getScreenRect().toFloat();
        EXPECT_EQ (layout.toScreenPoint (r.getTopLeft()), juce::Point<float> (0.0f, 0.0f)) << size.toString();
        const auto far = layout.toScreenPoint (r.getBottomRight());
        EXPECT_NEAR (far.x, 320.0f, 1.0e-3f) << size.toString();
        EXPECT_NEAR (far.y, 480.0f, 1.0e-3f) << size.toString();

        // Outside the screen the mapping goes on, unclamped.
        const auto left = layout.toScreenPoint (r.getTopLeft() - juce::Point<float> (10.0f, 10.0f));
        // A point 10 pixels above and to the left of the screen must come out negative, so callers
        // cannot count on the mapping to keep touches on the screen.
        EXPECT_LT (left.x, 0.0f);
        EXPECT_LT (left.y, 0.0f);
    }
}

// For each window size, every slot must be non-empty and lie inside the strip to the right of the
// screen. Hit-testing a slot's own centre must find that slot again. Each slot may start at most
// one pixel above the previous slot's bottom, so neighbours share no more than one row. The
// screen's centre must hit no slot.
TEST (ScreenLayout, TheIconButtonsSitInTheStripOneBelowTheOther)
{
    for (const auto size : { juce::Point<int> (352, 480), { 200, 600 }, { 1000, 480 }, { 528, 720 }, { 340, 300 } })
    {
        const ScreenLayout layout (size.x, size.y);
        const auto screen = layout.getScreenRect();
        for (int slot = 0; slot < ScreenLayout::numSlots; ++slot)
        {
            const auto r = layout.getSlotRect (slot);
            EXPECT_FALSE (r.isEmpty()) << size.toString() << " slot " << slot;
            EXPECT_GE (r.getX(), screen.getRight()) << size.toString() << " slot " << slot;
            EXPECT_LE (r.getRight(), screen.getRight() + layout.getStripWidth()) << size.toString() << " slot " << slot;
            EXPECT_EQ (layout.findSlotAt (r.getCentre().toFloat()), slot) << size.toString();
            if (slot > 0)
            {
                EXPECT_GE (r.getY(), layout.getSlotRect (slot - 1).getBottom() - 1) << size.toString() << " slot " << slot;
            }
        }
        EXPECT_EQ (layout.findSlotAt (screen.getCentre().toFloat()), -1) << "the screen is no button";
    }

    // A window narrower than the strip still has a screen; its buttons may vanish.
    const ScreenLayout tiny (10, 10);
    EXPECT_GE (tiny.getScreenRect().getWidth(), 1);
    EXPECT_GE (tiny.getScreenRect().getHeight(), 1);
    for (int slot = 0; slot < ScreenLayout::numSlots; ++slot)
    {
        EXPECT_GE (tiny.getSlotRect (slot).getWidth(), 0);
    }
}

namespace
{
struct StripColours
{
    int white = 0, grey = 0, red = 0, green = 0, other = 0;
};

/** What the strip painted inside one slot of a 352 x 480 window. */
StripColours coloursInSlot (SideStrip::Look look, int slot)
{
    // Paints only the strip over a black 352 x 480 RGB image. It then sorts the slot's pixels by
    // exact ARGB match against SideStrip's colours. Black counts as background and is skipped; any
    // other value, such as a blended edge, counts as other.
    const ScreenLayout layout (352, 480);
    juce::Image image (juce::Image::RGB, 352, 480, true);
    {
        juce::Graphics g (image);
        g.fillAll (juce::Colours::black);
        SideStrip::paint (g, layout, look);
    }

    StripColours found;
    const auto r = layout.getSlotRect (slot);
    for (int y = r.getY(); y < r.getBottom(); ++y)
        for (int x = r.getX(); x < r.getRight(); ++x)
        {
            const auto argb = image.getPixelAt (x, y).getARGB();
            if (argb == 0xff000000u)
                continue;
            argb == SideStrip::white ? ++found.white : argb == SideStrip::grey ? ++found.grey : argb == SideStrip::slashRed ? ++found.red
                                                     : argb == SideStrip::phoneGreen ? ++found.green : ++found.other;
        }
    return found;
}
} // namespace

// The cases read the look's first field as sound on and its second as phone connected. The back
// icon must use white and no grey, red or blended pixel.
TEST (SideStrip, TheIconsShowTheSoundAndThePhone)
{
    const auto back = coloursInSlot ({}, ScreenLayout::backSlot);
    EXPECT_GT (back.white, 0);
    EXPECT_EQ (back.other + back.grey + back.red, 0) << "hard pixels, no blending";

    const auto silent = coloursInSlot ({ false, false }, ScreenLayout::soundSlot);
    EXPECT_GT (silent.grey, 0);
    EXPECT_GE (silent.red, 10 * 2 * 2) << "the slash: ten cells of 2 x 2 pixels";
    EXPECT_EQ (silent.white, 0);

    const auto audible = coloursInSlot ({ true, false }, ScreenLayout::soundSlot);
    EXPECT_GT (audible.white, 0);
    EXPECT_EQ (audible.red + audible.grey, 0);

    EXPECT_GT (coloursInSlot ({}, ScreenLayout::phoneSlot).white, 0);
    const auto connected = coloursInSlot ({ false, true }, ScreenLayout::phoneSlot);
    EXPECT_GT (connected.green, 0);
    EXPECT_EQ (connected.white, 0);
}

// Over ten paints the ring hands out three images in turn, so the fourth equals the first. Equal
// juce::Image values share their pixel data, which shows that the images are reused. Every second
// paint is a publish turn, which gives five in ten.
TEST (FrameRing, ThreeFramesInTurnAndEverySecondOneForThePhone)
{
    morva::game::FrameRing ring;
    std::vector<juce::Image> seen;
    int published = 0;
    for (int paint = 0; paint < 10; ++paint)
    {
        seen.push_back (ring.advance());
        published += ring.takePublishTurn() ? 1 : 0;
        EXPECT_EQ (ring.current().getWidth(), 320);
        EXPECT_EQ (ring.current().getHeight(), 480);
        EXPECT_EQ (ring.current().getFormat(), juce::Image::ARGB);
    }
    EXPECT_EQ (published, 5);
    EXPECT_FALSE (seen[0] == seen[1]);
    EXPECT_FALSE (seen[1] == seen[2]);
    EXPECT_TRUE (seen[0] == seen[3]) << "no frame is made while painting";
}

// With no touch active, pointer 0 may start one. After begin (0), each case is another press,
// given with whether the owner is still down and whether the owner holds something.
TEST (TouchTracker, OnePointerAtATime)
{
    using morva::game::TouchTracker;
    TouchTracker tracker;
    EXPECT_EQ (tracker.decide (0, false, false), TouchTracker::Press::start);
    tracker.begin (0);

    struct Case { int source; bool otherDown, holding; TouchTracker::Press press; };
    const Case cases[] {
        { 0, true, true, TouchTracker::Press::start },         // the same pointer again
        { 1, false, true, TouchTracker::Press::start },        // the owner let go unseen
        { 1, true, false, TouchTracker::Press::endOtherFirst }, // the owner carries nothing
        { 1, true, true, TouchTracker::Press::ignore },        // the owner carries something
    };
    for (const auto& c : cases)
        EXPECT_EQ (tracker.decide (c.source, c.otherDown, c.holding), c.press) << c.source << c.otherDown << c.holding;

    // end returns true only for the owner and only once; a second end (0) finds no active touch.
    EXPECT_FALSE (tracker.end (1)) << "only the owner ends the touch";
    EXPECT_TRUE (tracker.isActive());
    EXPECT_TRUE (tracker.end (0));
    EXPECT_FALSE (tracker.isActive());
    EXPECT_FALSE (tracker.end (0));
}
