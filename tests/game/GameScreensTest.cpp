// The whole-screen painter phase by phase, from records built by hand: the title with its
// rising logo and items, the stage intro, the play screen's FEVER look, portrait, sparkling
// stack and clock, the time-up board, and the results with medals, buttons and GAME OVER.

#include "ScreenFixture.h"

#include "game/GameState.h"

#include "game/paint/PlayScreen.h"
#include "game/paint/ResultsScreen.h"
#include "game/core/GameNumbers.h"
#include "game/paint/RoundButton.h"

#include <gtest/gtest.h>

using namespace morva::game;
using morva::test::countColour;
using morva::test::diffBounds;
using morva::test::inkBounds;
using morva::test::inkIn;
using morva::test::ScreenFixture;
using morva::test::storedSprites;

namespace
{
// Frames are painted on white paper, so every ink check in this file treats white as the
// background and counts anything else as drawn.
const juce::Colour white (0xffffffff);

// Builds a title-screen fixture at phase time t. The clock alone decides how far the logo has
// risen and which items are showing. The stored clean logo is handed in so the painter has a logo
// to draw.
ScreenFixture title (float t)
{
    ScreenFixture f;
    f.play.phase = BimsyPhase::title;
    f.play.phaseClock = t;
    f.facts.titleLogo = storedSprites().logoClean();
    return f;
}

// True when the rectangle inkIn returns for this area, with white as the background, is non-empty,
// that is, when anything other than white was painted there.
bool inked (const juce::Image& frame, juce::Rectangle<int> area)
{
    return ! inkIn (frame, area, white).isEmpty();
}

// Adds count rescue targets. The first field cycles 0 to 7, so a ninth target (i = 8) starts again
// at 0. The other fields are the same for every target.
void addTargets (PlayState& play, int count)
{
    for (int i = 0; i < count; ++i)
        play.rescueTargets.push_back ({ i % 8, false, -1.0f, false });
}

// A stack whose member count is its size, which is the number the painter compares for sparkles
// and sizes boxes by. Members are just 0 to count - 1, placed at (x, y).
PosStack stackOf (int count, float x, float y)
{
    PosStack s;
    for (int i = 0; i < count; ++i)
        s.members.push_back (i);
    s.x = x;
    s.y = y;
    return s;
}
} // namespace

// A never-loaded GameSprites has no logo. With every title item switched on, the frame still comes
// out pure white. The fixture keeps a pointer, so none must outlive the render call.
TEST (TitleScreen, WithoutALogoOnlyThePaper)
{
    auto f = title (3.0f);
    const GameSprites none;
    f.sprites = &none;
    f.facts.hasProgress = f.facts.hasMemories = true;
    EXPECT_TRUE (inkBounds (f.render(), white).isEmpty());
}

TEST (TitleScreen, TheLogoRisesThenTheItemsCome)
{
    // Taken as the drawn height of the logo, twice its stored height, so the gap below it can be
    // checked further down.
    const int logoHeight = 2 * storedSprites().logoClean().getHeight();
    const auto rising = title (1.7f).render();
    // Tops are compared across frames. Between 1.6 s and 1.7 s the logo climbs 0.1 s x 260 px/s =
    // 26 pixels.
    const int top = inkBounds (title (1.6f).render(), white).getY();
    EXPECT_EQ (top - inkBounds (rising, white).getY(), 26) << "at 260 px/s";
    EXPECT_FALSE (inked (rising, { 0, 440, 320, 40 })) << "nothing but the logo while it rises";

    // At 1.785 s it reaches 56 and stays; PUSH START blinks from then on.
    const auto landed = title (2.0f).render();
    // A top of 520 - 260 x 1.6 = 104 at 1.6 s means the rise starts from 520. Landing at 56 leaves
    // a difference of 104 - 56 = 48. The landing time is (520 - 56) / 260, about 1.785 s.
    EXPECT_EQ (top - inkBounds (landed, white).getY(), (520 - 416) - 56);
    // By 1.785 s the logo already sits at its resting top, the same as at 2.0 s.
    EXPECT_EQ (inkBounds (title (1.785f).render(), white).getY(), inkBounds (landed, white).getY());
    EXPECT_TRUE (inked (landed, { 0, 272, 320, 14 })) << "PUSH START, on for half a second";
    // A 2.0 s frame falls in an on half-second and a 2.6 s frame in an off half-second, which pins
    // the blink to half-second steps.
    EXPECT_FALSE (inked (title (2.6f).render(), { 0, 272, 320, 14 })) << "off for the next half";
    EXPECT_TRUE (inked (landed, { 200, 448, 120, 30 })) << "the best score";

    // MAP, MEMORIES and PRACTICE only after 2.4 s.
    auto before = title (2.3f), after = title (3.0f);
    // The comma operator sets all four facts in one statement. Both fixtures get the same layout:
    // the start button at 328 and PRACTICE at 356.
    for (auto* f : { &before, &after })
        f->facts.hasProgress = f->facts.hasMemories = true, f->facts.titleStartButtonY = 328, f->facts.practiceItemY = 356;
    const auto early = before.render(), late = after.render();
    // At 2.3 s the whole band from 290 to 380, where MAP, MEMORIES and PRACTICE would go, is still
    // blank.
    EXPECT_FALSE (inked (early, { 0, 290, 320, 90 }));
    EXPECT_TRUE (inked (late, { 0, 300, 320, 14 })) << "MAP";
    EXPECT_TRUE (inked (late, { 0, 328, 320, 14 })) << "MEMORIES";
    EXPECT_TRUE (inked (late, { 0, 356, 320, 14 })) << "PRACTICE";
    // The NEW marker is found by its exact red colour to the right of the PRACTICE row.
    EXPECT_GT (countColour (late, { 200, 356, 80, 14 }, 0xffdd2222), 0) << "NEW beside it until it was opened once";

    // With no progress and no memories: the logo, the start item, the score and the crown only.
    auto bare = title (3.0f);
    bare.progress.crownEarned = true;
    const auto plain = bare.render();
    // The empty band runs from the bottom of the logo (56 + logoHeight) down to the start item at
    // 272.
    EXPECT_FALSE (inked (plain, { 0, 56 + logoHeight, 320, 272 - 56 - logoHeight })) << "between the logo and the start item";
    EXPECT_FALSE (inked (plain, { 0, 290, 320, 150 })) << "no items below it";
    EXPECT_TRUE (inked (plain, { 196, 446, 18, 18 })) << "the crown";
    EXPECT_FALSE (inked (plain, { 0, 440, 190, 40 })) << "no world rank without a world board";
}

TEST (StageIntro, TheTitleCardUnlessQuickThenTheFriendsFly)
{
    // Each intro has three rescue targets. With friends, the three cues take back-to-back windows:
    // 0.2 to 0.76, 0.76 to 1.32 and 1.32 to 1.88 s.
    const auto intro = [] (int stage, float t, bool quick, bool withFriends) {
        auto f = std::make_unique<ScreenFixture>();
        f->play.phase = BimsyPhase::intro;
        f->play.stageNumber = stage;
        f->play.phaseClock = t;
        f->play.quickStart = quick;
        addTargets (f->play, 3);
        if (withFriends)
            f->phases.introCues = { { 0, 0, true, 0.2f, 0.76f }, { 1, 1, true, 0.76f, 1.32f }, { 2, 2, true, 1.32f, 1.88f } };
        return f;
    };
    const auto card = intro (5, 0.5f, false, true)->render();
    EXPECT_TRUE (inked (card, { 0, 228, 320, 14 })) << "STAGE 5";
    // With the title card up, adding the flying friends changes no pixel, so the cues draw nothing
    // while the card shows.
    EXPECT_TRUE (diffBounds (card, intro (5, 0.5f, false, false)->render()).isEmpty()) << "the card and nothing else";
    EXPECT_TRUE (inkBounds (intro (5, 0.5f, true, false)->render(), white).isEmpty()) << "a quick intro never shows the card";
    // At 0.5 s of a quick intro, the first cue's window (0.2 to 0.76 s) is running, so something
    // is drawn.
    EXPECT_FALSE (inkBounds (intro (5, 0.5f, true, true)->render(), white).isEmpty()) << "a friend on its way";

    // In the second lap every friend is grey.
    const auto grey = intro (300, 2.5f, true, true)->render();
    int coloured = 0, drawn = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 320; ++x)
            if (const auto c = grey.getPixelAt (x, y); c != white)
            {
                ++drawn;
                // A pixel counts as grey only when its red, green and blue are equal.
                coloured += c.getRed() != c.getGreen() || c.getGreen() != c.getBlue() ? 1 : 0;
            }
    // Requiring over 300 drawn pixels keeps the zero count of coloured pixels from passing on an
    // empty frame.
    EXPECT_GT (drawn, 300);
    EXPECT_EQ (coloured, 0);

    // No friends to fly: nothing but the lesson's layer.
    auto empty = intro (5, 2.5f, true, false);
    int lessonLayers = 0;
    // The lesson layer is a callback in the facts. Counting its calls shows it is painted exactly
    // once even when the frame stays white.
    empty->facts.drawLessonOverlay = [&lessonLayers] (juce::Graphics&) { ++lessonLayers; };
    EXPECT_TRUE (inkBounds (empty->render(), white).isEmpty());
    EXPECT_EQ (lessonLayers, 1);
}

TEST (PlayScreen, FeverTurnsTheScreenDarkUnderAShrinkingRainbow)
{
    ScreenFixture f;
    f.play.phase = BimsyPhase::play;
    f.play.stageNumber = 1;
    f.play.stageClock = 3.0f;
    f.fever.feverLength = 10.0f;
    // Half of the fever remains (5 of 10 s), so the rainbow band reaches about halfway across: x
    // 150 is inside it and x 170 is past it.
    f.fever.feverTimer = 5.0f;
    const auto fever = f.render();
    EXPECT_EQ (fever.getPixelAt (300, 300).getARGB(), 0xff000000u) << "black paper";
    EXPECT_NE (fever.getPixelAt (150, 100).getARGB(), 0xff000000u) << "the band over the first half";
    EXPECT_EQ (fever.getPixelAt (170, 100).getARGB(), 0xff000000u);
    EXPECT_GT (countColour (fever, { 0, 448, 320, 32 }, 0xfff2f2f2), 0) << "light values in the footer";

    // With the timer at zero, the normal white look returns in the very frame the fever ends.
    f.fever.feverTimer = 0.0f;
    const auto after = f.render();
    EXPECT_EQ (after.getPixelAt (300, 300).getARGB(), 0xffffffffu);
    EXPECT_EQ (after.getPixelAt (150, 100).getARGB(), 0xffffffffu) << "band and dark colours gone in the same frame";
}

TEST (PlayScreen, ThePortraitOfTheNextFriendFromStageThree)
{
    const auto portraitShown = [] (int stage) {
        ScreenFixture f;
        f.play.phase = BimsyPhase::play;
        f.play.stageNumber = stage;
        f.play.stageClock = 3.0f;
        addTargets (f.play, 3);
        return inked (f.render(), { 16, 150, 288, 280 });
    };
    // Stages 257 and 258 behave like 1 and 2 of a new lap. Stages 256 and 512 show no portrait
    // even though they are past three.
    for (const int stage : { 1, 2, 257, 258, 256, 512 })
        EXPECT_FALSE (portraitShown (stage)) << stage;
    for (const int stage : { 3, 10, 259 })
        EXPECT_TRUE (portraitShown (stage)) << stage;
}

TEST (PlayScreen, TheBiggestStackAboveThreeSparkles)
{
    // Counts gold spark pixels separately in the left and right halves. Each stack in a case sits
    // in one half, so the counts say which stack sparkled.
    const auto sparks = [] (std::vector<PosStack> stacks) {
        ScreenFixture f;
        f.play.phase = BimsyPhase::play;
        f.play.stageClock = 3.0f;
        f.play.gameClock = 0.2f; // a step of the ring that shows
        f.play.posStacks = std::move (stacks);
        const auto frame = f.render();
        return std::pair { countColour (frame, { 0, 130, 160, 300 }, 0xfff8b800), countColour (frame, { 160, 130, 160, 300 }, 0xfff8b800) };
    };
    EXPECT_EQ (sparks ({ stackOf (3, 80.0f, 300.0f) }).first, 0) << "three is never the biggest";
    // Two stacks of five tie for biggest. Only the first in the list gets the ring; the right one
    // stays dark.
    const auto [left, right] = sparks ({ stackOf (5, 80.0f, 300.0f), stackOf (5, 240.0f, 300.0f) });
    EXPECT_GE (left, 4 * 16) << "the first of two equals: its ring of 4 x 4 sparks (some behind the stack)";
    EXPECT_EQ (right, 0);
}

TEST (PlayScreen, TheClockCountsInTenthsAndTurnsRed)
{
    struct Case { float seconds; const char* text; };
    // The cases show the clock rounds up to tenths: 9.81 gives 9.9 and 5.01 gives 5.1. The text is
    // padded to four characters with a leading space, and 123.4 overflows that width rather than
    // being cut.
    for (const auto& c : { Case { 9.81f, " 9.9" }, Case { 20.0f, "20.0" }, Case { 0.0f, " 0.0" }, Case { 5.01f, " 5.1" },
                           Case { 123.4f, "123.4" } })
        EXPECT_EQ (formatClockText (c.seconds), c.text) << c.seconds;

    const auto red = [] (float left) {
        ScreenFixture f;
        f.play.phase = BimsyPhase::play;
        f.play.stageClock = 3.0f;
        f.play.timeLeft = left;
        return countColour (f.render(), { 120, 16, 80, 14 }, 0xffdd2222);
    };
    // The switch to red lies between 5.05 and 5.1. Since 5.05 would also be written 5.1, the
    // colour follows the time left itself, not the rounded text.
    EXPECT_EQ (red (5.1f), 0);
    EXPECT_GT (red (5.05f), 0);
}

TEST (PlayScreen, ASavedFriendsFlashShowsForLessThan130Ms)
{
    const auto flash = [] (float age) {
        ScreenFixture f;
        f.play.phase = BimsyPhase::play;
        f.play.stageClock = 3.0f;
        f.play.gameClock = 10.0f;
        // The entry's last value is the moment of delivery, gameClock - age. A negative age puts
        // it in the future.
        f.scoring.deliveryLog = { { 2, 0, 160.0f, 300.0f, 10.0f - age } };
        return inked (f.render(), { 140, 270, 40, 40 });
    };
    // Ages of 0.1 s and 0.13 s bracket the flash's end, so the flash lasts at least 0.1 s and less
    // than 0.13 s.
    EXPECT_TRUE (flash (0.1f));
    EXPECT_FALSE (flash (0.13f));
    EXPECT_FALSE (flash (-0.01f)) << "not before it was made";
}

TEST (TimeUpScreen, KingSizedStacksUseTheSmallPictures)
{
    ScreenFixture f;
    f.play.phase = BimsyPhase::timeUp;
    f.play.phaseClock = 0.3f; // between blinks of TIME UP!
    f.play.posStacks = { stackOf (20, 160.0f, 320.0f) };
    const auto frame = f.render();
    // The box for a 20-stack comes from getStackBoxWidth. The ink must fit a box centred on x 160,
    // from three quarters of a box above y 320 to 6 pixels below the box.
    const int box = getStackBoxWidth (20);
    const auto ink = inkIn (frame, { 0, 150, 320, 250 }, white);
    EXPECT_FALSE (ink.isEmpty());
    EXPECT_TRUE (juce::Rectangle<int> (160 - box / 2, 320 - box * 3 / 4, box, box + 6).contains (ink))
        << ink.toString() << ": the picture in its box, not a King 120 pixels tall";
    f.play.phaseClock = 0.6f;
    EXPECT_TRUE (inked (f.render(), { 0, 232, 320, 14 })) << "TIME UP! blinking on";
}

TEST (ResultsScreen, AGameOverShowsNoMedalsTotalClassRowOrArrow)
{
    // Builds the final results step with medals, the stage score and the POS count all shown. The
    // only differences are timeUp (a game over) and the button set: two buttons for a game over,
    // three for a clear.
    const auto results = [] (bool gameOver) {
        ScreenFixture f;
        f.play.phase = BimsyPhase::results;
        f.play.phaseClock = 3.0f;
        f.play.stageNumber = 4;
        f.play.timeUp = gameOver;
        f.stageEnd.medalsEarned = 2;
        f.play.posStacks = { stackOf (9, 60.0f, 300.0f) };
        auto& r = f.results;
        r.step = ResultsState::final;
        r.medalsShown = 2;
        r.medalClock = 2.0f;
        r.stageScoreClock = 1.0f;
        r.stageScoreShown = 4000.0;
        r.posStepStarted = true;
        r.posSpun = { true };
        r.posOrder = { 0 };
        r.posShown = 100.0;
        f.facts.resultButtons = gameOver ? std::vector<ResultButton> { { 0, 120, 390 }, { 1, 200, 390 } }
                                         : std::vector<ResultButton> { { 0, 80, 390 }, { 1, 160, 390 }, { 2, 240, 390 } };
        return f.render();
    };
    const auto cleared = results (false), over = results (true);
    // Counts dark arrow pixels in a 20 x 14 patch at row 338 centred on a button's x.
    const auto arrowAt = [] (const juce::Image& frame, int x) { return countColour (frame, { x - 10, 338, 20, 14 }, 0xff111111); };
    EXPECT_TRUE (inked (cleared, { 50, 262, 220, 70 })) << "the medals";
    EXPECT_TRUE (inked (cleared, { 0, 246, 320, 14 })) << "the stage total";
    EXPECT_GT (countColour (cleared, { 0, 142, 320, 32 }, 0xff7a2ea8), 0) << "the POS class row";
    // The cleared set's third button, at x 240, is taken as NEXT.
    EXPECT_GT (arrowAt (cleared, 240), 0) << "NEXT's arrow";

    EXPECT_FALSE (inked (over, { 50, 262, 220, 70 }));
    EXPECT_FALSE (inked (over, { 0, 246, 320, 14 }));
    EXPECT_EQ (countColour (over, { 0, 142, 320, 32 }, 0xff7a2ea8), 0);
    EXPECT_GT (countColour (over, { 0, 176, 320, 14 }, 0xffdd2222), 0) << "GAME OVER";
    for (const int x : { 120, 200 })
        EXPECT_EQ (arrowAt (over, x), 0) << "no arrow";
}

TEST (ResultsScreen, AButtonLooksPressedOnlyUnderThePointer)
{
    // Only button 2 is listed, at (240, 390). The top of its ink moves down when it is drawn
    // pressed. A pointer at x 0 gives the unpressed baseline.
    const auto discTop = [] (float pointerX) {
        ScreenFixture f;
        f.play.phase = BimsyPhase::results;
        f.results.step = ResultsState::final;
        f.results.pressedButton = 2;
        f.play.pointerDown = true;
        f.play.pointerX = pointerX;
        f.play.pointerY = 390.0f;
        f.facts.resultButtons = { { 2, 240, 390 } };
        return inkIn (f.render(), { 200, 356, 80, 80 }, white).getY();
    };
    // 271.9 lies 31.9 pixels from the centre and counts as over the button. 272 lies exactly 32
    // pixels away and does not, so the hit test is strictly less than 32.
    EXPECT_EQ (discTop (271.9f), discTop (0.0f) + 2) << "pressed: 2 pixels lower";
    EXPECT_EQ (discTop (272.0f), discTop (0.0f)) << "32 pixels right of its centre is off it";
}

TEST (ResultsScreen, AMedalPopsBigAsItArrives)
{
    ScreenFixture f;
    f.play.phase = BimsyPhase::results;
    f.stageEnd.medalsEarned = 3;
    auto& r = f.results;
    r.step = ResultsState::final;
    r.medalsShown = 1;
    // The first medal is shown at medal clock 0.35 s and back at normal size by 0.45 s, so its pop
    // ends somewhere in between.
    r.medalClock = 0.35f;
    const auto first = [&f] { return inkIn (f.render(), { 40, 250, 92, 100 }, white); };
    EXPECT_LE (first().getX(), 52) << "84 pixels wide from x 50";
    r.medalClock = 0.45f;
    EXPECT_GE (first().getX(), 64) << "then 56 wide from x 64, as the others";
}

TEST (ResultsScreen, TheStageCodeCarriesWhereToContinue)
{
    struct Case { const char* what; int stage; bool gameOver; std::int64_t score, startScore; int codeStage; std::int64_t codeScore; };
    // In both cases with a score of 90000, the coded score is below its source: 30000 gives 20000
    // and 90000 gives 80000. At stage 256 and beyond the code stays at 256 with a score of 0.
    for (const auto& c : { Case { "after a game over: the stage again", 40, true, 90000, 30000, 40, 20000 },
                           Case { "after a clear: the next", 40, false, 90000, 30000, 41, 80000 },
                           Case { "the last stage is the cap", 256, false, 10, 0, 256, 0 },
                           Case { "the second lap", 300, true, 10, 0, 256, 0 } })
    {
        PlayState play;
        play.stageNumber = c.stage;
        play.timeUp = c.gameOver;
        play.score = c.score;
        PhaseState phases;
        phases.retryScore = c.startScore;
        // Each case round-trips through the stage code, so encoding and decoding are checked
        // together.
        const auto content = decodeStageCode (getResultsStageCode (play, phases));
        ASSERT_TRUE (content.has_value()) << c.what;
        EXPECT_EQ (content->stage, c.codeStage) << c.what;
        EXPECT_EQ (content->score(), c.codeScore) << c.what;
    }

    // Shown: the five friends of the code stand in a row over the blurred results.
    ScreenFixture f;
    f.play.phase = BimsyPhase::results;
    f.play.timeUp = true;
    f.play.stageNumber = 12;
    f.results.codeShown = true;
    const auto frame = f.render();
    // The five symbols sit in 32 x 38 boxes at a 36-pixel pitch, starting from x 71.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE (inked (frame, { 71 + 36 * i, 222, 32, 38 })) << "symbol " << i;
}
