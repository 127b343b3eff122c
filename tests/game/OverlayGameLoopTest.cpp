// The overlay's game loop run headless on a clock the test moves: one tap on the title plays a
// stage through to its results, the same way for the same seed; and the title logo's looks
// from the stored logo.

#include "game/BimsyOverlayViews.h"
#include "game/sprites/TitleLogoLooks.h"

#include <gtest/gtest.h>

using morva::BimsyOverlay;
using morva::game::BimsyPhase;
using morva::game::GameEnvironment;
using morva::game::ManualGameClock;

namespace
{
class OverlayGameLoop : public ::testing::Test
{
protected:
    // The folder member is only a temporary file name until here; creating it as a directory gives
    // each test an empty folder, and the assert stops the test before any game reads or writes in
    // it.
    void SetUp() override { ASSERT_TRUE (folder.createDirectory()); }
    // Removes the folder with whatever the games wrote, such as the crown file the logo test puts
    // there.
    void TearDown() override { folder.deleteRecursively(); }

    // Every call builds a new game on the fixture's one clock and folder, so a second game in a
    // test starts with the clock where the first one left it.
    std::unique_ptr<BimsyOverlay> makeGame (std::int64_t seed)
    {
        auto game = std::make_unique<BimsyOverlay> (GameEnvironment::makeIsolated (clock, seed, { "en" }, folder));
        game->setSize (352, 480);
        game->openOnTitle();
        return game;
    }

    void frame (BimsyOverlay& game)
    {
        // The clock moves before the frame runs, so each frame sees a 16 ms step; 60 such frames
        // make 0.96 s of game time.
        clock->advanceMs (16.0);
        game.runFrame();
    }

    const juce::File folder = juce::File::createTempFile ("bimsy");
    std::shared_ptr<ManualGameClock> clock = std::make_shared<ManualGameClock>();
};

/** What a headless game leaves behind. */
struct HeadlessGame
{
    // Phases in the order they were entered, one entry per change rather than per frame.
    std::vector<BimsyPhase> phases;
    std::vector<morva::game::ChipCall> chip;
    // One (id, x, y) per piece left on the board when the run stops.
    std::vector<std::tuple<int, float, float>> board;
};
} // namespace

TEST_F (OverlayGameLoop, OnePushStartPlaysAStageToItsResults)
{
    // Plays one whole game from a seed and returns what it left, so two runs with one seed can be
    // compared field by field.
    const auto play = [this] (std::int64_t seed)
    {
        auto game = makeGame (seed);
        // A reference, so the loops below see the state each frame leaves.
        const auto& state = game->getPlayState();
        // At 16 ms a frame this waits about 150 frames (2.4 / 0.016) on the title before the tap.
        while (state.phaseClock < 2.4f)
            frame (*game);
        EXPECT_FALSE (game->isTitleTapBlocked());

        HeadlessGame run;
        run.phases.push_back (state.phase);
        // The single tap on the title; after it no finger touches the game, so the stage runs out
        // of time.
        game->touchDown (160.0f, 400.0f);
        game->touchUp();
        // At most 2400 frames, 38.4 s of game time; the loop ends early once the results show.
        for (int i = 0; i < 40 * 60 && state.phase != BimsyPhase::results; ++i)
        {
            if (state.phase != run.phases.back())
                run.phases.push_back (state.phase);
            frame (*game);
        }
        // The phase the loop stopped on is added last, so a run cut off by the frame cap ends on a
        // phase other than results.
        run.phases.push_back (state.phase);
        run.chip = game->getChipLog().calls();
        for (const auto& p : state.pieces)
            run.board.emplace_back (p.id, p.x, p.y);
        return run;
    };

    const auto first = play (42);
    EXPECT_EQ (first.phases, (std::vector<BimsyPhase> { BimsyPhase::title, BimsyPhase::start, BimsyPhase::intro, BimsyPhase::deal,
                                                        BimsyPhase::play, BimsyPhase::timeUp, BimsyPhase::results }));
    EXPECT_FALSE (first.chip.empty());

    // The same seed on a second game; the shared clock is not reset between the two runs.
    const auto again = play (42);
    EXPECT_EQ (again.phases, first.phases);
    EXPECT_EQ (again.chip, first.chip) << "one seed, the same calls on the chip";
    EXPECT_EQ (again.board, first.board) << "one seed, the same board";
}

TEST_F (OverlayGameLoop, APressDuringTheTitlesEntranceOnlySkipsIt)
{
    auto game = makeGame (1);
    const auto& state = game->getPlayState();
    for (int i = 0; i < 30; ++i) // 0.48 s: past the 400 ms tap block, within the entrance
        frame (*game);
    game->touchDown (160.0f, 400.0f);
    game->touchUp();
    // This press ends the entrance instead of starting a game: the phase stays on the title and
    // its clock jumps to 3.0 s.
    EXPECT_EQ (state.phase, BimsyPhase::title);
    EXPECT_EQ (state.phaseClock, 3.0f);

    game->touchDown (160.0f, 400.0f);
    game->touchUp();
    EXPECT_EQ (state.phase, BimsyPhase::start) << "the next press is PUSH START";
    EXPECT_TRUE (game->getChipLog().switches().songPlaying) << "the press starts the main song";
    EXPECT_TRUE (game->getChipLog().switches().running);
}

TEST_F (OverlayGameLoop, TheTitleLogoFlickersUntilTheCrownThenShowsItsEffect)
{
    auto game = makeGame (1);
    const auto& logo = game->getSprites().logoClean();
    ASSERT_TRUE (logo.isValid());
    // The logo's looks over the pictures and the records this game loaded.
    const auto pick = [] (morva::game::TitleLogoLooks& looks, const BimsyOverlay& g)
    {
        const auto& play = g.getPlayState();
        // The effect switch comes from the loaded progress and the effect mode from the game's
        // phase rules, so one looks object gives different pictures for a game with and without
        // the crown.
        return looks.pick (g.getSprites(), play.gameClock, play.phaseClock, looks.rules().isEffectActive (g.getProgress()),
                           g.getRules().parts().phases.logoEffectMode);
    };
    morva::game::TitleLogoLooks looks;
    looks.build (logo);
    // No crown file exists yet, so the progress carries no crown and the effect is off.
    EXPECT_FALSE (looks.rules().isEffectActive (game->getProgress()));
    const auto shown = pick (looks, *game);
    // Without the effect the logo only flickers between its clean and grey pictures.
    EXPECT_TRUE (shown == logo || shown == game->getSprites().logoGrey());

    // Written before the second game is built, so that game reads the crown when it loads its
    // progress.
    folder.getChildFile ("bimsy_crown.txt").replaceWithText ("1");
    auto crowned = makeGame (1);
    morva::game::TitleLogoLooks crownedLooks;
    crownedLooks.build (crowned->getSprites().logoClean());
    EXPECT_TRUE (crownedLooks.rules().isEffectActive (crowned->getProgress()));
    const auto effect = pick (crownedLooks, *crowned);
    ASSERT_TRUE (effect.isValid());
    EXPECT_EQ (effect.getBounds(), logo.getBounds());
    EXPECT_FALSE (effect == crowned->getSprites().logoClean()) << "a picture of its own";
    // No frame runs between the two calls, so the clocks are unchanged and the pick must repeat
    // its picture.
    EXPECT_TRUE (pick (crownedLooks, *crowned) == effect) << "the same frame asks for the same picture";
}
