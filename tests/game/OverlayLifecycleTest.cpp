// The overlay built and run without a window: what it reads and writes, what it opens, and
// its frame loop on a clock the test moves.

#include "GameMouse.h"
#include "MessagePump.h"

#include "game/BimsyOverlayViews.h"
#include "game/core/ProgressRules.h"
#include "game/files/GameDataFolder.h"
#include "game/paint/DemoGeometry.h"
#include "game/sound/GameSound.h"
#include "game/story/GameStory.h"
#include "game/story/SceneScript.h"
#include "game/story/StoredScripts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include "ScopedEnv.h"

using morva::BimsyOverlay;
using morva::game::BimsyPhase;
using morva::game::GameEnvironment;
using morva::game::ManualGameClock;

using morva::test::ScopedEnv;

namespace
{
/** Every file under a folder with its content, to compare a folder before and after. */
std::map<juce::String, juce::String> snapshot (const juce::File& folder)
{
    // A sorted map keyed by relative path: two snapshots are equal only when the same paths hold
    // the same contents, with each directory marked by a fixed text instead of content.
    std::map<juce::String, juce::String> files;
    for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, true))
        files[f.getRelativePathFrom (folder)] = f.isDirectory() ? juce::String ("<folder>") : f.loadFileAsString();
    return files;
}

/** Threads of this process, and its open audio device files. */
int countThreads()
{
    // On Linux /proc/self/task holds one directory per thread of the process.
    return juce::File ("/proc/self/task").getNumberOfChildFiles (juce::File::findDirectories);
}

int countOpenSoundDevices()
{
    int n = 0;
    // Each entry of /proc/self/fd links to what that descriptor has open; sound devices live under
    // /dev/snd.
    for (const auto& fd : juce::File ("/proc/self/fd").findChildFiles (juce::File::findFiles, false))
        n += fd.getLinkedTarget().getFullPathName().startsWith ("/dev/snd") ? 1 : 0;
    return n;
}

class OverlayLifecycle : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE (folder.createDirectory()); }
    void TearDown() override
    {
        // Clears the folder override some tests set, so the next test starts without one.
        morva::setGameDataFolderOverride ({});
        folder.deleteRecursively();
    }

    std::unique_ptr<BimsyOverlay> makeIsolated (juce::StringArray languages = { "en" })
    {
        // Seed 42 and the fixture's clock and folder; only the language list changes between
        // calls.
        return std::make_unique<BimsyOverlay> (GameEnvironment::makeIsolated (clock, 42, languages, folder));
    }

    const juce::File folder = juce::File::createTempFile ("bimsy");
    std::shared_ptr<ManualGameClock> clock = std::make_shared<ManualGameClock>();
};
} // namespace

TEST_F (OverlayLifecycle, AnIsolatedGameReadsItsFilesAndWritesNone)
{
    // 123456789012 is above the 32-bit limit of 2147483647, so reading it back checks the score
    // keeps all its digits.
    folder.getChildFile ("bimsy_hiscore.txt").replaceWithText ("123456789012");
    folder.getChildFile ("bimsy_crown.txt").replaceWithText ("1");
    const auto before = snapshot (folder);
    {
        auto game = makeIsolated();
        EXPECT_EQ (game->getProgress().hiScore, 123456789012);
        EXPECT_TRUE (game->getProgress().crownEarned);
        // An isolated game runs no timer and opens no sound device, so frames happen only when the
        // test runs them.
        EXPECT_FALSE (game->isTimerRunning());
        EXPECT_FALSE (game->getSound().hasDevice());
    } // the game saves its best score as it goes
    EXPECT_EQ (snapshot (folder), before);
}

TEST_F (OverlayLifecycle, ThePluginsGameWritesOnlyItsHiScoreWhenItGoes)
{
    // The default-built game, as the plug-in makes it, finds its files through this override.
    morva::setGameDataFolderOverride (folder);
    {
        BimsyOverlay game;
        EXPECT_TRUE (game.isTimerRunning());
        EXPECT_FALSE (game.getSound().hasDevice()) << "every new game starts silent";
        EXPECT_TRUE (snapshot (folder).empty()) << "nothing written while it runs";
    }
    // After the game is destroyed exactly one file is there: the best score, 0 because nothing was
    // played.
    const auto files = snapshot (folder);
    ASSERT_EQ (files.size(), 1u);
    EXPECT_EQ (files.begin()->first, juce::String ("bimsy_hiscore.txt"));
    EXPECT_EQ (files.begin()->second, juce::String ("0"));

    // A suspended game (a stage preview) leaves the folder as it is.
    folder.getChildFile ("bimsy_hiscore.txt").replaceWithText ("77");
    {
        BimsyOverlay preview;
        // Suspended and with its timer stopped, the preview still reads the stored score of 77 but
        // leaves the file as it found it.
        preview.setSuspended (true);
        preview.stopTimer();
        EXPECT_EQ (preview.getProgress().hiScore, 77);
    }
    EXPECT_EQ (folder.getChildFile ("bimsy_hiscore.txt").loadFileAsString(), juce::String ("77"));
}

TEST_F (OverlayLifecycle, WithoutASettingsFolderTheGameTouchesNoFile)
{
    // Both variables are unset only for this scope, so the data folder resolves to an empty file.
    ScopedEnv xdg ("XDG_CONFIG_HOME", nullptr);
    ScopedEnv home ("HOME", nullptr);
    EXPECT_EQ (morva::getGameDataFolder(), juce::File()) << "no relative fallback";

    // Run in an empty working folder: nothing may land there.
    const auto previous = juce::File::getCurrentWorkingDirectory();
    // The working folder becomes the empty temp folder, so any file written by a relative path
    // would show in its snapshot.
    ASSERT_TRUE (folder.setAsCurrentWorkingDirectory());
    {
        BimsyOverlay game;
        EXPECT_EQ (game.getProgress().hiScore, 0);
    } // the game saves its best score as it goes
    // The old working folder is restored before the check, so the check does not depend on where
    // the test was started.
    previous.setAsCurrentWorkingDirectory();
    EXPECT_TRUE (snapshot (folder).empty());
}

TEST_F (OverlayLifecycle, FiftyGamesComeAndGoLeavingNothingBehind)
{
    // Run under LeakSanitizer by the leak check: each game built and destroyed whole.
    const int threads = countThreads();
    const int devices = countOpenSoundDevices();
    for (int i = 0; i < 50; ++i)
    {
        // Each game is destroyed at the end of its own loop pass, after its size is set and one
        // frame is run.
        auto game = makeIsolated();
        game->setSize (352, 480);
        game->runFrame();
        EXPECT_FALSE (game->getSound().hasDevice());
    }
    EXPECT_EQ (countThreads(), threads) << "no thread started";
    EXPECT_EQ (countOpenSoundDevices(), devices) << "no device opened";
    EXPECT_TRUE (snapshot (folder).empty());
}

TEST_F (OverlayLifecycle, TheGameSpeaksTheUsersFirstLanguageItKnows)
{
    struct Case { juce::StringArray preferred; int language; };
    // Order decides: ko_KR before ja_JP gives 3 though ja alone gives 0; C is passed over and
    // zh_CN gives 2; an empty list gives 1, and so does pt_BR then fr.
    const Case cases[] { { { "ko_KR", "ja_JP" }, 3 }, { { "pt_BR", "fr" }, 1 }, { {}, 1 }, { { "ja" }, 0 }, { { "C", "zh_CN" }, 2 } };
    for (const auto& c : cases)
        EXPECT_EQ (makeIsolated (c.preferred)->getLanguage(), c.language) << c.preferred.joinIntoString (":");

    // The plug-in's game reads the environment.
    ScopedEnv language ("LANGUAGE", "es:en");
    morva::setGameDataFolderOverride (folder);
    BimsyOverlay game;
    // Stops the plug-in game's own timer, so no frame runs outside the test's control.
    game.stopTimer();
    EXPECT_EQ (game.getLanguage(), 4);
}

TEST_F (OverlayLifecycle, FramesRunOnTheTestsClock)
{
    auto game = makeIsolated();
    const auto& play = game->getPlayState();

    // Each row moves the clock by ms and expects both the phase clock and the game clock to move
    // by step.
    struct Frame { double ms; float step; };
    const Frame frames[] {
        { 16.0, 0.016f },
        { 2000.0, 0.05f }, // a late frame moves the game on by 0.05 s only
        { -100.0, 0.0f },  // a clock that went back moves nothing
        { 33.0, 0.033f },
    };
    for (const auto& f : frames)
    {
        const float phaseBefore = play.phaseClock, gameBefore = play.gameClock;
        clock->advanceMs (f.ms);
        game->runFrame();
        // A tolerance of 1e-5 s allows for float rounding when adding small steps.
        EXPECT_NEAR (play.phaseClock - phaseBefore, f.step, 1.0e-5f) << f.ms << " ms";
        EXPECT_NEAR (play.gameClock - gameBefore, f.step, 1.0e-5f) << f.ms << " ms";
    }

    // A new window starts on the title and blocks taps for 400 ms of the game's clock.
    game->openOnTitle();
    // Opening the title resets its clock to 0 whatever the frames above left.
    EXPECT_EQ (play.phase, BimsyPhase::title);
    EXPECT_EQ (play.phaseClock, 0.0f);
    EXPECT_TRUE (game->isTitleTapBlocked());
    // No frame runs while the clock moves, so the tap block is read from the clock itself: still
    // blocked at 399 ms and lifted at exactly 400 ms.
    clock->advanceMs (399.0);
    EXPECT_TRUE (game->isTitleTapBlocked());
    clock->advanceMs (1.0);
    EXPECT_FALSE (game->isTitleTapBlocked());

    // Popup texts live for their life in game time.
    game->addPopupText ("+100", 160.0f, 200.0f, 0xffe07818, 0.1f);
    ASSERT_EQ (play.effects.size(), 1u);
    EXPECT_EQ (play.effects[0].kind, morva::game::GameEffect::popupText);
    EXPECT_EQ (play.effects[0].text, "+100");
    for (int i = 0; i < 7; ++i)
    {
        clock->advanceMs (16.0);
        game->runFrame();
    }
    EXPECT_TRUE (play.effects.empty());
}

TEST_F (OverlayLifecycle, RemoteTouchesArePlayedOnTheNextFrame)
{
    auto game = makeIsolated();
    const auto& play = game->getPlayState();

    // Queued touches wait until runFrame; the last position queued, (50, 310), is the one the
    // frame leaves in the pointer.
    game->queueRemoteTouch ({ 0, 40.0f, 300.0f });
    EXPECT_FALSE (play.pointerDown) << "not before the frame";
    // A second thread queues a touch, so queueing is called off the test's thread before the frame
    // reads the queue.
    std::thread phone ([&game] { game->queueRemoteTouch ({ 1, 50.0f, 310.0f }); });
    phone.join();
    game->runFrame();
    EXPECT_TRUE (play.pointerDown);
    EXPECT_EQ (play.pointerX, 50.0f);
    EXPECT_EQ (play.pointerY, 310.0f);

    game->queueRemoteTouch ({ 2, 0.0f, 0.0f });
    game->runFrame();
    EXPECT_FALSE (play.pointerDown);
}

TEST_F (OverlayLifecycle, GoingToAStageStartsItsIntroAndRemembersIt)
{
    auto game = makeIsolated();
    const auto& play = game->getPlayState();

    // With the second argument true the stage starts quickly; the return value tells whether a
    // scene is due first, false for stage 5.
    EXPECT_FALSE (game->goToStage (5, true)) << "no scene is due before the stage";
    EXPECT_EQ (play.phase, BimsyPhase::intro);
    EXPECT_EQ (play.stageNumber, 5);
    EXPECT_TRUE (play.quickStart);
    EXPECT_EQ (game->getProgress().resumeStage, 5);
    EXPECT_EQ (morva::game::getShownStageNumber (game->getRules().play()), 5);

    game->goToStage (900, false);
    // Stage 900 is stored as 512, the highest resume stage kept.
    EXPECT_EQ (game->getProgress().resumeStage, 512);

    game->returnToTitle();
    EXPECT_EQ (play.phase, BimsyPhase::title);
    // Returning to the title starts its clock at 3.0 s, the point where the title's entrance is
    // over.
    EXPECT_EQ (play.phaseClock, 3.0f) << "the title's opening is not played again";
}

TEST_F (OverlayLifecycle, EscapeAsksTheHostToCloseAndEveryKeyStaysInTheGame)
{
    auto game = makeIsolated();
    int closeRequests = 0;
    game->onCloseRequest = [&closeRequests] { ++closeRequests; };

    // pressKey is true for every key below, modifiers or not, so no key leaves the game.
    EXPECT_TRUE (morva::test::pressKey (*game, juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (closeRequests, 1);
    EXPECT_TRUE (morva::test::pressKey (*game, juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_TRUE (morva::test::pressKey (*game, juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::altModifier, 0)));
    EXPECT_EQ (closeRequests, 1) << "Escape with a modifier does nothing";
    EXPECT_TRUE (morva::test::pressKey (*game, juce::KeyPress ('a')));
    EXPECT_TRUE (morva::test::pressKey (*game, juce::KeyPress (juce::KeyPress::F5Key)));
    EXPECT_EQ (closeRequests, 1);

    game->onCloseRequest = nullptr;
    // With the hook cleared Escape is still taken by the game, and no call is made.
    EXPECT_TRUE (morva::test::pressKey (*game, juce::KeyPress (juce::KeyPress::escapeKey))) << "no host hook: nothing called";
}

TEST_F (OverlayLifecycle, ThePaintedWindowShowsTheFrameBesideTheStrip)
{
    auto game = makeIsolated();
    game->setSize (352, 480);
    // Painting at scale 1 gives one snapshot pixel per window pixel, so the coordinates below are
    // window coordinates.
    const auto shot = game->createComponentSnapshot (game->getLocalBounds(), true, 1.0f);
    EXPECT_NE (game->getFrameImage().getPixelAt (0, 0).getARGB(), 0u) << "the frame was drawn";

    // The screen shows the frame (the paper), the strip is black with its icons.
    EXPECT_EQ (shot.getPixelAt (10, 10).getARGB(), 0xffffffffu);
    EXPECT_EQ (shot.getPixelAt (319, 479).getARGB(), 0xffffffffu);
    EXPECT_EQ (shot.getPixelAt (351, 479).getARGB(), 0xff000000u);
    int white = 0;
    // White pixels inside the first side button's rectangle show its icon was drawn over the black
    // strip.
    const auto strip = game->getSideButtonRect (0);
    for (int y = strip.getY(); y < strip.getBottom(); ++y)
        for (int x = strip.getX(); x < strip.getRight(); ++x)
            white += shot.getPixelAt (x, y).getARGB() == 0xffffffffu ? 1 : 0;
    EXPECT_GT (white, 0);

    // Each paint draws into the next image of the ring.
    const juce::Image first = game->getFrameImage();
    game->createComponentSnapshot (game->getLocalBounds(), true, 1.0f);
    EXPECT_FALSE (game->getFrameImage() == first);
}

TEST_F (OverlayLifecycle, CaptionBoxes)
{
    auto game = makeIsolated();
    // "line" advances 4 + 4 + 5 + 5 font pixels: 36 at scale 2, plus 8 for the box. A centred
    // caption lines up with the demo's title caption, whose width is 0 with no demo running.
    struct Case { int placement; int lines; juce::Rectangle<int> bounds; };
    const Case cases[] { { 1, 1, { 52, 40, 44, 50 } },  { 2, 2, { 52, 376, 44, 90 } }, { 3, 0, { 52, 140, 32, 50 } },
                         { 0, 1, { 178, 196, 44, 50 } } };
    for (const auto& c : cases)
    {
        morva::game::SceneCaption caption;
        caption.placement = c.placement;
        for (int i = 0; i < c.lines; ++i)
            caption.lines.add ("line");
        EXPECT_EQ (morva::game::getCaptionBounds (game->getGlyphFont(), caption, game->getStory().getSceneDemo().captionWidth), c.bounds)
            << c.placement;
    }
}

// The game speaks the language its environment prefers: its scenes, its texts.
TEST (SceneScript, TheOverlayLoadsItsLanguage)
{
    using namespace morva::game;
    // The Japanese script is the base every other language's texts are merged onto; value_or gives
    // an empty text when none is stored.
    const auto base = parseSceneScript (readStoredText (storedScriptName (japanese)).value_or (juce::String()));
    const auto clock = std::make_shared<ManualGameClock>();

    for (int language = japanese; language <= spanish; ++language)
    {
        const auto code = juce::String (languageCodes[(size_t) language]);
        SCOPED_TRACE (code);
        // The _XX region makes only the language part of each code decide the match.
        morva::BimsyOverlay overlay (GameEnvironment::makeIsolated (clock, 1, { code + "_XX" }));
        ASSERT_EQ (overlay.getLanguage(), language);

        // Expected scenes are the base with this language's texts laid over it, while stage
        // numbers always stay those of the base.
        auto expected = base;
        if (language != japanese)
            mergeSceneTexts (expected, parseSceneScript (*readStoredText (storedScriptName (language))));

        const auto& scenes = overlay.getStory().getScenes();
        ASSERT_EQ (scenes.size(), expected.size());
        for (size_t i = 0; i < scenes.size(); ++i)
        {
            EXPECT_EQ (scenes[i].pages, expected[i].pages) << scenes[i].id;
            EXPECT_EQ (scenes[i].stage, base[i].stage) << scenes[i].id;
        }
        if (language != japanese)
        {
            EXPECT_NE (scenes.front().pages, base.front().pages) << "the first scene speaks the language";
        }
        // No scene is playing right after the game is built: the index is -1.
        EXPECT_EQ (overlay.getStory().getScenePlay().sceneIndex, -1);
    }
}

TEST (UiText, AGameSpeaksItsLanguagesRows)
{
    const auto clock = std::make_shared<ManualGameClock>();
    BimsyOverlay overlay (GameEnvironment::makeIsolated (clock, 1, { "es_ES" }));
    EXPECT_EQ (overlay.getUiText (3), juce::String (juce::CharPointer_UTF8 ("S\xc3\xad")));
    // Rows outside the table, 52 or the lowest int, give an empty string.
    EXPECT_EQ (overlay.getUiText (52), juce::String());
    EXPECT_EQ (overlay.getUiText (std::numeric_limits<int>::min()), juce::String());
}

TEST (DialogueWindow, AGameWithNoScenePlayingHasTheWindowAtItsPlace)
{
    const auto clock = std::make_shared<ManualGameClock>();
    BimsyOverlay overlay (GameEnvironment::makeIsolated (clock, 1, { "en" }));
    EXPECT_EQ (overlay.getDialogueWindowY(), 128) << "no scene playing";
}

TEST (GameSound, TheOverlaysCuesGoThroughTheSameRule)
{
    const auto folder = juce::File::createTempFile ("bimsy");
    auto clock = std::make_shared<ManualGameClock>();
    BimsyOverlay game (GameEnvironment::makeIsolated (clock, 42, { "en" }, folder));
    int changes = 0;
    // Counts device changes, so the check below shows none of the toggles or the map cue opened or
    // swapped a device.
    game.onAudioDeviceChanged = [&] { ++changes; };
    game.toggleSe();
    game.toggleBgm();
    game.openMap(); // with the tap cue
    game.closeMap();
    // Toggling sound and music and opening the map with its tap cue leave no event waiting on the
    // chip.
    EXPECT_EQ (game.getSound().chip().getQueuedEventCount(), 0u);
    EXPECT_FALSE (game.getSound().hasDevice());
    EXPECT_EQ (changes, 0) << "no device was opened";
}
