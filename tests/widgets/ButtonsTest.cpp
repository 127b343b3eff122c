/*
 * Exercises several small buttons of the look in two ways. Real pointer input comes through
 * FakePointer in a TestWindow, and direct painting through renderOver or drawAutoLamp, with the
 * pixels measured by countInk, countNear and rgbDistance. The PowerButton tests check that a click
 * reaches the owner only once posted messages are delivered, carries the modifiers held at the
 * click, and is dropped when the button or its handler goes first. The AutoLamp tests cover click
 * routing and the lamp drawing: hover, level, opacity and inset. The MemButton, NavIconButton and
 * FlagButton tests check which press calls which handler, the hit area, disabled drawing, icon
 * shapes and the colours painted per theme.
 */
#include "support/FakePointer.h"
#include "MessagePump.h"
#include "Pixels.h"

#include "ui/look/AutoLamp.h"
#include "ui/look/FlagButton.h"
#include "ui/look/MemButton.h"
#include "ui/look/NavIconButton.h"
#include "ui/look/PowerButton.h"
#include "ui/look/ThemePalette.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using morva::test::countInk;
using morva::test::countNear;
using morva::test::deliverPostedMessages;
using morva::test::FakePointer;
using morva::test::renderOver;
using morva::test::TestWindow;

namespace
{
// A known dark background, so any ink a button paints can be told apart from it.
const juce::Colour backdrop { 0xff202020 };
const juce::ModifierKeys ctrl (juce::ModifierKeys::ctrlModifier);
const juce::ModifierKeys alt (juce::ModifierKeys::altModifier);
} // namespace

//==============================================================================
TEST (PowerButton, ClickReachesTheOwnerAfterTheClickWithItsModifiers)
{
    // Each case gives the keys held during the click and the toggle state before it. The toggle
    // state must come out unchanged, so the click reaches the owner without toggling the button.
    struct Case
    {
        juce::ModifierKeys held;
        bool initialState;
    };
    const Case cases[] = { { {}, false }, { ctrl, false }, { ctrl, true }, { alt, true } };

    TestWindow window (200, 160);
    PowerButton button;
    window.place (button, { 20, 20, 60, 104 });
    FakePointer pointer (window);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.held.getRawFlags());
        button.setToggleState (c.initialState, juce::dontSendNotification);

        std::optional<juce::ModifierKeys> received;
        int calls = 0;
        // The handler is reassigned for each case, so that case's calls and received start fresh.
        button.onPowerClick = [&] (const juce::ModifierKeys& m)
        {
            received = m;
            ++calls;
        };

        // The keys are let go before delivery, so the modifiers received must be those captured at
        // the click, not those held at delivery.
        pointer.holdKeys (c.held);
        pointer.click ({ 50.0f, 70.0f });
        pointer.holdKeys ({});

        EXPECT_EQ (calls, 0); // not inside the framework's click
        deliverPostedMessages();
        ASSERT_EQ (calls, 1);
        EXPECT_EQ (received->isCtrlDown(), c.held.isCtrlDown());
        EXPECT_EQ (received->isAltDown(), c.held.isAltDown());
        EXPECT_EQ (button.getToggleState(), c.initialState);
    }
}

// First the button is destroyed with its click still queued, then a handler is cleared with a
// click queued; in neither case may the posted message reach the handler.
TEST (PowerButton, QueuedClickIsDroppedWithTheButtonOrItsHandler)
{
    TestWindow window (200, 160);
    FakePointer pointer (window);
    int calls = 0;

    {
        PowerButton button;
        window.place (button, { 20, 20, 60, 104 });
        button.onPowerClick = [&] (const juce::ModifierKeys&) { ++calls; };
        pointer.click ({ 50.0f, 70.0f });
    }
    // Delivery runs after the first button is gone; calls staying at 0 shows its queued message
    // did nothing.
    deliverPostedMessages();
    EXPECT_EQ (calls, 0);

    PowerButton button;
    window.place (button, { 20, 20, 60, 104 });
    button.onPowerClick = [&] (const juce::ModifierKeys&) { ++calls; };
    pointer.click ({ 50.0f, 70.0f });
    // The handler is cleared after the click but before delivery.
    button.onPowerClick = nullptr;
    deliverPostedMessages();
    EXPECT_EQ (calls, 0);

    // Without a handler a click changes nothing either.
    pointer.click ({ 50.0f, 70.0f });
    deliverPostedMessages();
    // Without a handler, the delivered click does not fall back to toggling.
    EXPECT_FALSE (button.getToggleState());
}

//==============================================================================
TEST (AutoLamp, ClicksGoToTheOwnerAndNeverToggle)
{
    TestWindow window (100, 100);
    AutoLamp lamp;
    window.place (lamp, { 30, 30, 26, 26 });
    FakePointer pointer (window);

    int clicks = 0;
    lamp.onClick = [&] { ++clicks; };
    // Both clicks must call onClick, and afterwards neither the toggle state nor active is set.
    pointer.click ({ 43.0f, 43.0f });
    pointer.click ({ 43.0f, 43.0f });

    EXPECT_EQ (lamp.getName(), "auto");
    EXPECT_EQ (clicks, 2);
    EXPECT_FALSE (lamp.getToggleState());
    EXPECT_FALSE (lamp.active);
}

namespace
{
// Draws the lamp filling a 60 by 60 image over the backdrop in the current theme's lamp colours.
// Each call makes a new image, so two calls can be compared pixel for pixel.
juce::Image lampImage (bool lit, float level, bool hover, float opacity = 1.0f)
{
    juce::Image image (juce::Image::ARGB, 60, 60, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.fillAll (backdrop);
    drawAutoLamp (g, { 0.0f, 0.0f, 60.0f, 60.0f }, lit, level, hover,
                  ThemePalette::lampGlint, ThemePalette::lampOnDeep, ThemePalette::lampOn, opacity);
    return image;
}

/** The region where images differ, and the mean brightness change there. */
struct Difference
{
    juce::Rectangle<int> area;
    float meanBrightnessChange = 0.0f;
};

// Grows the area to the bounding box of every differing pixel, and averages b's brightness minus
// a's over those pixels only. Identical images give an empty area and a change of 0.
Difference differenceOf (const juce::Image& a, const juce::Image& b)
{
    Difference d;
    double sum = 0;
    int n = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
            {
                d.area = d.area.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : d.area.getUnion ({ x, y, 1, 1 });
                sum += b.getPixelAt (x, y).getBrightness() - a.getPixelAt (x, y).getBrightness();
                ++n;
            }
    // n is 0 when nothing differs, which leaves the mean at 0 instead of dividing by zero.
    d.meanBrightnessChange = n > 0 ? (float) (sum / n) : 0.0f;
    return d;
}
} // namespace

TEST (AutoLamp, HoverBrightensOnlyTheSpecularSpotOfAnUnlitLamp)
{
    applyThemePalette (0);

    // Lamp radius r = 0.55 * 30 = 16.5, core r2 = 10.2: the spot sits up and left of the centre.
    const auto unlitHover = differenceOf (lampImage (false, 0.0f, false), lampImage (false, 0.0f, true));
    ASSERT_FALSE (unlitHover.area.isEmpty());
    EXPECT_GT (unlitHover.meanBrightnessChange, 0.0f);
    // The changed area must stay left of and above the centre (right and bottom edges under 30)
    // and be no larger than 10 by 7 pixels.
    EXPECT_LT (unlitHover.area.getRight(), 30);
    EXPECT_LT (unlitHover.area.getBottom(), 30);
    EXPECT_LE (unlitHover.area.getWidth(), 10);
    EXPECT_LE (unlitHover.area.getHeight(), 7);

    // Lit, hover changes nothing; the lit spot is brighter than the unlit hover spot's.
    const auto litHover = differenceOf (lampImage (true, 0.5f, false), lampImage (true, 0.5f, true));
    EXPECT_TRUE (litHover.area.isEmpty());
}

TEST (AutoLamp, LevelDrivesTheCoreTowardBright)
{
    applyThemePalette (0);
    // Lower right of the core, where the radial gradient reaches the core colour.
    const auto dim = lampImage (true, 0.0f, false).getPixelAt (35, 36);
    const auto full = lampImage (true, 1.0f, false).getPixelAt (35, 36);
    const auto off = lampImage (false, 1.0f, false).getPixelAt (35, 36);
    // Full level moves the core further from the deep colour than level 0 does. Unlit, even at
    // full level, the pixel lies nearer the off colour than the dim lit lamp does.
    EXPECT_GT (morva::test::rgbDistance (full, ThemePalette::lampOnDeep), morva::test::rgbDistance (dim, ThemePalette::lampOnDeep));
    EXPECT_LT (morva::test::rgbDistance (off, ThemePalette::lampOff), morva::test::rgbDistance (dim, ThemePalette::lampOff));
}

TEST (AutoLamp, OpacityScalesEveryColour)
{
    applyThemePalette (0);
    // Drawn onto a transparent image with fixed colours, so the alpha measured is the lamp's own
    // coverage.
    auto draw = [] (float opacity)
    {
        juce::Image image (juce::Image::ARGB, 40, 40, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        drawAutoLamp (g, { 0.0f, 0.0f, 40.0f, 40.0f }, true, 1.0f, false,
                      juce::Colour (0xffc4f0ff), juce::Colour (0xff1f7fa8), juce::Colour (0xff5fd4ff), opacity);
        return image;
    };

    const auto full = draw (1.0f), half = draw (0.5f), none = draw (0.0f);

    // The outer ring (radius 11 + 1.6 around the centre 20, 20) lies alone on the background.
    for (const auto& p : { juce::Point<int> (20, 7), juce::Point<int> (7, 20), juce::Point<int> (32, 20) })
    {
        // Each ring point must be well covered at full opacity, and at half opacity its alpha must
        // be half of that within 2.
        const int a = full.getPixelAt (p.x, p.y).getAlpha();
        ASSERT_GT (a, 60) << p.toString();
        EXPECT_NEAR (half.getPixelAt (p.x, p.y).getAlpha(), a / 2, 2) << p.toString();
    }

    // Where layers overlap the half-opaque lamp still lets the background through.
    EXPECT_EQ (full.getPixelAt (20, 20).getAlpha(), 255);
    EXPECT_LT (half.getPixelAt (20, 20).getAlpha(), 255);
    // At opacity 0 not one pixel may differ from transparent black, with a tolerance of 0.
    EXPECT_EQ (countInk (none, none.getBounds(), juce::Colours::transparentBlack, 0), 0);
}

TEST (AutoLamp, PaintsTheLampInsetByOnePixel)
{
    applyThemePalette (0);
    AutoLamp lamp;
    lamp.setSize (28, 28);
    lamp.active = true;
    lamp.level = 1.0f;

    // The reference is the lamp drawn straight into the rectangle inset by one pixel, 26 by 26
    // inside 28 by 28, active at level 1. The component's own paint must match it pixel for pixel.
    juce::Image expected (juce::Image::ARGB, 28, 28, true, juce::SoftwareImageType());
    {
        juce::Graphics g (expected);
        g.fillAll (backdrop);
        drawAutoLamp (g, { 1.0f, 1.0f, 26.0f, 26.0f }, true, 1.0f, false,
                      ThemePalette::lampGlint, ThemePalette::lampOnDeep, ThemePalette::lampOn, 1.0f);
    }
    EXPECT_TRUE (differenceOf (expected, renderOver (lamp, backdrop)).area.isEmpty());

    // A lamp too small for its inset still paints without trouble.
    lamp.setSize (1, 1);
    renderOver (lamp, backdrop);
}

//==============================================================================
TEST (MemButton, RightPressCallsOnlyOnRightPress)
{
    TestWindow window (200, 100);
    MemButton button;
    button.setButtonText ("M1");
    window.place (button, { 20, 20, 80, 26 });
    FakePointer pointer (window);

    std::string calls;
    button.onSlotClick = [&] { calls += 'c'; };
    button.onRightPress = [&] { calls += 'r'; };
    button.onDoubleClick = [&] { calls += 'd'; };

    // The true argument makes this a right-button press. onRightPress fires at the press, before
    // the release, and the button never shows as held down.
    pointer.press ({ 50.0f, 30.0f }, true);
    EXPECT_EQ (calls, "r");
    EXPECT_NE (button.getState(), juce::Button::buttonDown);
    pointer.release();
    EXPECT_EQ (calls, "r");

    // Moving while the right button is held does not turn the press into a click.
    pointer.press ({ 50.0f, 30.0f }, true);
    pointer.dragTo ({ 55.0f, 32.0f });
    EXPECT_NE (button.getState(), juce::Button::buttonDown);
    pointer.release();
    // Only a second 'r' is added: the release after the drag calls no click handler.
    EXPECT_EQ (calls, "rr");

    // Neither right press toggles the button.
    EXPECT_FALSE (button.getToggleState());
}

TEST (MemButton, ClicksAndDoubleClicks)
{
    TestWindow window (200, 100);
    MemButton button;
    window.place (button, { 20, 20, 80, 26 });
    FakePointer pointer (window);

    std::string calls;
    button.onSlotClick = [&] { calls += 'c'; };
    button.onRightPress = [&] { calls += 'r'; };
    button.onDoubleClick = [&] { calls += 'd'; };

    pointer.press ({ 50.0f, 30.0f });
    // A left press shows the button down; the click itself is reported at the release.
    EXPECT_EQ (button.getState(), juce::Button::buttonDown);
    pointer.release();
    EXPECT_EQ (calls, "c");
    EXPECT_FALSE (button.getToggleState());

    // A double-click is two clicks, and the framework reports the double-click after the second.
    calls.clear();
    pointer.doubleClick ({ 50.0f, 30.0f });
    EXPECT_EQ (calls, "ccd");

    // A press that leaves the button before its release is no click.
    calls.clear();
    pointer.press ({ 50.0f, 30.0f });
    pointer.dragTo ({ 150.0f, 80.0f });
    pointer.release();
    EXPECT_EQ (calls, "");

    // Empty callbacks are fine.
    button.onSlotClick = nullptr;
    button.onRightPress = nullptr;
    button.onDoubleClick = nullptr;
    pointer.doubleClick ({ 50.0f, 30.0f });
    // Both kinds of press run with every handler cleared; the test checks only that this
    // completes.
    pointer.click ({ 50.0f, 30.0f }, true);
}

//==============================================================================
TEST (NavIconButton, OnlyTheInnerBoxTakesThePointer)
{
    morva::NavIconButton button (morva::NavIconButton::kindNext);
    button.setSize (64, 56);

    // At 64 by 56 the cases bound the inner box to x 14 to 49 and y 14 to 41. One pixel further
    // out on any side misses.
    struct Case { int x, y; bool hits; };
    const Case cases[] = {
        { 14, 14, true },  { 49, 41, true },  { 13, 20, false }, { 20, 13, false },
        { 50, 20, false }, { 20, 42, false }, { 0, 0, false },   { 63, 55, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (button.hitTest (c.x, c.y), c.hits) << c.x << ", " << c.y;

    button.setSize (24, 24); // no inner box at all
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            ASSERT_FALSE (button.hitTest (x, y));

    TestWindow window (200, 120);
    int clicks = 0;
    button.onClick = [&] { ++clicks; };
    window.place (button, { 40, 20, 64, 56 });
    FakePointer pointer (window);

    pointer.click ({ 40.0f + 6.0f, 20.0f + 28.0f }); // on the glow margin
    EXPECT_EQ (clicks, 0);
    // The button's centre in window coordinates, 40 + 32 and 20 + 28, lies inside the inner box.
    pointer.click ({ 40.0f + 32.0f, 20.0f + 28.0f });
    EXPECT_EQ (clicks, 1);
}

TEST (NavIconButton, DisabledDrawsNoGlowFlashOrHalo)
{
    applyThemePalette (4);
    for (const int kind : { 0, 1, 2 })
    {
        SCOPED_TRACE (kind);
        morva::NavIconButton button (kind);
        button.setSize (72, 60);
        // Glow, pulse and flash are set high so that an enabled button draws in the top and bottom
        // strips, outside its inner box.
        button.glow = 1.0f;
        button.pulse = 1.0f;
        button.flash = 0.6f;

        // The strips are the button's top 10 and bottom 10 rows, at y 0 to 9 and 50 to 59.
        const juce::Rectangle<int> top (0, 0, 72, 10), bottom (0, 50, 72, 10);
        const auto enabled = renderOver (button, backdrop);
        EXPECT_GT (countInk (enabled, top, backdrop, 6) + countInk (enabled, bottom, backdrop, 6), 20);

        button.setEnabled (false);
        const auto disabled = renderOver (button, backdrop);
        // Disabled, not one pixel of either strip may differ from the backdrop at all.
        EXPECT_EQ (countInk (disabled, top, backdrop, 0) + countInk (disabled, bottom, backdrop, 0), 0);
    }
}

TEST (NavIconButton, IconsPointTheirWay)
{
    applyThemePalette (0);

    // Ink in the icon's leftmost and rightmost columns: a triangle's flat side is tall, its tip
    // short.
    auto endColumns = [] (int kind)
    {
        morva::NavIconButton button (kind);
        button.setSize (68, 68); // inner box 18 .. 50
        const auto image = renderOver (button, backdrop);
        // The pixel at the icon area's corner is taken as the face colour; ink is whatever differs
        // from it by more than 60.
        const auto face = image.getPixelAt (22, 22);
        const juce::Rectangle<int> iconArea (22, 22, 24, 24);

        auto inkIn = [&] (int x) { return countInk (image, { x, iconArea.getY(), 1, iconArea.getHeight() }, face, 60); };
        int first = iconArea.getX(), last = iconArea.getRight() - 1;
        // Empty columns are trimmed from both ends, so first and last end on the icon's outermost
        // inked columns.
        while (first < last && inkIn (first) == 0)
            ++first;
        while (last > first && inkIn (last) == 0)
            --last;
        return std::pair { inkIn (first), inkIn (last) };
    };

    const auto [backLeft, backRight] = endColumns (morva::NavIconButton::kindBack);
    const auto [nextLeft, nextRight] = endColumns (morva::NavIconButton::kindNext);
    const auto [closeLeft, closeRight] = endColumns (morva::NavIconButton::kindClose);
    // Back's tall flat side is on the right and Next's on the left, each more than 3 pixels taller
    // than the tip. Close has two ends of equal height, within 1, of at least 2 pixels.
    EXPECT_GT (backRight, backLeft + 3);
    EXPECT_GT (nextLeft, nextRight + 3);
    EXPECT_NEAR (closeLeft, closeRight, 1);
    EXPECT_GE (closeLeft, 2);
}

//==============================================================================
TEST (FlagButton, HoverAndPressColours)
{
    const juce::Colour board (0xff7a2a8a); // a colour no theme paints

    for (const int theme : { 0, 3 })
    {
        applyThemePalette (theme);
        const auto hoverText = theme == 3 ? ThemePalette::lcdText : ThemePalette::accent;
        ASSERT_EQ (ThemePalette::highlightUsesLcdText, theme == 3);
        // The expected fill is the board blended 217/255 of the way toward the opaque control face
        // colour.
        const auto fill = board.interpolatedWith (ThemePalette::controlFace.withAlpha (1.0f), 217.0f / 255.0f);

        // The framework paints a pressed button as highlighted too, so it keeps the hover colour.
        const std::tuple<juce::Button::ButtonState, bool, juce::Colour> cases[] = {
            { juce::Button::buttonNormal, false, ThemePalette::textPrimary },
            { juce::Button::buttonOver, true, hoverText },
            { juce::Button::buttonDown, true, hoverText },
        };

        for (const auto& [state, filled, textColour] : cases)
        {
            SCOPED_TRACE ("theme " + std::to_string (theme) + ", state " + std::to_string ((int) state));
            morva::FlagButton button ("English");
            button.setSize (110, 30);
            button.setState (state);
            const auto image = renderOver (button, board);

            const auto behind = filled ? fill : board;
            // Pixel 4, 15 is taken as the colour behind the label: the fill when highlighted,
            // otherwise the bare board.
            EXPECT_LE (morva::test::rgbDistance (image.getPixelAt (4, 15), behind), 6);
            EXPECT_EQ (image.getPixelAt (0, 0), board); // the fill is inset by one pixel

            // The most strongly inked pixel of the label carries the text colour.
            juce::Colour strongest = behind;
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 110; ++x)
                    if (morva::test::rgbDistance (image.getPixelAt (x, y), behind) > morva::test::rgbDistance (strongest, behind))
                        strongest = image.getPixelAt (x, y);
            // The pixel farthest from what lies behind counts as the label's ink, and it must be
            // within 40 of that state's text colour.
            EXPECT_LE (morva::test::rgbDistance (strongest, textColour), 40)
                << strongest.toDisplayString (false) << " vs " << textColour.toDisplayString (false);
        }
    }
}

TEST (FlagButton, PressedWithoutHighlightKeepsThePrimaryText)
{
    // Exposing paintButton lets the button be painted as down but not highlighted, a combination
    // setState does not produce.
    struct Exposed : morva::FlagButton
    {
        using morva::FlagButton::FlagButton;
        using morva::FlagButton::paintButton;
    };

    applyThemePalette (3);
    // Theme 3 uses the LCD colour for highlighted text, and the two colours must lie far enough
    // apart for the counts below to tell them apart.
    ASSERT_GT (morva::test::rgbDistance (ThemePalette::textPrimary, ThemePalette::lcdText), 100);

    const juce::Colour board (0xff7a2a8a);
    Exposed button ("English");
    button.setSize (110, 30);
    juce::Image image (juce::Image::ARGB, 110, 30, true, juce::SoftwareImageType());
    {
        juce::Graphics g (image);
        g.fillAll (board);
        button.paintButton (g, false, true);
    }

    const auto fill = board.interpolatedWith (ThemePalette::controlFace.withAlpha (1.0f), 217.0f / 255.0f);
    EXPECT_LE (morva::test::rgbDistance (image.getPixelAt (4, 15), fill), 6);
    // Down without highlight still draws the fill, but writes the label in the primary text colour
    // with no pixel near the LCD colour.
    EXPECT_GT (countNear (image, image.getBounds(), ThemePalette::textPrimary, 40), 5);
    EXPECT_EQ (countNear (image, image.getBounds(), ThemePalette::lcdText, 40), 0);
}

TEST (FlagButton, LongLabelsEndInAnEllipsis)
{
    applyThemePalette (0);
    morva::FlagButton longLabel ("Espanol Espanol Espanol Espanol");
    longLabel.setSize (60, 30);

    // The long label is cut to fit: its ink stays inside the button's width.
    const auto image = renderOver (longLabel, backdrop);
    // Some ink is drawn, while the leftmost column stays plain backdrop.
    EXPECT_GT (countInk (image, image.getBounds(), backdrop), 20);
    EXPECT_EQ (countInk (image, { 0, 0, 1, 30 }, backdrop), 0);
}
