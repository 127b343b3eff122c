/*
 * Renders the widget strip in every theme to PNG files in a folder named by
 * MORVA_LOOK_ARTEFACT_DIR. For each image it checks the file size and an ink measure against the
 * window background. A second test checks that CJK text in the look's sans font resolves to a
 * fallback typeface with real glyphs. inkBounds counts bright pixels, which must come out near
 * Latin text and differ from a reference string's count.
 */
#include "WidgetStrip.h"
#include "support/Pixels.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
/** Ink of a text drawn alone in white on black, and its box. */
juce::Rectangle<int> inkBounds (const juce::String& text, int& inkPixels)
{
    // White text on black in a 200 by 40 RGB image, so any pixel brighter than 0.5 counts as ink.
    juce::Image image (juce::Image::RGB, 200, 40, true, juce::SoftwareImageType());
    {
        juce::Graphics g (image);
        g.fillAll (juce::Colours::black);
        g.setColour (juce::Colours::white);
        g.setFont (morva::look::sansFont (24.0f));
        g.drawText (text, 0, 0, 200, 40, juce::Justification::centredLeft);
    }

    inkPixels = 0;
    juce::Rectangle<int> box;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x)
            if (image.getPixelAt (x, y).getBrightness() > 0.5f)
            {
                ++inkPixels;
                // The box grows as the union of single-pixel rectangles, starting from the first
                // ink pixel found.
                box = box.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : box.getUnion ({ x, y, 1, 1 });
            }
    return box;
}
} // namespace

TEST (WidgetStripRender, EveryThemePaintsAFullStrip)
{
    const juce::File folder (morva::test::pathFromEnvironment ("MORVA_LOOK_ARTEFACT_DIR"));
    ASSERT_TRUE (folder.createDirectory());

    morva::test::WidgetStrip strip;

    for (int theme = 0; theme < ThemePalette::numThemes; ++theme)
    {
        SCOPED_TRACE ("theme " + std::to_string (theme));
        const auto image = strip.render (theme);

        // Padded to two digits, so theme 7 becomes widgets_theme07.png and files sort in theme
        // order.
        const auto file = folder.getChildFile ("widgets_theme" + juce::String (theme).paddedLeft ('0', 2) + ".png");
        // FileOutputStream writes at the end of an existing file, so the old artefact is deleted
        // first.
        file.deleteFile();
        {
            juce::FileOutputStream out (file);
            ASSERT_TRUE (out.openedOk());
            ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
        }
        // The inner scope closes the stream before the size is checked.
        EXPECT_GT (file.getSize(), 1000);

        const auto ink = morva::test::measureInk (image, ThemePalette::windowBackground);
        EXPECT_GT (ink.colours, 200u);
        EXPECT_GT (ink.fraction, 0.15);
        EXPECT_LT (ink.fraction, 0.9);
    }

    // The palette is global state, so theme 0 is restored for the tests that follow.
    applyThemePalette (0);
}

TEST (WidgetStripRender, CjkTextIsDrawnWithRealGlyphs)
{
    // Japanese, Korean and simplified Chinese through the look's default font: the fallback must
    // find glyphs, so each text leaves ink comparable to Latin text and unlike a missing-glyph box.
    int latinInk = 0;
    // The ink of a short Latin word is the baseline the CJK texts are measured against.
    inkBounds ("Theme", latinInk);
    ASSERT_GT (latinInk, 50);

    int boxesInk = 0;
    // Its ink count is the value each CJK text must differ from.
    const auto boxes = inkBounds (juce::String::fromUTF8 ("\xef\xbf\xbe\xef\xbf\xbe\xef\xbf\xbe"), boxesInk);
    juce::ignoreUnused (boxes);

    for (const auto* utf8 : { "\xe8\xa6\x8b\xe3\x81\x9f\xe7\x9b\xae\xe3\x81\xa0\xe3\x81\x91",  // 見た目だけ
                              "\xea\xb2\x89\xeb\xaa\xa8\xec\x8a\xb5\xeb\xa7\x8c",                  // 겉모습만
                              "\xe4\xbb\x85\xe6\x94\xb9\xe5\x8f\x98\xe5\xa4\x96\xe8\xa7\x82" })   // 仅改变外观
    {
        const auto text = juce::String::fromUTF8 (utf8);
        SCOPED_TRACE (utf8);

        // Asks the font for a typeface that can draw this text, which may be a system fallback.
        const auto font = morva::look::sansFont (24.0f).findSuitableFontForText (text);
        auto typeface = font.getTypefacePtr();
        ASSERT_NE (typeface, nullptr);
        for (const auto c : text)
        {
            const auto glyph = typeface->getNominalGlyphForCodepoint (c);
            // Glyph 0 is a font's missing-glyph outline, so each codepoint must map to something
            // else.
            EXPECT_TRUE (glyph.has_value() && *glyph != 0) << std::hex << (int) c;
        }

        int ink = 0;
        const auto box = inkBounds (text, ink);
        // At least half the Latin ink, and a box wider than 50 pixels, so the text was not reduced
        // to a few marks.
        EXPECT_GT (ink, latinInk / 2);
        EXPECT_NE (ink, boxesInk);
        EXPECT_GT (box.getWidth(), 50);
    }
}
