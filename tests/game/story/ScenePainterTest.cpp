// The scene painter over records set by hand: how much of each line the window shows while a
// page is typed and scrolled, the answer buttons' texts and places, the page-end mark's
// lowest place, and a frame drawn twice being the same picture.

#include "RecordingSceneHost.h"

#include "../GamePictures.h"
#include "game/paint/ScenePainter.h"
#include "game/text/PixelText.h"
#include "game/text/UiText.h"

#include <gtest/gtest.h>

namespace morva::game::testing
{
namespace
{
// The only colour the counts below look for; text is drawn in it, and any other pixel is ignored.
constexpr juce::uint32 light = 0xfff7f7f7;

class ScenePainting : public ::testing::Test
{
protected:
    GamePictures pictures;
    ScenePlayState state;
    DemoState demo;
    // One page, a question and a two-part choice whose right answer is long, shared by the answer
    // and painting tests.
    std::vector<StoryScene> scenes = readFixture ("[q]\npage.hime=Hi\nask=Go?\nchoice=Yes|A very long answer\n");

    ScenePainting()
    {
        state.active = true;
        state.sceneIndex = 0;
        // Step 3 with the page started is the state in which typed page lines are drawn.
        state.step = 3;
        state.pageStarted = true;
    }

    SceneLook look (const StoryScene* scene = nullptr) const
    {
        return { state, demo, scene, pictures.sprites, pictures.font, 1, 0.0f, 128, false, {}, {}, {} };
    }

    juce::Image paint (const StoryScene* scene)
    {
        juce::Image image (juce::Image::ARGB, 320, 480, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        paintScene (g, look (scene));
        return image;
    }

    juce::Image pageText()
    {
        juce::Image image (juce::Image::ARGB, 320, 480, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        // The text area runs from 128 + 46 to 128 + 204, which the scroll check below relies on.
        drawPageText (g, look(), light, 128 + 46, 128 + 204);
        return image;
    }

    /** Light pixels in the row band of a line whose top is at y. */
    static int lightIn (const juce::Image& image, int y)
    {
        int n = 0;
        // Counting light pixels in a 26-row band from x 36 to 283, rather than comparing
        // positions, lets a line drawn anywhere in the band match the reference text.
        for (int yy = y; yy < y + 26; ++yy)
            for (int x = 36; x < 284; ++x)
                n += image.getPixelAt (x, yy).getARGB() == light ? 1 : 0;
        return n;
    }

    int lightOfText (const juce::String& text) const
    {
        juce::Image image (juce::Image::ARGB, 320, 480, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        // Draws the reference text at scale 2 so its count can be compared with a window line.
        drawPixelText (g, pictures.font, text, 160, 100, light, 2);
        return lightIn (image, 100);
    }
};

TEST_F (ScenePainting, LinesShowAsFarAsTheyAreTypedAndOldLinesWhileTheyScrollAway)
{
    state.pageLines = { "abc", "defg", "hij" };
    state.pageLineInfo = { 0, 0, 0 };
    // Five characters revealed gives "abc" whole, then "de" of the second line, and nothing of the
    // third; lines sit 40 pixels apart from y 180.
    state.revealed = 5.0f;
    auto image = pageText();
    EXPECT_EQ (lightIn (image, 180), lightOfText ("abc"));
    EXPECT_EQ (lightIn (image, 220), lightOfText ("de"));
    EXPECT_EQ (lightIn (image, 260), 0);

    // The first line is the old page's: shown whole while this page waits to be typed.
    state.windowRows = 1;
    state.revealed = 0.0f;
    // The hold delay keeps this page untyped, so only the kept first row shows and the new lines
    // are blank.
    state.holdDelay = 0.1f;
    image = pageText();
    EXPECT_EQ (lightIn (image, 180), lightOfText ("abc"));
    EXPECT_EQ (lightIn (image, 220), 0);

    // Half a row scrolled: everything 20 pixels higher.
    state.windowRows = 3;
    // Half of a 40-pixel row moves "defg" from 220 up to 200.
    state.windowOpen = 0.5f;
    image = pageText();
    EXPECT_EQ (lightIn (image, 200), lightOfText ("defg"));
    EXPECT_GT (lightIn (image, 160), 0) << "the first line's lower part is still in the text area";
    int above = 0;
    // Rows 140 to 173 lie above the text area's top at 174.
    for (int y = 140; y < 128 + 46; ++y)
        for (int x = 36; x < 284; ++x)
            above += image.getPixelAt (x, y).getARGB() == light ? 1 : 0;
    EXPECT_EQ (above, 0) << "above the text area it is cut away";
}

TEST_F (ScenePainting, AnswerTextsComeFromTheChoiceAndALongRightAnswerStaysInItsBubble)
{
    const auto& scene = scenes[0];
    // Index 0 is the left answer and 1 the right, taken from the choice line split at |.
    EXPECT_EQ (getChoiceText (&scene, 0, 1), "Yes");
    EXPECT_EQ (getChoiceText (&scene, 1, 1), "A very long answer");
    const auto map = readFixture ("[m]\nask=Go?\nquit=map\n");
    // With quit=map the left button reads UI text 20 instead of a choice.
    EXPECT_EQ (getChoiceText (&map[0], 0, 1), getUiText (20, english)) << "To Map";
    // With no scene, the text falls back to UI text 4.
    EXPECT_EQ (getChoiceText (nullptr, 1, 1), getUiText (4, english));

    state.step = 4;
    state.stepClock = 0.1f;
    state.askPage = true;
    const auto image = paint (&scene);
    // Finds the leftmost light pixel in the answer row's right half; at 182 or beyond, the long
    // answer has not spilled toward the centre.
    int leftmost = 320;
    for (int y = 38; y < 64; ++y)
        for (int x = 150; x < 320; ++x)
            if (image.getPixelAt (x, y).getARGB() == light)
                leftmost = std::min (leftmost, x);
    EXPECT_GE (leftmost, 182);
}

TEST_F (ScenePainting, ThePageEndMarkNeverDropsBelowTheWindowsLowestPlace)
{
    const auto& scene = scenes[0];
    state.pageLines = { "a", "b", "c", "d", "e", "f" };
    state.pageLineInfo.assign (6, 0);
    state.revealed = state.pageChars = 6;
    // Counts any pixel that is not opaque black in a 12 by 16 box from x 144, starting at top.
    auto marked = [&] (int top)
    {
        const auto image = paint (&scene);
        int n = 0;
        for (int y = top; y < top + 16; ++y)
            for (int x = 144; x < 156; ++x)
                n += image.getPixelAt (x, y).getARGB() == 0xff000000 ? 0 : 1;
        return n;
    };
    // Six lines would put the mark below the window's lowest place, so it stops at W + 238, with W
    // at 128.
    EXPECT_GT (marked (128 + 238), 10) << "at W + 238, not W + 300";

    state.pageLines = { "a" };
    state.pageLineInfo = { 0 };
    state.revealed = state.pageChars = 1;
    EXPECT_GT (marked (128 + 100), 10) << "below a single line";
}

TEST_F (ScenePainting, TheSameStateGivesTheSamePicture)
{
    state.pageLines = { "Hello there" };
    state.pageLineInfo = { 0 };
    state.revealed = 4.5f;
    state.pageChars = 11;
    const auto a = paint (&scenes[0]);
    const auto b = paint (&scenes[0]);
    // Samples every third pixel of both frames; the first difference stops the test.
    for (int y = 0; y < 480; y += 3)
        for (int x = 0; x < 320; x += 3)
            ASSERT_EQ (a.getPixelAt (x, y), b.getPixelAt (x, y));
}

} // namespace
} // namespace morva::game::testing
