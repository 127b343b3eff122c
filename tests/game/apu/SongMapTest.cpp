// The songs' map as the chip plays it: the main song's intro, loop, break, fever and drive
// loops and restart, and the scene song's loop, ending and stop, read block by block from a
// rendering chip.

#include "ChipTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace morva;
using namespace morva::test;
using Section = game::SongSequencer::Section;

namespace
{
    constexpr int block = 32; // 0.73 ms: the resolution of the times read here
    // Status is only read between blocks, so every position checked here is trusted to within one
    // block: 1000 · 32 / sampleRate ms.
    constexpr double blockMs = 1000.0 * block / sampleRate;

    /** Renders until the song's status satisfies `done`; fails the test after `maxSeconds`. */
    game::SongStatus playUntil (BimsyApu& chip, const std::function<bool (const game::SongStatus&)>& done,
                                double maxSeconds = 80.0)
    {
        // One stereo block of buffers is reused for each render; its contents are never examined.
        std::vector<float> l (block), r (block);
        float* channels[] = { l.data(), r.data() };
        // t counts rendered audio in seconds, so the default 80 s allows about 80 · sampleRate /
        // 32 blocks before the helper gives up.
        for (double t = 0.0; t < maxSeconds; t += block / sampleRate)
        {
            chip.renderBlock (channels, 2, block);
            const auto s = chip.getSongStatus();
            // The status is tested after each block, so the returned status belongs to the first
            // block at which done holds.
            if (done (s))
                return s;
        }
        // This failure is non-fatal and the last status is still returned, so the calling test
        // carries on and reports its own mismatches too.
        ADD_FAILURE() << "the song never got there";
        return chip.getSongStatus();
    }

    game::SongStatus playTo (BimsyApu& chip, double positionMs)
    {
        // positionMs is captured by value, and the predicate holds once the song reaches or passes
        // it.
        return playUntil (chip, [=] (const game::SongStatus& s) { return s.positionMs >= positionMs; });
    }

    game::SongStatus playOneBlock (BimsyApu& chip)
    {
        // The predicate accepts the first status it sees, so exactly one block is rendered.
        return playUntil (chip, [] (const game::SongStatus&) { return true; });
    }

    struct MainSong : ::testing::Test
    {
        // The beat loop is switched on before startBgm (0.0), so every test below starts from a
        // song that is already running.
        MainSong()
        {
            chip.setBeatLoop (true);
            chip.startBgm (0.0);
        }
        BimsyApu chip;
    };
}

TEST_F (MainSong, FeverBreaksAtOnceLoopsTheSecondHalfAndRestartsTheSongWhenItEnds)
{
    // Fever turned on at 20000 ms must take effect within the next block, jumping to the break
    // fill at 38382 ms.
    playTo (chip, 20000.0);
    chip.setBeatFever (true);
    auto s = playOneBlock (chip);
    EXPECT_EQ (s.section, Section::breakFill);
    EXPECT_NEAR (s.positionMs, 38382.0, blockMs);

    s = playUntil (chip, [] (auto& st) { return st.section != Section::breakFill; });
    EXPECT_EQ (s.section, Section::feverLoop);
    // The break lasts 40320 − 38382 = 1938 ms of song time before the fever loop takes over.
    EXPECT_NEAR (s.positionMs, 40320.0, blockMs);

    // Two turns of the fever loop: it never leaves 40320 .. 71040 and wraps at its end.
    double previous = s.positionMs, lowest = s.positionMs, highest = s.positionMs;
    int wraps = 0;
    s = playUntil (chip, [&] (auto& st)
    {
        if (st.positionMs < previous)
        {
            ++wraps;
            // Each wrap must go from the loop's end at 71040 ms straight back to 40320 ms, within
            // a block either way.
            EXPECT_NEAR (previous, 71040.0, blockMs);
            EXPECT_NEAR (st.positionMs, 40320.0, blockMs);
        }
        previous = st.positionMs;
        lowest = std::min (lowest, st.positionMs);
        highest = std::max (highest, st.positionMs);
        return wraps == 2;
    });
    EXPECT_EQ (s.section, Section::feverLoop);
    EXPECT_GE (lowest, 40320.0);
    EXPECT_LT (highest, 71040.0);

    chip.setBeatFever (false);
    s = playOneBlock (chip);
    EXPECT_EQ (s.section, Section::restart);
    // When fever is turned off in the fever loop, the song restarts at 1440 ms and is back in the
    // main loop by 1920 ms.
    EXPECT_NEAR (s.positionMs, 1440.0, blockMs);
    s = playTo (chip, 1920.0);
    EXPECT_EQ (s.section, Section::mainLoop);
}

TEST_F (MainSong, DriveSetInTheIntroWaitsForTheLoopThenLeavesOnAPhraseLine)
{
    playTo (chip, 1000.0);
    chip.setSongDrive (true);
    auto s = playUntil (chip, [] (auto& st) { return st.section != Section::mainLoop; });
    // Drive asked for at 1000 ms does not act at once; the first section after the main loop is
    // the same break at 38382 that fever uses.
    EXPECT_EQ (s.section, Section::breakFill) << "after the intro";
    EXPECT_NEAR (s.positionMs, 38382.0, blockMs);

    s = playUntil (chip, [] (auto& st) { return st.section != Section::breakFill; });
    EXPECT_EQ (s.section, Section::driveLoop);
    EXPECT_NEAR (s.positionMs, 40320.0, blockMs);

    playTo (chip, 45000.0);
    chip.setSongDrive (false);
    double previous = 0.0;
    s = playUntil (chip, [&] (auto& st)
    {
        const bool left = st.section != Section::driveLoop;
        if (! left)
            previous = st.positionMs;
        return left;
    });
    EXPECT_EQ (s.section, Section::mainLoop);
    // The drive loop starts at 40320 ms, and its first phrase line after 45000 is 40320 + 7680 =
    // 48000 ms.
    EXPECT_NEAR (previous, 48000.0, blockMs) << "at the next 7680 ms phrase line";
    // 48000 mod 7680 = 1920, the matching point in the main loop's phrase.
    EXPECT_NEAR (s.positionMs, 1920.0, blockMs) << "to the same place in the main loop's phrase";
}

TEST_F (MainSong, TheMainLoopRunsFrom1920To71040)
{
    playTo (chip, 71000.0);
    // The predicate catches the drop back below 71000 ms, the wrap from the loop's end to its
    // start.
    const auto s = playUntil (chip, [] (auto& st) { return st.positionMs < 71000.0; });
    EXPECT_EQ (s.section, Section::mainLoop);
    EXPECT_NEAR (s.positionMs, 1920.0, blockMs);
}

TEST_F (MainSong, OnlyTheNoiseVoicePlaysTheBreak)
{
    playTo (chip, 5000.0);
    chip.setBeatFever (true);
    playOneBlock (chip);
    ASSERT_EQ (chip.getSongStatus().section, Section::breakFill);

    // Track 3 is the noise voice; at volume 0 the break must render to exact silence, and at 15 it
    // sounds again.
    chip.setTrackVolume (3, 0);
    EXPECT_EQ (peak (render (chip, 0.8).left), 0.0) << "without the noise voice the break is silent";
    chip.setTrackVolume (3, 15);
    EXPECT_GT (rms (render (chip, 0.8).left), 0.001) << "the fill";
}

TEST_F (MainSong, SpeedScalesTheMainSong)
{
    chip.setSongSpeed (2.0);
    const double before = chip.getSongStatus().positionMs;
    render (chip, 1.0 + BimsyApu::scheduleLead);
    // At speed 2.0, one second plus scheduleLead of rendering must move the song 2000 ms, within 1
    // ms.
    EXPECT_NEAR (chip.getSongStatus().positionMs - before, 2000.0, 1.0);
}

TEST (SongStart, ADelayedSongLetsTheBeatLoopPlayMeanwhile)
{
    BimsyApu chip;
    chip.setBeatLoop (true);
    chip.setBeatLayers (3);
    chip.setBeatOrigin (0.0);
    // With a 1 s start delay the song holds at 1440 ms for the first 0.9 s, while the beat loop,
    // started at origin 0, is heard from 0.1 s on.
    chip.startBgm (1.0);
    const Stereo out = render (chip, 0.9);
    EXPECT_EQ (chip.getSongStatus().positionMs, 1440.0) << "the song waits";
    EXPECT_GT (rms (window (out.left, 0.1, 0.9)), 0.001) << "the beat loop plays";
    render (chip, 0.5);
    // By 1.4 s of rendering the delay has passed and the position has moved on.
    EXPECT_GT (chip.getSongStatus().positionMs, 1440.0);
}

TEST (SongStart, WithMusicOffTheSongMovesOnInSilence)
{
    BimsyApu chip;
    // With the left side disabled, the left output stays at exactly zero, yet the song position
    // still advances 1980 ms over 2 s.
    chip.setSidesEnabled (false, true);
    chip.setBeatLoop (true);
    chip.startBgm (0.0);
    const Stereo out = render (chip, 2.0);
    EXPECT_EQ (peak (out.left), 0.0);
    EXPECT_NEAR (chip.getSongStatus().positionMs, 1440.0 + 1980.0, 1.0);
}

TEST (SceneSong, AnEndAskedForGoesToTheEndingAtTheNextBarAndTheSongStopsAt53700)
{
    BimsyApu chip;
    chip.setBeatLoop (true);
    chip.startSceneSong (0.0, false);
    playTo (chip, 10100.0);
    // The end is asked for at 10100 ms, and the predicate records the last position before the
    // ending begins.
    chip.requestSongEnd();
    double previous = 0.0;
    auto s = playUntil (chip, [&] (auto& st)
    {
        if (! st.inEnding)
            previous = st.positionMs;
        return st.inEnding;
    });
    EXPECT_NEAR (previous, 12000.0, blockMs) << "the bar line after the request";
    EXPECT_NEAR (s.endingStartMs, 12000.0, blockMs);
    // Entering the ending moves the position to 43200 ms, whatever the bar at which the end was
    // asked for.
    EXPECT_NEAR (s.positionMs, 43200.0, blockMs);

    s = playUntil (chip, [&] (auto& st)
    {
        if (st.playing)
            previous = st.positionMs;
        return ! st.playing;
    });
    EXPECT_NEAR (previous, 53700.0, blockMs);
    EXPECT_FALSE (chip.getSwitches().running) << "the song's end stops the beat loop too";
    // The song stops at 53700 ms, after 10.5 s of ending; added to the 12 s played before it, that
    // gives the 22.5 s of scene time.
    EXPECT_NEAR (s.sceneSeconds, 12.0 + 10.5, 0.01);
}

TEST (SceneSong, LoopsFrom43200BackTo4800UntilAnEndIsAskedFor)
{
    BimsyApu chip;
    chip.setBeatLoop (true);
    chip.startSceneSong (42000.0, false);
    // Starting at 42000 ms, the first position below that start can only come from the loop's wrap
    // back to 4800 ms.
    const auto s = playUntil (chip, [] (auto& st) { return st.positionMs < 42000.0; });
    EXPECT_NEAR (s.positionMs, 4800.0, blockMs);
    EXPECT_TRUE (s.playing);
    EXPECT_FALSE (s.inEnding);
}
