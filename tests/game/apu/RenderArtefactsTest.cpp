// Every piece apu_render knows (both songs, the beat loops, every cue, the jingle) rendered to
// build/artefacts/apu/ for listening; each must sound, stay under the mix ceiling and write.

#include "ChipTestSupport.h"
#include "RenderScripts.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace morva;

TEST (RenderArtefacts, EveryPieceSoundsUnderTheCeilingAndIsWritten)
{
    const auto folder = std::filesystem::path (morva::test::pathFromEnvironment ("MORVA_ARTEFACT_DIR")) / "apu";
    std::filesystem::create_directories (folder);
    for (const auto& script : apurender::renderScripts())
    {
        SCOPED_TRACE (script.name);
        apurender::RenderSession session;
        script.play (session);
        const double level = std::max (test::rms (session.getLeft()), test::rms (session.getRight()));
        EXPECT_GT (test::decibels (level), -70.0);
        EXPECT_LE (std::max (test::peak (session.getLeft()), test::peak (session.getRight())),
                   BimsyApu::outputCeiling + 1e-6);
        const auto path = folder / (script.name + ".wav");
        ASSERT_TRUE (session.writeWav (path.string()));
        EXPECT_EQ (std::filesystem::file_size (path), 44u + 4u * session.getLeft().size());
    }
    EXPECT_NE (apurender::findRenderScript ("main_song"), nullptr);
    EXPECT_NE (apurender::findRenderScript ("scene_song"), nullptr);
    EXPECT_EQ (apurender::findRenderScript ("no such piece"), nullptr);
}
