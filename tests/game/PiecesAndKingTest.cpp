// The board's things as the painters draw them: score digits, the friends' grid and the big
// portrait's place, the footer's modes, the rows of next friends, a piece in a grey world, crisp
// text, the King POS at its scales with its rainbow rows and suction, the waiting Kings, and
// the count-up line.

#include "ScreenFixture.h"

#include "game/paint/CountUpLine.h"
#include "game/paint/KingPainter.h"
#include "game/paint/PiecePainter.h"
#include "game/paint/PixelDrawing.h"
#include "game/paint/PixelFonts.h"
#include "game/paint/RescueTargets.h"
#include "game/paint/RoundButton.h"
#include "game/paint/ScoreFooter.h"

#include <gtest/gtest.h>

#include <set>

using namespace morva::game;
using morva::test::Canvas;
using morva::test::countColour;
using morva::test::diffBounds;
using morva::test::inkBounds;
using morva::test::inkIn;
using morva::test::ScreenFixture;
using morva::test::storedSprites;

namespace
{
// Kinds cycle 0 to 7, and the first `saved` targets are marked saved with timer 1.0 while the rest
// get -1.0. nextTargetIndex points at the first unsaved one: count 6 with saved 5 gives kinds 0 to
// 5, five saved, and index 5.
void setTargets (PlayState& play, int count, int saved = 0)
{
    play.rescueTargets.clear();
    for (int i = 0; i < count; ++i)
    {
        RescueTarget t;
        t.kind = i % 8;
        t.saved = i < saved;
        t.timer = t.saved ? 1.0f : -1.0f;
        play.rescueTargets.push_back (t);
    }
    play.nextTargetIndex = saved;
}
} // namespace

// The digits are at least six, the fraction is dropped (99.9 gives 000099), negatives become zero,
// and 1e30 comes out as the int64 maximum.
TEST (ScoreDigits, SixDigitsAtLeastNeverNegative)
{
    struct Case { double value; const char* text; };
    for (const auto& c : { Case { 1234, "001234" }, Case { 1234567, "1234567" }, Case { -5, "000000" }, Case { 99.9, "000099" },
                           Case { 0, "000000" }, Case { 1.0e30, "9223372036854775807" } })
        EXPECT_EQ (formatScoreDigits (c.value), c.text) << c.value;

    EXPECT_EQ (rainbowColourAt (0.0f, 0), rainbowColours[0]);
    // These cases fit 20 colour steps a second added to the offset, mod 7: 0.05 s is one step, and
    // with offset -1 it gives colour 0.
    EXPECT_EQ (rainbowColourAt (0.5f, 1), rainbowColours[4]) << "(1 + 10) mod 7";
    EXPECT_EQ (rainbowColourAt (0.05f, -1), rainbowColours[0]);
}

// The rows take ceil(max(shown, 1) / perRow) * spacing pixels. For 42 shown, 3 rows of 22 make 66.
// For 43 shown that would be 4 rows, 88 pixels, so the grid steps to spacing 18 with 17 a row,
// giving 3 rows and 54 pixels.
TEST (TargetGrid, TheFirstSizeWhoseRowsFitUnder85Pixels)
{
    struct Case { int shown, size, spacing, perRow; };
    for (const auto& c : { Case { 0, 16, 22, 14 }, Case { 20, 16, 22, 14 }, Case { 42, 16, 22, 14 }, Case { 43, 16, 18, 17 },
                           Case { 100, 14, 14, 22 }, Case { 300, 8, 8, 39 }, Case { 900, 4, 4, 78 }, Case { 5000, 4, 4, 78 } })
    {
        const auto grid = getTargetGridClass (c.shown);
        EXPECT_EQ (grid.size, c.size) << c.shown;
        EXPECT_EQ (grid.spacing, c.spacing) << c.shown;
        EXPECT_EQ (grid.perRow, c.perRow) << c.shown;
        // From 900 shown the grid stays at its smallest class, and 5000 needs 65 rows of 4, so the
        // fit is only checked below 900.
        if (c.shown < 900)
        {
            EXPECT_LT ((std::max (c.shown, 1) + grid.perRow - 1) / grid.perRow * grid.spacing, 85);
        }
    }
}

// For each grid size, the portrait is drawn where the play screen puts it: x 16, y 84 plus the
// drop offset, at size 288. Its highest inked row must sit at least 4 pixels below the grid's
// lowest ink.
TEST (Portrait, ItsFigureStartsBelowTheGrid)
{
    for (const int friends : { 3, 8, 20, 40, 120, 400 })
    {
        SCOPED_TRACE (friends);
        ScreenFixture f;
        f.play.phase = BimsyPhase::results;
        setTargets (f.play, friends);
        const int offset = getPortraitDropOffset (f.view(), 288);
        EXPECT_GE (offset, 0);
        EXPECT_EQ (offset % 2, 0);

        // Every friend in the grid, against the portrait drawn where the play screen puts it.
        Canvas grid, portrait;
        drawRescueTargets (grid.g, f.view(), true);
        std::set<int> kinds;
        for (const auto& t : f.play.rescueTargets)
            kinds.insert (t.kind);
        // This starts at the canvas height so that any kind's ink lowers it.
        int firstRow = 480;
        for (const int kind : kinds)
        {
            Canvas one;
            drawSprite (one.g, storedSprites().castFrame (kind, 0, 0), 16.0f, 84.0f + (float) offset, 288);
            firstRow = std::min (firstRow, inkBounds (one.image).getY());
        }
        EXPECT_GE (firstRow - inkBounds (grid.image).getBottom(), 4);
        if (friends <= 8)
        {
            EXPECT_EQ (offset, 0) << "a short grid leaves the portrait where it is";
        }
    }
}

// Only the footer's value strip, y 464 to 480, is compared with text drawn at the expected places.
// In play the footer shows the rolling score and the hi score. At a page ending it shows the clear
// time and the stage's best in hundredths, with 1999 giving 19.99 and 0 meaning no best. In a time
// attack the left shows 20 + 12.34 and the right shows bestTimeAttack.
TEST (ScoreFooter, ShowsTheScoreOrTheTimesOfATrial)
{
    struct Case { const char* what; bool pageEnding, timeAttack; int stage; int best; const char* left; const char* right; };
    const Case cases[] {
        { "play", false, false, 5, 0, "001500", "009000" },
        { "a time trial of a stage without a best", true, false, 5, 0, "12.34", "--.--" },
        { "its best", true, false, 5, 1999, "12.34", "19.99" },
        { "stage 0", true, false, 0, 500, "12.34", "--.--" },
        { "stage 513", true, false, 513, 500, "12.34", "--.--" },
        { "a time attack", false, true, 5, 4321, "32.34", "43.21" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ScreenFixture f;
        f.play.phase = BimsyPhase::play;
        f.play.stageNumber = c.stage;
        f.phases.rollingScore = 1500.0;
        f.play.stageClock = 12.34f;
        f.play.clearClock = 12.34f;
        f.phases.timeAttackClock = 20.0f;
        f.play.timeAttack = c.timeAttack;
        f.facts.pageEnding = c.pageEnding;
        f.progress.hiScore = 9000;
        f.progress.bestTimeAttack = c.best;
        // Only stages 1 to 512 have a slot in bestTimes. Stages 0 and 513 store nothing and must
        // show --.-- even though their best is set to 500.
        if (c.stage >= 1 && c.stage <= 512)
            f.progress.bestTimes[(size_t) (c.stage - 1)] = c.best;

        Canvas drawn, expected;
        drawScoreFooter (drawn.g, f.view());
        drawSmallText (expected.g, c.left, 8, 464, 2, 0xff111111, alignLeft, 0);
        drawSmallText (expected.g, c.right, 312, 464, 2, 0xff111111, alignRight, 0);
        const juce::Rectangle<int> values (0, 464, 320, 16);
        EXPECT_TRUE (diffBounds (drawn.image.getClippedImage (values), expected.image.getClippedImage (values)).isEmpty());
    }

    // A lesson draws no footer at all, not even an empty one.
    ScreenFixture lesson;
    lesson.play.lesson.lessonMode = true;
    Canvas none;
    drawScoreFooter (none.g, lesson.view());
    EXPECT_TRUE (inkBounds (none.image).isEmpty()) << "a lesson has no footer";
}

// With five of six saved, only token 0 (x 0 to 44) and the grid of saved ones below y 48 carry
// ink.
TEST (NextFriends, WithOneOpenFriendOnlyTheFirstTokenShows)
{
    ScreenFixture f;
    f.play.phase = BimsyPhase::play;
    f.play.gameClock = 3.0f;
    setTargets (f.play, 6, 5);
    Canvas c;
    drawRescueTargets (c.g, f.view(), false);
    EXPECT_FALSE (inkIn (c.image, { 0, 0, 44, 48 }, juce::Colours::transparentBlack).isEmpty()) << "token 0 at x 22";
    EXPECT_TRUE (inkIn (c.image, { 44, 0, 276, 44 }, juce::Colours::transparentBlack).isEmpty()) << "no tokens 1 to 3";
    EXPECT_FALSE (inkIn (c.image, { 0, 48, 320, 40 }, juce::Colours::transparentBlack).isEmpty()) << "the saved ones in the grid";

    // Four open: three more tokens, sliding in 26 pixels right just after the row moved on.
    setTargets (f.play, 6, 2);
    Canvas settled, sliding;
    drawRescueTargets (settled.g, f.view(), false);
    // Setting the row's shift time to the game clock means the row has just moved on, so tokens 1
    // to 3 are drawn mid-slide.
    f.phases.targetRowShiftClock = f.play.gameClock;
    drawRescueTargets (sliding.g, f.view(), false);
    const auto a = inkIn (settled.image, { 44, 0, 276, 46 }, juce::Colours::transparentBlack);
    const auto b = inkIn (sliding.image, { 44, 0, 276, 46 }, juce::Colours::transparentBlack);
    EXPECT_FALSE (a.isEmpty());
    EXPECT_EQ (b.getX() - a.getX(), 26);
}

// Piece 7 is drawn from a copy of the sprites whose cast frames are fully faded. The restore
// show's arrival times then decide how much of its colour comes back.
TEST (Pieces, AFriendInAGreyWorldAndItsColoursComingBack)
{
    const auto& sprites = storedSprites();
    auto grey = sprites; // a world that lost its colours
    grey.makeFadedCastFrames (0.0f);

    Piece p;
    p.id = 7;
    p.kind = 3;
    p.x = 40.0f;
    p.y = 40.0f;
    ColourRestoreState show;
    show.active = true;
    show.timer = 1.0f;
    const auto draw = [&] (const ColourRestoreState* restore) {
        Canvas c (80, 80);
        drawPiece (c.g, p, { grey, 0.0f, true, false, restore });
        return c.image;
    };
    const auto faded = draw (nullptr);
    EXPECT_FALSE (inkBounds (faded).isEmpty());

    show.arrivals = { { 9, 0.0f } };
    EXPECT_TRUE (diffBounds (draw (&show), faded).isEmpty()) << "not in the show's list";
    // With the show's timer at 1.0, these cases fit a 0.3 s reveal that starts at the arrival
    // time. Arrival 2.0 is still ahead, 0.85 is 0.15 s in (halfway), and 0.55 is 0.45 s in, 0.15 s
    // after the reveal ends.
    show.arrivals = { { 7, 2.0f } };
    EXPECT_TRUE (diffBounds (draw (&show), faded).isEmpty()) << "its time has not come";

    show.arrivals = { { 7, 0.85f } }; // halfway: the lower half in colour, a bright edge above it
    const auto half = draw (&show);
    const auto changed = diffBounds (half, faded);
    ASSERT_FALSE (changed.isEmpty());
    EXPECT_GE (changed.getY(), 16 + 14) << "nothing above the revealed rows and their edge changes";

    show.arrivals = { { 7, 0.0f } };
    Canvas full (80, 80);
    // The reference is the same piece drawn from the unfaded sprites with no show.
    drawPiece (full.g, p, { sprites, 0.0f, false, false, nullptr });
    EXPECT_TRUE (diffBounds (draw (&show), full.image).isEmpty()) << "all its colours back";

    show.arrivals = { { 7, 0.55f } }; // coloured 0.15 s ago: the top of its hop
    EXPECT_EQ (inkBounds (draw (&show)).getY(), inkBounds (full.image).getY() - 6) << "it hops 6 px as its colours return";

    // A picture that did not load draws nothing.
    GameSprites none;
    Canvas missing (80, 80);
    drawPiece (missing.g, p, { none, 0.0f, false, false, nullptr });
    p.isChaser = true;
    drawPiece (missing.g, p, { none, 0.0f, false, false, nullptr });
    EXPECT_TRUE (inkBounds (missing.image).isEmpty());
}

// Every pixel must be either fully transparent or exactly the text colour, so no smoothed edge
// exists. Even a 4 x 4 rectangle smaller than the text keeps all ink inside it.
TEST (CrispText, HardEdgesEvenInATinyRectangle)
{
    const auto typeface = storedSprites().pixelTypeface();
    Canvas c (120, 40);
    drawCrispText (c.g, typeface, "OK", { 10, 10, 100, 20 }, 0xff111111, 10, juce::Justification::centred);
    const auto ink = inkBounds (c.image);
    EXPECT_TRUE (juce::Rectangle<int> (10, 10, 100, 20).contains (ink));
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x)
            ASSERT_TRUE (c.image.getPixelAt (x, y).getAlpha() == 0 || c.image.getPixelAt (x, y).getARGB() == 0xff111111u);

    Canvas tiny (20, 20);
    drawCrispText (tiny.g, typeface, "OK", { 4, 4, 4, 4 }, 0xff111111, 10, juce::Justification::centred);
    EXPECT_TRUE (juce::Rectangle<int> (4, 4, 4, 4).contains (inkBounds (tiny.image)));
}

TEST (KingPos, ScalesAndItsBaseLine)
{
    struct Case { int size, scale; };
    for (const auto& c : { Case { 0, 2 }, Case { 64, 4 }, Case { 96, 6 }, Case { 160, 10 }, Case { 400, 12 } })
        EXPECT_EQ (getKingPixelScale (c.size), c.scale) << c.size;
    // A y of 301 becomes 302 before the 4 * 4 drop to the base line.
    EXPECT_EQ (getKingBaseY (301.0f, 4), 302 + 16);
    EXPECT_EQ (getKingBaseY (300.0f, 12), 300 + 36) << "scales above 9 sit 36 below";

    // Drawn: 16 art pixels wide, its height from the picture, standing on the base line.
    const auto& sprites = storedSprites();
    const int h = sprites.kingFrame (false).getHeight();
    Canvas c (320, 480);
    // Size 64 is scale 4, so the base line is 300 + 16 = 316 and the King is at most 16 * 4 = 64
    // pixels wide.
    drawKingPos (c.g, { sprites, 0.0f }, 160.0f, 300.0f, 64);
    const auto ink = inkBounds (c.image);
    EXPECT_LE (ink.getBottom(), 316);
    EXPECT_GE (ink.getY(), 316 - 4 * h);
    EXPECT_LE (ink.getWidth(), 64);
}

TEST (KingPos, RainbowRowsSuctionAndTheFlash)
{
    const auto& sprites = storedSprites();
    const KingLook look { sprites, 0.0f };
    const auto king = sprites.kingFrame (false);
    const int h = king.getHeight();
    // This counts light pixels, those opaque with a channel of at least 192, in the King's 16
    // pixel wide frame. These are the pixels the rainbow rows recolour.
    int light = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < 16; ++x)
            if (const auto px = king.getPixelAt (x, y); px.getAlpha() != 0 && std::max ({ px.getRed(), px.getGreen(), px.getBlue() }) >= 192)
                ++light;
    ASSERT_GT (light, 0);

    const auto rows = [&] (int n) {
        Canvas c;
        drawKingRainbowRows (c.g, look, 160.0f, 300.0f, 64, n, 0.0f, false);
        return c.image;
    };
    EXPECT_TRUE (inkBounds (rows (0)).isEmpty());
    int coloured = 0;
    // Asking for five more rows than the picture has still colours each light pixel once, as a 4 x
    // 4 block.
    const auto all = rows (h + 5);
    for (const auto colour : rainbowColours)
        coloured += countColour (all, { 0, 0, 320, 480 }, colour);
    EXPECT_EQ (coloured, light * 16) << "every light pixel, each a 4 x 4 block";
    // Three art rows at scale 4 are at most 12 pixels tall, taken from the King's bottom.
    EXPECT_LT (inkBounds (rows (3)).getHeight(), 4 * 3 + 1) << "three rows, the lowest";

    // The suction runs only while 1..17 rows fill; with no friend on the board its particles
    // come from the arc above the King.
    const std::vector<Piece> nobody;
    // Fill 0 and fill 18 both lie outside 1 to 17, so neither draws anything.
    for (const int fill : { 0, 18 })
    {
        Canvas c;
        drawKingSuction (c.g, nobody, 160.0f, 300.0f, 64, fill, 0.5f, false, 1.0f);
        EXPECT_TRUE (inkBounds (c.image).isEmpty()) << fill;
    }
    Canvas arc;
    drawKingSuction (arc.g, nobody, 160.0f, 300.0f, 64, 9, 0.5f, false, 1.0f);
    EXPECT_FALSE (inkBounds (arc.image).isEmpty());

    // The flash: the whole King in one palette row at a time.
    Canvas flash;
    drawKingFlash (flash.g, look, 160.0f, 300.0f, 64, 0.0f);
    int inRow0 = 0;
    // At time 0 every inked pixel must be one of these three colours, and there must be more than
    // 16 * 40 of them.
    for (const auto colour : { 0xff506018u, 0xff803010u, 0xffc09838u })
        inRow0 += countColour (flash.image, { 0, 0, 320, 480 }, colour);
    const auto ink = inkBounds (flash.image);
    int inked = 0;
    for (int y = ink.getY(); y < ink.getBottom(); ++y)
        for (int x = ink.getX(); x < ink.getRight(); ++x)
            inked += flash.image.getPixelAt (x, y).getAlpha() != 0 ? 1 : 0;
    EXPECT_EQ (inRow0, inked) << "at its start every pixel takes the first palette row";
    EXPECT_GT (inRow0, 16 * 40);
}

// The King at x 100 is behind the one at x 200 in the queue. It is drawn at the front King's scale
// of 4, so its 16 art pixels span 56 to 64 screen pixels.
TEST (KingPos, AWaitingKingIsNeverBiggerThanOneInFrontOfIt)
{
    ScreenFixture f;
    KingPos small, big;
    small.exists = big.exists = true;
    small.count = 9;   // level 1: scale 4
    big.count = 30;    // level 3: scale 8, but behind the small one
    small.x = 200.0f;
    big.x = 100.0f;
    small.y = big.y = 414.0f;
    f.play.kingQueue = { small, big };
    Canvas c;
    drawKingCandidates (c.g, f.view());
    const auto behind = inkIn (c.image, { 0, 0, 150, 480 }, juce::Colours::transparentBlack);
    EXPECT_LE (behind.getWidth(), 4 * 16) << "drawn at the smaller scale";
    EXPECT_GE (behind.getWidth(), 4 * 14);
}

TEST (CountUpLine, CountsUpWithAnEaseOutThenFlashes)
{
    // The title shows from 0.8 s, and the count runs from 1.0 to 1.8 s. At 1.4 s, halfway, an
    // ease-out of 1 - (1 - 0.5)^2 = 0.75 gives 750 of 1000.
    const CountUpTiming timing { 0.8f, 1.0f, 1.8f };
    struct Case { float time; std::int64_t value; };
    for (const auto& c : { Case { 0.9f, 0 }, Case { 1.0f, 0 }, Case { 1.4f, 750 }, Case { 1.8f, 1000 }, Case { 5.0f, 1000 } })
        EXPECT_EQ (getCountUpValue (1000, c.time, timing), c.value) << c.time;
    // When the count's start and end are both 2.0 s, the value jumps straight to its target.
    EXPECT_EQ (getCountUpValue (300000, 2.01f, { 0.0f, 2.0f, 2.0f }), 300000) << "no span: at the target 0.01 s in";

    GlyphFont font;
    Canvas before, after;
    drawCountUpLine (before.g, font, "King POS Bonus", 1000, 0.7f, timing, 236, 4, 0xfff8f8f8, 0.0f);
    EXPECT_TRUE (inkBounds (before.image).isEmpty()) << "nothing before its title time";
    drawCountUpLine (after.g, font, "King POS Bonus", 1000, 2.0f, timing, 236, 4, 0xfff8f8f8, 0.25f);
    // The band y 268 to 308 is searched for the flash colour the line takes 0.25 s into its
    // flashing.
    EXPECT_GT (countColour (after.image, { 0, 268, 320, 40 }, 0xfff87800), 0) << "flashing: at 0.25 s the third light colour";
}
