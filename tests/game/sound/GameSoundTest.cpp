// The game's sound as the overlay owns it: the switches open and close the device, and the
// one admission rule (a switch on, a device open, no Super King POS show) decides every cue.

#include "FakeAudioDevices.h"
#include "game/BimsyOverlay.h"
#include "game/sound/GameSound.h"

#include <gtest/gtest.h>

using namespace morva;
using game::GameSound;
using morva::test::FakeDeviceType;

namespace
{
    game::GameAudioDevice::DeviceTypes outputs (int count)
    {
        return [count] (juce::AudioDeviceManager& m) { m.addAudioDeviceType (std::make_unique<FakeDeviceType> (count)); };
    }
}

TEST (GameSound, TheSuperKingShowKeepsEveryCueButItsJingleQuiet)
{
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
    EXPECT_FALSE (sound.isSoundAllowed());
    sound.cues().playChimeSe();
    sound.cues().playFeverSe();
    EXPECT_EQ (sound.chip().getQueuedEventCount(), 1u);
    sound.cues().playKingShowJingle (0.0, false);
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
    EXPECT_TRUE (sound.isAudible()) << "the switches stay as the user set them";
    sound.cues().playTapSe();
    sound.cues().playKingShowJingle (0.0, false);
    EXPECT_EQ (sound.chip().getQueuedEventCount(), 0u);
}

TEST (GameSound, TheOverlaysCuesGoThroughTheSameRule)
{
    const auto folder = juce::File::createTempFile ("bimsy");
    auto clock = std::make_shared<game::ManualGameClock>();
    BimsyOverlay game (game::GameEnvironment::makeIsolated (clock, 42, { "en" }, folder));
    int changes = 0;
    game.onAudioDeviceChanged = [&] { ++changes; };
    game.updateAudioDevice();
    EXPECT_FALSE (game.isSoundAllowed());
    game.playTapSe();
    game.playArpeggioNoteSe (300.0f);
    game.playKingShowJingle (0.0, false);
    EXPECT_EQ (game.getSound().chip().getQueuedEventCount(), 0u);
    EXPECT_EQ (changes, 0) << "no device was opened";
}
