/*
 * Renders widgets through LookAndFeelRack into transparent software images and checks the pixels:
 * the dim veil over a knob, the fader cap fading out high in the range, fader values landing on
 * the drawn scale, popup colours refreshing only on request, text-selected arrow and icon buttons,
 * the plain plate button, and the flat style's loss of gloss and glow. The fixture owns one
 * LookAndFeelRack, built before SetUp runs, so its colours start from whatever palette was current
 * then; TearDown resets to theme 0 so that is theme 0 for every test after the first.
 */
#include "DrawnFader.h"
#include "WidgetStrip.h"

#include "ui/look/RackFader.h"

#include <gtest/gtest.h>

namespace
{
// Draws the component and its children into a cleared ARGB image of its own size, so untouched
// pixels stay at alpha 0 and any alpha found is ink.
juce::Image paint (juce::Component& c)
{
    juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true, juce::SoftwareImageType());
    juce::Graphics g (image);
    c.paintEntireComponent (g, true);
    return image;
}

/** Sum of alpha over a rectangle of the image. */
double inkIn (const juce::Image& image, juce::Rectangle<int> area)
{
    double sum = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            sum += image.getPixelAt (x, y).getFloatAlpha();
    return sum;
}

// Compares pixel by pixel over a's size; the callers pass two renders of the same widget size.
bool sameImage (const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

class LookAndFeelRackTest : public ::testing::Test
{
protected:
    // Both forced to theme 0 because the palette is global and some tests below switch it.
    void SetUp() override { applyThemePalette (0); }
    void TearDown() override { applyThemePalette (0); }
    LookAndFeelRack look;
};
} // namespace

TEST_F (LookAndFeelRackTest, DimPropertyVeilsTheWholeKnob)
{
    juce::Slider knob (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    knob.setLookAndFeel (&look);
    knob.setBounds (0, 0, 60, 60);

    // A corner outside the scale: only the veil can paint there.
    EXPECT_EQ (paint (knob).getPixelAt (1, 1).getAlpha(), 0);
    // An explicit false must paint the same as the property being absent.
    knob.getProperties().set ("dim", false);
    EXPECT_EQ (paint (knob).getPixelAt (1, 1).getAlpha(), 0);
    knob.getProperties().set ("dim", true);
    const auto veiled = paint (knob).getPixelAt (1, 1);
    // The veil is controlFace at alpha about 140 over the whole bounds.
    EXPECT_NEAR (veiled.getAlpha(), 140, 1);
    // Premultiplied storage rounds the channels by a step or so.
    EXPECT_NEAR (veiled.getRed(), ThemePalette::controlFace.getRed(), 2);
    EXPECT_NEAR (veiled.getGreen(), ThemePalette::controlFace.getGreen(), 2);
    EXPECT_NEAR (veiled.getBlue(), ThemePalette::controlFace.getBlue(), 2);
    knob.setLookAndFeel (nullptr);
}

TEST_F (LookAndFeelRackTest, FaderCapFadesOutHighInTheRange)
{
    juce::Slider fader (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    fader.setLookAndFeel (&look);
    fader.setRange (0.0, 1.0);
    fader.setBounds (0, 0, 200, 64);

    // Above the track, inside the cap (drawn at the slider's position of the value): the cap is
    // the only thing there.
    auto capInk = [&] (double value)
    {
        fader.setValue (value, juce::dontSendNotification);
        const auto image = paint (fader);
        const int x = juce::roundToInt (fader.getPositionOfValue (value));
        // A 16 by 6 strip centred on the cap's x, at rows 36 to 41 of the 64-pixel height, since
        // 64 - 16 - 12 = 36.
        return inkIn (image, { x - 8, 64 - 16 - 12, 16, 6 });
    };

    // Together these fix the fade's shape: not begun by 0.35, well along by 0.6, finished by 0.9;
    // full must exceed 60 so a missing cap cannot pass as an unchanged one.
    const double full = capInk (0.3);
    EXPECT_GT (full, 60.0);
    EXPECT_NEAR (capInk (0.35), full, 1.0);
    EXPECT_LT (capInk (0.6), full * 0.7);
    EXPECT_EQ (capInk (0.9), 0.0);
    EXPECT_EQ (capInk (1.0), 0.0);
    fader.setLookAndFeel (nullptr);
}

TEST_F (LookAndFeelRackTest, EveryFaderItDrawsPlacesItsValuesOnTheDrawnScale)
{
    // The scale and the cap found by their pixels; the slider's own position of each value (where
    // it puts a press, a drag and the value under the pointer) on the value's mark of the scale.
    // The rack's fader in boxes of a few sizes and both linear styles, over the plate the rack puts it on.
    const auto ground = ThemePalette::plateFace;
    struct Case
    {
        juce::Slider::SliderStyle style;
        const char* name;
        int width, height;
    };
    const Case cases[] { { juce::Slider::LinearHorizontal, "horizontal", 220, 46 },
                         { juce::Slider::LinearHorizontal, "horizontal", 300, 64 },
                         { juce::Slider::LinearHorizontal, "horizontal", 160, 40 },
                         { juce::Slider::LinearBar, "bar", 220, 46 },
                         { juce::Slider::LinearBar, "bar", 300, 64 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.name) + " " + std::to_string (c.width) + " x " + std::to_string (c.height));
        RackFader fader;
        fader.setSliderStyle (c.style);
        fader.setLookAndFeel (&look);
        // 0 to 100 in steps of 0.1 makes the tested fractions 0, 0.25, 0.5, 0.75 and 1 exact
        // values.
        fader.setRange (0.0, 100.0, 0.1);
        fader.setBounds (0, 0, c.width, c.height);

        // As the cap fades out high in the range, this render is compared with a plate-only image
        // to find the scale, and it is reused as the reference that findDrawnCap compares each
        // lower value against.
        fader.setValue (100.0, juce::dontSendNotification);
        const auto top = morva::test::renderOver (fader, ground);
        juce::Image empty (juce::Image::ARGB, c.width, c.height, true, juce::SoftwareImageType());
        juce::Graphics (empty).fillAll (ground);
        const auto scale = morva::test::findDrawnScale (top, empty, fader.getLocalBounds());
        ASSERT_TRUE (scale.has_value()) << "no scale of eleven marks found";

        for (const double p : { 0.0, 0.25, 0.5, 0.75, 1.0 })
        {
            SCOPED_TRACE (std::to_string (p * 100.0) + " %");
            fader.setValue (100.0 * p, juce::dontSendNotification);
            // getPositionOfValue is where the slider maps presses and drags, so it must fall
            // within half a pixel of the mark that scale->at (p) reports for fraction p.
            EXPECT_NEAR (fader.getPositionOfValue (100.0 * p), scale->at (p), 0.5) << "the slider puts the value off its mark";
            // The cap is looked for only below 0.9 because it has faded out above that.
            if (p < 0.9)
            {
                const auto cap = morva::test::findDrawnCap (morva::test::renderOver (fader, ground), top, fader.getLocalBounds());
                ASSERT_TRUE (cap.has_value());
                EXPECT_NEAR (cap->centreX, scale->at (p), 1.0) << "the cap is drawn off its value's mark";
            }
        }
        fader.setLookAndFeel (nullptr);
    }
}

TEST_F (LookAndFeelRackTest, PopupColoursFollowOnlyAnExplicitRefresh)
{
    EXPECT_EQ (look.findColour (juce::PopupMenu::backgroundColourId), ThemePalette::dialogBackground);
    const auto themeZeroText = look.findColour (juce::ComboBox::textColourId);

    // Changing the global palette alone must not touch colours the look already holds.
    applyThemePalette (6);
    EXPECT_EQ (look.findColour (juce::ComboBox::textColourId), themeZeroText);

    // applyPaletteColours copies the current palette, here theme 6, into the look's colour ids.
    look.applyPaletteColours();
    EXPECT_EQ (look.findColour (juce::PopupMenu::backgroundColourId), ThemePalette::dialogBackground);
    EXPECT_EQ (look.findColour (juce::PopupMenu::textColourId), ThemePalette::textPrimary);
    EXPECT_EQ (look.findColour (juce::PopupMenu::highlightedBackgroundColourId), ThemePalette::menuHighlight);
    EXPECT_EQ (look.findColour (juce::PopupMenu::highlightedTextColourId), ThemePalette::lcdText);
    EXPECT_EQ (look.findColour (juce::ComboBox::textColourId), ThemePalette::lcdText);
    EXPECT_EQ (look.findColour (juce::BubbleComponent::backgroundColourId), ThemePalette::dialogBackground);
    EXPECT_EQ (look.findColour (juce::Slider::textBoxTextColourId), ThemePalette::lcdText);

    EXPECT_FLOAT_EQ (look.getPopupMenuFont().getHeight(), 14.0f);
}

TEST_F (LookAndFeelRackTest, StepArrowPointsUpOnlyForUp)
{
    auto halves = [&] (const char* text)
    {
        juce::TextButton b;
        b.setLookAndFeel (&look);
        b.setComponentID ("steparrow");
        b.setButtonText (text);
        b.setBounds (0, 0, 24, 24);
        const auto image = paint (b);
        b.setLookAndFeel (nullptr);
        // The wide side of the triangle holds more ink.
        return std::pair { inkIn (image, { 0, 0, 24, 12 }), inkIn (image, { 0, 12, 24, 12 }) };
    };

    const auto [upTop, upBottom] = halves ("up");
    EXPECT_LT (upTop, upBottom);
    // Only the exact lowercase text up points up; other case and empty text draw the down arrow.
    for (const auto* other : { "down", "Up", "" })
    {
        const auto [top, bottom] = halves (other);
        EXPECT_GT (top, bottom) << other;
    }
}

TEST_F (LookAndFeelRackTest, IconButtonDrawsUndoUnlessRedo)
{
    auto render = [&] (const char* text)
    {
        juce::TextButton b;
        b.setLookAndFeel (&look);
        b.setComponentID ("iconbtn");
        b.setButtonText (text);
        b.setBounds (0, 0, 26, 26);
        auto image = paint (b);
        b.setLookAndFeel (nullptr);
        return image;
    };

    // Any text other than redo, including an arbitrary word, draws the undo icon.
    EXPECT_TRUE (sameImage (render ("undo"), render ("anything")));
    EXPECT_FALSE (sameImage (render ("undo"), render ("redo")));
}

TEST_F (LookAndFeelRackTest, PlainTextButtonIsACreamPlate)
{
    juce::TextButton b ("OK");
    b.setLookAndFeel (&look);
    b.setBounds (0, 0, 60, 24);
    const auto image = paint (b);
    b.setLookAndFeel (nullptr);

    // Near the top the face is plateFace; the text is plateInk.
    const auto face = image.getPixelAt (5, 3);
    EXPECT_LT (std::abs (face.getRed() - ThemePalette::plateFace.getRed()), 12);
    EXPECT_LT (std::abs (face.getGreen() - ThemePalette::plateFace.getGreen()), 12);

    bool inkFound = false;
    // Ink is any pixel in the middle band, x 20 to 39 and y 6 to 17, darker than 60 % of the
    // face's brightness.
    for (int x = 20; x < 40 && ! inkFound; ++x)
        for (int y = 6; y < 18 && ! inkFound; ++y)
            inkFound = image.getPixelAt (x, y).getBrightness() < ThemePalette::plateFace.getBrightness() * 0.6f;
    EXPECT_TRUE (inkFound);
}

TEST_F (LookAndFeelRackTest, FlatThemesDropGlossAndGlow)
{
    auto knobImage = [&]
    {
        juce::Slider knob (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
        knob.setLookAndFeel (&look);
        knob.setBounds (0, 0, 60, 60);
        auto image = paint (knob);
        knob.setLookAndFeel (nullptr);
        return image;
    };

    // Same theme colours with and without the flat style: only the gloss differs.
    applyThemePalette (13);
    // This render uses theme 13's own flatStyle setting; clearing it afterwards keeps the colours,
    // so any pixel difference comes from the style alone.
    const auto flat = knobImage();
    ThemePalette::flatStyle = false;
    const auto glossy = knobImage();
    EXPECT_FALSE (sameImage (flat, glossy));

    auto rockerLampGlow = [&]
    {
        juce::ToggleButton rocker;
        rocker.setLookAndFeel (&look);
        rocker.setToggleState (true, juce::dontSendNotification);
        rocker.setBounds (0, 0, 60, 104);
        const auto image = paint (rocker);
        rocker.setLookAndFeel (nullptr);
        // Just outside the lamp, inside the glow ring.
        const float left = 30.0f - 17.0f, bottom = 52.0f + 33.0f;
        return image.getPixelAt ((int) (left + 10.0f), (int) (bottom + 17.0f)).getAlpha();
    };

    // Set explicitly both ways so the result does not depend on theme 13's own setting.
    ThemePalette::flatStyle = true;
    EXPECT_EQ (rockerLampGlow(), 0);
    ThemePalette::flatStyle = false;
    EXPECT_GT (rockerLampGlow(), 0);
}
