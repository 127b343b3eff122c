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
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
}
} // namespace morva::test
