// bimsy_render: frames of an isolated game at given moments, through its library and its
// command line.

#include "GamePixels.h"

#include "BimsyRender.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <stdexcept>

using morva::test::diffBounds;
using morva::tools::RenderRequest;

TEST (BimsyRender, FramesFollowGameTime)
{
    // On the play screen, where the effects are drawn; the same game without the popup shows
    // where it is.
    RenderRequest request;
    request.language = "ja";
    request.phase = 4;
    request.times = { 1.0, 0.0, 1.5, 2.0 };
    const auto plain = morva::tools::renderFrames (request);
    request.popups.push_back ({ {}, 13, 160.0f, 200.0f, 0xff111111, 1.6f });

    const auto frames = morva::tools::renderFrames (request);
    ASSERT_EQ (frames.size(), 4u);
    EXPECT_EQ (frames[0].time, 0.0) << "in time order";
    for (const auto& f : frames)
        ASSERT_EQ (f.image.getBounds(), juce::Rectangle<int> (0, 0, 320, 480));

    const auto at0 = diffBounds (plain[0].image, frames[0].image);
    const auto at1 = diffBounds (plain[1].image, frames[1].image);
    EXPECT_FALSE (at0.isEmpty());
    EXPECT_EQ (at1.getY(), at0.getY() - 8) << "risen 12 x 1 / 1.6 = 7.5, on the even grid";
    EXPECT_EQ (at1.getX(), at0.getX());
    // At 1.5 s it blinks (trunc(24) even: shown); at 2.0 s its life is over.
    EXPECT_FALSE (diffBounds (plain[2].image, frames[2].image).isEmpty());
    EXPECT_TRUE (diffBounds (plain[3].image, frames[3].image).isEmpty());

    // The same request renders the same pictures.
    const auto again = morva::tools::renderFrames (request);
    for (size_t i = 0; i < frames.size(); ++i)
        EXPECT_TRUE (diffBounds (frames[i].image, again[i].image).isEmpty());
}

TEST (BimsyRender, CommandLine)
{
    juce::File out;
    const auto request = morva::tools::parseCommandLine ({ "--out", "/tmp/x", "--lang", "ko", "--at", "0,0.25,1",
                                                           "--popup", "GREAT!!", "--popup-row", "13", "--phase", "7" }, out);
    EXPECT_EQ (out, juce::File ("/tmp/x"));
    EXPECT_EQ (request.language, "ko");
    EXPECT_EQ (request.times, (std::vector<double> { 0.0, 0.25, 1.0 }));
    ASSERT_EQ (request.popups.size(), 2u);
    EXPECT_EQ (request.popups[0].text, "GREAT!!");
    EXPECT_EQ (request.popups[1].uiTextRow, 13);
    EXPECT_EQ (request.phase, 7);
    EXPECT_EQ (morva::tools::frameFileName (0.25), "frame_00250.png");

    const juce::StringArray wrong[] { {}, { "--out" }, { "--out", "a", "--at", "soon" }, { "--out", "a", "--at", "-1" },
                                      { "--out", "a", "--at", "700" }, { "--out", "a", "--phase", "8" },
                                      { "--out", "a", "--frobnicate" }, { "--out", "a", "--at", "nan" }, { "--out", "a", "--ending", "3" } };
    for (const auto& args : wrong)
        EXPECT_THROW (morva::tools::parseCommandLine (args, out), std::invalid_argument) << args.joinIntoString (" ");
}

TEST (BimsyRender, TheToolWritesPngFrames)
{
    const auto folder = juce::File::createTempFile ("bimsy_render");
    juce::ChildProcess tool;
    ASSERT_TRUE (tool.start (juce::StringArray { juce::String (morva::test::pathFromEnvironment ("MORVA_BIMSY_RENDER")), "--out", folder.getFullPathName(), "--at", "0,0.5",
                                                 "--phase", "4", "--popup-row", "0" }));
    const auto output = tool.readAllProcessOutput();
    ASSERT_TRUE (tool.waitForProcessToFinish (30000));
    EXPECT_EQ (tool.getExitCode(), 0u) << output;

    RenderRequest request;
    request.phase = 4;
    request.popups.push_back ({ {}, 0 });
    request.times = { 0.0, 0.5 };
    const auto expected = morva::tools::renderFrames (request);
    for (size_t i = 0; i < expected.size(); ++i)
    {
        const auto name = morva::tools::frameFileName (expected[i].time);
        const auto image = juce::ImageFileFormat::loadFrom (folder.getChildFile (name));
        ASSERT_TRUE (image.isValid()) << name;
        EXPECT_TRUE (diffBounds (image, expected[i].image).isEmpty()) << name << ": the file holds the frame the library renders";
    }
    folder.deleteRecursively();

    juce::ChildProcess refused;
    ASSERT_TRUE (refused.start (juce::StringArray { juce::String (morva::test::pathFromEnvironment ("MORVA_BIMSY_RENDER")), "--at", "1" }));
    const auto message = refused.readAllProcessOutput();
    ASSERT_TRUE (refused.waitForProcessToFinish (30000));
    EXPECT_EQ (refused.getExitCode(), 2u);
    EXPECT_TRUE (message.contains ("--out")) << message;
}

TEST (BimsyRender, TheToursFramesForAnotherSeed)
{
    // The tour is no show of one lucky seed: the tool plays seed 12345 through every moment.
    const auto folder = juce::File::createTempFile ("bimsy_tour");
    juce::ChildProcess tool;
    ASSERT_TRUE (tool.start (juce::StringArray { juce::String (morva::test::pathFromEnvironment ("MORVA_BIMSY_RENDER")), "--tour", "--out", folder.getFullPathName(), "--seed", "12345" }));
    const auto output = tool.readAllProcessOutput();
    ASSERT_TRUE (tool.waitForProcessToFinish (300000));
    EXPECT_EQ (tool.getExitCode(), 0u) << output;
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles, "*.png"), 13 * 3);
    EXPECT_TRUE (folder.getChildFile ("13_chaser_2.png").existsAsFile());
    folder.deleteRecursively();
}
