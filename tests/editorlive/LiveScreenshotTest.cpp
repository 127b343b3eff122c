// The live editor on screen with a programme playing, at two zoom levels: the window as the X
// server shows it, written to artefacts/editor/ for a look.

#include "LiveEditor.h"

#include "Pixels.h"
#include "ScreenGrab.h"
#include "TestPaths.h"

using morva::test::distinctColours;
using morva::test::LiveEditorTest;

TEST_F (LiveEditorTest, ScreenshotsWithSignalAtTwoZooms)
{
    const auto artefacts = juce::File (morva::test::pathFromEnvironment ("MORVA_ARTEFACT_DIR")).getChildFile ("editor");
    artefacts.createDirectory();

    struct Case { float zoom; int theme; bool compare; };
    for (const auto& c : { Case { 1.0f, 0, false }, Case { 2.0f, 9, true } })
    {
        SCOPED_TRACE ("zoom " + juce::String (c.zoom));
        openEditor (c.zoom, c.theme);

        // A working rack: the trim and limiter AUTO lamps lit, the limiter driven, the
        // compressor and the stereo stage busy.
        setPlain ("trim_mode", 0.0f);
        setPlain ("lim_gain", 6.0f);
        setPlain ("depth", 55.0f);
        setPlain ("eq_freq", 60.0f);
        setPlain ("eq_air_gain", 2.5f);
        editor->applyStereoMode (1);
        processor.setLimAuto (true);
        if (c.compare)
        {
            processor.toggleCompare();
            processor.toggleCompare(); // the processed side, so the rack shows without a veil
        }
        play (2.0);
        if (c.compare)
        {
            advance (1000.0); // the card has finished turning
            editor->onVBlank();
        }

        tick();
        window->getPeer()->performAnyPendingRepaintsNow();
        morva::test::deliverPostedMessages();
        window->getPeer()->performAnyPendingRepaintsNow();

        const auto shot = morva::test::grabScreen (window->getScreenBounds());
        ASSERT_TRUE (shot.isValid());
        EXPECT_EQ (shot.getWidth(), juce::roundToInt (980 * c.zoom));
        EXPECT_GT (distinctColours (shot), 400);

        // The limiter's meters show signal: lit segments in the output meter's left half.
        const auto meter = (juce::Rectangle<float> (198.0f, 786.0f, 447.0f, 20.0f) * c.zoom).toNearestInt().reduced (juce::roundToInt (4 * c.zoom));
        EXPECT_GT (morva::test::countNear (shot, meter.withWidth (meter.getWidth() / 2), ThemePalette::meterGreen, 40), 50);

        const auto file = artefacts.getChildFile (juce::String::formatted ("live_theme%02d_zoom%.1f.png", c.theme, c.zoom));
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (shot, out);

        if (c.compare)
        {
            processor.published.compareOn.store (false);
            processor.published.compareSideA.store (false);
        }
    }
}
