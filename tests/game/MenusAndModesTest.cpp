// The overlay's menus and modes on the test clock: the pause menu and its guard, the volume
// popup with its animation and switches, time attack's fixed boards and its end, the ranking
// view's clocks, and the title's ways into them.

#include "GameMouse.h"
#include "GamePixels.h"

#include "game/BimsyOverlayViews.h"
#include "game/core/CastNames.h"
#include "game/files/GameDataFolder.h"
#include "game/menus/MenuPainters.h"
#include "game/text/PixelText.h"

#include "support/Artefacts.h"

#include <gtest/gtest.h>

using morva::BimsyOverlay;
using morva::game::BimsyPhase;
using morva::game::GameEnvironment;
using morva::game::ManualGameClock;
using morva::test::click;
using morva::test::drag;
using morva::test::mouseAt;
using morva::test::press;
using morva::test::pressKey;
using morva::test::release;

namespace
{
// Each test gets its own temporary data folder and a manual clock. Every game the test makes
// shares that clock, so time moves only when advanceMs is called.
class MenusAndModes : public ::testing::Test
{
protected:
    // createTempFile gives only a name that is not in use, and this turns it into a folder.
    void SetUp() override { ASSERT_TRUE (folder.createDirectory()); }
    void TearDown() override
    {
        // One test points the game data folder here, so the override is cleared before the folder
        // is deleted, and no later test writes into a missing folder.
        morva::setGameDataFolderOverride ({});
        folder.deleteRecursively();
    }

    std::unique_ptr<BimsyOverlay> makeGame (std::int64_t seed = 42)
    {
        // The game is isolated, with this clock, the seed and English, and it keeps its files in
        // the test's folder. Different seeds give different random draws.
        auto game = std::make_unique<BimsyOverlay> (GameEnvironment::makeIsolated (clock, seed, { "en" }, folder));
        game->setSize (352, 480);
        return game;
    }

    // Runs one 16 ms frame for each 0.016 s step that starts below seconds. For example, 0.2 gives
    // 13 frames (t = 0 to 0.192), which is 208 ms of game time.
    void frames (BimsyOverlay& game, double seconds)
    {
        for (double t = 0.0; t < seconds; t += 0.016)
        {
            clock->advanceMs (16.0);
            game.runFrame();
        }
    }

    /** A point of the logical 320 x 480 screen where the mouse finds it in the component. */
    static juce::Point<float> onScreen (const BimsyOverlay& game, float x, float y)
    {
        const auto screen = game.getScreenRect().toFloat();
        // The logical point is scaled into the game's screen rectangle. If that rectangle sat at
        // (16, 0) and was 320 x 480, logical (240, 330) would map to (256, 330).
        return { screen.getX() + x * screen.getWidth() / 320.0f, screen.getY() + y * screen.getHeight() / 480.0f };
    }

    /** Frames until the phase is reached; false after a minute of game time. */
    bool runUntil (BimsyOverlay& game, BimsyPhase phase)
    {
        // 3750 frames of 16 ms make the 60 s limit.
        for (int i = 0; i < 3750 && game.getPlayState().phase != phase; ++i)
            frames (game, 0.016);
        return game.getPlayState().phase == phase;
    }

    const juce::File folder = juce::File::createTempFile ("bimsy_menus");
    std::shared_ptr<ManualGameClock> clock = std::make_shared<ManualGameClock>();
};

/** What a dealt board is: each friend's kind and cell, and the saving order. */
std::vector<int> boardOf (const morva::game::PlayState& play)
{
    // Starts with the rescue order, then adds four numbers for each piece in turn. Two boards
    // compare equal only when the order and every piece, in the same sequence, match.
    std::vector<int> board (play.rescueOrder);
    for (const auto& p : play.pieces)
        board.insert (board.end(), { p.kind, p.col, p.row, p.entered ? 1 : 0 });
    return board;
}
} // namespace

TEST_F (MenusAndModes, ThePauseMenuStopsTheGameAndWaitsBeforeTakingPresses)
{
    auto game = makeGame();
    game->goToStage (1, true);
    ASSERT_TRUE (runUntil (*game, BimsyPhase::play));

    // touchDown takes logical screen coordinates directly, while the mouse helpers below need
    // component points from onScreen.
    game->touchDown (160.0f, 20.0f); // the pause button
    game->touchUp();
    ASSERT_TRUE (game->isMenuOpen());
    EXPECT_EQ (morva::game::PauseMenu::getButtons (true).size(), 3u) << "a stage in play";

    const float clockBefore = game->getPlayState().gameClock;
    frames (*game, 0.2);
    // Under the open menu the game clock doesn't move, not even by one 16 ms frame.
    EXPECT_EQ (game->getPlayState().gameClock, clockBefore) << "the game stands under the menu";

    // 0.2 s after it opened a press is still the one that opened it: ignored.
    click (*game, onScreen (*game, 240.0f, 330.0f));
    EXPECT_TRUE (game->isMenuOpen());

    // After another 0.1 s the guard is over, so the press is taken, and the button at x 240
    // reports 4 as pressed.
    frames (*game, 0.1);
    press (*game, onScreen (*game, 240.0f, 330.0f));
    EXPECT_EQ (game->getPauseMenu().getPressed(), 4);
    // A release away from the pressed button does nothing, so the menu stays open.
    release (*game, onScreen (*game, 240.0f, 370.0f)); // slid 40 px off the button
    EXPECT_TRUE (game->isMenuOpen());

    // Pressed and released on resume, through the mouse: the game goes on, its board taking no
    // tap for 250 ms.
    click (*game, onScreen (*game, 240.0f, 330.0f));
    EXPECT_FALSE (game->isMenuOpen());
    // For 250 ms after the menu closes, a board touch doesn't start a touch.
    game->touchDown (160.0f, 300.0f);
    EXPECT_FALSE (game->getPlayState().touchActive) << "within 250 ms of resuming";
    game->touchUp();
    // 0.3 s is past the 250 ms, so this touch is taken and the clock runs again.
    frames (*game, 0.3);
    game->touchDown (160.0f, 300.0f);
    EXPECT_TRUE (game->getPlayState().touchActive);
    game->touchUp();
    EXPECT_GT (game->getPlayState().gameClock, clockBefore);
}

TEST_F (MenusAndModes, QuittingATimeAttackLandsOnTheRankingsTimePage)
{
    auto game = makeGame();
    game->startTimeAttack();
    ASSERT_TRUE (runUntil (*game, BimsyPhase::play));
    game->openMenu();
    // 0.3 s gets past the guard that ignored a press 0.2 s after the menu opened.
    frames (*game, 0.3);
    // The left button quits the run.
    click (*game, onScreen (*game, 80.0f, 330.0f));

    const auto& view = game->getRankingView();
    EXPECT_EQ (game->getPlayState().phase, BimsyPhase::title);
    EXPECT_FALSE (game->getPlayState().timeAttack);
    EXPECT_TRUE (view.open);
    // Page 1 of the ranking view is the time page the test name refers to.
    EXPECT_EQ (view.page, 1);
    EXPECT_FALSE (view.result.open);
    EXPECT_EQ (game->getProgress().bestTimeAttack, 0) << "a run quit has no time";
}

TEST_F (MenusAndModes, TheVolumePopupOpensAndClosesInStepsAndSetsTheSound)
{
    auto game = makeGame();
    const auto soundButton = game->getSoundButtonRect().getCentre().toFloat();
    press (*game, soundButton);
    ASSERT_TRUE (game->getVolumePopup().state().open);

    struct Step { double ms; int step; bool visible; };
    // The ms values add up: step 1 lasts from 0 to 49 ms, step 2 starts at 50 ms and step 3 at 100
    // ms, where it stays.
    const Step opening[] { { 0, 1, true }, { 49, 1, true }, { 1, 2, true }, { 50, 3, true }, { 500, 3, true } };
    for (const auto& s : opening)
    {
        clock->advanceMs (s.ms);
        game->runFrame();
        // stepAt works from the clock time it is given, not from the frame count.
        EXPECT_EQ (game->getVolumePopup().stepAt (clock->getHiResMs()), s.step);
    }
    press (*game, soundButton); // the sound button again closes it
    // open goes false as soon as the button is pressed, but the popup stays visible while it steps
    // back down.
    EXPECT_FALSE (game->getVolumePopup().state().open);
    // Closing goes down one step every 50 ms: 3 at 0, 2 at 50, 1 at 100, and at 150 ms it reaches
    // 0 and is no longer visible.
    const Step closing[] { { 0, 3, true }, { 50, 2, true }, { 50, 1, true }, { 50, 0, false } };
    for (const auto& s : closing)
    {
        clock->advanceMs (s.ms);
        game->runFrame();
        EXPECT_EQ (game->getVolumePopup().stepAt (clock->getHiResMs()), s.step);
        EXPECT_EQ (game->getVolumePopup().state().visible, s.visible);
    }

    // Music at level 6, effects off: the music icon mutes it and brings level 6 back.
    game->setVolumeLevel (0, 6);
    const auto& sound = game->getSound();
    ASSERT_TRUE (sound.isMusicOn());
    press (*game, soundButton);
    const auto& popup = game->getVolumePopup().state();
    // The popup is laid out in cells of the icon strip's size from its origin, so a point is a
    // column and a row times c. Columns 11.5 and 25.5 are the centres of cells.
    const float c = morva::game::ScreenLayout (game->getWidth(), game->getHeight()).getStripMetrics().cell;
    const auto cellAt = [&popup, c] (float column, float row) { return popup.origin + juce::Point<float> (column * c, row * c); };
    // The music icon toggles muting and keeps the level, so unmuting brings 6 back.
    click (*game, cellAt (11.5f, 6.0f));
    EXPECT_FALSE (sound.isMusicOn());
    EXPECT_FALSE (sound.isAudible()) << "the side icon shows the slash";
    EXPECT_EQ (sound.getMusicLevel(), 6);
    click (*game, cellAt (11.5f, 6.0f));
    EXPECT_TRUE (sound.isMusicOn());
    EXPECT_EQ (sound.getMusicLevel(), 6);

    // The effects knob dragged from level 9 to the bottom switches effects off; the release
    // keeps level 9 for the next time they come on.
    press (*game, cellAt (25.5f, (float) (61 - 3 * 9) + 1.0f));
    EXPECT_TRUE (sound.areEffectsOn());
    EXPECT_EQ (sound.getEffectsLevel(), 9);
    // Row 69 is below row 61, where level 0 sits, so dragging there switches the effects off while
    // the press is still held.
    drag (*game, cellAt (25.5f, 69.0f));
    EXPECT_FALSE (sound.areEffectsOn());
    release (*game, cellAt (25.5f, 69.0f));
    EXPECT_FALSE (sound.areEffectsOn());
    EXPECT_EQ (sound.getEffectsLevel(), 9);
    click (*game, cellAt (25.5f, 6.0f));
    EXPECT_TRUE (sound.areEffectsOn());
    EXPECT_EQ (sound.getEffectsLevel(), 9);

    // A press outside the popup closes it and goes no further.
    press (*game, { 100.0f, 100.0f });
    EXPECT_FALSE (game->getVolumePopup().state().open);
    EXPECT_FALSE (game->getPlayState().pointerDown);
}

TEST_F (MenusAndModes, ClosingThePopupSavesTheLevelsAndSwitches)
{
    // The override is set before the game is built, so this game, made without an isolated
    // environment, keeps its files in the test's folder.
    morva::setGameDataFolderOverride (folder);
    {
        BimsyOverlay game;
        // The timer is stopped so no frames run, and the only thing that happens is the two
        // presses.
        game.stopTimer();
        game.setSize (352, 480);
        const auto soundButton = game.getSoundButtonRect().getCentre().toFloat();
        press (game, soundButton);
        // The second press closes the popup. The game is then destroyed at the end of the block,
        // before the file is read.
        press (game, soundButton);
    }
    // The expected file has one line for bgm and one for se, each ending in CRLF.
    EXPECT_EQ (folder.getChildFile ("bimsy_volume.txt").loadFileAsString(), "bgm 10 1\r\nse 10 1\r\n");
}

TEST_F (MenusAndModes, TwoTimeAttackRunsDealTheSameBoards)
{
    std::vector<std::vector<int>> runs[2];
    for (int run = 0; run < 2; ++run)
    {
        // Different seeds for the two runs: boards that still match show that time attack deals
        // the same stages whatever the game's seed.
        auto game = makeGame (run == 0 ? 42 : 1234567);
        game->startTimeAttack();
        for (int stage = 1; stage <= 10; ++stage)
        {
            // startTimeAttack starts stage 1, and each later stage is entered with goToStage.
            if (stage > 1)
                game->goToStage (stage, false);
            ASSERT_TRUE (runUntil (*game, BimsyPhase::play)) << stage;
            EXPECT_EQ (game->getPlayState().stageNumber, stage);
            runs[run].push_back (boardOf (game->getPlayState()));
        }
    }
    EXPECT_EQ (runs[0], runs[1]);
    // Comparing stage 1 with stage 2 makes sure the matching boards aren't one board repeated.
    EXPECT_NE (runs[0][0], runs[0][1]) << "stages differ from one another";
}

TEST_F (MenusAndModes, ARunThatRunsOutOfTimeShowsWhereItEnded)
{
    auto game = makeGame();
    game->startTimeAttack();
    // Stage 4 is left untouched until its time runs out, and then the game returns to the title.
    game->goToStage (4, false);
    ASSERT_TRUE (runUntil (*game, BimsyPhase::timeUp));
    ASSERT_TRUE (runUntil (*game, BimsyPhase::title));

    const auto& result = game->getRankingView().result;
    EXPECT_TRUE (game->getRankingView().open);
    EXPECT_TRUE (result.open);
    EXPECT_FALSE (result.cleared);
    EXPECT_EQ (result.stage, 4);
    EXPECT_EQ (result.rank, 0);
    EXPECT_EQ (game->getProgress().bestTimeAttack, 0);
    EXPECT_TRUE (game->getProgress().rankingOpened);

    // Its back button closes the panel; with no name and no time, the list follows.
    frames (*game, 0.7);
    game->touchDown (64.0f, 440.0f);
    game->touchUp();
    EXPECT_FALSE (game->getRankingView().result.open);
    EXPECT_FALSE (game->getRankingView().nameEntryOpen);
    EXPECT_TRUE (game->getRankingView().open);
}

TEST_F (MenusAndModes, TheResultPanelsCountUpAndCues)
{
    morva::game::RankingView view;
    view.openResult (true, 10, 75.0f, true, 3, false);
    std::vector<std::pair<int, float>> heard;
    // Two seconds go by in 0.01 s updates. Each cue is recorded with the panel clock at that
    // moment, so cue times are known only to within one update.
    for (float t = 0.0f; t < 2.0f; t += 0.01f)
        for (const auto& cue : view.update (0.01f, 9))
            heard.emplace_back ((int) cue.kind, view.state().result.clock);

    using Cue = morva::game::RankingView::Cue;
    // Gives the clock of the first cue of that kind, or -1 when none came.
    const auto first = [&heard] (int kind)
    {
        for (const auto& h : heard)
            if (h.first == kind)
                return h.second;
        return -1.0f;
    };
    const auto count = std::count_if (heard.begin(), heard.end(), [] (const auto& h) { return h.first == Cue::countUpTick; });
    EXPECT_EQ (count, 14) << "one tick each 0.06 s of the 0.9 s count";
    // A tolerance of 0.011 s is one update plus a margin, because cues are seen only at update
    // boundaries.
    EXPECT_NEAR (first (Cue::success), 0.9f, 0.011f);
    EXPECT_NEAR (first (Cue::fanfare), 1.25f, 0.011f);
    EXPECT_NEAR (first (Cue::endingChime), 1.6f, 0.011f);
    EXPECT_EQ (first (Cue::cursor), -1.0f) << "the list's rows are under the panel";

    morva::game::RankingView timeUp;
    timeUp.openResult (false, 4, 12.0f, false, 0, false);
    // Every update of a run that ran out of time must return no cues.
    for (float t = 0.0f; t < 2.0f; t += 0.01f)
        EXPECT_TRUE (timeUp.update (0.01f, 9).empty()) << "a run out of time is quiet";
}

TEST_F (MenusAndModes, TheTrophyOpensTheRankingsAndTheNameEntryTakesThreeLetters)
{
    // The stars file is written before the game is made.
    folder.getChildFile ("bimsy_stars.txt").replaceWithText (juce::String::repeatedString ("1", 10)
                                                             + juce::String::repeatedString ("0", 246) + "M");
    auto game = makeGame();
    frames (*game, 3.0);
    // No MEMORIES on the title yet; the first lap has begun.
    const auto trophy = morva::game::getTrophyBounds (false, true).getCentre().toFloat();
    game->touchDown (trophy.x, trophy.y);
    game->touchUp();
    const auto& view = game->getRankingView();
    ASSERT_TRUE (view.open);
    ASSERT_TRUE (view.nameEntryOpen) << "no name yet";

    // Letters are taken in capitals, and a fourth letter past three is refused with a shake
    // instead of being added.
    for (const char* key : { "a", "b", "c", "d" })
        pressKey (*game, juce::KeyPress ((int) key[0], {}, (juce::juce_wchar) key[0]));
    EXPECT_EQ (view.nameEditText, "ABC");
    EXPECT_GT (view.nameShakeTimer, 0.0f) << "the fourth letter is refused";
    // Return keeps the three letters as the player's name and closes the entry.
    pressKey (*game, juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_FALSE (view.nameEntryOpen);
    EXPECT_EQ (game->getProgress().ownName, "ABC");

    // END with nothing typed shakes and stays: a game that has no name yet.
    auto unnamed = makeGame();
    frames (*unnamed, 3.0);
    unnamed->touchDown (trophy.x, trophy.y);
    unnamed->touchUp();
    const auto& entry = unnamed->getRankingView();
    ASSERT_TRUE (entry.nameEntryOpen);
    pressKey (*unnamed, juce::KeyPress ('a', {}, 'a'));
    for (int i = 0; i < 3; ++i)
        pressKey (*unnamed, juce::KeyPress (juce::KeyPress::backspaceKey));
    EXPECT_EQ (entry.nameEditText, "");
    // Return with nothing typed shakes and keeps the entry open.
    pressKey (*unnamed, juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_TRUE (entry.nameEntryOpen);
    EXPECT_GT (entry.nameShakeTimer, 0.0f);
}

TEST_F (MenusAndModes, TheCastsNamesAreDrawnByTheBuiltInGlyphsInEveryLanguage)
{
    // Default-constructed, the font has only its built-in tables, so every character must be found
    // there.
    const morva::game::GlyphFont builtIn; // the tables alone, no typeface behind them
    juce::StringArray names;
    // Kinds -1 to 8 include one beyond each end of 0 to 7. Their ten names collapse to eight
    // different ones.
    for (int kind = -1; kind <= 8; ++kind)
    {
        const auto name = juce::String::fromUTF8 (morva::game::getCastDisplayName (kind));
        for (const auto c : name)
            EXPECT_NE (builtIn.findGlyph ((std::uint32_t) c, morva::game::GlyphChoice::builtInOnly), nullptr) << name;
        // At a scale of 6, each name must fit within 300 pixels.
        EXPECT_LE (morva::game::getPixelTextWidth (builtIn, name, 6, morva::game::GlyphChoice::builtInOnly), 300) << name;
        EXPECT_GE (name.length(), 2);
        names.addIfNotAlreadyThere (name);
    }
    EXPECT_EQ (names.size(), 8) << "eight names, kinds outside 0..7 clamped";
}

// The name entry and the ranking table of a game, for review (artefacts/game/).
TEST (RankingScreens, ThePictures)
{
    constexpr juce::uint32 rankingInk = 0xff111111, rankingLight = 0xfff7f7f7;

    auto clock = std::make_shared<ManualGameClock>();
    BimsyOverlay game (GameEnvironment::makeIsolated (clock, 4, { "en" }));
    game.setSize (352, 480);
    // Each call runs n frames of 16 ms, so 200 frames are 3.2 s.
    auto frames = [&] (int n) {
        for (int i = 0; i < n; ++i)
        {
            clock->advanceMs (16.0);
            game.runFrame();
        }
    };
    frames (200);
    game.openRankingView();
    ASSERT_TRUE (game.getRankingView().nameEntryOpen) << "a player without a name is asked for one first";
    pressKey (game, juce::KeyPress ('b', {}, 'b'));
    pressKey (game, juce::KeyPress ('i', {}, 'i'));
    // Two frames let the typed letters reach the screen before it is rendered. createCopy keeps
    // the picture from changing when later frames are rendered.
    frames (2);
    game.renderScreen();
    const auto entry = game.getFrameImage().createCopy();
    morva::test::keepArtefact (entry, "game/name_entry.png");
    EXPECT_GT (morva::test::countColour (entry, { 24, 80, 272, 68 }, rankingLight), 200) << "the heroine's words";
    EXPECT_GT (morva::test::countColour (entry, { 88, 160, 144, 30 }, rankingInk), 100) << "the typed letters";
    EXPECT_GT (morva::test::countColour (entry, { 20, 224, 280, 160 }, rankingInk), 500) << "the keys";
    EXPECT_GT (morva::test::countColour (entry, { 260, 344, 40, 40 }, 0xffdd2222), 20) << "END in red";

    // A third letter makes the name whole, and return closes the entry and shows the table.
    pressKey (game, juce::KeyPress ('m', {}, 'm'));
    pressKey (game, juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_FALSE (game.getRankingView().nameEntryOpen);
    frames (60);
    game.renderScreen();
    const auto table = game.getFrameImage().createCopy();
    morva::test::keepArtefact (table, "game/ranking_table.png");
    EXPECT_GT (morva::test::countColour (table, { 8, 30, 148, 36 }, rankingInk), 3000) << "the HI-SCORE tab is the selected one";
    // Rows sit 36 pixels apart from y 84. A row counts if either ink or light is drawn in it,
    // since a row may be in either colour.
    for (int i = 0; i < 8; ++i)
        EXPECT_GT (morva::test::countColour (table, { 108, 36 * i + 84, 60, 14 }, rankingInk) + morva::test::countColour (table, { 108, 36 * i + 84, 60, 14 }, rankingLight), 10)
            << "row " << i;
}

TEST (PauseMenuLayer, TheVibrationRowShowsForAHostThatVibrates)
{
    const auto clock = std::make_shared<ManualGameClock>();
    BimsyOverlay game (GameEnvironment::makeIsolated (clock, 5, { "en" }));
    game.goToStage (1, true);
    // The test waits up to 2000 frames (32 s) for play to begin.
    for (int i = 0; i < 2000 && game.getPlayState().phase != BimsyPhase::play; ++i)
    {
        clock->advanceMs (16.0);
        game.runFrame();
    }
    game.touchDown (160.0f, 20.0f); // the pause button
    game.touchUp();
    ASSERT_TRUE (game.isMenuOpen());

    const juce::Rectangle<int> row (0, 380, 320, 60);
    game.renderScreen();
    const auto without = game.getFrameImage().createCopy();
    // A no-op onGameEvent gives the game a host. Rendering the same paused frame before and after
    // setting it must change the row.
    game.onGameEvent = [] (int, float) {};
    game.renderScreen();
    const auto with = game.getFrameImage().createCopy();
    EXPECT_FALSE (morva::test::diffBounds (without.getClippedImage (row), with.getClippedImage (row)).isEmpty());
    // The switch colour depends on whether haptics are enabled, so the expected colour is chosen
    // from the same flag.
    EXPECT_GT (morva::test::countColour (with, row, game.isHapticsEnabled() ? 0xfff2f2f2 : 0xff3c3c3c), 100) << "its switch";
}
