// The game's own output device: opened while music or effects are on, closed with both off,
// admitting cues only while a device really plays, and a callback that never waits.

#include "AllocationCounter.h"
#include "FakeAudioDevices.h"
#include "apu/SoundCues.h"
#include "game/sound/GameAudioDevice.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

using namespace morva;
using morva::test::FakeDeviceType;

namespace
{
    /** The overlay's rule as the cues see it: the device admits sound (no show runs here). */
    class DeviceGate : public game::CueGate
    {
    public:
        // The gate holds a reference, so the device must outlive it. GameSound ensures this by
        // declaring device before gate.
        explicit DeviceGate (const game::GameAudioDevice& d) : device (d) {}
        // Both ordinary cues and the jingle follow admitsSound, so without a playing device not
        // even the show jingle passes.
        bool isSoundAllowed() const override { return device.admitsSound(); }
        bool canPlayJingle() const override { return device.admitsSound(); }
        bool isMusicOn() const override { return true; }
        bool isTickerOn() const override { return false; }
        bool isFeverRunning() const override { return false; }
        // Only the test moves this clock, once per frame.
        double getGameClock() const override { return clock; }
        double clock = 0.0;

    private:
        const game::GameAudioDevice& device;
    };

    /** A chip with its device, whose managers get the test's device type. */
    struct GameSound
    {
        // The device calls this lambda for each manager it makes. Each call adds a fresh
        // FakeDeviceType, records it in `types` and bumps `managers`. So `types->last` is the
        // output of the newest manager, and `managers` counts how many managers were made.
        explicit GameSound (int outputs, double rate = 44100.0, bool refuse = false)
            : device (chip, [=, this] (juce::AudioDeviceManager& m)
                      {
                          auto type = std::make_unique<FakeDeviceType> (outputs, rate, refuse);
                          types = type.get();
                          ++managers;
                          m.addAudioDeviceType (std::move (type));
                      })
        {
        }

        // Members are built in declaration order: chip first, because device and cues take it,
        // then device before gate and gate before cues. They are destroyed in reverse order.
        BimsyApu chip;
        game::GameAudioDevice device;
        FakeDeviceType* types = nullptr;
        int managers = 0;
        DeviceGate gate { device };
        game::SoundCues cues { chip, gate };
    };

    /** A frame's worth of cues as busy play might make them. */
    void playAFrameOfCues (game::SoundCues& cues, int frame)
    {
        static constexpr std::array<double, 3> gulps { 0.0, 0.1, 0.2 };
        cues.playTapSe();
        // Note values cycle through 0 to 319, and chain values through 0 to 4.
        cues.playArpeggioNoteSe (float (frame % 320));
        cues.playChainSe (frame % 5);
        cues.playNoiseTickSe();
        // The heavier cues and the jingle come every tenth frame: frames 0, 10, 20 and so on.
        if (frame % 10 == 0)
        {
            cues.playSweepSe();
            cues.playCascadeSe (gulps, 0.5);
            cues.playBellSe();
            cues.playKingShowJingle (0.0, false);
        }
    }
}

TEST (GameAudioDevice, WithNoDeviceToOpenCuesQueueNothingAndMemoryStaysFlat)
{
    // With no outputs, a manager exists but there is nothing it can open.
    GameSound sound (0);
    sound.chip.setLevels (13, 4);
    sound.device.update (true, true);
    EXPECT_TRUE (sound.device.hasManager());
    EXPECT_FALSE (sound.device.isOpen());
    EXPECT_FALSE (sound.device.admitsSound());

    // Five minutes of 16 ms frames.
    const test::AllocationScope scope;
    // 300,000 ms divided by 16 gives 18,750 frames.
    for (int frame = 0; frame < 5 * 60 * 1000 / 16; ++frame)
    {
        // The clock is in seconds; for example, frame 100 gives 1.6.
        sound.gate.clock = frame * 0.016;
        playAFrameOfCues (sound.cues, frame);
        // ASSERT stops at the first frame that queues anything and names it.
        ASSERT_EQ (sound.chip.getQueuedEventCount(), 0u) << "frame " << frame;
    }
    // Counts every allocation since the scope was made, across all 18,750 frames.
    EXPECT_EQ (scope.count(), 0u) << "refused cues allocate nothing";

    // The user's choices stand: both sides on, levels as set.
    EXPECT_EQ (sound.chip.getMusicLevel(), 13);
    EXPECT_EQ (sound.chip.getEffectsLevel(), 4);
    BimsyApu::MusicTagGuard music (sound.chip);
    // Queuing on the chip directly, bypassing the cues, is still accepted, and two 64-sample
    // renders leave the event queued.
    sound.chip.queueSustainedTone (0, 440.0, 0.0, 1.0, 0.1f, 0.5f);
    float left[64] {}, right[64] {};
    float* outputs[] = { left, right };
    for (int i = 0; i < 2; ++i)
        sound.chip.renderBlock (outputs, 2, 64);
    EXPECT_EQ (sound.chip.getQueuedEventCount(), 1u);
}

TEST (GameAudioDevice, ADeviceThatRefusesToOpenLeavesTheGameSilent)
{
    GameSound sound (1, 44100.0, true);
    int changes = 0;
    sound.device.onAudioDeviceChanged = [&] { ++changes; };
    sound.device.update (false, true);
    // The change callback fires once even though the device refuses to open.
    EXPECT_EQ (changes, 1);
    EXPECT_TRUE (sound.device.hasManager());
    EXPECT_FALSE (sound.device.isOpen());
    sound.cues.playChimeSe();
    sound.cues.playKingShowJingle (0.0, false);
    EXPECT_EQ (sound.chip.getQueuedEventCount(), 0u);
}

TEST (GameAudioDevice, AnOpenDevicePlaysTheChipUntilBothSwitchesAreOff)
{
    GameSound sound (1, 48000.0);
    int changes = 0;
    sound.device.onAudioDeviceChanged = [&] { ++changes; };
    EXPECT_FALSE (sound.device.hasManager()) << "a new game opens nothing";

    sound.device.update (false, true);
    ASSERT_TRUE (sound.device.isOpen());
    EXPECT_TRUE (sound.device.admitsSound());
    EXPECT_EQ (changes, 1);
    // The rate comes from the device, which this GameSound was given as 48000.
    EXPECT_EQ (sound.chip.getSampleRate(), 48000.0) << "the chip runs at the device's rate";

    sound.cues.playSuccessSe();
    EXPECT_EQ (sound.chip.getQueuedEventCount(), 5u);
    float loudest = 0.0f;
    // 80 blocks of 512 samples make 40,960 samples, about 0.85 s at 48000.
    for (int block = 0; block < 80; ++block)
        loudest = std::max (loudest, sound.types->last->pump());
    EXPECT_GT (loudest, 0.0f);
    EXPECT_EQ (sound.chip.getBlockCounter(), 80);
    EXPECT_EQ (sound.chip.getQueuedEventCount(), 0u) << "played and pruned";

    // Turning on the second switch while one is already on keeps the same manager and fires no
    // change.
    sound.device.update (true, true);
    EXPECT_EQ (sound.managers, 1) << "a second switch keeps the device";
    EXPECT_EQ (changes, 1);

    sound.cues.playFanfareSe();
    // With both switches off, the manager goes, and the fanfare queued just before goes with it.
    sound.device.update (false, false);
    EXPECT_FALSE (sound.device.hasManager());
    EXPECT_FALSE (sound.device.admitsSound());
    EXPECT_EQ (sound.chip.getQueuedEventCount(), 0u) << "what was queued goes with the device";

    sound.device.update (true, false);
    EXPECT_EQ (sound.managers, 2) << "switching on again makes a fresh manager";
    EXPECT_TRUE (sound.device.isOpen());
}

TEST (GameAudioDevice, TheCallbackRendersSilenceRatherThanWaitForTheGame)
{
    GameSound sound (1);
    sound.device.update (true, true);
    ASSERT_TRUE (sound.device.isOpen());
    sound.chip.queueSustainedTone (0, 440.0, 0.0, 5.0, 0.1f, 0.5f);
    // A normal block sounds the tone before the lock is taken, so the later silent block can only
    // come from the lock.
    sound.types->last->pump();
    EXPECT_GT (sound.types->last->pump(), 0.0f);

    // The game holds the chip's lock (as while it queues the jingle); the audio thread asks
    // for a block meanwhile.
    const BimsyApu::ScopedLock hold (sound.chip.getLock());
    // The pump runs on another thread while this thread holds the chip's lock.
    auto block = std::async (std::launch::async, [&] { return sound.types->last->pump(); });
    ASSERT_EQ (block.wait_for (std::chrono::seconds (30)), std::future_status::ready) << "the callback waited";
    // A peak of 0 means the callback rendered silence instead of the queued tone.
    EXPECT_EQ (block.get(), 0.0f);
}
