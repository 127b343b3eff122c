#pragma once

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>
#include "TestPaths.h"

namespace morva::test
{
/** Keeps a picture for review under the build's artefacts (`path` below that folder),
    replacing what a previous run left there. */
inline void keepArtefact (const juce::Image& image, const juce::String& path)
{
    const auto file = juce::File (morva::test::pathFromEnvironment ("MORVA_ARTEFACT_DIR")).getChildFile (path);
    // Test programs run side by side create the same folders: when another makes a level of the
    // path between this one's check and its mkdir, that mkdir fails though the folder is there,
    // and JUCE stops at that level. Each try gets at least one level further.
    const auto folder = file.getParentDirectory();
    for (int tries = 0; tries < 64 && ! folder.isDirectory(); ++tries)
        folder.createDirectory();
    ASSERT_TRUE (folder.isDirectory()) << folder.getFullPathName();
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
}
} // namespace morva::test
