// The chip's shell: its levels and the scope that marks notes as music.

#include "core/BimsyApu.h"

#include <gtest/gtest.h>

#include <stdexcept>

using morva::BimsyApu;

TEST (BimsyApu, AMusicScopePutsTheEarlierTagBackOnEveryWayOut)
{
    BimsyApu chip;
    EXPECT_FALSE (chip.getMusicTag());

    {
        BimsyApu::MusicTagGuard jingle (&chip);
        EXPECT_TRUE (chip.getMusicTag());
        {
            BimsyApu::MusicTagGuard nested (&chip);
            EXPECT_TRUE (chip.getMusicTag());
        }
        EXPECT_TRUE (chip.getMusicTag()) << "the inner scope restores the outer scope's tag";
    }
    EXPECT_FALSE (chip.getMusicTag());

    try
    {
        BimsyApu::MusicTagGuard jingle (&chip);
        throw std::runtime_error ("unwinding");
    }
    catch (const std::runtime_error&)
    {
    }
    EXPECT_FALSE (chip.getMusicTag()) << "restored while unwinding";

    // Restoring early disarms the guard: the tag set after it is kept at the scope's end.
    {
        BimsyApu::MusicTagGuard jingle (&chip);
        jingle.restoreIfArmed();
        EXPECT_FALSE (chip.getMusicTag());
        chip.setMusicTag (true);
    }
    EXPECT_TRUE (chip.getMusicTag());

    BimsyApu::MusicTagGuard none (nullptr);
    none.restoreIfArmed();
}

TEST (BimsyApu, LevelsStayOnTheirScaleAndANewChipIsQuiet)
{
    BimsyApu chip;
    EXPECT_EQ (chip.getMusicLevel(), 10);
    EXPECT_EQ (chip.getEffectsLevel(), 10);
    EXPECT_EQ (chip.getSampleRate(), 44100.0);
    EXPECT_EQ (chip.getQueuedEventCount(), 0u);

    chip.setLevels (-4, 99);
    EXPECT_EQ (chip.getMusicLevel(), 0);
    EXPECT_EQ (chip.getEffectsLevel(), 15);
}
