// The plug-in's own window, opened by the headless host on a private X server as a DAW opens it.

#include "DesktopWaits.h"
#include "EditorWindow.h"
#include "HostFixture.h"
#include "MessagePump.h"
#include "Pixels.h"
#include "ScopedSettingsFolder.h"
#include "ScreenGrab.h"
#include "TestPaths.h"


using morva::host::EditorWindow;
using morva::host::PluginHost;

namespace
{
/** The plug-in shares the process, so it reads the test's own settings folder, where each case
    sets a theme and a zoom. */
class EditorWindowTest : public morva::test::HostTest
{
protected:
    juce::File settingsFile (const char* name) const { return settingsFolder.file (name); }

    morva::test::ScopedSettingsFolder settingsFolder;
};
} // namespace

using morva::test::distinctColours;

TEST_F (EditorWindowTest, TheRackOpensInItsOwnWindowAtEachZoomAndTheme)
{
    const auto artefacts = juce::File (morva::test::pathFromEnvironment ("MORVA_ARTEFACT_DIR")).getChildFile ("editor");
    artefacts.createDirectory();

    struct Case { int theme; const char* scale; float zoom; };
    const Case cases[] { { 0, "2", 1.0f }, { 5, "2", 1.0f }, { 12, "2", 1.0f }, { 13, "2", 1.0f }, { 0, "4", 2.0f }, { 9, "4", 2.0f } };
    for (const auto& c : cases)
    {
        settingsFile ("theme.txt").replaceWithText (juce::String (c.theme));
        settingsFile ("scale.txt").replaceWithText (c.scale);

        auto window = EditorWindow::open (host->instance());
        ASSERT_NE (window, nullptr);
        // A large zoom takes a while to paint its first frame on a slow machine.
        morva::test::settleUntilDrawn (window->getEditor()->getScreenBounds());

        const int w = juce::roundToInt (980 * c.zoom), h = juce::roundToInt (845 * c.zoom);
        EXPECT_EQ (window->getEditor()->getWidth(), w) << "theme " << c.theme << " zoom " << c.zoom;
        EXPECT_EQ (window->getEditor()->getHeight(), h) << "theme " << c.theme << " zoom " << c.zoom;

        const auto shot = morva::test::grabScreen (window->getEditor()->getScreenBounds());
        ASSERT_TRUE (shot.isValid());
        EXPECT_GT (distinctColours (shot), 200) << "theme " << c.theme << " zoom " << c.zoom << " looks blank";

        const auto file = artefacts.getChildFile (juce::String::formatted ("rack_theme%02d_zoom%.1f.png", c.theme, c.zoom));
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (shot, out);

        // The next case grabs the same corner of the screen: this window must have left it.
        ASSERT_TRUE (morva::test::closeAndSettle (window)) << "theme " << c.theme << " zoom " << c.zoom;
    }
}

TEST_F (EditorWindowTest, OpeningAndClosingFiftyTimes)
{
    // Run under valgrind by the leak check of the test suite; on its own it shows the editor
    // survives being opened and closed again and again.
    for (int i = 0; i < 50; ++i)
    {
        auto window = EditorWindow::open (host->instance());
        ASSERT_NE (window, nullptr);
        morva::test::deliverPostedMessages();
        window.reset();
        morva::test::deliverPostedMessages();
    }
}
