// The game's sound: the switches open and close the device, and the
// one admission rule (a switch on, a device open, no Super King POS show) decides every cue.

#include "FakeAudioDevices.h"
#include "game/sound/GameSound.h"

#include <gtest/gtest.h>

using namespace morva;
using game::GameSound;
using morva::test::FakeDeviceType;

namespace
{
    // Gives each manager a FakeDeviceType with `count` outputs at the default 44100 rate.
    game::GameAudioDevice::DeviceTypes outputs (int count)
    {
        return [count] (juce::AudioDeviceManager& m) { m.addAudioDeviceType (std::make_unique<FakeDeviceType> (count)); };
    }
}

TEST (GameSound, TheSuperKingShowKeepsEveryCueButItsJingleQuiet)
{
    // The lambda captures `facts` by reference, so changing it later, as in setting
    // kingShowRunning, is seen at the next admission check.
    GameSound::PlayFacts facts;
    GameSound sound (true, [&] { return facts; }, outputs (1));
    EXPECT_FALSE (sound.hasDevice()) << "both switches start off";
    EXPECT_FALSE (sound.isSoundAllowed());

    sound.setSwitches (false, true);
    ASSERT_TRUE (sound.isDeviceOpen());
    EXPECT_TRUE (sound.isSoundAllowed());
    sound.cues().playTapSe();
    EXPECT_EQ (sound.chip().getQueuedEventCount(), 1u);

    facts.kingShowRunning = true;
    // The show alone closes admission while the device stays open.
    EXPECT_FALSE (sound.isSoundAllowed());
    sound.cues().playChimeSe();
    sound.cues().playFeverSe();
    // Chime and fever are refused, so only the earlier tap remains.
    EXPECT_EQ (sound.chip().getQueuedEventCount(), 1u);
    sound.cues().playKingShowJingle (0.0, false);
    // The jingle queues its many events even though isSoundAllowed is false.
    EXPECT_GT (sound.chip().getQueuedEventCount(), 150u) << "the show's own music";

    sound.setSwitches (false, false);
    EXPECT_FALSE (sound.hasDevice());
    EXPECT_EQ (sound.chip().getQueuedEventCount(), 0u);
}

TEST (GameSound, AGameWithoutDevicesNeverOpensOneNorQueuesACue)
{
    GameSound sound (false, [] { return GameSound::PlayFacts {}; }, outputs (1));
    sound.setSwitches (true, true);
    EXPECT_FALSE (sound.hasDevice());
    // isAudible follows the switches alone, not the device.
    EXPECT_TRUE (sound.isAudible()) << "the switches stay as the user set them";
    sound.cues().playTapSe();
    sound.cues().playKingShowJingle (0.0, false);
    EXPECT_EQ (sound.chip().getQueuedEventCount(), 0u);
}

TEST (GameSound, AGameWithoutDevicesPlaysNoCueWithItsSwitchesOn)
{
    GameSound::PlayFacts facts;
    GameSound sound (false, [&] { return facts; }, outputs (1));
    int changes = 0;
    sound.onAudioDeviceChanged = [&] { ++changes; };
    sound.setSwitches (true, true);
    // An explicit update still opens nothing when the first constructor argument is false.
    sound.updateAudioDevice();
    EXPECT_FALSE (sound.isSoundAllowed());
    sound.playCue (game::GameCue::tap);
    sound.playCue (game::GameCue::arpeggio, 300.0f);
    sound.cues().playKingShowJingle (0.0, false);
    EXPECT_EQ (sound.chip().getQueuedEventCount(), 0u);
    EXPECT_FALSE (sound.hasDevice());
    // No device change fired at all.
    EXPECT_EQ (changes, 0) << "no device was opened";
}
