// The shows' painters over records run to a moment by hand: the celebration's map with each
// stage filled by its medals, a replay in full colour and the second lap's grey start; the
// colour-restore show's darkening board, big medals and counter; the Super show's walkers and
// the x of a share of its word.

#include "../ScreenFixture.h"

#include "game/core/ChipLog.h"
#include "game/paint/SuperBonusPainter.h"
#include "game/story/ShowHost.h"

#include <gtest/gtest.h>

namespace
{
using namespace morva::game;
using morva::test::countColour;
using morva::test::ScreenFixture;
using morva::test::storedSprites;

class QuietShowHost final : public ShowHost
{
public:
    bool isSoundAllowed() const override { return false; }
    void queueNotes (const SceneNotes&, bool) override {}
    void playCue (ShowCue, int) override {}
    ChipControl& chip() override { return chipLog; }
    void sendGameEvent (int, float) override {}

private:
    ChipLog chipLog;
};

constexpr juce::uint32 unlit = 0xff101014;

/** The celebration drawn at a moment, over stars the test sets. */
struct CelebrationScreen
{
    CelebrationScreen (int variant, bool fromMemories, int finale)
    {
        fixture.story.startEndingCelebration (variant, fromMemories, finale, host);
    }

    juce::Image at (float t)
    {
        const StagePicture picture { &storedSprites().mapPiece(), &storedSprites().mapPiecePoints() };
        while (fixture.story.getEndingIntro().timer < t)
            fixture.story.updateEndingCelebration (std::min (1.0f / 60.0f, t - fixture.story.getEndingIntro().timer), picture, host);
        return fixture.render();
    }

    /** Stage i's cell on the screen while the picture has not dropped. */
    static juce::Rectangle<int> cell (int i)
    {
        const auto p = storedSprites().mapPiecePoints()[(size_t) i];
        return { 20 + 14 * p.x, 4 + 14 * p.y, 14, 14 };
    }
    static juce::uint32 colourOf (int i, bool grey = false)
    {
        const auto p = storedSprites().mapPiecePoints()[(size_t) i];
        return (grey ? storedSprites().mapPieceGrey() : storedSprites().mapPiece()).getPixelAt (p.x, p.y).getARGB();
    }

    ScreenFixture fixture;
    QuietShowHost host;
};
} // namespace

TEST (CelebrationPainter, EachStageShowsItsMedalsUntilTheRingsPass)
{
    CelebrationScreen screen (1, false, 1);
    for (int i = 0; i < 4; ++i)
        screen.fixture.progress.stageStars[(size_t) i] = (std::int8_t) i;
    const auto map = screen.at (0.95f);
    // 0, 1, 2 and 3 medals: 0, 4, 10 and 14 rows of colour from the cell's bottom, dark above.
    constexpr int filled[] { 0, 4, 10, 14 };
    for (int i = 0; i < 4; ++i)
    {
        const auto cell = CelebrationScreen::cell (i);
        EXPECT_EQ (countColour (map, cell.withTrimmedBottom (filled[i]), unlit), 14 * (14 - filled[i])) << i;
        EXPECT_EQ (countColour (map, cell.withTrimmedTop (14 - filled[i]), CelebrationScreen::colourOf (i)), 14 * filled[i]) << i;
    }

    // The last stage shows the medal it held (one) until the medal lands at 2.1 s, then all three.
    const auto last = CelebrationScreen::cell (255);
    EXPECT_EQ (countColour (map, last, unlit), 14 * 10);
    const auto landed = screen.at (2.2f); // a sparkle twinkles on the cell's corner
    EXPECT_EQ (countColour (landed, last, unlit), 0);
    EXPECT_GT (countColour (landed, last, CelebrationScreen::colourOf (255)), 14 * 10);

    // Once the rings have passed, the whole picture is in colour.
    const auto whole = screen.at (5.55f); // every ring has left the screen
    EXPECT_EQ (countColour (whole, CelebrationScreen::cell (0), CelebrationScreen::colourOf (0)), 14 * 14);
}

TEST (CelebrationPainter, AReplayShowsEveryStageButTheLastInColourAtOnce)
{
    CelebrationScreen screen (1, true, 3);
    const auto map = screen.at (0.95f);
    for (const int i : { 0, 100, 200 })
        EXPECT_EQ (countColour (map, CelebrationScreen::cell (i), CelebrationScreen::colourOf (i)), 14 * 14) << i;
    EXPECT_EQ (countColour (map, CelebrationScreen::cell (255), unlit), 14 * 14) << "a replay's last stage held no medal";
}

TEST (CelebrationPainter, TheSecondLapStartsGreyUntilTheFirstRingBringsTheColours)
{
    ASSERT_TRUE (storedSprites().mapPieceGrey().isValid());
    CelebrationScreen screen (2, false, 0);
    screen.fixture.progress.stageStars[ProgressRecords::stagesPerLap] = 3; // stage 257
    screen.fixture.progress.stageStars[0] = 0;                              // stage 1 does not count
    const auto grey = screen.at (0.95f);
    EXPECT_EQ (countColour (grey, CelebrationScreen::cell (0), CelebrationScreen::colourOf (0, true)), 14 * 14);
    EXPECT_EQ (countColour (screen.at (5.55f), CelebrationScreen::cell (0), CelebrationScreen::colourOf (0)), 14 * 14);
}

//==============================================================================
namespace
{
/** The colour-restore show over a deal screen with one friend, drawn at a moment. */
struct RestoreScreen
{
    RestoreScreen()
    {
        fixture.play.phase = BimsyPhase::deal;
        fixture.play.stageNumber = 256;
        Piece friendOnBoard;
        friendOnBoard.id = 1;
        friendOnBoard.entered = true;
        friendOnBoard.x = 96;
        friendOnBoard.y = 344;
        fixture.play.pieces = { friendOnBoard };
        fixture.story.startColourRestore (false, fixture.play.pieces, host);
    }

    juce::Image at (float t)
    {
        while (fixture.story.getColourRestore().timer < t)
            fixture.story.updateColourRestore (std::min (1.0f / 60.0f, t - fixture.story.getColourRestore().timer), 1, host);
        return fixture.render();
    }

    ScreenFixture fixture;
    QuietShowHost host;
};

int brightness (juce::Colour c)
{
    return c.getRed() + c.getGreen() + c.getBlue();
}

} // namespace

TEST (ColourRestorePainter, TheBoardDarkensInThreeStepsAndComesBack)
{
    RestoreScreen screen;
    const juce::Point<int> board { 40, 200 };
    std::vector<int> levels;
    for (const float t : { 0.25f, 0.35f, 0.45f, 0.55f, 1.0f })
        levels.push_back (brightness (screen.at (t).getPixelAt (board.x, board.y)));
    EXPECT_GT (levels[0], levels[1]);
    EXPECT_GT (levels[1], levels[2]);
    EXPECT_GT (levels[2], levels[3]);
    EXPECT_EQ (levels[3], levels[4]) << "three steps and no more";
    EXPECT_EQ (brightness (screen.at (5.8f).getPixelAt (board.x, board.y)), levels[0]) << "undimmed from 5.7 s";
}

TEST (ColourRestorePainter, TheBigMedalsFillOneAfterAnother)
{
    // How much of big medal j's lowest eight rows shows the gold medal's opaque pixels where it
    // differs from the empty one (small medals spiral over it, so not always all of it).
    const auto goldShare = [] (const juce::Image& image, int j)
    {
        const auto full = storedSprites().medal (GameSprites::medalGold), empty = storedSprites().medal (GameSprites::medalEmpty);
        const int left = 92 + 68 * j - 28, top = 256 - 28;
        int differing = 0, shown = 0;
        for (int y = top + 48; y < top + 56; ++y)
            for (int x = left; x < left + 56; ++x)
            {
                const auto g = full.getPixelAt ((x - left) / 2, (y - top) / 2);
                if (g.getAlpha() < 255 || g == empty.getPixelAt ((x - left) / 2, (y - top) / 2))
                    continue;
                ++differing;
                shown += image.getPixelAt (x, y).getARGB() == g.getARGB() ? 1 : 0;
            }
        return differing > 0 ? (float) shown / (float) differing : -1.0f;
    };
    RestoreScreen screen;
    EXPECT_LT (goldShare (screen.at (1.5f), 0), 0.2f) << "empty before 1.6 s";
    EXPECT_GT (goldShare (screen.at (2.0f), 0), 0.7f) << "the first fills from the bottom";
    EXPECT_LT (goldShare (screen.at (2.3f), 1), 0.2f) << "the second waits for the first";
    EXPECT_GT (goldShare (screen.at (2.8f), 1), 0.7f);

    // The counter: "765" left of centre by its medal icon, in white before its flash at 4.2 s.
    const auto counted = screen.at (4.1f);
    EXPECT_GT (countColour (counted, { 152, 300, 36, 14 }, 0xfff7f7f7), 60);
    EXPECT_EQ (countColour (counted, { 100, 300, 52, 14 }, 0xfff7f7f7), 0) << "the digits start at x 152";
    EXPECT_EQ (countColour (counted, { 188, 300, 60, 14 }, 0xfff7f7f7), 0) << "three digits end by x 188";
}

//==============================================================================
TEST (SuperBonusPainter, WalkersFollowTheirTimeline)
{
    struct Case
    {
        int walker;
        float t;
        bool shown;
        float x, y;
        int size, angle;
        bool air, peek;
    };
    // Worked out from the show's description by hand.
    const std::vector<Case> cases { { 0, 0.39f, false, 0, 0, 0, 0, false, false },
                                    { 0, 0.4f, true, 388.0f, 480.0f, 14, 45, false, true },
                                    { 0, 0.56f, true, 260.0f, 350.0f, 14, 50, false, true },
                                    { 1, 0.79f, false, 0, 0, 0, 0, false, false },
                                    { 0, 1.8f, true, 275.0f, 327.5f, 8, 30, true, false },
                                    { 0, 2.2f, true, 270.76f, 357.5f, 2, 0, true, false },
                                    { 1, 5.0f, false, 0, 0, 0, 0, false, false },
                                    { 1, 6.8f, true, 164.0f, 309.0f, 6, 30, true, false },
                                    { 0, 7.2f, false, 0, 0, 0, 0, false, false } };
    for (const auto& c : cases)
    {
        BonusWalkerPose pose;
        ASSERT_EQ (getBonusWalkerPose (c.walker, c.t, pose), c.shown) << c.walker << " at " << c.t;
        if (! c.shown)
            continue;
        EXPECT_NEAR (pose.x, c.x, 0.05f) << c.walker << " at " << c.t;
        EXPECT_NEAR (pose.y, c.y, 0.05f) << c.walker << " at " << c.t;
        EXPECT_EQ (pose.size, c.size) << c.walker << " at " << c.t;
        EXPECT_EQ (pose.angle, c.angle) << c.walker << " at " << c.t;
        EXPECT_EQ (pose.airFrame, c.air) << c.walker << " at " << c.t;
        EXPECT_EQ (pose.peek, c.peek) << c.walker << " at " << c.t;
    }
}

TEST (SuperBonusPainter, TheXOfAShareOfTheWord)
{
    BonusTextLayout layout;
    layout.minX = 0;
    layout.maxX = 47; // 48 columns: 288 px in 6-px cells from x 16
    EXPECT_EQ (getBonusTextX (layout, 0), 16);
    EXPECT_EQ (getBonusTextX (layout, 13), 94);
    EXPECT_EQ (getBonusTextX (layout, 47), 298);
    layout.minX = 3;
    layout.maxX = 26; // 24 columns from 3: 144 px from x 70
    EXPECT_EQ (getBonusTextX (layout, 24), 70 + 18 + 6 * 12);
}

