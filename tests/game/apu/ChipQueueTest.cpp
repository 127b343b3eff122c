// How the chip chooses what each voice plays: overlapping events, voices kept off the song
// by effects, the ticker, glides, the music and effects sides, the queues' bounds, and an
// audio side that neither allocates nor waits.

#include "AllocationCounter.h"
#include "ChipTestSupport.h"

#include <gtest/gtest.h>

#include <future>
#include <stdexcept>
#include <thread>

using namespace morva;
using namespace morva::test;

namespace
{
    // Queued times are heard this much later in the rendered output, so the windows that measure
    // queued events add lead.
    constexpr double lead = BimsyApu::scheduleLead;

    /** A scene song with one long note on a track: the song's part on that voice. */
    TestSongs songWithOneNote (int track, int note, std::uint8_t kind = 2)
    {
        TestSongs songs;
        songs.scene (track) = { SongNote { 0, 10000, static_cast<std::uint8_t> (note), 15, kind, 0 } };
        return songs;
    }

    // Measures pitch from zero crossings of the left channel between from and to, both in seconds.
    double frequencyBetween (const Stereo& out, double from, double to)
    {
        return zeroCrossingFrequency (window (out.left, from, to));
    }
}

// A 0.6 s decaying 440 Hz tone is interrupted on the same voice by a sustained 1760 Hz tone from
// 0.1 to 0.2 s. The three windows check the first tone, then the later one, then the first again.
TEST (ChipQueue, TheLaterEventSoundsAndTheEarlierResumesWhereItsDecayHasGot)
{
    BimsyApu chip;
    chip.queueTone (0, 440.0, 0.0, 0.6, 0.1f, 0.5f, 0.0f);
    chip.queueSustainedTone (0, 1760.0, 0.1, 0.1, 0.1f, 0.5f);
    const Stereo out = render (chip, 0.7);

    EXPECT_NEAR (frequencyBetween (out, lead + 0.02, lead + 0.09), 440.0, 3.0);
    EXPECT_NEAR (frequencyBetween (out, lead + 0.11, lead + 0.19), 1760.0, 5.0);
    EXPECT_NEAR (frequencyBetween (out, lead + 0.21, lead + 0.35), 440.0, 3.0);

    // Back on the first note, its level is the decay's at that time, not its start.
    const double level = peak (window (out.left, lead + 0.21, lead + 0.22)) / (0.1 * 0.85);
    // At 0.215 s into the 0.6 s note, 0.012^(0.215/0.6) is about 0.205. The tolerance is half a
    // fifteenth plus 0.01, because levels are stepped.
    EXPECT_NEAR (level, std::pow (0.012, 0.215 / 0.6), 0.5 / 15.0 + 0.01);
}

TEST (ChipQueue, AnEffectKeepsTheSongOffItsVoiceUntil30MsAfterItEnds)
{
    TestSongs songs = songWithOneNote (1, 69);
    BimsyApu chip (songs.book());
    chip.setBeatLoop (true);
    chip.startSceneSong (0.0, false);
    // A silent effect on pulse 1 from 0.5 to 0.7 s.
    chip.queueTone (1, 880.0, 0.48, 0.2, 0.0f, 0.5f, 0.0f);
    const Stereo out = render (chip, 1.2);

    EXPECT_GT (rms (window (out.left, 0.1, 0.49)), 0.0);
    // The span runs from the effect's start to 29 ms past its end, and the song stays silent
    // throughout. The next window starts just after the 30 ms wait.
    EXPECT_EQ (peak (window (out.left, 0.501, 0.729)), 0.0) << "the song's pulse-1 part waits";
    EXPECT_GT (rms (window (out.left, 0.732, 1.2)), 0.0) << "and comes back";
}

TEST (ChipQueue, TheSongKeepsItsVoicesWhileEffectsAreSwitchedOff)
{
    TestSongs songs = songWithOneNote (1, 69);
    BimsyApu chip (songs.book());
    chip.setSidesEnabled (true, false);
    chip.setBeatLoop (true);
    chip.startSceneSong (0.0, false);
    chip.queueTone (1, 880.0, 0.28, 0.4, 0.1f, 0.5f, 0.0f);
    const Stereo out = render (chip, 1.0);
    // Even with the effects side off, the queued effect is removed once its time has passed.
    EXPECT_EQ (chip.getQueuedEventCount(), 0u) << "pruned on time though never heard";
    // The song's 440.40 Hz is measured across the span the effect would have covered, so the
    // effect neither sounded nor muted the voice.
    EXPECT_NEAR (frequencyBetween (out, 0.1, 0.9), 440.40, 0.2) << "the effect neither sounds nor mutes";
}

TEST (ChipQueue, EachSideSoundsOnlyWhileItIsOn)
{
    struct Case
    {
        bool music, effects, taggedHeard, untaggedHeard;
    };
    // Covers all four on/off combinations. The first tone is untagged and counts as an effect,
    // while the second is tagged as music by the guard.
    for (const Case& c : { Case { true, true, true, true }, Case { false, true, false, true },
                           Case { true, false, true, false }, Case { false, false, false, false } })
    {
        SCOPED_TRACE (testing::Message() << "music " << c.music << ", effects " << c.effects);
        BimsyApu chip;
        chip.setSidesEnabled (c.music, c.effects);
        chip.queueSustainedTone (0, 500.0, 0.0, 0.2, 0.05f, 0.5f);
        {
            BimsyApu::MusicTagGuard jingle (chip);
            chip.queueSustainedTone (1, 700.0, 0.3, 0.2, 0.05f, 0.5f);
        }
        const Stereo out = render (chip, 0.6);
        EXPECT_EQ (peak (window (out.left, 0.03, 0.2)) > 0.0, c.untaggedHeard);
        EXPECT_EQ (peak (window (out.left, 0.33, 0.5)) > 0.0, c.taggedHeard);
    }
}

TEST (ChipQueue, TheMusicTagScopePutsTheEarlierTagBackOnEveryWayOut)
{
    BimsyApu chip;
    {
        BimsyApu::MusicTagGuard outer (chip);
        {
            BimsyApu::MusicTagGuard inner (chip);
            chip.queueTone (0, 440.0, 0.0, 0.1, 0.05f, 0.5f, 0.0f);
        }
        EXPECT_TRUE (chip.getMusicTag()) << "the inner scope gives back the outer one's tag";
    }
    EXPECT_FALSE (chip.getMusicTag());
    // The tone queued inside the inner scope still carries the music tag after both guards have
    // ended.
    EXPECT_TRUE (chip.getQueuedEvents (0).front().musicTag);

    try
    {
        BimsyApu::MusicTagGuard jingle (chip);
        throw std::runtime_error ("queueing failed");
    }
    catch (const std::runtime_error&)
    {
    }
    EXPECT_FALSE (chip.getMusicTag()) << "restored while unwinding";

    BimsyApu::MusicTagGuard early (chip);
    early.restore();
    chip.setMusicTag (true);
    // The first restore already put back false, so this second call does nothing and the true set
    // just before it stands.
    early.restore();
    EXPECT_TRUE (chip.getMusicTag()) << "a guard restores once only";
}

TEST (ChipQueue, TheTickerLastsWhileRenewedAndGivesWayToLaterEvents)
{
    BimsyApu chip;
    Stereo out;
    // Renews the ticker at the start of every 0.05 s block for 0.5 s, gathering only the left
    // channel.
    for (int frame = 0; frame < 10; ++frame)
    {
        chip.setTickerTone (1500.0);
        const Stereo part = render (chip, 0.05);
        out.left.insert (out.left.end(), part.left.begin(), part.left.end());
    }
    const Stereo tail = render (chip, 0.3);
    out.left.insert (out.left.end(), tail.left.begin(), tail.left.end());

    EXPECT_NEAR (frequencyBetween (out, 0.03, 0.05), 1500.0, 60.0);
    EXPECT_GT (peak (window (out.left, 0.4, 0.5)), 0.0) << "renewed every frame, it keeps ticking";
    // The window starts lead plus hold after the last block ends, with 1 ms of margin.
    EXPECT_EQ (peak (window (out.left, 0.5 + lead + game::TickerTone::hold + 0.001, 0.8)), 0.0)
        << "unrenewed, it stops after its hold";

    // Stopped at once with 0; silent with effects off.
    BimsyApu stopped;
    stopped.setTickerTone (1500.0);
    // A frequency of 0 stops the ticker before anything is rendered.
    stopped.setTickerTone (0.0);
    EXPECT_EQ (peak (render (stopped, 0.2).left), 0.0);
    BimsyApu noEffects;
    noEffects.setSidesEnabled (true, false);
    noEffects.setTickerTone (1500.0);
    EXPECT_EQ (peak (render (noEffects, 0.2).left), 0.0);
}

TEST (ChipQueue, AGlideToSilenceFadesLinearlyWhileItsPitchMovesExponentially)
{
    BimsyApu chip;
    chip.queueSlide (0, 400.0, 1600.0, 0.0, 1.0, 0.1f, 0.0f, 0.5f, 0.0f);
    const Stereo out = render (chip, 1.1);
    for (double p : { 0.25, 0.5, 0.75 })
    {
        SCOPED_TRACE (testing::Message() << "at " << p << " of the glide");
        const double t = lead + p;
        EXPECT_NEAR (peak (window (out.left, t - 0.002, t + 0.002)) / 0.85, 0.1 * (1.0 - p), 0.002);
        EXPECT_NEAR (frequencyBetween (out, t - 0.02, t + 0.02), 400.0 * std::pow (4.0, p), 400.0 * std::pow (4.0, p) * 0.04);
    }
}

TEST (ChipQueue, ReservedVoicesAndTheirReleaseByClearing)
{
    TestSongs songs = songWithOneNote (0, 69);
    BimsyApu chip (songs.book());
    chip.setBeatLoop (true);
    chip.startSceneSong (0.0, false);
    chip.reserveVoices (0.5);
    EXPECT_EQ (peak (render (chip, 0.4).left), 0.0) << "reserved for effects";
    chip.queueTone (1, 880.0, 0.0, 2.0, 0.05f, 0.5f, 0.0f);
    chip.setTickerTone (1000.0);
    // Drops the queued tone and the reservation, so the next render hears the song's 440.40 Hz
    // from 0.05 s on.
    chip.clearQueuedEvents();
    EXPECT_EQ (chip.getQueuedEventCount(), 0u);
    const Stereo out = render (chip, 0.3);
    EXPECT_NEAR (frequencyBetween (out, 0.05, 0.3), 440.40, 0.5) << "cleared: the song has its voice back at once";
}

TEST (ChipQueue, QueuesStayBoundedWhenNothingDrainsThem)
{
    BimsyApu chip;
    // Queues 5000 tones on each of four voices, far past capacity, yet the total stays at
    // numVoices * capacity.
    for (int i = 0; i < 20000; ++i)
        chip.queueTone (i % 4, 440.0, 0.0, 0.05, 0.05f, 0.5f, 0.0f);
    EXPECT_EQ (chip.getQueuedEventCount(), size_t (BimsyApu::numVoices * game::ChipVoice::capacity));

    // Once the clock passes them, ended events make room again.
    render (chip, 0.2);
    EXPECT_EQ (chip.getQueuedEventCount(), 0u);
    chip.queueTone (0, 440.0, 0.0, 0.05, 0.05f, 0.5f, 0.0f);
    EXPECT_EQ (chip.getQueuedEventCount(), 1u);
}

TEST (ChipQueue, BadArgumentsAreClampedOrRefused)
{
    BimsyApu chip;
    // Voice 9 clamps to 3 and voice -3 to 0, while pans of 7 and -7 clamp to 1 and -1.
    chip.queueTone (9, 440.0, 0.0, 0.1, 0.05f, 0.5f, 7.0f);
    chip.queueTone (-3, 440.0, 0.0, 0.1, 0.05f, 0.5f, -7.0f);
    ASSERT_EQ (chip.getQueuedEvents (3).size(), 1u);
    EXPECT_EQ (chip.getQueuedEvents (3).front().pan, 1.0f);
    ASSERT_EQ (chip.getQueuedEvents (0).size(), 1u);
    EXPECT_EQ (chip.getQueuedEvents (0).front().pan, -1.0f);

    const double nan = std::nan ("");
    // A NaN frequency, an infinite start and a NaN noise length are refused, so only the two
    // clamped tones remain.
    chip.queueTone (1, nan, 0.0, 0.1, 0.05f, 0.5f, 0.0f);
    chip.queueTone (1, 440.0, std::numeric_limits<double>::infinity(), 0.1, 0.05f, 0.5f, 0.0f);
    chip.queueNoise (0.0, nan, 0.05f, 1.0f);
    EXPECT_EQ (chip.getQueuedEventCount(), 2u);

    // Song layers clamp to at most 3, beat layers to at least 0, and the song speed to at most
    // 2.0.
    chip.setSongLayers (7);
    chip.setBeatLayers (-2);
    chip.setSongSpeed (9.0);
    const auto s = chip.getSwitches();
    EXPECT_EQ (s.songLayers, 3);
    EXPECT_EQ (s.beatLayers, 0);
    EXPECT_EQ (s.songSpeed, 2.0);
}

TEST (ChipQueue, RenderingAllocatesNothing)
{
    BimsyApu chip;
    chip.setBeatLoop (true);
    chip.setBeatLayers (3);
    // Background music, beat layers, 200 tones and the ticker together exercise the render paths
    // before allocations are counted.
    chip.startBgm (0.5);
    for (int i = 0; i < 200; ++i)
        chip.queueTone (i % 4, 300.0 + i, i * 0.01, 0.3, 0.05f, 0.25f, 0.5f);
    chip.setTickerTone (1200.0);
    std::vector<float> left (512), right (512);
    float* channels[] = { left.data(), right.data() };

    // Only allocations made while this scope lives are counted.
    const test::AllocationScope scope;
    for (int block = 0; block < 400; ++block)
        chip.renderBlock (channels, 2, 512);
    EXPECT_EQ (scope.count(), 0u);
}

TEST (ChipQueue, RenderingNeverWaitsForTheGame)
{
    BimsyApu chip;
    chip.setSidesEnabled (true, true);
    // The buffers are filled with 1.0 first, so a silent block is seen to write zeros.
    std::vector<float> left (256, 1.0f), right (256, 1.0f);
    float* channels[] = { left.data(), right.data() };

    // The game holds the lock (as while it queues a long jingle) on another thread.
    std::promise<void> held, released;
    // The promises order the steps: the render waits until the lock is held, and the lock is
    // released only after the render.
    std::thread game ([&]
    {
        const BimsyApu::ScopedLock hold (chip.getLock());
        chip.queueSustainedTone (0, 440.0, 0.0, 1.0, 0.1f, 0.5f);
        held.set_value();
        released.get_future().wait();
    });
    held.get_future().wait();

    const int blocksBefore = chip.getBlockCounter();
    // When it cannot take the lock, renderBlock returns false but still zeroes both channels and
    // counts the block.
    EXPECT_FALSE (chip.renderBlock (channels, 2, 256)) << "a taken lock gives a silent block at once";
    EXPECT_EQ (peak (left), 0.0);
    EXPECT_EQ (peak (right), 0.0);
    EXPECT_EQ (chip.getBlockCounter(), blocksBefore + 1);

    released.set_value();
    game.join();
    // The clock stays at 0, so the missed block did not advance time.
    EXPECT_EQ (chip.getClock(), 0.0) << "the missed block left the chip where it was";
    EXPECT_TRUE (chip.renderBlock (channels, 2, 256));
}
