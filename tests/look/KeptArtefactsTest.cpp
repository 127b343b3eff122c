#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include "../support/Artefacts.h"
#include "../support/TestPaths.h"

#include <atomic>
#include <thread>
#include <vector>

// Several test programs keep their pictures under one new folder at the same moment (ctest runs
// them side by side); none may fail because another made the folder first.
TEST (KeptArtefacts, PicturesKeptAtOnceUnderOneNewFolderAreAllWritten)
{
    const auto root = juce::File (morva::test::pathFromEnvironment ("MORVA_ARTEFACT_DIR")).getChildFile ("kept-at-once");
    root.deleteRecursively();
    const juce::Image picture (juce::Image::RGB, 4, 4, true);

    for (int round = 0; round < 20; ++round)
    {
        const auto folder = "kept-at-once/" + juce::String (round) + "/a/b/c/";
        std::atomic<bool> go { false };
        std::vector<std::thread> keepers;
        for (int k = 0; k < 8; ++k)
            keepers.emplace_back ([&, k] {
                while (! go.load())
                    std::this_thread::yield();
                morva::test::keepArtefact (picture, folder + juce::String (k) + ".png");
            });
        go = true;
        for (auto& t : keepers)
            t.join();
        for (int k = 0; k < 8; ++k)
            EXPECT_TRUE (root.getChildFile (juce::String (round) + "/a/b/c/" + juce::String (k) + ".png").existsAsFile()) << round << " " << k;
    }
    root.deleteRecursively();
}
