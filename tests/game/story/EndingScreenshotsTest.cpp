// The ending scene drawn through a whole isolated game: a sequence of pictures for review
// (artefacts/game/ending/) at the moments the scene changes, each with the marks it must show.

#include "game/BimsyOverlayViews.h"
#include "game/core/GameClock.h"
#include "game/paint/EndingBackdrop.h"
#include "game/story/EndingScene.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

namespace morva::game::testing
{
namespace
{
using S = EndingSceneState;

// A full game built on a manual clock with the ending scene started at construction, so every test
// begins at scene time zero.
struct EndingGame
{
    // Shared with the environment, so advancing it here is what moves the game's time.
    std::shared_ptr<ManualGameClock> clock = std::make_shared<ManualGameClock>();
    BimsyOverlay game;

    explicit EndingGame (const juce::String& language = "en") : game (GameEnvironment::makeIsolated (clock, 7, { language }))
    {
        game.startEndingScene (false, 1);
    }

    const S& scene() const { return game.getStory().getEndingScene(); }

    // Moves the clock by 16.67 ms and ticks by the same 1/60 s, so the clock and the scene's step
    // stay in agreement.
    void frame()
    {
        clock->advanceMs (1000.0 / 60.0);
        game.tick (1.0f / 60.0f);
    }

    template <typename Pred>
    bool runUntil (Pred pred)
    {
        // At most 60 × 120 = 7200 frames, two minutes at 60 fps; it gives up early with false if
        // the scene stops being active. The predicate is tested before each frame, so a state
        // already reached costs no frame.
        for (int n = 0; n < 60 * 120 && scene().active; ++n)
        {
            if (pred (scene()))
                return true;
            frame();
        }
        return false;
    }

    bool runTo (float t)
    {
        // Stops on the first frame whose scene clock is at or past t, so it can overshoot by up to
        // one 1/60 s step.
        return runUntil ([t] (const S& s) { return s.clock >= t; });
    }

    juce::Image picture (const juce::String& name)
    {
        game.renderScreen();
        // Copied so later renders into the frame image cannot change the pixels the test checks.
        auto image = game.getFrameImage().createCopy();
        const auto file = juce::File (morva::test::pathFromEnvironment ("MORVA_ARTEFACT_DIR")).getChildFile ("game/ending").getChildFile (name + ".png");
        file.getParentDirectory().createDirectory();
        // Removed first because a JUCE FileOutputStream on an existing file writes from its end. A
        // file that fails to open is skipped without error, and the image is still returned.
        file.deleteFile();
        juce::FileOutputStream out (file);
        if (out.openedOk())
            juce::PNGImageFormat().writeImageToStream (image, out);
        return image;
    }
};

juce::uint32 at (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y).getARGB();
}

// Visits every pixel of the area, with the right and bottom edges excluded; the players band of
// 320 × 60 tests 19200 pixels.
int count (const juce::Image& image, juce::Rectangle<int> area, std::function<bool (juce::Colour)> pred)
{
    int n = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            n += pred (image.getPixelAt (x, y)) ? 1 : 0;
    return n;
}

bool isColourful (juce::Colour c)
{
    // Grey has zero saturation, so a fully grey frame counts none.
    return c.getSaturation() > 0.4f && c.getBrightness() > 0.3f;
}
} // namespace

// Each runTo continues from where the previous one stopped, so the checkpoints must come in rising
// time.
TEST (EndingScreenshots, TheSceneFromTheGreyWorldToTheThankYou)
{
    EndingGame run;
    const juce::Rectangle<int> players (0, 250, 320, 60), sky (0, 0, 320, 220);

    // 1 s: a grey world, nothing coloured yet on the hill or the players.
    ASSERT_TRUE (run.runTo (1.0f));
    auto image = run.picture ("ending_01000");
    // The same colour that reads 0xff004058 in colour at 8 s, passed through fadeColourToGrey with
    // 0.0f.
    EXPECT_EQ (at (image, 160, 250), fadeColourToGrey (0xff004058, 0.0f)) << "the grey hill";
    EXPECT_EQ (count (image, players, isColourful), 0);
    // Opaque, bright but not colourful pixels: the players are drawn, only without colour.
    EXPECT_GT (count (image, players, [] (juce::Colour c) { return c.getAlpha() == 255 && c.getBrightness() > 0.3f; }), 300)
        << "the grey players";

    // 3 s: drops in flight, the first players coloured.
    ASSERT_TRUE (run.runTo (3.0f));
    image = run.picture ("ending_03000");
    EXPECT_GT (count (image, players, isColourful), 100);
    EXPECT_EQ (at (image, 160, 250), fadeColourToGrey (0xff004058, 0.0f));

    // 5.35 s: the light comes back in a white flash.
    ASSERT_TRUE (run.runTo (5.35f));
    image = run.picture ("ending_05350");
    // Every pixel from y 40 down to 480 must be pure white; the top 40 rows are left out.
    EXPECT_EQ (count (image, { 0, 40, 320, 440 }, [] (juce::Colour c) { return c.getARGB() != 0xffffffff; }), 0) << "below the camera";

    // 8 s: colours, the cheer page in the window.
    ASSERT_TRUE (run.runTo (8.0f));
    image = run.picture ("ending_08000");
    EXPECT_EQ (at (image, 160, 250), 0xff004058u) << "the hill in colour";
    EXPECT_EQ (at (image, 160, 460), 0xff000000u) << "the dialogue window";
    // Pixels of exactly 0xfff7f7f7 inside the window area x 40 to 280, y 376 to 456.
    EXPECT_GT (count (image, { 40, 376, 240, 80 }, [] (juce::Colour c) { return c.getARGB() == 0xfff7f7f7; }), 50) << "its text";

    // 12 s and 15 s: the parade, the window closed and the front crowd up.
    ASSERT_TRUE (run.runTo (12.0f));
    image = run.picture ("ending_12000");
    EXPECT_EQ (at (image, 160, 400), 0xff005800u) << "no window on the parade";
    ASSERT_TRUE (run.runTo (15.0f));
    image = run.picture ("ending_15000");
    EXPECT_GT (count (image, { 0, 400, 320, 60 }, isColourful), 50) << "the front crowd";

    // 20 s: the first speaker at the spot, the window back.
    ASSERT_TRUE (run.runTo (20.0f));
    image = run.picture ("ending_20000");
    EXPECT_EQ (at (image, 160, 460), 0xff000000u);
    EXPECT_EQ (run.scene().speakerSlot, 0);

    // The finale: the stage picture risen out of the ground.
    ASSERT_TRUE (run.runUntil ([] (const S& s) { return s.finaleTime >= 0.0f && s.clock >= s.finaleTime + 2.4f; }));
    image = run.picture ("ending_finale");
    EXPECT_GT (count (image, { 140, 262, 40, 54 }, isColourful), 100) << "the picture";

    // The thank-you + 7 s: the word in the sky and the close mark at the top right.
    ASSERT_TRUE (run.runUntil ([] (const S& s) { return s.thankYouTime >= 0.0f && s.clock >= s.thankYouTime + 7.0f; }));
    image = run.picture ("ending_thankyou_7s");
    EXPECT_GT (count (image, { 0, 20, 320, 100 }, isColourful), 200) << "the thank-you word";
    // The top-right box spans x 290 to 320, y 0 to 36.
    EXPECT_GT (count (image, { 290, 0, 30, 36 }, [] (juce::Colour c) { return c.getBrightness() > 0.5f; }), 20) << "the close mark";
    EXPECT_GT (count (image, { 250, 6, 26, 24 }, [] (juce::Colour c) { return c.getARGB() == 0xfff7f7f7; }), 30) << "the camera";
}

TEST (EndingScreenshots, TheScreenshotHoldsTheSceneAloneThreeTimesLarger)
{
    EndingGame run;
    ASSERT_TRUE (run.runTo (8.0f));
    const auto big = run.game.renderEndingScreenshot();
    // Three times 320 × 480.
    ASSERT_EQ (big.getWidth(), 960);
    ASSERT_EQ (big.getHeight(), 1440);
    EXPECT_EQ (big.getFormat(), juce::Image::RGB);
    run.game.renderScreen();
    const auto& screen = run.game.getFrameImage();
    // Each screen pixel becomes a 3 × 3 block; sampling at (3x + 1, 3y + 2) reads inside it, so
    // (160, 250) is read at (481, 752).
    for (const auto& p : { juce::Point<int> (160, 250), { 160, 400 }, { 10, 470 } })
        EXPECT_EQ (big.getPixelAt (3 * p.x + 1, 3 * p.y + 2).getARGB(), screen.getPixelAt (p.x, p.y).getARGB());
    // No camera, close mark, flash or toast in it: the camera's place is the night sky.
    EXPECT_EQ (count (big, { 756, 24, 72, 54 }, [] (juce::Colour c) { return c.getARGB() == 0xfff7f7f7; }), 0);
}

} // namespace morva::game::testing

namespace morva::game::testing
{
TEST (EndingScreenshots, TheCameraWritesTheSceneIntoThePicturesFolder)
{
    // A new, unused name, so that runs cannot mix files.
    const auto pictures = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("morva_pictures", "");
    auto clock = std::make_shared<ManualGameClock>();
    auto env = GameEnvironment::makeIsolated (clock, 7, { "en" });
    env.picturesFolder = pictures;
    // JUCE months count from zero, so 11 is December, and the name below reads 26 12 12 then 13 45
    // 01.
    env.localTime = [] { return juce::Time (2026, 11, 12, 13, 45, 1); };
    int revealed = 0;
    // Counts reveal requests; the check below expects none.
    env.revealFile = [&revealed] (const juce::File&) { ++revealed; };
    BimsyOverlay game (env);
    game.startEndingScene (false, 1);
    const auto& scene = game.getStory().getEndingScene();
    const auto frame = [&] {
        clock->advanceMs (1000.0 / 60.0);
        game.runFrame();
    };
    while (scene.clock < 8.0f)
        frame();

    // Inside the camera's box x 250 to 276, y 6 to 30.
    game.touchDown (256.0f, 20.0f); // the camera
    game.touchUp();
    EXPECT_GE (scene.screenshotTimer, 0.0f);
    game.renderScreen();
    // Rendered right after the tap, before any frame runs.
    EXPECT_EQ (game.getFrameImage().getPixelAt (100, 200).getARGB(), 0xffffffffu) << "the shutter's flash";
    for (int n = 0; n < 12; ++n)
        frame();

    const auto files = pictures.getChildFile ("Bimsy").findChildFiles (juce::File::findFiles, false, "*.png");
    ASSERT_EQ (files.size(), 1);
    EXPECT_EQ (files[0].getFileName(), "Bimsy_261212_134501.png");
    const auto saved = juce::ImageFileFormat::loadFrom (files[0]);
    EXPECT_EQ (saved.getWidth(), 960);
    EXPECT_EQ (saved.getHeight(), 1440);
    // The saved picture's block at 3 × (160, 250) holds the hill in colour.
    EXPECT_EQ (saved.getPixelAt (3 * 160, 3 * 250).getARGB(), 0xff004058u) << "the hill";
    EXPECT_EQ (revealed, 0) << "the ending's picture is not shown in a file browser";
    EXPECT_GE (scene.noticeTimer, 0.0f) << "the Saved toast";
    game.renderScreen();
    EXPECT_GT (count (game.getFrameImage(), { 80, 120, 160, 48 }, [] (juce::Colour c) { return c.getARGB() == 0xfff7f7f7; }), 30)
        << "the toast's text";

    // Without a pictures folder nothing is written and no toast shows.
    BimsyOverlay nowhere (GameEnvironment::makeIsolated (clock, 7, { "en" }));
    nowhere.startEndingScene (false, 1);
    nowhere.touchDown (256.0f, 20.0f);
    nowhere.touchUp();
    for (int n = 0; n < 12; ++n)
    {
        clock->advanceMs (1000.0 / 60.0);
        nowhere.runFrame();
    }
    EXPECT_LT (nowhere.getStory().getEndingScene().noticeTimer, 0.0f);
    // Skipped when an ASSERT above fails, because a failed ASSERT leaves the test there.
    pictures.deleteRecursively();
}
TEST (EndingScreenshots, TheLastChinesePageIsDrawnInTheWindow)
{
    EndingGame run ("zh");
    // Waits for the thank-you page with the window open and the page shown for 3 s.
    ASSERT_TRUE (run.runUntil ([] (const S& s) { return s.pageState == S::thankYou && s.windowOpen && s.pageTime >= 3.0f; }));
    ASSERT_GE (run.scene().pageLines.size(), 2);
    // The expected first line, given as UTF-8 bytes.
    EXPECT_EQ (run.scene().pageLines[0], juce::String::fromUTF8 ("\xe8\xb0\xa2\xe8\xb0\xa2\xe4\xbd\xa0\xef\xbc\x81")) << "the thank-you page";
    const auto image = run.picture ("ending_last_page_zh");
    EXPECT_EQ (at (image, 160, 460), 0xff000000u) << "the dialogue window";
    // 200 pixels rather than the English check's 50, so that two lines of text must be present.
    EXPECT_GT (count (image, { 40, 376, 240, 80 }, [] (juce::Colour c) { return c.getARGB() == 0xfff7f7f7; }), 200)
        << "both lines in the window";
}

} // namespace morva::game::testing
