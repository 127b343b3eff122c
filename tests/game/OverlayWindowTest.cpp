// The overlay in a real window: the mouse on its icon strip and its screen, and what it shows.

#include "MessagePump.h"
#include "../widgets/support/FakePointer.h"

#include "game/BimsyOverlayViews.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

using morva::BimsyOverlay;
using morva::game::BimsyPhase;
using morva::game::GameEnvironment;
using morva::game::ManualGameClock;
using morva::test::FakePointer;
using morva::test::TestWindow;

namespace
{
// Each test opens its own window of a given size with the overlay filling it. The fake pointer
// presses on that window, and the checks read the game's play state, which the presses change at
// once.
class OverlayWindow : public ::testing::Test
{
protected:
    // The game is built first so the window can place it. Posted messages are delivered so the
    // placement has settled before the pointer is made, and the pointer comes last because it is
    // bound to the window.
    void open (int width, int height)
    {
        game = std::make_unique<BimsyOverlay> (GameEnvironment::makeIsolated (clock, 9, { "en" }));
        window = std::make_unique<TestWindow> (width, height);
        window->place (*game, { 0, 0, width, height });
        morva::test::deliverPostedMessages();
        pointer = std::make_unique<FakePointer> (*window);
    }

    // The pointer goes first, before the game and window it presses on. Tests that reopen call
    // this themselves, and the framework calls it once more at the end, when each reset finds
    // nothing to free.
    void TearDown() override
    {
        pointer.reset();
        game.reset();
        window.reset();
        morva::test::deliverPostedMessages();
    }

    juce::Point<float> slotCentre (int slot) const { return game->getSideButtonRect (slot).getCentre().toFloat(); }
    const morva::game::PlayState& play() const { return game->getPlayState(); }

    // The clock is only moved by hand, and these tests never move it, so any timing in the game
    // stays put.
    std::shared_ptr<ManualGameClock> clock = std::make_shared<ManualGameClock>();
    std::unique_ptr<TestWindow> window;
    std::unique_ptr<BimsyOverlay> game;
    std::unique_ptr<FakePointer> pointer;
};
} // namespace

// The screen maps onto a logical 320 x 480 whatever the window's shape. A press half a pixel into
// a screen 480 pixels wide lands at 0.5 * 320 / 480, about 0.33 logical.
TEST_F (OverlayWindow, PressesOnTheScreenBecomeGameTouchesInLogicalCoordinates)
{
    struct Case { int w, h; };
    for (const auto c : { Case { 352, 480 }, Case { 1000, 480 }, Case { 200, 600 } })
    {
        open (c.w, c.h);
        const auto screen = game->getScreenRect().toFloat();

        pointer->press (screen.getTopLeft() + juce::Point<float> (0.5f, 0.5f));
        EXPECT_TRUE (play().pointerDown) << c.w << " x " << c.h;
        EXPECT_NEAR (play().pointerX, 0.5f * 320.0f / screen.getWidth(), 0.01f);

        pointer->dragTo (screen.getCentre());
        EXPECT_NEAR (play().pointerX, 160.0f, 0.01f) << c.w << " x " << c.h;
        EXPECT_NEAR (play().pointerY, 240.0f, 0.01f) << c.w << " x " << c.h;

        // A drag off the screen still reaches the game, held at the screen's edge.
        pointer->dragTo ({ -20.0f, screen.getCentreY() });
        // A drag to x -20 is left of the screen, so the game gets exactly 0.
        EXPECT_EQ (play().pointerX, 0.0f);

        pointer->release();
        EXPECT_FALSE (play().pointerDown);
        // This closes this size's window before the next size opens.
        TearDown();
    }
}

// In the intro the phone and sound buttons do nothing. The back button changes the phase, and none
// of the three clicks sets pointerDown.
TEST_F (OverlayWindow, TheStripsButtonsAreNoGameTouches)
{
    open (352, 480);
    game->goToStage (3, false);
    ASSERT_EQ (play().phase, BimsyPhase::intro);

    pointer->click (slotCentre (2)); // the phone: no remote yet
    pointer->click (slotCentre (1)); // the sound: no popup yet
    EXPECT_FALSE (play().pointerDown);
    EXPECT_EQ (play().phase, BimsyPhase::intro);

    pointer->click (slotCentre (0)); // back to the title
    EXPECT_EQ (play().phase, BimsyPhase::title);
    EXPECT_EQ (play().phaseClock, 3.0f);
    EXPECT_FALSE (play().pointerDown);

    // Between the buttons the strip is part of nothing.
    const auto gap = game->getSideButtonRect (2).getBottomLeft().toFloat() + juce::Point<float> (4.0f, 40.0f);
    pointer->press (gap);
    EXPECT_TRUE (play().pointerDown) << "a press outside the buttons is the game's";
    pointer->release();
}

// The picture is also saved as a PNG in the artefact folder, so it can be looked at outside the
// test.
TEST_F (OverlayWindow, TheWindowShowsTheScreenAndTheIconStrip)
{
    open (528, 720);
    game->repaint();
    morva::test::deliverPostedMessages();
    const auto shot = window->createComponentSnapshot (window->getLocalBounds(), true, 1.0f);

    const auto folder = juce::File (morva::test::pathFromEnvironment ("MORVA_ARTEFACT_DIR")).getChildFile ("game");
    folder.createDirectory();
    const auto file = folder.getChildFile ("overlay_528x720.png");
    // A JUCE FileOutputStream appends to a file that already exists, so the old picture is removed
    // first.
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (shot, out);

    // A 528 x 720 window gives a 480 x 720 screen at the left, which leaves a 48 pixel strip on
    // the right.
    EXPECT_EQ (game->getScreenRect(), juce::Rectangle<int> (0, 0, 480, 720));
    EXPECT_EQ (shot.getPixelAt (240, 360).getARGB(), 0xffffffffu) << "the paper";
    // A button counts as drawn when more than 20 of its pixels are brighter than 0.3.
    for (int slot = 0; slot < 3; ++slot)
    {
        const auto r = game->getSideButtonRect (slot);
        int lit = 0;
        for (int y = r.getY(); y < r.getBottom(); ++y)
            for (int x = r.getX(); x < r.getRight(); ++x)
                lit += shot.getPixelAt (x, y).getBrightness() > 0.3f ? 1 : 0;
        EXPECT_GT (lit, 20) << "slot " << slot;
    }
    EXPECT_EQ (shot.getPixelAt (527, 700).getARGB(), 0xff000000u) << "the strip below its buttons";
}
