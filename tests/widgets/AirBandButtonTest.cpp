/*
 * Drives AirBandButton with a held clock that moves only when advance is called, and checks the
 * caption state it computes: an alpha and a vertical offset for each of the AIR and HI CUT
 * captions, plus a blend between them. setMode switches mode either at once or as a timed slide.
 * stateAt reports the slide's state for a given time, and frameTick ends it once its time is up.
 * The tests pin the eased values, show that a reversal mid-slide starts from what is shown, and
 * check that repeating a mode keeps or cancels a slide. The last tests paint the button over the
 * plate colour to check the HI CUT colour's contrast per theme and how off and hover states fade
 * the caption.
 */
#include "HeldClock.h"
#include "Pixels.h"

#include "ui/look/AirBandButton.h"
#include "ui/look/ColourFunctions.h"
#include "ui/look/ThemePalette.h"

#include <gtest/gtest.h>

using State = AirBandButton::CaptionState;

namespace
{
// Every field is compared within a tolerance, so eased values computed in float still pass.
void expectState (const State& actual, const State& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR (actual.airAlpha, expected.airAlpha, tolerance);
    EXPECT_NEAR (actual.hiCutAlpha, expected.hiCutAlpha, tolerance);
    EXPECT_NEAR (actual.airOffset, expected.airOffset, tolerance);
    EXPECT_NEAR (actual.hiCutOffset, expected.hiCutOffset, tolerance);
    EXPECT_NEAR (actual.blend, expected.blend, tolerance);
}

// Field order is airAlpha, hiCutAlpha, airOffset, hiCutOffset, blend. The shown caption is opaque
// at offset 0, and the other is transparent at offset -6, the opposite side from the +8 a rising
// caption starts at.
const State airShown { 1.0f, 0.0f, 0.0f, -6.0f, 0.0f };
const State hiCutShown { 0.0f, 1.0f, -6.0f, 0.0f, 1.0f };
} // namespace

TEST (AirBandButton, StartsOnAirWithSpacedCaptions)
{
    // The held clock stays at its start time until advance is called, so every animation time
    // below is exact.
    auto clock = morva::test::heldClock();
    AirBandButton button (clock);
    EXPECT_EQ (button.getButtonText(), "AIR");
    EXPECT_EQ (button.airText, "A I R");
    EXPECT_EQ (button.hiCutText, "H I   C U T");
    EXPECT_FALSE (button.hiCut);
    EXPECT_FALSE (button.animating);
    expectState (button.from, airShown);
    expectState (button.to, airShown);
    EXPECT_EQ (button.hiCutColour, juce::Colour (0xffff7a59));
    EXPECT_FLOAT_EQ (button.font.getHeight(), 13.0f);
    EXPECT_TRUE (button.font.isBold());
}

TEST (AirBandButton, SwitchWithoutAnimation)
{
    auto clock = morva::test::heldClock();
    AirBandButton button (clock);
    button.setMode (true, false);
    EXPECT_TRUE (button.hiCut);
    EXPECT_FALSE (button.animating);
    expectState (button.stateAt (0.0), hiCutShown);

    button.setMode (false, false);
    expectState (button.stateAt (0.0), airShown);
}

TEST (AirBandButton, SlideEasesOutOver180Ms)
{
    auto clock = morva::test::heldClock();
    AirBandButton button (clock);
    // start is where the held clock stands; an animated setMode must record exactly this as the
    // slide's start.
    const double start = clock.animationMs();
    button.setMode (true, true);
    ASSERT_TRUE (button.animating);
    EXPECT_EQ (button.animStartMs, start);

    // HI CUT was not showing, so it rises from 8 pixels below.
    expectState (button.from, { 1.0f, 0.0f, 0.0f, 8.0f, 0.0f });
    expectState (button.to, hiCutShown);
    // At the start and before it, the state is the from state, because times before the start
    // clamp to progress 0.
    expectState (button.stateAt (start), button.from);
    expectState (button.stateAt (start - 50.0), button.from);

    // Half the time: u = 1 - 0.5^3 = 0.875.
    const auto mid = button.stateAt (start + 90.0);
    // With u = 0.875: airAlpha is 1 - 0.875 = 0.125, hiCutOffset is 8 - 7 = 1, and airOffset is -6
    // * 0.875 = -5.25.
    EXPECT_NEAR (mid.airAlpha, 0.125f, 1e-4f);
    EXPECT_NEAR (mid.hiCutOffset, 8.0f - 8.0f * 0.875f, 1e-4f);
    EXPECT_NEAR (mid.airOffset, -6.0f * 0.875f, 1e-4f);

    // From 180 ms on, progress clamps to 1, so any later time gives the target.
    expectState (button.stateAt (start + 180.0), hiCutShown);
    expectState (button.stateAt (start + 1000.0), hiCutShown);

    // The frame callback keeps the slide running until its time is up.
    button.frameTick (start + 179.0);
    EXPECT_TRUE (button.animating);
    button.frameTick (start + 180.0);
    EXPECT_FALSE (button.animating);
    // Once the slide has ended, stateAt returns the target for any time, even one that lay inside
    // the former slide.
    expectState (button.stateAt (start + 100.0), hiCutShown);
}

TEST (AirBandButton, QuickReversalContinuesFromWhatIsShown)
{
    auto clock = morva::test::heldClock();
    AirBandButton button (clock);
    button.setMode (true, true);

    // 50 ms into the slide toward HI CUT, the user goes back to AIR.
    clock.advance (50.0);
    // Sampled at the same clock time the reversed slide will start from.
    const auto shownBefore = button.stateAt (clock.animationMs());
    button.setMode (false, true);

    ASSERT_TRUE (button.animating);
    EXPECT_EQ (button.animStartMs, clock.animationMs());
    expectState (button.to, airShown);
    // AIR was still visible (alpha > 0.001), so it keeps its place instead of dropping 8 pixels.
    ASSERT_GT (shownBefore.airAlpha, 0.001f);
    // from is exactly what was shown, so the reversal draws no jump on its first frame.
    expectState (button.from, shownBefore);
    expectState (button.stateAt (clock.animationMs()), shownBefore);
}

TEST (AirBandButton, SameModeOnlyStopsASlideWithoutAnimate)
{
    auto clock = morva::test::heldClock();
    AirBandButton button (clock);
    button.setMode (true, true);
    const auto from = button.from;
    const double start = button.animStartMs;

    clock.advance (20.0);
    // Repeating the current mode with animate leaves a running slide alone: its start and from
    // state stay unchanged.
    button.setMode (true, true);
    EXPECT_TRUE (button.animating);
    EXPECT_EQ (button.animStartMs, start) << "the slide started again";
    expectState (button.from, from);

    // Repeating it without animate ends the slide at once but keeps the mode.
    button.setMode (true, false);
    EXPECT_FALSE (button.animating);
    EXPECT_TRUE (button.hiCut);
}

TEST (AirBandButton, HiCutColourKeepsContrastWithThePlate)
{
    const juce::Colour base (0xffff7a59);

    // The drawn colour must equal what ensureContrast derives from the base against both plate
    // shades at ratio 3. It must reach at least 2.99 against each shade, which leaves room for
    // rounding.
    for (const int theme : { 0, 3, 7 })
    {
        SCOPED_TRACE (theme);
        applyThemePalette (theme);
        auto clock = morva::test::heldClock();
    AirBandButton button (clock);
        button.setSize (90, 22);
        button.setMode (true, false);

        const auto image = morva::test::renderOver (button, ThemePalette::plateFace);
        const auto expected = ensureContrast (base, ThemePalette::plateFaceLight, ThemePalette::plateFace, 3.0f);
        EXPECT_EQ (button.hiCutColour, expected);
        EXPECT_GE (contrastRatio (button.hiCutColour, ThemePalette::plateFace), 2.99f);
        EXPECT_GE (contrastRatio (button.hiCutColour, ThemePalette::plateFaceLight), 2.99f);
        // More than five pixels within 30 of the expected colour show that the adjusted colour is
        // the one actually drawn.
        EXPECT_GT (morva::test::countNear (image, image.getBounds(), expected, 30), 5);

        if (theme == 0)
        {
            // The plain orange falls short on theme 0's cream plates, so a darker one is drawn.
            EXPECT_LT (contrastRatio (base, ThemePalette::plateFace), 3.0f);
            EXPECT_LT (contrastRatio (base, ThemePalette::plateFaceLight), 3.0f);
            EXPECT_NE (button.hiCutColour, base);
            // On theme 0, not a single pixel comes within 12 of the unadjusted base.
            EXPECT_EQ (morva::test::countNear (image, image.getBounds(), base, 12), 0);
        }
    }

    // A theme switch is picked up at the next paint.
    applyThemePalette (0);
    auto clock = morva::test::heldClock();
    AirBandButton button (clock);
    button.setSize (90, 22);
    button.setMode (true, false);
    // hiCutColour is recomputed during paint, so renders on theme 0 and then theme 3 must leave
    // two different colours behind.
    morva::test::renderOver (button, ThemePalette::plateFace);
    const auto onTheme0 = button.hiCutColour;
    applyThemePalette (3);
    morva::test::renderOver (button, ThemePalette::plateFace);
    EXPECT_EQ (button.hiCutColour, ensureContrast (base, ThemePalette::plateFaceLight, ThemePalette::plateFace, 3.0f));
    EXPECT_NE (button.hiCutColour, onTheme0);
}

TEST (AirBandButton, OffStateAndHoverFadeTheCaption)
{
    applyThemePalette (0);
    auto clock = morva::test::heldClock();
    AirBandButton button (clock);
    button.setSize (90, 22);
    button.setClickingTogglesState (true);

    // Darkest ink of the caption on the plate: the fainter the caption, the lighter it is.
    auto darkest = [&]
    {
        const auto image = morva::test::renderOver (button, ThemePalette::plateFace);
        float lowest = 1.0f;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                lowest = juce::jmin (lowest, image.getPixelAt (x, y).getBrightness());
        return lowest;
    };

    // The lowest brightness anywhere in the image stands for the caption's strongest ink. It must
    // rise from toggled on, to on with hover, to off.
    button.setToggleState (true, juce::dontSendNotification);
    const float on = darkest();
    button.setState (juce::Button::buttonOver);
    const float onHover = darkest();
    button.setState (juce::Button::buttonNormal);
    button.setToggleState (false, juce::dontSendNotification);
    const float off = darkest();

    EXPECT_LT (on, onHover);
    EXPECT_LT (onHover, off);
}
