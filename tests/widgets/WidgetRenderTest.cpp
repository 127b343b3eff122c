/*
 * Renders the shared widget board in four themes, saves each render as a PNG in the directory
 * named by MORVA_WIDGET_ARTEFACT_DIR, and checks three things: file size, colour variety, and ink
 * left inside every widget's bounds. For the ink check it compares the render against the board's
 * own paint() drawn alone. A second test renders a ValueLCD before and after a synthesised
 * double-click opens its text field, and expects the two images to differ.
 */
#include "WidgetBoard.h"
#include "Pixels.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <set>

TEST (WidgetRender, EveryWidgetPaintsInSeveralThemes)
{
    const juce::File folder (morva::test::pathFromEnvironment ("MORVA_WIDGET_ARTEFACT_DIR"));
    ASSERT_TRUE (folder.createDirectory());

    MORVAProcessor processor;
    morva::test::WidgetBoard board (processor);
    board.setUpParameters();

    for (const int theme : { 0, 3, 7, 13 })
    {
        SCOPED_TRACE ("theme " + std::to_string (theme));
        const auto image = board.render (theme);

        // The theme number is padded to two digits, so theme 7 is written as widgets_theme07.png.
        const auto file = folder.getChildFile ("widgets_theme" + juce::String (theme).paddedLeft ('0', 2) + ".png");
        // A juce::FileOutputStream on an existing file appends to it, so the old file is removed
        // first to keep each PNG whole.
        file.deleteFile();
        {
            // The stream lives in its own scope so it is flushed and closed before getSize() reads
            // the file.
            juce::FileOutputStream out (file);
            ASSERT_TRUE (out.openedOk());
            ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
        }
        EXPECT_GT (file.getSize(), 5000);

        // Every second pixel in each direction is sampled, a quarter of the image; more than 200
        // distinct ARGB values rules out a flat or near-flat render.
        std::set<juce::uint32> colours;
        for (int y = 0; y < image.getHeight(); y += 2)
            for (int x = 0; x < image.getWidth(); x += 2)
                colours.insert (image.getPixelAt (x, y).getARGB());
        EXPECT_GT (colours.size(), 200u);

        // Each widget leaves ink on what lies behind it.
        juce::Image behind (juce::Image::ARGB, board.getWidth(), board.getHeight(), true, juce::SoftwareImageType());
        {
            juce::Graphics g (behind);
            board.paint (g);
        }
        for (auto* widget : board.widgets())
        {
            const auto area = widget->getBounds();
            int changed = 0;
            // Widget bounds are used directly as image coordinates, so this relies on the widgets'
            // bounds being in the board's space.
            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                    if (morva::test::rgbDistance (image.getPixelAt (x, y), behind.getPixelAt (x, y)) > 24)
                        ++changed;
            // A widget must change more than a fortieth of its area; a 120 by 40 widget needs over
            // 120 pixels further than 24 from the background.
            EXPECT_GT (changed, area.getWidth() * area.getHeight() / 40)
                << widget->getName() << " " << widget->getComponentID() << " at " << area.toString();
        }
    }
}

TEST (WidgetRender, OpenNumberFieldPaintsOverTheLcd)
{
    // The palette is applied before the LCD is built so both renders use theme 0.
    applyThemePalette (0);
    MORVAProcessor processor;
    ValueLCD lcd (processor, "trim_gain", " dB", false, nullptr);
    lcd.setSize (120, 28);

    const auto closed = morva::test::renderOver (lcd, juce::Colours::black);
    // The double-click is delivered straight to the LCD with a click count of 2 at (5, 5), without
    // going through a window.
    lcd.mouseDoubleClick (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 5.0f, 5.0f }, {},
                                            0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &lcd, &lcd, juce::Time::getCurrentTime(),
                                            { 5.0f, 5.0f }, juce::Time::getCurrentTime(), 2, false));
    ASSERT_NE (lcd.getTextField(), nullptr);
    const auto open = morva::test::renderOver (lcd, juce::Colours::black);

    const juce::File folder (morva::test::pathFromEnvironment ("MORVA_WIDGET_ARTEFACT_DIR"));
    ASSERT_TRUE (folder.createDirectory());
    for (const auto& [name, image] : { std::pair { "lcd_closed.png", closed }, std::pair { "lcd_field_open.png", open } })
    {
        auto file = folder.getChildFile (name);
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
    }

    int differing = 0;
    // The loops cover the 120 by 28 size set above; over 50 of those 3360 pixels must differ once
    // the field is open.
    for (int y = 0; y < 28; ++y)
        for (int x = 0; x < 120; ++x)
            differing += closed.getPixelAt (x, y) != open.getPixelAt (x, y) ? 1 : 0;
    EXPECT_GT (differing, 50);
}
