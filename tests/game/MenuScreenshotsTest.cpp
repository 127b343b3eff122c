// Pictures for review (artefacts/game/): the pause menu, the volume popup beside the icon strip
// and a lesson's guide, rendered headless through bimsy_render's library, with the marks each
// must show.

#include "BimsyRender.h"

#include "game/GamePixels.h"
#include "support/Artefacts.h"

#include <gtest/gtest.h>

using morva::tools::RenderRequest;

namespace
{
using morva::test::keepArtefact;
using morva::test::countColour;
// The request is taken by value, so setting its times leaves the caller's copy alone. With no
// frame rendered the result is an invalid image, which each test's isValid assertion stops on.
juce::Image renderOne (RenderRequest request, double at)
{
    request.times = { at };
    auto frames = morva::tools::renderFrames (request);
    return frames.empty() ? juce::Image() : frames.front().image;
}

void keep (const juce::Image& image, const juce::String& name)
{
    // Every picture goes under the game folder of the artefacts.
    keepArtefact (image, "game/" + name);
}
} // namespace

TEST (MenuScreenshots, ThePauseMenu)
{
    RenderRequest request;
    request.stage = 1;
    // The game pauses at 3.0 s and the frame is taken at 3.5 s, so the menu has been open for half
    // a second.
    request.pauseAt = 3.0;
    const auto image = renderOne (request, 3.5);
    ASSERT_TRUE (image.isValid());
    keep (image, "pause_menu.png");

    const juce::Colour light (0xfff2f2f2);
    EXPECT_GT (countColour (image, { 130, 232, 60, 14 }, light), 20) << "PAUSE";
    // Each of the three buttons is checked in a 56 x 56 square centred on its x.
    for (const int x : { 80, 160, 240 })
        EXPECT_GT (countColour (image, { x - 28, 302, 56, 56 }, light), 1500) << "a light button at " << x;
}

TEST (MenuScreenshots, TheVolumePopup)
{
    RenderRequest request;
    request.volumePopup = true;
    request.musicLevel = 6;
    request.musicOn = true;
    request.effectsLevel = 0;
    // The window is 1.5 times 352 x 480, so the popup is drawn at a larger scale.
    request.windowSize = juce::Point<int> (528, 720);
    const auto image = renderOne (request, 0.2);
    ASSERT_TRUE (image.isValid());
    keep (image, "volume_popup.png");

    // The panel, 37 x 70 cells of 3 pixels, kept inside the window: black inside a white frame.
    EXPECT_EQ (image.getPixelAt (417 + 1, 78 + 1), juce::Colours::white);
    // The panel starts at (417, 78) and is 111 x 210 pixels, which is 37 x 70 cells of 3. Six
    // pixels right and 30 down lands inside the white frame.
    EXPECT_EQ (image.getPixelAt (417 + 6, 78 + 30), juce::Colours::black);
    EXPECT_GT (countColour (image, { 417, 78, 111, 210 }, juce::Colour (0xffe7005a)), 30) << "the muted effects";
    EXPECT_GT (countColour (image, { 417, 78, 111, 210 }, juce::Colour (0xffffe7ad)), 10) << "the music knob's line";
}

TEST (MenuScreenshots, ALessonsGuide)
{
    RenderRequest request;
    request.lesson = 0;
    const auto image = renderOne (request, 5.0);
    ASSERT_TRUE (image.isValid());
    keep (image, "lesson_guide.png");

    EXPECT_GT (countColour (image, { 52, 300, 268, 180 }, juce::Colour (0xff007800)), 2000) << "the green bubble";
    EXPECT_GT (countColour (image, { 52, 300, 268, 180 }, juce::Colour (0xfff7f7f7)), 200) << "its white lines";
    // With fewer than 32 * 32 - 100 white pixels in that square, at least 100 of its pixels must
    // be something other than white paper.
    EXPECT_LT (countColour (image, { 16, 426, 32, 32 }, juce::Colours::white), 32 * 32 - 100) << "the heroine on the paper";
}
