// Pictures of the four demo scenes for review (artefacts/game/demos/), each at five moments of
// game time (the English captions hold the demo clock while they are read) through
// bimsy_render's library, with the marks they must show; and the same frame of a demo
// from games of different seeds, which must match pixel for pixel.

#include "BimsyRender.h"

#include "game/GamePixels.h"
#include "support/Artefacts.h"

#include <gtest/gtest.h>

namespace
{
using morva::test::keepArtefact;
using morva::test::countColour;
using morva::tools::RenderRequest;

constexpr juce::uint32 white = 0xffffffff, black = 0xff000000, captionGreen = 0xff007800, handBlue = 0xff2060dc;

std::vector<juce::Image> renderDemo (const char* scene, std::vector<double> times, std::int64_t seed = 1,
                                     std::vector<RenderRequest::Tap> taps = {})
{
    RenderRequest request;
    request.scene = scene;
    request.times = std::move (times);
    request.seed = seed;
    request.taps = std::move (taps);
    std::vector<juce::Image> images;
    for (const auto& frame : morva::tools::renderFrames (request))
        images.push_back (frame.image);
    return images;
}

void keep (const juce::Image& image, const juce::String& name)
{
    keepArtefact (image, "game/demos/" + name);
}

/** Renders a demo at its times and keeps every picture as <name>_<time>.png. */
std::vector<juce::Image> renderAndKeep (const char* scene, const char* name, std::vector<double> times,
                                        std::vector<RenderRequest::Tap> taps = {})
{
    auto images = renderDemo (scene, times, 1, std::move (taps));
    EXPECT_EQ (images.size(), times.size()) << scene;
    for (size_t i = 0; i < images.size(); ++i)
        keep (images[i], juce::String (name) + "_" + juce::String (times[i], 1) + ".png");
    return images;
}
} // namespace

TEST (DemoScreenshots, TheStackDemo)
{
    const auto images = renderAndKeep ("tip_stack", "stack", { 1.0, 3.2, 8.4, 10.3, 20.0 });
    ASSERT_EQ (images.size(), 5u);
    EXPECT_GT (countColour (images[0], { 0, 150, 320, 140 }, captionGreen), 500) << "the centred title bubble";
    EXPECT_EQ (images[0].getPixelAt (4, 470).getARGB(), white) << "light paper without fever";
    EXPECT_GT (countColour (images[2], images[2].getBounds(), handBlue), 20) << "the hand carries a friend";
    EXPECT_GT (countColour (images[4], { 0, 0, 320, 200 }, captionGreen), 500) << "the end caption at the top";
}

TEST (DemoScreenshots, TheChainDemo)
{
    const auto images = renderAndKeep ("tip_chain", "chain", { 1.0, 3.5, 4.6, 8.2, 9.5 });
    ASSERT_EQ (images.size(), 5u);
    EXPECT_GT (countColour (images[1], { 0, 0, 320, 60 }, black) + countColour (images[1], { 0, 0, 320, 60 }, 0xff111111), 40)
        << "the friends to save and the clock";
    const auto& fever = images[4];
    EXPECT_EQ (fever.getPixelAt (4, 470).getARGB(), black) << "dark paper in the fever";
    const auto band = fever.getPixelAt (4, 100);
    EXPECT_TRUE (band.getARGB() != black && band.getARGB() != white) << "the fever band";
}

TEST (DemoScreenshots, TheKingDemo)
{
    const auto images = renderAndKeep ("tip_king", "king", { 1.0, 8.5, 15.5, 20.5, 25.2 });
    ASSERT_EQ (images.size(), 5u);
    EXPECT_EQ (images[0].getPixelAt (4, 470).getARGB(), black) << "the King demo starts in the fever";
    EXPECT_NE (images[0].getPixelAt (4, 100).getARGB(), black) << "its band runs full width at first";
}

TEST (DemoScreenshots, TheTimeDemoAndItsTryTap)
{
    // The demo waits for the tap on its clock; the pause screen shows for half a second.
    const auto images = renderAndKeep ("tip_time", "time", { 1.0, 8.0, 20.0, 40.0, 40.3 }, { { 40.2, 160.0f, 20.0f } });
    ASSERT_EQ (images.size(), 5u);
    EXPECT_GT (countColour (images[3], { 120, 0, 80, 60 }, 0xfff8b800) + countColour (images[3], { 140, 30, 40, 30 }, white), 10)
        << "the pointer at the clock";
    EXPECT_EQ (images[4].getPixelAt (10, 300).getARGB(), 0xff737373) << "the pause screen dims the paper";
}

TEST (DemoScreenshots, TheDemoShowerIsTheSameWhateverTheGamesSeed)
{
    const auto one = renderDemo ("tip_king", { 2.0, 7.0 }, 1);
    const auto other = renderDemo ("tip_king", { 2.0, 7.0 }, 99);
    ASSERT_EQ (one.size(), 2u);
    ASSERT_EQ (other.size(), 2u);
    for (size_t i = 0; i < one.size(); ++i)
        for (int y = 0; y < 480; y += 2)
            for (int x = 0; x < 320; x += 2)
                ASSERT_EQ (one[i].getPixelAt (x, y), other[i].getPixelAt (x, y)) << "frame " << i << " at " << x << ", " << y;
}
