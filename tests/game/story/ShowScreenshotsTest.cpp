// Pictures of the three shows for review (artefacts/game/shows/), each played through a whole
// game on a clock the test moves: the ending celebration, the colour-restore show of stage 256
// with its window, and the Super King POS show; each picture with the marks it must show, and
// the game events each show sends in order; and the replays from MEMORIES closed by their marks.

#include "../map/MapGame.h"

#include "../GamePixels.h"
#include "game/story/EndingCelebration.h"

#include <functional>

namespace
{
using morva::test::keepArtefact;
using morva::test::MapGame;
using morva::test::MapRecords;
using morva::game::BimsyPhase;

// Colours are compared as whole ARGB words, so a pixel counts only when all four channels match
// exactly; a blended or half-faded pixel matches none of these.
constexpr juce::uint32 black = 0xff000000, white = 0xffffffff, mapBlue = 0xff2040dc, unlit = 0xff101014;
constexpr juce::uint32 ink = 0xff111111, orange = 0xfff87800, gold = 0xfff7b500;
// The seven colours countRainbow adds up; the orange among them is the same word as `orange`.
constexpr juce::uint32 rainbow[] { 0xffe7005b, 0xfff87800, 0xfff8b800, 0xff00ab00, 0xff00b8d8, 0xff0078f8, 0xff9878f8 };

// Counts the pixels of area whose ARGB equals argb exactly, row by row over [getY, getBottom) and
// [getX, getRight); an empty rectangle gives 0.
int count (const juce::Image& image, juce::Rectangle<int> area, juce::uint32 argb)
{
    int n = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            n += image.getPixelAt (x, y).getARGB() == argb ? 1 : 0;
    return n;
}

// Adds one count per listed colour. A pixel has one colour, so distinct colours never count it
// twice, but a colour listed twice is counted twice.
int countAny (const juce::Image& image, juce::Rectangle<int> area, std::initializer_list<juce::uint32> colours)
{
    int n = 0;
    for (const auto c : colours)
        n += count (image, area, c);
    return n;
}

// The same sum over the seven rainbow colours, used to tell sparks and rings apart from the plain
// screens around them.
int countRainbow (const juce::Image& image, juce::Rectangle<int> area)
{
    int n = 0;
    for (const auto c : rainbow)
        n += count (image, area, c);
    return n;
}

// The whole 320 by 480 screen, so count (image, screen, c) == 320 * 480 means every pixel is c.
const juce::Rectangle<int> screen { 0, 0, 320, 480 };

/** The first row from the top of an area holding a pixel other than the background. */
int topInk (const juce::Image& image, juce::Rectangle<int> area, juce::uint32 background)
{
    // Scans rows top-down and each row left to right, so it returns the y of the first row holding
    // any other colour, or -1 when the whole area is background.
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).getARGB() != background)
                return y;
    return -1;
}

/** A game whose host hears its game events (code and value, in order). */
struct ShowGame
{
    // The handler keeps `this`, so events go to this object's vector, and only the code is
    // recorded, the float value is dropped.
    explicit ShowGame (const MapRecords& records) : game (records)
    {
        game->onGameEvent = [this] (int code, float) { events.push_back (code); };
        game->setHapticsEnabled (true);
        // Emptied after setup so that anything sent while the game is wired up is dropped and each
        // expected list starts with the show's own events.
        events.clear();
    }

    /** Frames until `reached` holds (at most a minute of them). */
    bool runUntil (const std::function<bool()>& reached)
    {
        // At most 3600 single frames, a minute at 60 frames per second; the condition is checked
        // before each frame, so one already true costs no frame.
        for (int i = 0; i < 3600; ++i)
        {
            if (reached())
                return true;
            game.frames (1);
        }
        // Checked once more after the last frame, so a condition reached on the 3600th frame still
        // counts.
        return reached();
    }

    MapGame game;
    std::vector<int> events;
};

// Stages 1 to 255 get stage % 4 medals, so every count from 0 to 3 appears (stage 4 has 0, stage 5
// has 1); stage 256 stays unstarred unless a test adds it.
MapRecords everyStageStarred()
{
    MapRecords records;
    records.seen = { "story10", "map_roulette" };
    for (int stage = 1; stage <= 255; ++stage)
        records.star (stage, stage, stage % 4); // every medal count shows somewhere
    return records;
}
} // namespace

TEST (ShowScreenshots, TheEndingCelebration)
{
    auto records = everyStageStarred();
    // The last stage holds one medal, which the celebration later fills up to three.
    records.star (256, 256, 1);
    ShowGame s (records);
    s.game->startEnding (1, false);
    const auto& show = s.game->getStory().getEndingIntro();
    ASSERT_TRUE (show.active);

    // Keyed by the same float literals used for lookups below, so each lookup finds its shot
    // exactly.
    std::map<float, juce::Image> shots;
    size_t burst = 0;
    for (const float at : { 0.5f, 0.95f, 2.0f, 3.5f, 6.0f, 11.3f })
    {
        ASSERT_TRUE (s.runUntil ([&] { return show.timer >= at; })) << at;
        // Only the 11.3 s shot, after the burst at 11.2 s, records the particle count.
        if (at > 11.2f)
            burst = show.particles.size();
        shots[at] = s.game.render();
        // The file name carries the time in milliseconds padded to five digits: 0.95 s gives 950
        // and "00950".
        keepArtefact (shots[at], "game/shows/celebration_" + juce::String (juce::roundToInt (at * 1000)).paddedLeft ('0', 5) + ".png");
    }

    EXPECT_EQ (count (shots[0.5f], screen, black), 320 * 480) << "plain black while the game goes back to the title";
    EXPECT_EQ (s.game.play().phase, BimsyPhase::title) << "the game beneath is at the title";

    const auto& map = shots[0.95f];
    EXPECT_EQ (map.getPixelAt (2, 470).getARGB(), mapBlue) << "no fade left at 0.95 s";
    // At least forty whole 14 by 14 cells' worth of unlit pixels.
    EXPECT_GT (count (map, screen, unlit), 14 * 14 * 40) << "stages without medals show dark";

    EXPECT_GT (count (shots[2.0f], screen, gold), 10) << "the medal falls onto the last stage";
    EXPECT_GT (countAny (shots[3.5f], screen, { 0xffe40058, 0xfff8b800, 0xff58d854, 0xff3cbcfc }), 14 * 14 * 20)
        << "the rings spread";

    // From 5.6 s the picture lives and drops 60 px (58 at 6.0 s, less what it bounces).
    const juce::Rectangle<int> leftOfSparkle { 0, 0, 220, 300 };
    // The drop is the first non-blue row at 6.0 s less the first one at 0.95 s, before the picture
    // moved, both left of x 220 and above y 300.
    const int drop = topInk (shots[6.0f], leftOfSparkle, mapBlue) - topInk (map, leftOfSparkle, mapBlue);
    // Up to 4 px short of the eased drop is allowed for the bounce, but never past it.
    EXPECT_GE (drop, morva::game::getEndingPictureDrop (6.0f) - 4);
    EXPECT_LE (drop, morva::game::getEndingPictureDrop (6.0f));

    EXPECT_EQ (burst, 738u) << "three particles for each of the 246 stage cells but the sparkles";
    EXPECT_EQ (s.events, (std::vector<int> { 16, 20 })) << "the medal lands, the picture bursts";

    ASSERT_TRUE (s.runUntil ([&] { return ! show.active; }));
    EXPECT_TRUE (s.game->getStory().getEndingScene().active) << "the ending scene takes over";
    EXPECT_FALSE (s.game->getStory().hasSeen ("ending")) << "seen only once its thank-you comes";
}

TEST (ShowScreenshots, TheColourRestoreShowAndItsWindow)
{
    // All 255 earlier stages with three medals each, the 765 the show counts; stage 256 is then
    // entered, and goToStage answers false.
    ShowGame s (everyStageStarred().star (1, 255, 3));
    ASSERT_FALSE (s.game->goToStage (256, true));
    const auto& show = s.game->getStory().getColourRestore();
    ASSERT_TRUE (s.runUntil ([&] { return show.active; }));
    EXPECT_EQ (s.game.play().phase, BimsyPhase::deal);
    // Enough friends were dealt for a wave of arrivals.
    ASSERT_GT (show.arrivals.size(), 10u);

    std::map<float, juce::Image> shots;
    for (const float at : { 0.5f, 2.8f, 4.3f, 5.75f, 6.5f })
    {
        ASSERT_TRUE (s.runUntil ([&] { return show.timer >= at; })) << at;
        shots[at] = s.game.render();
        keepArtefact (shots[at], "game/shows/colour_restore_" + juce::String (juce::roundToInt (at * 1000)).paddedLeft ('0', 5) + ".png");
    }

    // The bars have closed in (136 px at the top, 56 at the bottom) over a darkened board.
    EXPECT_EQ (count (shots[0.5f], { 0, 0, 320, 136 }, black), 320 * 136);
    // Both bars are solid black, while the board between them is not.
    EXPECT_EQ (count (shots[0.5f], { 0, 424, 320, 56 }, black), 320 * 56);
    EXPECT_NE (shots[0.5f].getPixelAt (160, 200).getARGB(), black);

    // 2.8 s: the first big medal is full and spins, the second fills from the bottom.
    const auto& filling = shots[2.8f];
    // The first big medal's 56 px square: 92 - 28 = 64 across and 256 - 28 = 228 down, in any of
    // three gold shades.
    EXPECT_GT (countAny (filling, { 64, 228, 56, 56 }, { gold, 0xffb56b00, 0xffffde5a }), 100);
    // The second medal starts at 64 + 68 = 132; rows 266 to 283 are its lowest 18, where the fill
    // begins.
    EXPECT_GT (count (filling, { 132, 266, 56, 18 }, gold) + count (filling, { 132, 266, 56, 18 }, 0xffffde5a), 0)
        << "gold at the bottom of the second";
    EXPECT_GT (count (filling, { 100, 300, 120, 14 }, 0xfff7f7f7), 20) << "the counter";

    // 4.3 s: all 765 counted; the counter flashes in colour.
    EXPECT_EQ (show.countShown, 765);
    // The burst's flash covers every pixel in pure white.
    EXPECT_EQ (count (shots[5.75f], screen, white), 320 * 480) << "the white flash of the burst";
    EXPECT_GT (countRainbow (shots[6.5f], screen), 200) << "rainbow rings and sparks";
    EXPECT_EQ (count (shots[6.5f], { 0, 0, 320, 8 }, black), 0) << "the bars have opened";

    // Waits for the window's step 2 with every character of the page typed, then 20 frames more
    // before the picture.
    ASSERT_TRUE (s.runUntil ([&] { return show.windowStep == 2 && show.typedChars >= (float) show.totalChars; }));
    s.game.frames (20);
    const auto window = s.game.render();
    keepArtefact (window, "game/shows/colour_restore_window.png");
    // The window grows upward by 40 px a line: with four lines its top is 408 - 160 = 248.
    const int top = 408 - show.maxLines * 40;
    EXPECT_GT (count (window, { 44, top + 8, 232, show.maxLines * 40 + 48 }, black), 232 * 40) << "the black window";
    EXPECT_GT (count (window, { 40, top + 52, 240, 40 }, 0xfff7f7f7), 30) << "the page's first line";

    // Pages by tap until the window closes; then play begins in colour.
    ASSERT_TRUE (s.runUntil ([&]
    {
        if (! show.active)
            return true;
        s.game.tap (160, 300);
        return false;
    }));
    EXPECT_EQ (s.game.play().phase, BimsyPhase::play);
    EXPECT_TRUE (s.game->getStory().hasSeen ("color256"));
    // The codes in the order the show sent them, with event 29 once for each big medal.
    EXPECT_EQ (s.events, (std::vector<int> { 9, 29, 29, 29, 24, 23, 28 }));
}

TEST (ShowScreenshots, TheSuperKingPosShowAddsItsBonusOnce)
{
    ShowGame s (everyStageStarred());
    s.game->goToStage (5, true);
    ASSERT_TRUE (s.runUntil ([&] { return s.game.play().phase == BimsyPhase::play; }));
    const auto before = s.game.play().score;
    s.game->startSuperBonusShow();
    const auto& play = s.game.play();
    const auto& king = s.game->getRules().parts().king.state();
    // bonusShowTimer counts down from bonusShowLength, so this difference is the show's time
    // counting up from 0.
    const auto showTime = [&play, &king] { return king.bonusShowLength - play.bonusShowTimer; };

    std::map<float, juce::Image> shots;
    for (const float at : { 1.0f, 3.0f, 4.5f, 5.4f, 6.6f, 9.6f })
    {
        ASSERT_TRUE (s.runUntil ([&] { return showTime() >= at; })) << at;
        shots[at] = s.game.render();
        keepArtefact (shots[at], "game/shows/super_bonus_" + juce::String (juce::roundToInt (at * 1000)).paddedLeft ('0', 5) + ".png");
    }

    EXPECT_GT (count (shots[1.0f], screen, white), 320 * 480 / 3) << "a white screen";
    EXPECT_GT (320 * 480 - count (shots[1.0f], { 160, 240, 160, 240 }, white), 4000) << "the big pos peeks in";
    EXPECT_GT (320 * 480 - count (shots[3.0f], { 112, 150, 96, 150 }, white), 3000) << "the King has landed";
    EXPECT_GT (count (shots[4.5f], screen, ink), 200) << "the word falls in ink";
    EXPECT_GT (count (shots[5.4f], { 0, 222, 320, 80 }, orange), 500) << "the word landed, orange";
    EXPECT_GT (countRainbow (shots[6.6f], screen), 300) << "the word burst into sparks";

    // The bonus is already in at 9.6 s, the last shot's mark.
    EXPECT_EQ (play.score - before, 300000) << "added at 9.5 s";
    ASSERT_TRUE (s.runUntil ([&] { return ! play.superBonusShow; }));
    EXPECT_EQ (play.score - before, 300000) << "and never again";
    // The show's marks, then a pop for every random burst from 7.6 s: at 7.8, 8.1 ... 10.2 s.
    std::vector<int> expected { 17, 18, 18, 19, 18, 18, 18, 20, 21, 22, 23, 24, 25 };
    // Burst n comes at 6.9 + 0.3 n s, from 7.8 s (n 3) to 10.2 s (n 11); event 27 goes in once,
    // before the first burst after 9.5 s, which is burst 9 at 9.6 s, so six 26s precede it and
    // three follow.
    for (int burst = 3; burst <= 11; ++burst)
    {
        if (6.9 + 0.3 * burst > 9.5 && std::find (expected.begin(), expected.end(), 27) == expected.end())
            expected.push_back (27);
        expected.push_back (26);
    }
    EXPECT_EQ (s.events, expected);
}

TEST (ShowScreenshots, AReplayedCelebrationClosesByItsMarkBackToTheTitle)
{
    ShowGame s (everyStageStarred());
    s.game->startEnding (1, true);
    const auto& show = s.game->getStory().getEndingIntro();
    // 0.3 s in, before the close mark answers at 0.6 s, so this tap is ignored.
    s.game.seconds (0.3);
    s.game.tap (300, 20);
    EXPECT_TRUE (show.active) << "the mark answers from 0.6 s";
    // Now 0.7 s in, past the mark's start.
    s.game.seconds (0.4);
    EXPECT_FALSE (s.game->getMemories().open) << "MEMORIES went with the return to the title beneath";
    // A tap away from the mark, on the board, leaves the show running.
    s.game.tap (100, 300);
    EXPECT_TRUE (show.active) << "any other touch does nothing";
    s.game.tap (300, 20);
    EXPECT_FALSE (show.active);
    EXPECT_TRUE (s.game->getMemories().open) << "the gallery shows again";
    EXPECT_EQ (s.game.play().phase, BimsyPhase::title);
    EXPECT_EQ (s.game.play().score, 0);
    EXPECT_FALSE (s.game->getStory().hasSeen ("ending")) << "a replay marks nothing";
}

TEST (ShowScreenshots, AColourRestoreReplayFadesInClosesByItsMarkAndMarksNothing)
{
    ShowGame s (MapRecords {});
    // A replay needs no records; it puts stage 256 on the board itself.
    s.game->replayColourRestore();
    const auto& show = s.game->getStory().getColourRestore();
    ASSERT_TRUE (show.active);
    EXPECT_TRUE (show.replay);
    EXPECT_EQ (s.game.play().stageNumber, 256);

    // The lead-in fades in from black over its first 0.4 s.
    ASSERT_TRUE (s.runUntil ([&] { return show.timer >= -1.55f; }));
    const auto dark = s.game.render();
    ASSERT_TRUE (s.runUntil ([&] { return show.timer >= -1.0f; }));
    const auto clear = s.game.render();
    // At least a hundred full rows' worth more black in the early shot than in the later one.
    EXPECT_GT (count (dark, screen, black), count (clear, screen, black) + 320 * 100);

    // Every friend on the board stands at full size, as in the show after a stage's deal.
    int standing = 0;
    for (const auto& p : s.game.play().pieces)
    {
        // Only friends that entered and did not merge are drawn standing.
        if (! p.entered || p.merged)
            continue;
        ++standing;
        // A 32 px box around the friend's point, raised by its lift and reaching 24 px above it.
        const juce::Rectangle<int> box { juce::roundToInt (p.x) - 16, juce::roundToInt (p.y - p.lift) - 24, 32, 32 };
        // Top and bottom start crossed, so any non-white pixel sets both; with none found bottom -
        // top is negative and the check fails.
        int top = box.getBottom(), bottom = box.getY();
        for (int y = box.getY(); y < box.getBottom(); ++y)
            for (int x = box.getX(); x < box.getRight(); ++x)
                if (clear.getPixelAt (x, y).getARGB() != white)
                {
                    top = std::min (top, y);
                    bottom = std::max (bottom, y + 1);
                }
        EXPECT_GE (bottom - top, 20) << "the friend at " << p.x << ", " << p.y << " is drawn";
    }
    EXPECT_EQ (standing, 28) << "the first wave";
    keepArtefact (clear, "game/shows/colour_restore_replay.png");

    ASSERT_TRUE (s.runUntil ([&] { return show.timer >= 1.0f; }));
    // The close mark, tapped after 1.0 s.
    s.game.tap (300, 20);
    ASSERT_TRUE (s.runUntil ([&] { return ! show.active; }));
    EXPECT_NEAR (show.timer, 0.0f, 0.001f) << "the record is back to its default";
    EXPECT_EQ (s.game.play().phase, BimsyPhase::title);
    EXPECT_FALSE (s.game->getStory().hasSeen ("color256"));
    EXPECT_TRUE (s.game->getMemories().open) << "the gallery shows again";
    ASSERT_FALSE (s.events.empty());
    // Nothing sent during the negative-time lead-in comes before event 9.
    EXPECT_EQ (s.events.front(), 9) << "the show proper began at 0 s";
}
