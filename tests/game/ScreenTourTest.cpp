// A seeded game played through its screens by bimsy_render's tour: every moment is reached,
// for every seed tried, the same seed gives the same frames, and each frame shows what its
// moment is about. The frames go to artefacts/screens/ for review.

#include "GamePixels.h"

#include "ScreenTour.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <map>

using morva::test::countColour;
using morva::test::diffBounds;
using morva::tools::TourFrame;

namespace
{
const std::map<juce::String, juce::Image>& tour()
{
    static const auto frames = [] {
        const auto result = morva::tools::renderScreenTour (1, "en");
        EXPECT_TRUE (result.missed.isEmpty()) << result.missed.joinIntoString (", ");
        std::map<juce::String, juce::Image> byName;
        for (const auto& f : result.frames)
            byName[f.name] = f.image;
        return byName;
    }();
    return frames;
}

double shareOf (const juce::Image& image, juce::Colour colour)
{
    int n = 0;
    for (int y = 0; y < image.getHeight(); y += 2)
        for (int x = 0; x < image.getWidth(); x += 2)
            n += image.getPixelAt (x, y) == colour ? 1 : 0;
    return n / (double) (image.getWidth() / 2 * image.getHeight() / 2);
}
} // namespace

TEST (ScreenTour, EveryMomentInSequenceKeptForReview)
{
    const auto& frames = tour();
    const char* moments[] { "01_title_no_progress", "02_stage_intro", "03_deal", "04_play", "05_clear", "06_results",
                            "07_fever_on", "08_stacks", "09_king_charged", "10_time_up", "11_game_over_code", "12_title_progress",
                            "13_chaser" };
    const auto folder = juce::File (morva::test::pathFromEnvironment ("MORVA_ARTEFACT_DIR")).getChildFile ("screens");
    ASSERT_TRUE (folder.createDirectory());
    for (const char* m : moments)
        for (int i = 0; i < 3; ++i)
        {
            const auto name = juce::String (m) + "_" + juce::String (i);
            ASSERT_EQ (frames.count (name), 1u) << name;
            const auto file = folder.getChildFile (name + ".png");
            file.deleteFile();
            juce::FileOutputStream out (file);
            ASSERT_TRUE (out.openedOk());
            ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (frames.at (name), out));
        }
}

TEST (ScreenTour, EverySeedTriedShowsEveryMoment)
{
    for (const std::int64_t seed : { 2, 3, 7, 12345 })
    {
        const auto result = morva::tools::renderScreenTour (seed, "en");
        EXPECT_TRUE (result.missed.isEmpty()) << seed << ": " << result.missed.joinIntoString (", ");
        EXPECT_EQ (result.frames.size(), 13u * 3u) << seed;
    }
}

TEST (ScreenTour, TheSameSeedPlaysTheSameGame)
{
    const auto again = morva::tools::renderScreenTour (1, "en");
    ASSERT_EQ (again.frames.size(), tour().size());
    for (const auto& f : again.frames)
        EXPECT_TRUE (diffBounds (f.image, tour().at (f.name)).isEmpty()) << f.name;
}

TEST (ScreenTour, EachFrameShowsItsMoment)
{
    const auto& frames = tour();
    const juce::Colour white (0xffffffff), black (0xff000000);
    EXPECT_GT (shareOf (frames.at ("07_fever_on_1"), black), 0.3) << "FEVER darkens the screen";
    EXPECT_LT (shareOf (frames.at ("07_fever_on_1"), white), 0.02);
    EXPECT_GT (shareOf (frames.at ("04_play_1"), white), 0.5);

    // A chaser's dark figure stands on the board (none has come 1 s into a stage).
    const juce::Colour chaser (0xff121214);
    EXPECT_GT (countColour (frames.at ("13_chaser_1"), { 0, 120, 320, 320 }, chaser), 60);
    EXPECT_EQ (countColour (frames.at ("04_play_1"), { 0, 120, 320, 320 }, chaser), 0);

    // The frames of a sequence move on; the title without progress keeps still but for its blink.
    EXPECT_FALSE (diffBounds (frames.at ("04_play_0"), frames.at ("04_play_2")).isEmpty());
    EXPECT_FALSE (diffBounds (frames.at ("02_stage_intro_0"), frames.at ("02_stage_intro_2")).isEmpty());

    // The title with progress offers CONTINUE and MAP where the first showed PUSH START only.
    const auto first = frames.at ("01_title_no_progress_2"), later = frames.at ("12_title_progress_0");
    EXPECT_TRUE (morva::test::inkBounds (first.getClippedImage ({ 0, 300, 320, 14 }), white).isEmpty());
    EXPECT_FALSE (morva::test::inkBounds (later.getClippedImage ({ 0, 300, 320, 14 }), white).isEmpty()) << "MAP";

    // The stage code stands over the blurred results: five friends in a row.
    const auto code = frames.at ("11_game_over_code_1");
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE (morva::test::inkBounds (code.getClippedImage ({ 71 + 36 * i, 222, 32, 38 }), white).isEmpty()) << i;
}
