// The live editor on screen with a programme playing, at two zoom levels (a test each): the
// window as the X server shows it, written to artefacts/editor/ for a look.

#include "LiveEditor.h"

#include "HeldPainting.h"
#include "Pixels.h"
#include "ScreenGrab.h"
#include "TestPaths.h"

#include <optional>
#include <ostream>
#include <string>

using morva::test::distinctColours;
using morva::test::LiveEditorTest;

namespace
{
struct Shot
{
    float zoom;
    int theme;
    bool compare; ///< the compare engaged on the processed side: the card turned, no veil
};

void PrintTo (const Shot& shot, std::ostream* out)
{
    *out << "zoom " << shot.zoom << ", theme " << shot.theme << (shot.compare ? ", compare engaged" : "");
}

class LiveScreenshotTest : public LiveEditorTest, public ::testing::WithParamInterface<Shot>
{
};
} // namespace

TEST_P (LiveScreenshotTest, WithSignal)
{
    const auto& c = GetParam();
    const auto artefacts = juce::File (morva::test::pathFromEnvironment ("MORVA_ARTEFACT_DIR")).getChildFile ("editor");
    artefacts.createDirectory();

    openEditor (c.zoom, c.theme);

    // Only the frame after the last tick is looked at: the editor is painted once, there, not
    // after each of the sixty ticks of the programme (seconds a frame at twice the zoom under
    // the sanitizers). So that frame is the only one with the signal in it.
    std::optional<morva::test::HeldPainting> held { std::in_place, *editor };

    // A working rack: the trim and limiter AUTO lamps lit, the limiter driven, the compressor
    // and the stereo stage busy.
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

    held.reset();
    tick();
    window->getPeer()->performAnyPendingRepaintsNow();
    morva::test::deliverPostedMessages();
    window->getPeer()->performAnyPendingRepaintsNow();

    // The limiter's meters show signal: lit segments in the output meter's left half.
    const auto meter = (juce::Rectangle<float> (198.0f, 786.0f, 447.0f, 20.0f) * c.zoom).toNearestInt().reduced (juce::roundToInt (4 * c.zoom));
    const auto litGreen = [&meter] (const juce::Image& image)
    { return morva::test::countNear (image, meter.withWidth (meter.getWidth() / 2), ThemePalette::meterGreen, 40); };

    // The frame reaches the X server asynchronously (the painter may even hold it back while its
    // previous one is unfinished), and until it arrives the screen keeps what it showed before:
    // the window blank, or the whole rack as it was drawn when the window opened, before any
    // signal, with every meter dark. A rack with colours alone may be that old frame, so the
    // screen is read until it shows what this frame brings as well, the lit meter. Nothing ticks
    // meanwhile (the timer stopped, the clock held): the frames painted while it waits all show
    // the state the last tick reached, and a meter that stays dark fails below.
    juce::Image shot;
    morva::test::settleUntil ([&]
    {
        shot = morva::test::grabScreen (window->getScreenBounds());
        return shot.isValid() && distinctColours (shot) > 400 && litGreen (shot) > 50;
    });
    ASSERT_TRUE (shot.isValid());
    EXPECT_EQ (shot.getWidth(), juce::roundToInt (980 * c.zoom));
    EXPECT_GT (distinctColours (shot), 400);
    EXPECT_GT (litGreen (shot), 50);

    const auto file = artefacts.getChildFile (juce::String::formatted ("live_theme%02d_zoom%.1f.png", c.theme, c.zoom));
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (shot, out);
}

// One test a zoom, each with its own timeout. Under AddressSanitizer the second shot is taken
// at zoom 1 too: the zoom is a transform on the editor, so our painting runs the same at either,
// and at twice the zoom JUCE's renderer allocates a scratch table larger than the sanitizer pools
// for every shape it fills (minutes a frame on a loaded machine, for nothing more of ours).
#if defined(__SANITIZE_ADDRESS__)
constexpr float secondZoom = 1.0f;
#else
constexpr float secondZoom = 2.0f;
#endif

INSTANTIATE_TEST_SUITE_P (AtTwoZooms, LiveScreenshotTest,
                          ::testing::Values (Shot { 1.0f, 0, false }, Shot { secondZoom, 9, true }),
                          [] (const ::testing::TestParamInfo<Shot>& shot)
                          { return "Zoom" + std::to_string (juce::roundToInt (shot.param.zoom)) + "Theme" + std::to_string (shot.param.theme); });
